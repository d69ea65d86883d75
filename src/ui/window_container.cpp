/*
 * Keeps the window tree: each container owns its children through its list, and each child holds a
 * plain pointer back to its parent. The two links change together in the add, adopt, release and
 * remove methods, and code that altered one alone would leave a child with two owners or a stale
 * parent. Updates and texture calls run down the tree, while alpha and absolute position are
 * gathered by walking up through the parents.
 */
#include "ui/window_container.h"

#include <algorithm>

#include "ui/window.h"
#include "ui/window_manager.h"

namespace {
constexpr float kFixedStep = 0.016f;
}

TMyWindowContainer::TMyWindowContainer() = default;

TMyWindowContainer::TMyWindowContainer(const TMyWindowContainer& source, TCloneTag)
    : mName(source.mName),
      mId(source.mId),
      mX(source.mX),
      mY(source.mY),
      mWidth(source.mWidth),
      mHeight(source.mHeight),
      mAbsolute(source.mAbsolute),
      mVisible(source.mVisible),
      mDisabled(source.mDisabled),
      mAutoDelete(source.mAutoDelete),
      mFinished(source.mFinished),
      mStartDelay(source.mStartDelay),
      mAlpha(source.mAlpha),
      mAutoDraw(source.mAutoDraw),
      mFixedStep(source.mFixedStep) {}

TMyWindowContainer::~TMyWindowContainer() = default;

bool TMyWindowContainer::Update(float seconds) {
    // A child's update may add or remove children: walk by index and re-read the size.
    for (size_t i = 0; i < mChildren.size(); ++i) {
        TMyWindow* child = mChildren[i].get();
        // The answer is dropped: a finished child stays in the list until something removes it.
        child->Update(child->IsFixedStep() ? kFixedStep : seconds);
    }
    return mFinished;
}

void TMyWindowContainer::SetChildVisible(const std::string& name, bool visible) {
    TMyWindow* child = FindChild(name);
    if (child == nullptr) return;
    child->SetVisible(visible);
    if (!visible) child->SetHovered(false);
}

float TMyWindowContainer::GetParentAlpha() const {
    if (mParent == nullptr) return 1.0f;
    // A parent at 0.5 under a grandparent at 0.5 gives 0.25; the top of the tree gives 1.
    return mParent->GetParentAlpha() * mParent->GetAlpha();
}

bool TMyWindowContainer::UpdateDelay(float seconds) {
    // Stops at exactly 0, the value IsDelayOver compares with: 0.01 left minus a 0.016 step
    // becomes 0, not -0.006.
    if (mStartDelay > 0.0f) mStartDelay = std::max(0.0f, mStartDelay - seconds);
    return IsDelayOver();
}

void TMyWindowContainer::ReloadTextures() {
    for (const auto& child : mChildren) child->ReloadTextures();
}

void TMyWindowContainer::ReleaseTextures() {
    for (const auto& child : mChildren) child->ReleaseTextures();
}

TMyWindow* TMyWindowContainer::FindChild(const std::string& name) const {
    for (const auto& child : mChildren) {
        if (child->GetName() == name) return child.get();
    }
    return nullptr;
}

TMyWindow* TMyWindowContainer::FindChildById(int32_t id) const {
    for (const auto& child : mChildren) {
        if (child->GetId() == id) return child.get();
    }
    return nullptr;
}

bool TMyWindowContainer::IsDescendant(const TMyWindow* window) const {
    if (window == nullptr) return false;
    for (const auto& child : mChildren) {
        if (child.get() == window || child->IsDescendant(window)) return true;
    }
    return false;
}

void TMyWindowContainer::RemoveChildren(bool destroy, bool recursive) {
    while (!mChildren.empty()) {
        TMyWindow* child = mChildren.front().get();
        // The manager lets go of the child (and what lies below it) while the tree still
        // shows what lies below.
        if (WindowManagerExists()) GetWindowManager()->ForgetWindow(child);
        // Ownership is moved out before the erase, which would otherwise delete the child on the
        // spot, before its parent link is cleared.
        std::unique_ptr<TMyWindow> owned = std::move(mChildren.front());
        mChildren.erase(mChildren.begin());
        owned->mParent = nullptr;
        // Without recursive, a destroyed child still takes its children along, through its own
        // destructor; a child that is merely released keeps them.
        if (recursive) owned->RemoveChildren(destroy, true);
        if (destroy) {
            owned.reset();
        } else {
            (void)owned.release();  // whoever kept a pointer owns it now
        }
    }
}

void TMyWindowContainer::GetAbsolutePosition(int32_t& x, int32_t& y) const {
    // A window at 5 in a parent at 20 in a grandparent at 100 gives 125. The absolute flag plays
    // no part here.
    x = mX;
    y = mY;
    for (const TMyWindow* p = mParent; p != nullptr; p = p->GetParent()) {
        x += p->mX;
        y += p->mY;
    }
}

void TMyWindowContainer::SetChildrenDisabled(bool disabled) {
    for (const auto& child : mChildren) {
        child->SetDisabled(disabled);
        child->SetChildrenDisabled(disabled);
    }
}

TMyWindow* TMyWindowContainer::AddChild(std::unique_ptr<TMyWindow> child) {
    if (child == nullptr) return nullptr;
    TMyWindow* raw = child.get();
    if (raw->mParent != nullptr) {
        // Already someone's child: that parent's entry owns it, not the one given here.
        std::unique_ptr<TMyWindow> old = raw->mParent->ReleaseChild(raw);
        // Drops the old entry's claim without deleting; otherwise the window would be gone before
        // it is appended below.
        if (old) (void)old.release();
    }
    // The cast holds only because every container is the base part of a TMyWindow.
    raw->mParent = static_cast<TMyWindow*>(this);
    mChildren.push_back(std::move(child));
    return raw;
}

void TMyWindowContainer::AdoptChild(TMyWindow* child) {
    for (const auto& existing : mChildren) {
        // A second entry for the same pointer would delete the window twice.
        if (existing.get() == child) return;
    }
    child->mParent = static_cast<TMyWindow*>(this);
    mChildren.emplace_back(child);
}

std::unique_ptr<TMyWindow> TMyWindowContainer::ReleaseChild(TMyWindow* child) {
    for (auto it = mChildren.begin(); it != mChildren.end(); ++it) {
        if (it->get() != child) continue;
        std::unique_ptr<TMyWindow> owned = std::move(*it);
        mChildren.erase(it);
        // With the parent cleared, a later AddChild appends the window without searching this
        // list.
        owned->mParent = nullptr;
        return owned;
    }
    return nullptr;
}

void TMyWindowContainer::MoveChildToEnd(TMyWindow* child) {
    auto it = std::find_if(mChildren.begin(), mChildren.end(),
                           [child](const std::unique_ptr<TMyWindow>& p) { return p.get() == child; });
    // Moving B in A, B, C, D gives A, C, D, B: the others keep their order, and a child already
    // last stays put. Only the owning pointers move, so plain pointers to the windows stay valid.
    if (it != mChildren.end()) std::rotate(it, it + 1, mChildren.end());
}
