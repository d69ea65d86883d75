#pragma once
// TSimpleTextSelected: one row of the player list. A text label whose colour is what its
// owner and the pointer make it: the owner marks one row as the selected one and sets each
// row's current text colour (the selected colour for the marked row, the normal colour for
// the others); the pointer entering an unmarked row gives it the hover colour, leaving it
// the normal colour. The marked row is filled with the back colour; a frame colour with
// alpha outlines the row, marked or not.
//
// The row's colour is its current text colour alone: the label's own hover and selected
// colours never take over, whatever the window manager's hover flag says. So a marked row
// under the pointer keeps its selected colour, and a row unmarked while the pointer is over
// it shows the normal colour until the pointer leaves and enters again.

#include <memory>

#include "data/xml.h"
#include "ui/simple_text_image.h"

class TUITextSelected;

class TSimpleTextSelected : public TSimpleTextImage {
public:
    // Not marked; every row colour zeros.
    TSimpleTextSelected();
    ~TSimpleTextSelected() override;

    std::unique_ptr<TMyWindow> Clone() const override;

    using TSimpleTextImage::SetupFromBox;
    // The label's values, then the row's colours from the box's selection colours (null:
    // nothing).
    void SetupFromBox(const TUITextSelected* box);

    // The fill when marked, the outline, then the text in the current text colour.
    void DrawSelf() override;
    // An unmarked row takes the hover colour. Nothing else: no sound, no listener call, no
    // cursor of the label's.
    void OnMouseEnter() override;
    // An unmarked row takes the normal colour back. Nothing else.
    void OnMouseLeave() override;

    // Written by the owner.
    void SetRowSelected(bool selected) { mRowSelected = selected; }
    bool IsRowSelected() const { return mRowSelected; }
    const TColor4f& GetRowHoverColor() const { return mRowHoverColor; }
    const TColor4f& GetBackColor() const { return mBackColor; }
    const TColor4f& GetFrameColor() const { return mFrameColor; }
    const TColor4f& GetRowSelectedColor() const { return mRowSelectedColor; }
    const TColor4f& GetNormalColor() const { return mNormalColor; }

protected:
    TSimpleTextSelected(const TSimpleTextSelected& source, TCloneTag tag);

private:
    TColor4f mRowHoverColor;
    TColor4f mBackColor;
    TColor4f mFrameColor;
    TColor4f mRowSelectedColor;
    TColor4f mNormalColor;
    bool mRowSelected = false;
};

// A row of the "textselectuser" box, made the parent's child; without a parent the caller
// owns it. The player-selection screen builds one from every such box, whatever its create
// flag says.
TSimpleTextSelected* CreateSelectableTextFromBox(const TUITextSelected* box, TMyWindow* parent);
