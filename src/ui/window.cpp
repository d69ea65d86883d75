/*
 * Gives windows their behaviour on top of the container's tree: drawing, input, hover, alignment
 * and hit testing. Drawing runs from the first child to the last, and hit testing walks the same
 * list backwards, so what is drawn on top is found first. Mouse events go to the listener and
 * then, by flag, up to the parent; keys, text and show or hide notices go down to the children.
 * Positions are relative to the parent, so each step down the tree subtracts the window's own
 * corner from the point.
 */
#include "ui/window.h"

#include "audio/shared_ops.h"
#include "gfx/cursors.h"
#include "ui/window_manager.h"

void SelectWindowCursor(const std::string& name) {
    if (GameCursorsExist()) GetGameCursors()->Select(name);
}

void SelectDefaultWindowCursor() {
    if (GameCursorsExist()) GetGameCursors()->SelectDefault();
}

TMyWindow::TMyWindow(TMyWindow* parent) {
    // From here the parent's list owns this window, so it must come from new and no one else may
    // delete it.
    if (parent != nullptr) parent->AdoptChild(this);
}

// The twin shares the source's listener pointer; hover and tree links keep their defaults.
TMyWindow::TMyWindow(const TMyWindow& source, TCloneTag tag)
    : TMyWindowContainer(source, tag),
      mHoverCursor(source.mHoverCursor),
      mPaused(source.mPaused),
      mInputEnabled(source.mInputEnabled),
      mListener(source.mListener),
      mPropagation(source.mPropagation),
      mEnterSound(source.mEnterSound),
      mLeaveSound(source.mLeaveSound),
      mDownSound(source.mDownSound),
      mVerticalAlignment(source.mVerticalAlignment),
      mHorizontalAlignment(source.mHorizontalAlignment) {}

TMyWindow::~TMyWindow() {
    // A virtual call in a destructor reaches this class's SetHoverCursor, not a derived override.
    if (mHovered) SetHoverCursor(false);
    // Done here because the container's own destructor would delete the children only after the
    // TMyWindow part of their parent was gone.
    DestroyChildren();
    // Whatever still names this window (hovered, pressed, captured, a list) must not name
    // the next window that gets its address.
    if (WindowManagerExists()) GetWindowManager()->WindowDestroyed(this);
}

std::unique_ptr<TMyWindow> TMyWindow::Clone() const {
    return std::unique_ptr<TMyWindow>(new TMyWindow(*this, TCloneTag{}));
}

void TMyWindow::Draw() {
    // A hidden window hides its whole subtree, since the children are drawn only from here.
    if (!mVisible) return;
    DrawSelf();
    for (size_t i = 0; i < GetChildCount(); ++i) {
        TMyWindow* child = GetChild(i);
        if (!child->IsAutoDraw()) continue;
        if (child->IsAbsolute()) {
            child->SetDrawOrigin(0, 0);
        } else {
            child->SetDrawOrigin(mX, mY);
        }
        child->Draw();
        // The origin holds only during the parent's draw; outside it the child reads 0 again.
        child->SetDrawOrigin(0, 0);
    }
    DrawOver();
}

void TMyWindow::OnMouseDown(const TWindowMouseEvent& event) {
    if (mListener != nullptr) mListener->OnMouseDown(this, event);
    PlaySoundIfNamed(mDownSound);
    // The parent gets the same event, coordinates unconverted, and its own flags decide whether it
    // climbs further.
    if ((mPropagation & kPassMouseDown) != 0 && GetParent() != nullptr) GetParent()->OnMouseDown(event);
}

void TMyWindow::OnMouseMove(const TWindowMouseEvent& event) {
    if (mListener != nullptr) mListener->OnMouseMove(this, event);
    if ((mPropagation & kPassMouseMove) != 0 && GetParent() != nullptr) GetParent()->OnMouseMove(event);
}

void TMyWindow::OnMouseUp(const TWindowMouseEvent& event) {
    if (mListener != nullptr) mListener->OnMouseUp(this, event);
    if ((mPropagation & kPassMouseUp) != 0 && GetParent() != nullptr) GetParent()->OnMouseUp(event);
}

void TMyWindow::OnMouseEnter() {
    // Disabling silences the sound only; the hover flag and the listener call still follow.
    if (!mDisabled) PlaySoundIfNamed(mEnterSound);
    mHovered = true;
    if (mListener != nullptr) mListener->OnMouseEnter(this);
}

void TMyWindow::OnMouseLeave() {
    if (!mDisabled) PlaySoundIfNamed(mLeaveSound);
    mHovered = false;
    if (mListener != nullptr) mListener->OnMouseLeave(this);
}

void TMyWindow::SetHoverCursor(bool on) {
    // At shutdown the cursor set is deleted before the windows are.
    if (on) {
        SelectWindowCursor("hand");
    } else {
        SelectDefaultWindowCursor();
    }
}

int32_t TMyWindow::GetParentId() const { return GetParent() != nullptr ? GetParent()->GetId() : -1; }

void TMyWindow::OnShow() {
    for (size_t i = 0; i < GetChildCount(); ++i) GetChild(i)->OnShow();
}

void TMyWindow::OnHide() {
    for (size_t i = 0; i < GetChildCount(); ++i) GetChild(i)->OnHide();
}

void TMyWindow::Activate() {
    mVisible = true;
    OnShow();
}

void TMyWindow::Deactivate() {
    mVisible = false;
    // Clears the flag directly, so neither the leave sound nor the listener's OnMouseLeave runs.
    mHovered = false;
    OnHide();
}

bool TMyWindow::OnKeyDown(const TWindowKeyEvent& key) {
    for (size_t i = 0; i < GetChildCount(); ++i) {
        // The first child to answer true ends the search, so later children never see the key.
        if (GetChild(i)->OnKeyDown(key)) return true;
    }
    return false;
}

bool TMyWindow::OnKeyUp(const TWindowKeyEvent& key) {
    for (size_t i = 0; i < GetChildCount(); ++i) {
        if (GetChild(i)->OnKeyUp(key)) return true;
    }
    return false;
}

void TMyWindow::OnTextInput(int32_t character) {
    for (size_t i = 0; i < GetChildCount(); ++i) GetChild(i)->OnTextInput(character);
}

bool TMyWindow::ContainsPoint(int32_t x, int32_t y) const {
    // The right and bottom edges are outside: x 10 with width 5 covers 10 to 14, and a width of 0
    // contains nothing.
    return x >= mX && x < mX + mWidth && y >= mY && y < mY + mHeight;
}

bool TMyWindow::HitTest(int32_t x, int32_t y) const { return ContainsPoint(x, y) && PixelTest(x - GetX(), y - GetY()); }

void TMyWindow::SetPosition(int32_t x, int32_t y) { SetRect(x, y, GetWidth(), GetHeight()); }

void TMyWindow::SetSize(int32_t w, int32_t h) { SetRect(GetX(), GetY(), w, h); }

void TMyWindow::Move(int32_t dx, int32_t dy) {
    mX += dx;
    mY += dy;
}

void TMyWindow::SetRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    // The size goes in first because ApplyAlignment computes its offset from mWidth and mHeight.
    mWidth = w;
    mHeight = h;
    ApplyAlignment(x, y, mX, mY);
}

void TMyWindow::UpdateChildHover(int32_t x, int32_t y) {
    for (size_t i = 0; i < GetChildCount(); ++i) {
        TMyWindow* child = GetChild(i);
        if (child->HitTest(x - GetX(), y - GetY()) || !child->IsHovered()) continue;
        // Cleared before the notice, so an OnMouseLeave override that skips the base version still
        // leaves the flag off.
        child->SetHovered(false);
        child->OnMouseLeave();
        if (child->HasHoverCursor()) child->SetHoverCursor(false);
    }
}

void TMyWindow::BringToFront() {
    if (GetParent() != nullptr) GetParent()->MoveChildToEnd(this);
}

bool TMyWindow::IsInputEnabled() const { return mInputEnabled && mVisible && mAlpha > 0.0f; }

void TMyWindow::ApplyAlignment(int32_t x, int32_t y, int32_t& outX, int32_t& outY) const {
    outX = x;
    outY = y;
    if (mHorizontalAlignment == kAlignCentre) {
        // Integer division drops the fraction: at x 100, width 50 gives 75 and width 5 gives 98.
        outX += mWidth / -2;
    } else if (mHorizontalAlignment == kAlignEnd) {
        outX -= mWidth;
    }
    if (mVerticalAlignment == kAlignCentre) {
        outY += mHeight / -2;
    } else if (mVerticalAlignment == kAlignEnd) {
        outY -= mHeight;
    }
}

TMyWindow* TMyWindow::FindWindowAt(int32_t x, int32_t y, int32_t* localX, int32_t* localY) {
    // The test reads i before lowering it, so three children give 2, 1, 0 and an empty list ends
    // at once without wrapping below zero.
    for (size_t i = GetChildCount(); i-- > 0;) {
        TMyWindow* child = GetChild(i);
        if (!child->IsVisible() || !child->IsInputEnabled() || child->GetAlpha() == 0.0f) continue;
        // Asked before this window's own HitTest, so a child that sticks out of its parent's
        // rectangle can still be found.
        if (TMyWindow* found = child->FindWindowAt(x - GetX(), y - GetY(), localX, localY)) return found;
    }
    // A listener's HitFilter replaces the visibility and alpha test. The input flag is tested only
    // by a parent's loop, so the window the search starts from can be returned with input off.
    const bool qualifies = mListener != nullptr ? mListener->HitFilter(this, x - GetX(), y - GetY())
                                                : (mVisible && mAlpha > 0.0f);
    if (!qualifies || !HitTest(x, y)) return nullptr;
    if (localX != nullptr) *localX = x - GetX();
    if (localY != nullptr) *localY = y - GetY();
    return this;
}

void TMyWindow::SetSounds(const std::string& enter, const std::string& leave, const std::string& down) {
    mEnterSound = enter;
    mLeaveSound = leave;
    mDownSound = down;
}
