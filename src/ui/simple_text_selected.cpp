/*
 * Draws a list row as a fill, an outline and a text, in that order so that the text stays on top.
 * The pointer handlers write the inherited mColor, and the label's own drawing then uses it. The
 * row's mark, mRowSelected, is separate from the label's mSelected: it turns the fill on and stops
 * the pointer from changing the colour.
 */
#include "ui/simple_text_selected.h"

#include "core/renderer.h"
#include "ui/ui_select_user_boxes.h"

TSimpleTextSelected::TSimpleTextSelected() = default;

TSimpleTextSelected::TSimpleTextSelected(const TSimpleTextSelected& source, TCloneTag tag)
    : TSimpleTextImage(source, tag),
      mRowHoverColor(source.mRowHoverColor),
      mBackColor(source.mBackColor),
      mFrameColor(source.mFrameColor),
      mRowSelectedColor(source.mRowSelectedColor),
      mNormalColor(source.mNormalColor),
      mRowSelected(source.mRowSelected) {}

TSimpleTextSelected::~TSimpleTextSelected() = default;

std::unique_ptr<TMyWindow> TSimpleTextSelected::Clone() const {
    return std::unique_ptr<TMyWindow>(new TSimpleTextSelected(*this, TCloneTag{}));
}

// The text starts in the label colour of the box; the normal row colour is first used when the
// pointer leaves.
void TSimpleTextSelected::SetupFromBox(const TUITextSelected* box) {
    if (box == nullptr) return;
    TSimpleTextImage::SetupFromBox(box);
    mRowHoverColor = box->selection.over;
    mBackColor = box->selection.back;
    mRowSelectedColor = box->selection.selected;
    mNormalColor = box->selection.text;
    mFrameColor = box->selection.frame;
}

void TSimpleTextSelected::DrawSelf() {
    int32_t parentX = 0;
    int32_t parentY = 0;
    // Without a parent the row's own position is taken as absolute.
    if (GetParent() != nullptr) GetParent()->GetAbsolutePosition(parentX, parentY);
    const int32_t x = mX + parentX;
    const int32_t y = mY + parentY;
    // A back colour with alpha 0 means no fill, even for a marked row.
    if (mRowSelected && mBackColor.a != 0.0f && GetRenderer() != nullptr) {
        const float back[4] = {mBackColor.r, mBackColor.g, mBackColor.b, mBackColor.a};
        GetRenderer()->FillRect(x, y, mWidth, mHeight, back);
    }
    if (mFrameColor.a != 0.0f) {
        const float frame[4] = {mFrameColor.r, mFrameColor.g, mFrameColor.b, mFrameColor.a};
        DrawRectOutline(x, y, mWidth, mHeight, frame);
    }
    // The label would take its hover colour while the manager marks it hovered.
    const bool hovered = mHovered;
    mHovered = false;
    TSimpleTextImage::DrawSelf();
    // Put back because the flag is cleared for this draw only.
    mHovered = hovered;
}

// Marking a row does not touch mColor, so whoever marks it must also set the text colour.
void TSimpleTextSelected::OnMouseEnter() {
    if (!mRowSelected) mColor = mRowHoverColor;
}

void TSimpleTextSelected::OnMouseLeave() {
    if (!mRowSelected) mColor = mNormalColor;
}

TSimpleTextSelected* CreateSelectableTextFromBox(const TUITextSelected* box, TMyWindow* parent) {
    auto* row = new TSimpleTextSelected();  // without a parent the caller owns it
    if (parent != nullptr) parent->AddChild(std::unique_ptr<TMyWindow>(row));
    // The overload is chosen by the pointer's type; through a plain image text pointer the row
    // colours would stay unset.
    row->SetupFromBox(box);
    return row;
}
