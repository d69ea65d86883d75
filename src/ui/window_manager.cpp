#include "ui/window_manager.h"

#include <algorithm>

#include "core/log.h"
#include "core/message_bus.h"
#include "core/renderer.h"
#include "ui/window.h"

namespace {
TMyWindowManager* gWindowManager = nullptr;

bool Listed(const std::vector<TMyWindow*>& list, const TMyWindow* window) {
    return std::find(list.begin(), list.end(), window) != list.end();
}

bool Unlist(std::vector<TMyWindow*>& list, const TMyWindow* window) {
    auto it = std::find(list.begin(), list.end(), window);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

// The window itself or one of the windows below it in its tree.
bool IsSelfOrBelow(const TMyWindow* root, const TMyWindow* window) {
    return window != nullptr && (window == root || root->IsDescendant(window));
}

// A mouse record at a window-relative point; the rest of the fields 0.
TWindowMouseEvent LocalEvent(int32_t localX, int32_t localY, const TWindowMouseEvent& from, int32_t modifiers) {
    TWindowMouseEvent event;
    event.x = localX;
    event.y = localY;
    event.screenX = from.screenX;
    event.screenY = from.screenY;
    event.buttons = from.buttons;
    event.modifiers = modifiers;
    return event;
}
}  // namespace

TMyWindowManager::~TMyWindowManager() {
    // Every list is emptied before a window is deleted, so the windows' own destructors
    // (which let go of themselves here) find nothing to change.
    std::vector<TMyWindow*> mainStack = std::move(mMainStack);
    std::vector<TMyWindow*> topList = std::move(mTopList);
    std::vector<TMyWindow*> pending = std::move(mPendingList);
    std::vector<TMyWindow*> waiting;
    // Screens handed over for a change of screen that has not happened are the manager's
    // as much as those on the stack.
    if (mNewWindow != nullptr) waiting.push_back(mNewWindow);
    for (const TScreenChange& change : mWaitingChanges) waiting.push_back(change.window);
    mMainStack.clear();
    mTopList.clear();
    mPendingList.clear();
    mWaitingChanges.clear();
    mNewWindow = mOldWindow = mHovered = mPressed = mCaptured = nullptr;
    mCurrentFader = nullptr;

    for (TMyWindow* window : mainStack) delete window;
    // A dialog without auto-delete belongs to whoever made it (the tutorial window lives
    // for the whole run): it only leaves the list.
    for (TMyWindow* window : topList) {
        if (window->IsAutoDelete()) delete window;
    }
    for (TMyWindow* window : waiting) delete window;
    mFaders.clear();
    for (size_t i = pending.size(); i-- > 0;) {
        if (pending[i]->IsAutoDelete()) delete pending[i];
    }
}

// ---- screens and dialogs ----------------------------------------------------------------

TFader* TMyWindowManager::GetFader(int32_t index) const {
    if (index < 1 || static_cast<size_t>(index) > mFaders.size()) return nullptr;
    return mFaders[static_cast<size_t>(index) - 1].get();
}

void TMyWindowManager::AddFader(std::unique_ptr<TFader> fader) {
    if (fader != nullptr) mFaders.push_back(std::move(fader));
}

bool TMyWindowManager::IsWaitingToShow(const TMyWindow* window) const {
    if (window == mNewWindow) return true;
    return std::any_of(mWaitingChanges.begin(), mWaitingChanges.end(),
                       [window](const TScreenChange& change) { return change.window == window; });
}

void TMyWindowManager::ShowWindow(TMyWindow* window, bool replaceTop, int32_t faderIndex) {
    if (window == nullptr || Listed(mMainStack, window) || IsWaitingToShow(window)) return;
    if (faderIndex == 0) {
        ShowAtOnce(window, replaceTop);
        return;
    }
    if (GetFader(faderIndex) == nullptr) {
        LogPrintf(GetLog(), "no fader %d, showing the window at once", faderIndex);
        ShowAtOnce(window, replaceTop);
        return;
    }
    // A change asked for while a fade runs would take the place of the window that fade
    // is about to show: it waits its turn instead.
    if (mCurrentFader != nullptr) {
        mWaitingChanges.push_back({window, replaceTop, faderIndex});
        return;
    }
    StartFade({window, replaceTop, faderIndex});
}

void TMyWindowManager::ShowAtOnce(TMyWindow* window, bool replaceTop) {
    // The old top is neither deactivated nor deleted: the caller still owns it.
    if (replaceTop && !mMainStack.empty()) RemoveWindow(mMainStack.back());
    mMainStack.push_back(window);
    if (window->GetListener() != nullptr) window->GetListener()->OnShown(window);
    window->Activate();
}

void TMyWindowManager::StartFade(const TScreenChange& change) {
    mCurrentFader = GetFader(change.faderIndex);
    mNewWindow = change.window;
    mOldWindow = change.replaceTop && !mMainStack.empty() ? mMainStack.back() : nullptr;
    mCurrentFader->SetListener(this);
    mCurrentFader->Start();
}

void TMyWindowManager::OnFaderMiddle(TFader*) {
    TMyWindow* newWindow = mNewWindow;
    TMyWindow* oldWindow = mOldWindow;
    mNewWindow = nullptr;
    mOldWindow = nullptr;
    // Withdrawn with RemoveWindow during the first half of the fade: nothing to swap.
    if (newWindow == nullptr) return;
    mMainStack.push_back(newWindow);
    if (oldWindow != nullptr) oldWindow->Deactivate();
    newWindow->Activate();
    if (oldWindow != nullptr) {
        RemoveWindow(oldWindow);
        if (oldWindow->IsAutoDelete()) delete oldWindow;
    }
}

void TMyWindowManager::OnFaderFinished(TFader*) {
    mCurrentFader = nullptr;
    if (mWaitingChanges.empty()) return;
    const TScreenChange next = mWaitingChanges.front();
    mWaitingChanges.pop_front();
    StartFade(next);
}

void TMyWindowManager::AddTopWindow(TMyWindow* window, float delay) {
    if (window == nullptr) return;
    if (delay > 0.0f) window->SetStartDelay(delay);
    if (window->IsDelayOver()) {
        if (Listed(mTopList, window)) return;
        window->Activate();
        mTopList.push_back(window);
        if (window->GetListener() != nullptr) window->GetListener()->OnShown(window);
        return;
    }
    if (!Listed(mPendingList, window)) mPendingList.push_back(window);
}

TMyWindow* TMyWindowManager::RemoveWindow(TMyWindow* window) {
    if (window == nullptr) return nullptr;
    ForgetWindow(window);
    bool found = false;
    if (Unlist(mMainStack, window) || Unlist(mTopList, window) || Unlist(mPendingList, window)) found = true;
    if (found && window->GetListener() != nullptr) window->GetListener()->OnRemoved(window);
    return window;
}

void TMyWindowManager::ForgetWindow(const TMyWindow* window) {
    if (window == nullptr) return;
    if (IsSelfOrBelow(window, mHovered)) mHovered = nullptr;
    if (IsSelfOrBelow(window, mPressed)) mPressed = nullptr;
    if (IsSelfOrBelow(window, mCaptured)) mCaptured = nullptr;
    if (window == mNewWindow) mNewWindow = nullptr;
    if (window == mOldWindow) mOldWindow = nullptr;
    std::erase_if(mWaitingChanges, [window](const TScreenChange& change) { return change.window == window; });
}

void TMyWindowManager::WindowDestroyed(const TMyWindow* window) {
    ForgetWindow(window);
    Unlist(mMainStack, window);
    Unlist(mTopList, window);
    Unlist(mPendingList, window);
}

TMyWindow* TMyWindowManager::CloseWindowById(int32_t id) {
    TMyWindow* window = FindWindowById(id);
    return window != nullptr ? RemoveWindow(window) : nullptr;
}

TMyWindow* TMyWindowManager::FindWindowById(int32_t id) const {
    for (const std::vector<TMyWindow*>* list : {&mMainStack, &mTopList, &mPendingList}) {
        for (TMyWindow* window : *list) {
            if (window->GetId() == id) return window;
        }
    }
    return nullptr;
}

TMyWindow* TMyWindowManager::FindModalWindow() const {
    for (size_t i = mTopList.size(); i-- > 0;) {
        TMyWindow* window = mTopList[i];
        if (window->IsVisible() && !window->IsDisabled() && window->GetAlpha() > 0.0f) return window;
    }
    return nullptr;
}

void TMyWindowManager::CloseAllTopWindows() {
    std::vector<TMyWindow*> closing = std::move(mTopList);
    closing.insert(closing.end(), mPendingList.begin(), mPendingList.end());
    mTopList.clear();
    mPendingList.clear();
    for (TMyWindow* window : closing) ForgetWindow(window);
    // As in the destructor, a window without auto-delete is its owner's to delete: it only
    // leaves the screen (hidden, so that its owner sees it is no longer shown).
    for (TMyWindow* window : closing) {
        if (window->IsAutoDelete()) {
            delete window;
        } else {
            window->Deactivate();
        }
    }
}

void TMyWindowManager::BringToFront(TMyWindow* window) {
    if (window == nullptr) return;
    Unlist(mTopList, window);
    mTopList.push_back(window);
}

void TMyWindowManager::SetPaused(bool paused) {
    for (TMyWindow* window : mMainStack) window->SetPaused(paused);
    for (TMyWindow* window : mTopList) window->SetPaused(paused);
}

bool TMyWindowManager::Contains(const TMyWindow* window) const {
    if (window == nullptr) return false;
    for (const std::vector<TMyWindow*>* list : {&mMainStack, &mTopList}) {
        for (const TMyWindow* listed : *list) {
            if (IsSelfOrBelow(listed, window)) return true;
        }
    }
    return false;
}

void TMyWindowManager::ReloadTextures() {
    TRenderer* renderer = GetRenderer();
    if (renderer == nullptr || !renderer->IsDirect3D()) return;
    for (TMyWindow* window : mMainStack) window->ReloadTextures();
    for (TMyWindow* window : mTopList) window->ReloadTextures();
}

// ---- update and draw --------------------------------------------------------------------

void TMyWindowManager::FinishWindow(TMyWindow* window) {
    RemoveWindow(window);
    window->Deactivate();
    if (window->IsAutoDelete()) delete window;
}

void TMyWindowManager::UpdateList(std::vector<TMyWindow*>& list, bool topDown, float seconds) {
    // The list as it was when the pass began; each window is still looked for in the live
    // list before it is touched, since an earlier window's update may have removed or
    // deleted it.
    const std::vector<TMyWindow*> snapshot = list;
    for (size_t n = 0; n < snapshot.size(); ++n) {
        TMyWindow* window = snapshot[topDown ? snapshot.size() - 1 - n : n];
        if (!Listed(list, window) || window->IsPaused()) continue;
        if (window->Update(seconds) && Listed(list, window)) FinishWindow(window);
    }
}

void TMyWindowManager::Update(float seconds) {
    UpdateList(mMainStack, true, seconds);

    const std::vector<TMyWindow*> pending = mPendingList;
    for (size_t i = pending.size(); i-- > 0;) {
        TMyWindow* window = pending[i];
        if (!Listed(mPendingList, window) || !window->UpdateDelay(seconds)) continue;
        Unlist(mPendingList, window);
        AddTopWindow(window, 0.0f);
    }

    UpdateList(mTopList, false, seconds);

    // The bus is dispatched a second time here, with the task's own elapsed time.
    if (MessageBusExists()) GetMessageBus()->Dispatch(seconds);
    if (mCurrentFader != nullptr) mCurrentFader->Update(seconds);
}

void TMyWindowManager::Draw() {
    for (size_t i = 0; i < mMainStack.size(); ++i) {
        if (mMainStack[i]->IsAutoDraw()) mMainStack[i]->Draw();
    }
    for (size_t i = 0; i < mTopList.size(); ++i) {
        if (mTopList[i]->IsAutoDraw()) mTopList[i]->Draw();
    }
    if (mCurrentFader != nullptr) mCurrentFader->Draw();
}

// ---- input ------------------------------------------------------------------------------

TMyWindow* TMyWindowManager::HitTest(int32_t x, int32_t y, int32_t* localX, int32_t* localY) const {
    if (mCaptured != nullptr) {
        if (localX != nullptr) *localX = x - mCaptured->GetX();
        if (localY != nullptr) *localY = y - mCaptured->GetY();
        return mCaptured;
    }
    // A top-level window that takes no input (a dialog still flying in) is hit no more
    // than a child that takes none: the modal dialog then passes nothing on, and a screen
    // is passed over with its controls.
    if (TMyWindow* modal = FindModalWindow()) {
        return modal->IsInputEnabled() ? modal->FindWindowAt(x, y, localX, localY) : nullptr;
    }
    for (size_t i = mMainStack.size(); i-- > 0;) {
        if (!mMainStack[i]->IsInputEnabled()) continue;
        if (TMyWindow* found = mMainStack[i]->FindWindowAt(x, y, localX, localY)) return found;
    }
    return nullptr;
}

bool TMyWindowManager::DispatchEvent(const TAppMessage& message) {
    TWindowMouseEvent event;
    event.x = event.screenX = message.x;
    event.y = event.screenY = message.y;
    event.buttons = message.param;
    event.modifiers = message.modifiers;
    switch (message.type) {
        case kMsgLeftDown:
            event.buttons = kMouseButtonLeft;
            return OnMouseDown(event);
        case kMsgRightButton:
            event.buttons = kMouseButtonRight;
            if (message.param == 1) return OnMouseDown(event);
            if (message.param == 0) return OnMouseUp(event);
            return false;
        case kMsgLeftUp:
            return OnMouseUp(event);
        case kMsgDoubleClick:
            // The message carries 1 for the left button and 0 for any other; the right
            // button's double click takes the place of its release, so its bit must leave
            // the mask as a release would take it.
            if (message.param == 0) event.buttons = kMouseButtonRight;
            return OnDoubleClick(event);
        case kMsgWheel:
            event.x = event.screenX = mLastMouseX;
            event.y = event.screenY = mLastMouseY;
            return OnMouseWheel(event);
        case kMsgMotion:
            return OnMouseMove(event);
        case kMsgKeyDown:
            OnKeyDown({message.param, message.modifiers});
            return true;
        case kMsgKeyUp:
            OnKeyUp({message.param, message.modifiers});
            return true;
        case kMsgTextInput:
            OnTextInput(message.param);
            return true;
        default:
            return false;
    }
}

bool TMyWindowManager::OnMouseDown(const TWindowMouseEvent& event) {
    int32_t localX = -1;
    int32_t localY = -1;
    TMyWindow* hit = HitTest(event.x, event.y, &localX, &localY);
    mPressedButtons = event.buttons;
    mPressed = hit;
    if (hit != nullptr) hit->OnMouseDown(LocalEvent(localX, localY, event, event.modifiers));
    return true;
}

bool TMyWindowManager::OnMouseMove(const TWindowMouseEvent& event) {
    if (mPressedButtons != 0) {
        TWindowMouseEvent drag = event;
        drag.buttons = mPressedButtons;
        UpdateHover(drag);
        OnMouseDrag(drag);
    } else {
        UpdateHover(event);
    }
    return true;
}

void TMyWindowManager::Enter(TMyWindow* window) {
    window->SetHovered(true);
    window->OnMouseEnter();
    // OnMouseEnter may have let go of the window (it may have closed its own screen).
    if (window == mHovered && window->HasHoverCursor()) window->SetHoverCursor(true);
}

void TMyWindowManager::Leave(TMyWindow* window) {
    window->SetHovered(false);
    window->OnMouseLeave();
    // OnMouseLeave may have closed the window.
    if (Contains(window) && window->HasHoverCursor()) window->SetHoverCursor(false);
}

void TMyWindowManager::UpdateHover(const TWindowMouseEvent& event) {
    const int32_t previousX = mLastMouseX;
    const int32_t previousY = mLastMouseY;
    mLastMouseX = event.x;
    mLastMouseY = event.y;
    int32_t localX = -1;
    int32_t localY = -1;
    TMyWindow* hit = HitTest(event.x, event.y, &localX, &localY);
    TWindowMouseEvent move;
    move.x = localX;
    move.y = localY;
    move.screenX = event.x;
    move.screenY = event.y;
    move.buttons = event.buttons;
    move.modifiers = event.modifiers;
    if (hit != mHovered) {
        TMyWindow* old = mHovered;
        mHovered = nullptr;
        if (old != nullptr && Contains(old)) {
            Leave(old);
            // The leave may have closed windows: find the window under the point again.
            hit = HitTest(event.x, event.y, &localX, &localY);
            move.x = localX;
            move.y = localY;
        }
        mHovered = hit;
        if (hit != nullptr) {
            Enter(hit);
            if (mHovered == hit) hit->OnMouseMove(move);
        }
        return;
    }
    if (hit != nullptr && (event.x != previousX || event.y != previousY)) hit->OnMouseMove(move);
}

bool TMyWindowManager::OnMouseDrag(const TWindowMouseEvent& event) {
    mLastMouseX = event.x;
    mLastMouseY = event.y;
    if (mHovered != nullptr && mHovered != mPressed) {
        TMyWindow* old = mHovered;
        mHovered = nullptr;
        if (Contains(old)) Leave(old);
    }
    if (mPressed == nullptr) return true;
    if (!Contains(mPressed)) {
        mPressed = nullptr;
        return true;
    }
    int32_t absX = 0;
    int32_t absY = 0;
    mPressed->GetAbsolutePosition(absX, absY);
    TMyWindow* pressed = mPressed;
    pressed->OnMouseDrag(LocalEvent(event.x - absX, event.y - absY, event, 0));
    if (mPressed == nullptr) return true;  // the drag closed the window

    TMyWindow* hit = HitTest(event.x, event.y, nullptr, nullptr);
    if (hit == mPressed) {
        if (mHovered == nullptr) {
            mHovered = mPressed;
            Enter(mPressed);
        }
    } else if (mHovered != nullptr) {
        TMyWindow* old = mHovered;
        mHovered = nullptr;
        if (Contains(old)) Leave(old);
    }
    return true;
}

bool TMyWindowManager::OnMouseUp(const TWindowMouseEvent& event) {
    if (mPressed != nullptr && (mPressedButtons & event.buttons) != 0) {
        TMyWindow* pressed = mPressed;
        const bool contained = Contains(pressed);
        mPressedButtons &= ~event.buttons;
        if (mPressedButtons == 0) mPressed = nullptr;
        // The release carries the screen position, not one relative to the window.
        if (contained) pressed->OnMouseUp(event);
    } else {
        mPressedButtons &= ~event.buttons;
    }
    return true;
}

bool TMyWindowManager::OnMouseWheel(const TWindowMouseEvent& event) {
    int32_t localX = -1;
    int32_t localY = -1;
    if (TMyWindow* hit = HitTest(event.x, event.y, &localX, &localY)) {
        hit->OnMouseWheel(LocalEvent(localX, localY, event, 0));
    }
    return true;
}

bool TMyWindowManager::OnDoubleClick(const TWindowMouseEvent& event) {
    int32_t localX = -1;
    int32_t localY = -1;
    if (TMyWindow* hit = HitTest(event.x, event.y, &localX, &localY)) {
        hit->OnDoubleClick(LocalEvent(localX, localY, event, 0));
    }
    // In place of the second release: the pressed window stays, but gets no release.
    mPressedButtons &= ~event.buttons;
    return true;
}

namespace {
TMyWindow* KeyTarget(const TMyWindowManager& manager) {
    if (TMyWindow* modal = manager.FindModalWindow()) return modal;
    const std::vector<TMyWindow*>& stack = manager.GetMainStack();
    return stack.empty() ? nullptr : stack.back();
}
}  // namespace

void TMyWindowManager::OnKeyDown(const TWindowKeyEvent& key) {
    if (TMyWindow* target = KeyTarget(*this)) target->OnKeyDown(key);
}

void TMyWindowManager::OnKeyUp(const TWindowKeyEvent& key) {
    if (TMyWindow* target = KeyTarget(*this)) target->OnKeyUp(key);
}

void TMyWindowManager::OnTextInput(int32_t character) {
    if (TMyWindow* target = KeyTarget(*this)) target->OnTextInput(character);
}

// ---- the one manager --------------------------------------------------------------------

TMyWindowManager* GetWindowManager() {
    if (gWindowManager == nullptr) gWindowManager = new TMyWindowManager();
    return gWindowManager;
}

bool WindowManagerExists() { return gWindowManager != nullptr; }

void DestroyWindowManager() {
    // The manager stays reachable while it deletes its windows, so a window's destructor
    // that asks for it finds the one going away instead of making a new one.
    delete gWindowManager;
    gWindowManager = nullptr;
}
