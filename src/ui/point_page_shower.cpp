/*
 * Shows one dot per page and lets a click on a dot choose the page. The texture holds two dot
 * pictures side by side, the right half for the current page, so a dot is half the texture wide.
 * SetPageCount sizes the dot list and LayoutDots spreads the centres over the control in local
 * coordinates. Drawing and HitDot both work from these centres, which keeps the clickable areas on
 * the visible dots.
 */
#include "ui/point_page_shower.h"

#include "ui/ui_button_boxes.h"

TPointPageShower::TPointPageShower(TMyWindow* parent) : TMyWindow(parent) {}

TPointPageShower::TPointPageShower(const TPointPageShower& source, TCloneTag tag)
    : TMyWindow(source, tag),
      mPageListener(source.mPageListener),
      mDotImage(source.mDotImage),
      mCurrentPage(source.mCurrentPage),
      mPageCount(source.mPageCount),
      mDots(source.mDots) {}

TPointPageShower::~TPointPageShower() = default;

std::unique_ptr<TMyWindow> TPointPageShower::Clone() const {
    return std::unique_ptr<TMyWindow>(new TPointPageShower(*this, TCloneTag{}));
}

void TPointPageShower::SetupFromBox(const TUIBaseBox* base) {
    const auto* box = dynamic_cast<const TUIMyButton*>(base);
    // A null box and a box of another type both end here with nothing changed.
    if (box == nullptr) return;
    mDotImage.Load(box->image);
    SetAlignment(box->valign, box->halign);
    const TTextureHandle texture = mDotImage.GetTexture();
    // The fallback width is that of the whole texture, both halves: a 32 pixel texture gives a
    // control 32 wide with dots of 16.
    const int32_t textureW = texture ? static_cast<int32_t>(texture->GetWidth()) : 0;
    const int32_t textureH = texture ? static_cast<int32_t>(texture->GetHeight()) : 0;
    TMyWindow::SetRect(box->x, box->y, box->w != 0 ? box->w : textureW, box->h != 0 ? box->h : textureH);
    SetDisabled(box->disabled);
    SetId(box->id);
    SetName(box->name);
    SetSounds(box->soundMouseEnter, box->soundMouseLeave, box->soundMouseDown);
    SetVisible(box->visible);
    SetInputEnabled(box->allowMouseReaction);
}

void TPointPageShower::SetPageCount(int32_t count) {
    // A negative count is treated as 0, which leaves no dots to draw or hit.
    mPageCount = count > 0 ? count : 0;
    mDots.assign(static_cast<size_t>(mPageCount), TPoint{});
    if (mPageCount != 0) LayoutDots();
}

// Uses the control's size at the moment it runs, so after a resize the dots keep their old places
// until it runs again.
void TPointPageShower::LayoutDots() {
    // Called on its own with no pages, the spacing would divide by zero.
    if (mPageCount <= 0) return;
    mDots.resize(static_cast<size_t>(mPageCount));
    const int32_t spacing = mWidth / mPageCount;
    // Half of what the gaps leave over goes to the left. Width 100 with 4 pages gives a spacing of
    // 25 and a first centre of (100 - 75) / 2 = 12, then 37, 62 and 87.
    const int32_t first = (mWidth - spacing * (mPageCount - 1)) / 2;
    for (int32_t i = 0; i < mPageCount; ++i) mDots[static_cast<size_t>(i)] = TPoint{first + i * spacing, mHeight / 2};
}

int32_t TPointPageShower::GetDotWidth() const {
    const TTextureHandle texture = mDotImage.GetTexture();
    return texture ? static_cast<int32_t>(texture->GetWidth()) / 2 : 0;
}

int32_t TPointPageShower::GetDotHeight() const {
    const TTextureHandle texture = mDotImage.GetTexture();
    return texture ? static_cast<int32_t>(texture->GetHeight()) : 0;
}

// With screen set, the control's absolute position is added to the dots, so x and y must be
// absolute too; otherwise they are local. If dots overlap, the one with the lowest index wins.
int32_t TPointPageShower::HitDot(int32_t x, int32_t y, bool screen) const {
    const int32_t w = GetDotWidth();
    const int32_t h = GetDotHeight();
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    if (screen) GetAbsolutePosition(offsetX, offsetY);
    for (size_t i = 0; i < mDots.size(); ++i) {
        const int32_t left = mDots[i].x - w / 2 + offsetX;
        const int32_t top = mDots[i].y - h / 2 + offsetY;
        // The right and bottom edges are excluded: a dot 16 wide centred at 12 covers x 4 to 19.
        // Without a texture the size is 0 and nothing is hit.
        if (x >= left && x < left + w && y >= top && y < top + h) return static_cast<int32_t>(i);
    }
    return -1;
}

void TPointPageShower::DrawSelf() {
    if (!mVisible) return;
    int32_t screenX = 0;
    int32_t screenY = 0;
    GetAbsolutePosition(screenX, screenY);
    const float w = static_cast<float>(GetDotWidth());
    const float h = static_cast<float>(GetDotHeight());
    for (size_t i = 0; i < mDots.size(); ++i) {
        const bool current = static_cast<int32_t>(i) == mCurrentPage;
        // The image is shared by all dots, so the source half is chosen again before each one is
        // drawn.
        mDotImage.GetParams().SetSourceRect(current ? w : 0.0f, 0.0f, w, h);
        mDotImage.SetPosition(static_cast<float>(screenX + mDots[i].x), static_cast<float>(screenY + mDots[i].y), true);
        mDotImage.Draw(GetParentAlpha() * mAlpha);
    }
}

void TPointPageShower::OnMouseMove(const TWindowMouseEvent& event) {
    if (!IsInputEnabled()) return;
    SetHoverCursor(HitDot(event.x, event.y, false) >= 0);
    TMyWindow::OnMouseMove(event);
}

void TPointPageShower::OnMouseUp(const TWindowMouseEvent& event) {
    if (!IsInputEnabled()) return;
    const int32_t dot = HitDot(event.x, event.y, true);
    // A release beside the dots ends here and does not reach the base class.
    if (dot < 0) return;
    // Without a listener the page changes freely. A refusal keeps the page, yet the release still
    // goes on to the base class.
    if (mPageListener == nullptr || mPageListener->CanChangePage()) mCurrentPage = dot;
    TMyWindow::OnMouseUp(event);
}
