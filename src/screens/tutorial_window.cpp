/*
 * Shows tutorial tips, one at a time, in a single window that is refilled for the next tip.
 * ShowTutorialHint skips tips already recorded as seen, calls SetupFromBox to load the texts,
 * pictures and flight path, and puts the window on the top list. While it is up, pointer moves are
 * passed on to the target window below without buttons, and a release on the tip ends it. The flag
 * mDone makes Update report the end; OnShow must clear it before the window can be used again.
 */
#include "screens/tutorial_window.h"

#include <algorithm>
#include <cmath>

#include "audio/shared_ops.h"
#include "core/display.h"
#include "core/log.h"
#include "game/board_screens.h"
#include "game/profile_keys.h"
#include "game/user_info.h"
#include "gfx/draw_params.h"
#include "screens/screen_controls.h"
#include "ui/my_button.h"
#include "ui/simple_text_image.h"
#include "ui/ui_text_boxes.h"
#include "ui/ui_tutorial_boxes.h"
#include "ui/window_manager.h"

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
// A target id of -1 points at the board window.
constexpr int32_t kBoardWindowTarget = 4;

// Owned here: the window outlives its tips, with auto-delete off, and is deleted by
// DestroyTutorialWindow.
TMyTutorialWindow* gTutorialWindow = nullptr;

bool Holds(const TMyWindow* control, int32_t x, int32_t y) {
    return control != nullptr && control->IsVisible() && control->HitTest(x, y);
}

}  // namespace

// ---- hint items ---------------------------------------------------------------------------

TTutorialHintItem::TTutorialHintItem(const TUITutorialArrow& arrow)
    : mX(static_cast<float>(arrow.x)), mY(static_cast<float>(arrow.y)) {
    float scaleMin = arrow.scaleMin;
    float scaleMax = arrow.scaleMax;
    // -1 for either bound drops both and the size stays fixed: a minimum of 0.8 with a maximum of
    // -1 and scale 1 gives 1 to 1.
    if (scaleMin == -1.0f || scaleMax == -1.0f) scaleMin = scaleMax = arrow.scale;
    float alphaMin = arrow.alphaMin;
    float alphaMax = arrow.alphaMax;
    if (alphaMin == -1.0f || alphaMax == -1.0f) alphaMin = alphaMax = 1.0f;
    mImage.Load(arrow.image);
    mImage.SetPosition(mX, mY, false);
    if (arrow.centerX != -1 && arrow.centerY != -1) {
        mImage.SetCustomCenter(static_cast<float>(arrow.centerX), static_cast<float>(arrow.centerY));
    }
    mImage.SetScale(arrow.scale);
    mImage.SetAngle(static_cast<float>(arrow.angle) * kDegreesToRadians);
    mAlpha.loopLimit = -1;
    mAlpha.Start(alphaMin, (alphaMin + alphaMax) * 0.5f, alphaMax, arrow.alphaTime);
    mScale.loopLimit = -1;
    mScale.Start(scaleMin, (scaleMin + scaleMax) * 0.5f, scaleMax, arrow.scaleTime);
}

void TTutorialHintItem::Update(float seconds) {
    mAlpha.Update(seconds);
    mScale.Update(seconds);
}

void TTutorialHintItem::Draw(int32_t windowX, int32_t windowY, float windowAlpha) {
    // mX and mY are offsets inside the window, so the picture follows the flight: offset 20 in a
    // window at 300 draws at 320.
    mImage.SetPosition(mX + static_cast<float>(windowX), mY + static_cast<float>(windowY), false);
    mImage.SetAlphaValue(mAlpha.GetValue());
    mImage.SetScale(mScale.GetValue());
    mImage.Draw(windowAlpha);
}

// ---- the window ---------------------------------------------------------------------------

TMyTutorialWindow::TMyTutorialWindow() : TFlyWindow(nullptr, "ui/tutorial.xml") {
    mId = kTutorialWindowId;
    mAutoDelete = false;
}

TMyTutorialWindow::~TMyTutorialWindow() = default;

void TMyTutorialWindow::LoadFromXml(const std::string& path, bool loadFile) {
    TFlyWindow::LoadFromXml(path, loadFile);
    mId = kTutorialWindowId;
    mText1 = FindControl<TSimpleTextImage>(*this, "tutorialtext1");
    mText2 = FindControl<TSimpleTextImage>(*this, "tutorialtext2");
    mSkipButton = FindControl<TMyButton>(*this, "skiptutorial");
    if (mFlyBox != nullptr) {
        // The described path is kept apart because SetupFromBox overwrites mFlyBox for a tip. A
        // target of -1 means the middle of the base size.
        mHomeStartX = mFlyBox->startX;
        mHomeStartY = mFlyBox->startY;
        mHomeTargetX = mFlyBox->targetX == -1 ? GetBaseWidth() / 2 : mFlyBox->targetX;
        mHomeTargetY = mFlyBox->targetY == -1 ? GetBaseHeight() / 2 : mFlyBox->targetY;
        mHomeEndX = mFlyBox->endX;
        mHomeEndY = mFlyBox->endY;
    }
}

void TMyTutorialWindow::RestartFlight() {
    mFinished = false;
    mResult = 0;
    mShownTime = 0.0f;
    if (mFlyBox == nullptr) {
        mState = kFlyShown;
        return;
    }
    // Half the flight time per leg: 2 seconds give a leg of 1. With a time of 0 or less the window
    // starts in the shown state.
    const float leg = std::fabs(mFlyBox->time * 0.5f);
    mXTween.Start(static_cast<float>(mFlyBox->startX), static_cast<float>(mFlyBox->targetX), leg, true);
    mYTween.Start(static_cast<float>(mFlyBox->startY), static_cast<float>(mFlyBox->targetY), leg, true);
    mState = mFlyBox->time > 0.0f ? kFlyStart : kFlyShown;
    PlaceOnFlight();
}

void TMyTutorialWindow::SetupFromBox(const TUITutorial* box) {
    mHintItems.clear();
    if (box != nullptr) {
        if (mFlyBox != nullptr) {
            // The whole path moves with the target. With a home start of -200 and a home target of
            // 400, a box at 500 gives dx = 100 and a start of -100. Measuring from the home values
            // keeps shifts from adding up over tips.
            const int32_t dx = box->x - mHomeTargetX;
            const int32_t dy = box->y - mHomeTargetY;
            mFlyBox->startX = mHomeStartX + dx;
            mFlyBox->startY = mHomeStartY + dy;
            mFlyBox->targetX = box->x;
            mFlyBox->targetY = box->y;
            mFlyBox->endX = mHomeEndX + dx;
            mFlyBox->endY = mHomeEndY + dy;
        }
        mTipKey = box->stateString;
        if (mText1 != nullptr) mText1->SetTextKey(box->text1);
        if (mText2 != nullptr) mText2->SetTextKey(box->text2);
        for (const TUITutorialArrow& arrow : box->arrows) mHintItems.push_back(std::make_unique<TTutorialHintItem>(arrow));
        mFinalize = box->finalize;
        mHideFast = box->hideFast;
        mScale = box->scale;
    } else {
        mTipKey.clear();
        if (mText1 != nullptr) mText1->ClearText();
        if (mText2 != nullptr) mText2->ClearText();
        mFinalize = mHideFast = mScale = false;
    }
    // Must follow the changes to mFlyBox, from which it starts the tweens.
    RestartFlight();
    const bool skip = box != nullptr && box->showSkipButton;
    const bool clickToContinue = box != nullptr && box->clickToContinue;
    if (mSkipButton != nullptr) {
        mSkipButton->SetVisible(skip);
        if (!skip) mSkipButton->SetHovered(false);
    }
    if (mText2 != nullptr) {
        mText2->SetVisible(clickToContinue);
        if (!clickToContinue) mText2->SetHovered(false);
    }
    for (TSimpleTextImage* text : {mText1, mText2}) {
        // Mouse events on the texts come back through the listener methods below, so the texts do
        // not block the tip.
        if (text != nullptr) text->SetListener(this);
    }
}

void TMyTutorialWindow::SetVisible(bool visible, bool force) {
    if (visible != mVisible || force) mVisible = visible;
}

TMyWindow* TMyTutorialWindow::GetTarget() const {
    // The target is not owned and may have been closed since, so the pointer is checked against
    // the manager before use.
    if (mTarget == nullptr || !WindowManagerExists() || !GetWindowManager()->Contains(mTarget)) return nullptr;
    return mTarget;
}

void TMyTutorialWindow::TellTipDone() {
    if (mTutorialListener != nullptr) mTutorialListener->OnTutorialDone(mTipKey);
}

void TMyTutorialWindow::Close(int32_t result) {
    TellTipDone();
    TFlyWindow::Close(result);
    mDone = true;
}

void TMyTutorialWindow::Reset() {
    TellTipDone();
    mAlpha = 0.0f;
    // The tween is zeroed with the alpha, or its next update could bring the window back into
    // view.
    mAlphaTween.SetValue(0.0f);
    // Without it the window would stay in the top list, unseen, for the rest of the run.
    mDone = true;
}

void TMyTutorialWindow::OnClick(int32_t, TMyWindow*, int32_t, TMyButton* button) {
    if (button != nullptr && button == mSkipButton) Close(0);
}

bool TMyTutorialWindow::Update(float seconds) {
    for (const auto& item : mHintItems) item->Update(seconds);
    // Dropped on each update while visible, so that a window captured by an earlier press does not
    // keep the mouse from the tip.
    if (mVisible && WindowManagerExists()) GetWindowManager()->SetCapturedWindow(nullptr);
    const bool flownOut = TFlyWindow::Update(seconds);
    return flownOut || mDone;
}

void TMyTutorialWindow::Draw() {
    if (!mScale) {
        TFlyWindow::Draw();
        return;
    }
    TViewportScope scope(0.0f, 0.0f, 1.0f, 1.0f);
    TFlyWindow::Draw();
}

void TMyTutorialWindow::DrawSelf() {
    for (const auto& item : mHintItems) item->Draw(mX, mY, mAlpha);
    TFlyWindow::DrawSelf();
}

void TMyTutorialWindow::OnShow() {
    TFlyWindow::OnShow();
    // The flag is still set from the last tip, or from the Reset at creation; left so, the first
    // Update would end the new tip.
    mDone = false;
}

void TMyTutorialWindow::OnHide() {
    TFlyWindow::OnHide();
    TellTipDone();
    mDone = true;
}

// Changes x and y and leaves the screen position alone. 120 with origin 100 gives 20; a negative
// origin converts the other way, from child to parent.
TWindowMouseEvent TMyTutorialWindow::RelativeTo(const TWindowMouseEvent& event, int32_t x, int32_t y) {
    TWindowMouseEvent local = event;
    local.x = event.x - x;
    local.y = event.y - y;
    return local;
}

void TMyTutorialWindow::OnMouseDown(const TWindowMouseEvent& event) {
    TFlyWindow::OnMouseDown(event);
    if (Holds(mSkipButton, event.x, event.y)) {
        mSkipButton->OnMouseDown(RelativeTo(event, mSkipButton->GetX(), mSkipButton->GetY()));
    }
}

void TMyTutorialWindow::OnMouseMove(const TWindowMouseEvent& event) {
    TFlyWindow::OnMouseMove(event);
    const bool overSkip = Holds(mSkipButton, event.x, event.y);
    if (overSkip) {
        mSkipButton->OnMouseMove(RelativeTo(event, mSkipButton->GetX(), mSkipButton->GetY()));
    } else if (mSkipButton != nullptr && mSkipButton->IsHovered()) {
        // The button got its moves by hand here, so it must be told by hand that the pointer left.
        mSkipButton->OnMouseLeave();
    }
    TMyWindow* target = GetTarget();
    if (target == nullptr) return;
    // The tip takes the presses: what lies below sees the pointer pass, never a drag.
    TWindowMouseEvent hover = event;
    hover.buttons = 0;
    // Outside the tip the target gets the move directly; over the tip it goes just to the window
    // FindWindowAt finds below.
    const bool outside = !TMyWindow::ContainsPoint(event.screenX, event.screenY);
    if (outside) {
        TWindowMouseEvent local = hover;
        local.x = event.screenX - target->GetX();
        local.y = event.screenY - target->GetY();
        target->OnMouseMove(local);
    } else {
        SelectDefaultWindowCursor();
    }
    int32_t localX = 0;
    int32_t localY = 0;
    TMyWindow* control = target->FindWindowAt(event.screenX, event.screenY, &localX, &localY);
    // The target itself has had the move already.
    if (control != nullptr && !(control == target && outside)) {
        TWindowMouseEvent local = hover;
        local.x = localX;
        local.y = localY;
        control->OnMouseMove(local);
    }
    if (overSkip) SelectWindowCursor("active");
    // The move may have closed the target's screen.
    if ((target = GetTarget()) != nullptr) target->UpdateChildHover(event.screenX, event.screenY);
}

void TMyTutorialWindow::OnMouseUp(const TWindowMouseEvent& event) {
    // A release carries the screen position.
    const int32_t windowX = event.x - mX;
    const int32_t windowY = event.y - mY;
    TFlyWindow::OnMouseUp(event);
    if (Holds(mSkipButton, windowX, windowY)) mSkipButton->OnMouseUp(event);
    if (mRecordAsSeen && !mTipKey.empty()) GetUserInfo()->AddPair(kProfileHelpShown, mTipKey);
    // Close passes through the base class's close, while Reset turns the window transparent at
    // once; both tell the listener. The last case just sets mDone.
    if (mFinalize) {
        Close(0);
    } else if (mHideFast) {
        Reset();
    } else {
        mDone = true;
    }
}

void TMyTutorialWindow::OnMouseDown(TMyWindow* window, const TWindowMouseEvent& event) {
    // The event is relative to the text: a text at 40 hit at 5 gives 5 - (-40) = 45 in the window.
    OnMouseDown(RelativeTo(event, -window->GetX(), -window->GetY()));
}

void TMyTutorialWindow::OnMouseMove(TMyWindow* window, const TWindowMouseEvent& event) {
    OnMouseMove(RelativeTo(event, -window->GetX(), -window->GetY()));
}

void TMyTutorialWindow::OnMouseUp(TMyWindow*, const TWindowMouseEvent& event) {
    // A release is in screen coordinates already.
    OnMouseUp(event);
}

// ---- the one instance ---------------------------------------------------------------------

TMyTutorialWindow* GetTutorialWindow() {
    if (gTutorialWindow == nullptr) {
        gTutorialWindow = MakeWindow<TMyTutorialWindow>().release();
        // Leaves the new window transparent, so ShowTutorialHint does not take it for a tip on
        // display.
        gTutorialWindow->Reset();
    }
    return gTutorialWindow;
}

TMyTutorialWindow* GetTutorialWindowFor(TMyTutorialWindowListener* listener) {
    TMyTutorialWindow* window = GetTutorialWindow();
    window->SetTutorialListener(listener);
    return window;
}

bool TutorialWindowExists() { return gTutorialWindow != nullptr; }

void DestroyTutorialWindow() {
    TMyTutorialWindow* window = gTutorialWindow;
    // Cleared first, so code called during removal finds no window instead of one being destroyed.
    // The removal precedes the delete so that the manager's list holds no dead pointer.
    gTutorialWindow = nullptr;
    if (window != nullptr && WindowManagerExists()) GetWindowManager()->RemoveWindow(window);
    delete window;
}

void CloseTutorialTip(int32_t result) {
    if (gTutorialWindow == nullptr || !WindowManagerExists()) return;
    const std::vector<TMyWindow*>& list = GetWindowManager()->GetTopList();
    // The instance lives on between tips; without this test a finished tip would be closed and
    // reported again.
    if (std::find(list.begin(), list.end(), gTutorialWindow) != list.end()) gTutorialWindow->Close(result);
}

void ShowTutorialHint(const std::string& key, bool recordAsSeen, int32_t targetId, const std::string& sound) {
    TMyTutorialWindow* window = GetTutorialWindow();
    // A tip on display is left alone, and the new one is dropped, not queued.
    if (window->IsVisible() && window->GetAlpha() != 0.0f) return;
    if (GetUserInfo()->HasPair(kProfileHelpShown, key)) return;
    LogPrintf(GetLog(), "show tutorial %s", key.c_str());
    PlaySoundIfNamed(sound);
    window->SetupFromBox(dynamic_cast<const TUITutorial*>(GlobalUIHolder().FindBox(key)));
    TMyWindowManager* manager = GetWindowManager();
    manager->AddTopWindow(window, 0.0f);
    window->SetRecordAsSeen(recordAsSeen);
    manager->BringToFront(window);
    window->SetTarget(manager->FindWindowById(targetId == -1 ? kBoardWindowTarget : targetId));
}
