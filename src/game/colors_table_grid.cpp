/*
 * Lays the colours out as one tall grid of swatches and scrolls it by giving every swatch the same
 * vertical offset. mCurrentPage sets where that offset comes to rest: page 2 of a 300 px palette
 * rests at -600. ScrollToPage starts a tween toward that offset, and Update copies the tween's
 * value into mOffsetY and the swatches. A release either ends a drag by choosing a page or selects
 * a swatch, while SyncCompleted moves the selection on without a click.
 */
#include "game/colors_table_grid.h"

#include <algorithm>

#include "core/log.h"
#include "core/renderer.h"

TColorsTableGrid::TColorsTableGrid() {
    mBackground.Load("textures/gui/gamescreen/colortableback2");
    mScroll.SetValue(0.0f);
}

TColorsTableGrid::~TColorsTableGrid() = default;

void TColorsTableGrid::SetColors(std::span<const TColor4f> colors) {
    mItems.clear();
    if (colors.empty()) return;
    // The swatches are built anew, so none is selected or complete afterwards, and references
    // taken earlier through GetItems no longer hold.
    mItems.resize(colors.size());
    mItemWidth = mItems.front().GetWidth();
    mItemHeight = mItems.front().GetHeight();
    // Rows and pages are counted by dividing by both.
    if (mItemHeight < 1) {
        LogPrintf(GetLog(), "colour table: the swatch image has no height, one pixel used");
        mItemHeight = 1;
    }
    mRowsPerPage = GetHeight() / mItemHeight;
    if (mRowsPerPage < 1) {
        LogPrintf(GetLog(), "colour table: the palette, %d px high, holds no swatch of %d px: one row a page",
                  GetHeight(), mItemHeight);
        mRowsPerPage = 1;
    }
    const auto count = static_cast<int32_t>(colors.size());
    // Full pages, plus one for a remainder: 50 colours in 4 columns with 5 rows a page give 50 / 4
    // / 5 = 2, and 50 % 20 = 10 left over makes 3.
    mPageCount = count / mColumns / mRowsPerPage + (count % (mColumns * mRowsPerPage) > 0 ? 1 : 0);

    mScroll.SetValue(0.0f);
    mOffsetY = 0.0f;
    mCurrentPage = 0;
    for (int32_t j = 0; j < count; ++j) {
        TColorsTableItem& item = mItems[static_cast<size_t>(j)];
        const TColor4f& c = colors[static_cast<size_t>(j)];
        item.SetColor(c.r, c.g, c.b, c.a);
        item.SetColorIndex(j);
        item.SetPosition(mX + static_cast<float>((mItemWidth + mColumnGap) * (j % mColumns)),
                         mY + static_cast<float>((mItemHeight + mRowGap) * (j / mColumns)), false);
    }
}

int32_t TColorsTableGrid::GetPageHeight() const { return std::max(1, GetHeight()); }

bool TColorsTableGrid::InsidePalette(int32_t x, int32_t y) const {
    const auto left = static_cast<int32_t>(mX);
    const auto top = static_cast<int32_t>(mY);
    return x >= left && x < left + GetWidth() && y >= top && y < top + GetHeight();
}

void TColorsTableGrid::ScrollToPage(float from) {
    mScroll.Start(from, -static_cast<float>(GetHeight() * mCurrentPage), kScrollTime, true);
    if (mScroll.running) return;
    // Already there: the offset is the page's at once (a drag may have left the swatches
    // there while the offset was elsewhere).
    mOffsetY = mScroll.value;
    SetScroll(static_cast<int32_t>(mScroll.value));
}

bool TColorsTableGrid::OnMouseUp(const TWindowMouseEvent& event) {
    if (mDragging) {
        // The release ends the drag and goes no further: the picture under the pointer
        // must not take it as a click.
        mDragging = false;
        // Pulling the pointer down goes to later pages. With a 300 px palette on page 1 (offset
        // -300), a press at y 100 and a release at y 420 give dragged = -320: the swatches stand
        // at -620, 320 / 300 adds one page, and the tween runs from -620 to page 2's -600.
        const int32_t dragged = mPressY - event.y;
        SetScroll(static_cast<int32_t>(mOffsetY + static_cast<float>(dragged)));
        const int32_t target = (event.y - mPressY) / GetPageHeight() + mCurrentPage;
        mCurrentPage = std::clamp(target, 0, std::max(0, mPageCount - 1));
        ScrollToPage(mOffsetY + static_cast<float>(dragged));
        return true;
    }
    // Swatches of other pages lie outside the palette, under its clip.
    if (!InsidePalette(event.x, event.y)) return false;
    const size_t first = static_cast<size_t>(mColumns) * static_cast<size_t>(mRowsPerPage) *
                         static_cast<size_t>(std::max(0, mCurrentPage));
    for (size_t i = first; i < mItems.size(); ++i) {
        TColorsTableItem& item = mItems[i];
        if (!item.IsVisible()) continue;
        const auto left = static_cast<int32_t>(item.GetX() + item.GetOffsetX());
        const auto top = static_cast<int32_t>(item.GetY() + item.GetOffsetY());
        if (event.x < left || event.x >= left + item.GetWidth() || event.y < top || event.y >= top + item.GetHeight()) {
            continue;
        }
        // A swatch that cannot be chosen does not take the release: the loop runs out and false
        // lets the board offer it elsewhere.
        if (item.IsSelected() || item.IsCompleted()) continue;
        item.Select();
        DeselectOthers(static_cast<int32_t>(i));
        if (mListener != nullptr) mListener->OnColorSelected(item.GetColorIndex());
        return true;
    }
    return false;
}

void TColorsTableGrid::SyncCompleted(const std::vector<bool>& bits) {
    int32_t completed = -1;
    for (size_t i = 0; i < mItems.size(); ++i) {
        TColorsTableItem& item = mItems[i];
        item.SetCompleted(i < bits.size() && bits[i]);
        if (item.IsSelected() && item.IsCompleted()) {
            if (mListener != nullptr) mListener->OnColorCompleted(static_cast<int32_t>(i));
            completed = static_cast<int32_t>(i);
        }
    }
    if (completed < 0) return;
    // The search waits until the loop has refreshed every mark, since a later swatch may have
    // completed in the same call. When nothing is open, the selection stays where it is.
    const int32_t next = FindNextIncomplete(completed);
    if (next < 0) return;
    DeselectOthers(next);
    mItems[static_cast<size_t>(next)].Select();
    if (mListener != nullptr) mListener->OnColorSelected(next);
}

int32_t TColorsTableGrid::FindNextIncomplete(int32_t index) const {
    const auto open = [&](size_t i) { return !mItems[i].IsSelected() && !mItems[i].IsCompleted(); };
    // An index of -1 or lower starts at the first swatch. The second loop supplies the wrap: with
    // five swatches, index 3 and only 1 open, this loop tries 4, then the next tries 0 and returns
    // 1.
    for (size_t i = static_cast<size_t>(std::max(-1, index) + 1); i < mItems.size(); ++i) {
        if (open(i)) return static_cast<int32_t>(i);
    }
    for (size_t i = 0; i < mItems.size(); ++i) {
        if (open(i)) return static_cast<int32_t>(i);
    }
    return -1;
}

void TColorsTableGrid::DeselectOthers(int32_t index) {
    for (size_t i = 0; i < mItems.size(); ++i) {
        if (static_cast<int32_t>(i) != index) mItems[i].Deselect();
    }
}

void TColorsTableGrid::SetScroll(int32_t offset) {
    for (TColorsTableItem& item : mItems) item.SetOffset(0.0f, static_cast<float>(offset));
}

void TColorsTableGrid::PageStep(int32_t delta) {
    // A step past either end keeps the page. The tween starts from mOffsetY, so a step made during
    // a scroll carries on from where the swatches are.
    mCurrentPage = std::clamp(mCurrentPage + delta, 0, std::max(0, mPageCount - 1));
    ScrollToPage(mOffsetY);
}

bool TColorsTableGrid::Update(float seconds) {
    if (mScroll.running) {
        mScroll.Update(seconds);
        mOffsetY = mScroll.value;
        SetScroll(static_cast<int32_t>(mScroll.value));
    }
    for (TColorsTableItem& item : mItems) item.Update(seconds);
    return false;
}

void TColorsTableGrid::Draw(float parentAlpha) {
    mBackground.SetPosition(mX + static_cast<float>(mBackgroundX), mY + static_cast<float>(mBackgroundY), false);
    mBackground.Draw(parentAlpha);
    SDL_Renderer* renderer = GetSdlRenderer();
    const SDL_Rect clip{static_cast<int>(mX), static_cast<int>(mY), GetWidth(), GetHeight()};
    if (renderer != nullptr) SDL_RenderSetClipRect(renderer, &clip);
    for (TColorsTableItem& item : mItems) item.Draw(parentAlpha);
    // A null rectangle turns clipping off and does not bring back an earlier one, so a caller with
    // its own clip must set it again.
    if (renderer != nullptr) SDL_RenderSetClipRect(renderer, nullptr);
}
