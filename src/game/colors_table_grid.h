#pragma once
// The colour table: the picture's colours as swatches in four columns beside the picture,
// paged by scrolling. The swatches of all pages form one tall grid under a clip of the
// palette's rectangle; a page step or a drag scrolls it by whole pages. A click on a
// swatch that is neither selected nor complete selects its colour; when the selected colour
// completes, the next unfinished one (wrapping round to the first) is selected.
//
// The board owns the grid, places it, feeds it the picture's colours and completed-colour
// bits, tells it where the button went down and whether the pointer drags over it, and
// hears the selections through TColorTableListener.

#include <cstdint>
#include <span>
#include <vector>

#include "data/xml.h"
#include "game/colors_table_item.h"
#include "gfx/draw_object.h"
#include "gfx/static_image.h"
#include "gfx/tween.h"
#include "ui/window_mouse_event.h"

class TColorTableListener {
public:
    virtual ~TColorTableListener() = default;
    // A click or the move to the next unfinished colour selected the colour.
    virtual void OnColorSelected(int32_t) {}
    // The selected colour's last region was filled.
    virtual void OnColorCompleted(int32_t) {}
};

class TColorsTableGrid : public DrawObject {
public:
    static constexpr int32_t kColumns = 4;
    static constexpr int32_t kRowGap = 2;
    static constexpr int32_t kColumnGap = 2;
    static constexpr float kScrollTime = 0.2f;

    // No swatches, one page; loads the background image.
    TColorsTableGrid();
    ~TColorsTableGrid() override;
    TColorsTableGrid(const TColorsTableGrid&) = delete;
    TColorsTableGrid& operator=(const TColorsTableGrid&) = delete;

    // One swatch per colour, in colour-index order, from the first page. The palette's
    // rectangle (position, width, height) is set before. No colours: no swatches, and the
    // pages stay as they were. A swatch image without height, or a palette lower than one
    // swatch, is logged and counted as one pixel and one row a page.
    void SetColors(std::span<const TColor4f> colors);
    // A release (the board offers it every one). Ending a drag, it turns to the page the
    // drag reached (whole pages of the palette's height, none for less) and takes the
    // release; otherwise it takes it when it selected the swatch under the point (one
    // neither selected nor complete, inside the palette). The board gives a taken release
    // to nobody else.
    bool OnMouseUp(const TWindowMouseEvent& event);
    // Each swatch's mark from the picture's bits (a missing bit: not complete). When the
    // selected colour completed, the listener hears it and the next unfinished colour is
    // selected, wherever its page.
    void SyncCompleted(const std::vector<bool>& bits);
    // By +1 or -1 pages, kept between the first and the last.
    void PageStep(int32_t delta);
    // Every swatch shown this far down (negative: up); the board's drag over the palette.
    void SetScroll(int32_t offset);
    // The first swatch after the index that is neither selected nor complete, else the
    // first such from the start; -1 when none is.
    int32_t FindNextIncomplete(int32_t index) const;
    // Every swatch but the one at the index deselected.
    void DeselectOthers(int32_t index);

    // The scroll runs toward the page, and the swatches' selection growth.
    bool Update(float seconds) override;
    // The background, then the swatches clipped to the palette.
    void Draw(float parentAlpha) override;

    void SetListener(TColorTableListener* listener) { mListener = listener; }
    // Where the button went down over the palette.
    void SetPress(int32_t x, int32_t y) {
        mPressX = x;
        mPressY = y;
    }
    // Set while the pointer drags over the palette; a release ends it.
    void SetDragging(bool dragging) { mDragging = dragging; }
    bool IsDragging() const { return mDragging; }
    void SetBackgroundOffset(int32_t x, int32_t y) {
        mBackgroundX = x;
        mBackgroundY = y;
    }

    // Whether the point lies in the palette's rectangle: the board sends drags and wheel
    // turns there to the table.
    bool InsidePalette(int32_t x, int32_t y) const;
    // What a page step scrolls by: the palette's height, at least one pixel.
    int32_t GetPageHeight() const;
    int32_t GetPageCount() const { return mPageCount; }
    int32_t GetCurrentPage() const { return mCurrentPage; }
    int32_t GetRowsPerPage() const { return mRowsPerPage; }
    int32_t GetItemWidth() const { return mItemWidth; }
    int32_t GetItemHeight() const { return mItemHeight; }
    const TTween& GetScrollTween() const { return mScroll; }
    std::vector<TColorsTableItem>& GetItems() { return mItems; }
    const std::vector<TColorsTableItem>& GetItems() const { return mItems; }

private:
    // The scroll tween from the offset to the current page's (finished at once when they
    // are the same).
    void ScrollToPage(float from);

    TColorTableListener* mListener = nullptr;
    std::vector<TColorsTableItem> mItems;
    int32_t mPageCount = 1;
    int32_t mCurrentPage = 0;
    int32_t mPressX = 0;
    int32_t mPressY = 0;
    int32_t mItemWidth = 0;
    int32_t mItemHeight = 0;
    bool mDragging = false;
    TTween mScroll;
    int32_t mRowsPerPage = 1;
    int32_t mColumns = kColumns;
    int32_t mRowGap = kRowGap;
    int32_t mColumnGap = kColumnGap;
    StaticImage mBackground;
    int32_t mBackgroundX = 0;
    int32_t mBackgroundY = 0;
};
