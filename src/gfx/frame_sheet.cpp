/*
 * Turns frame numbers into cell rectangles on a sheet and limits sizes and rectangles to the
 * sheet, with plain arithmetic that keeps no state between calls.
 */
#include "gfx/frame_sheet.h"

#include <algorithm>

#include "data/saturate.h"

int32_t ClampToSheet(int32_t value) { return std::clamp(value, 0, kMaxSheetSide); }

int32_t FrameSheetColumns(int32_t sheetWidth, int32_t cellWidth) {
    if (cellWidth == 0) return 1;
    // In 64 bits: INT32_MIN / -1 does not fit 32.
    const int64_t columns = static_cast<int64_t>(sheetWidth) / cellWidth;
    return columns >= 1 ? ClampToInt32(columns) : 1;
}

TFrameRect FrameSheetRect(int32_t index, int32_t cellWidth, int32_t cellHeight, int32_t sheetWidth) {
    if (cellWidth == 0 || cellHeight == 0) return TFrameRect{0, 0, cellWidth, cellHeight};
    const int32_t columns = FrameSheetColumns(sheetWidth, cellWidth);
    // With cells of 32 by 48 on a sheet 100 wide there are 3 columns, so index 5 is column 2 of
    // row 1: x 64, y 48.
    return TFrameRect{ClampCoordinate(static_cast<int64_t>(cellWidth) * (index % columns)),
                      ClampCoordinate(static_cast<int64_t>(cellHeight) * (index / columns)), cellWidth, cellHeight};
}

TFrameRect CutToSheet(const TFrameRect& rect, int32_t sheetWidth, int32_t sheetHeight) {
    // The corner is clamped first, so the room left for the size is never negative: x 90 and width
    // 20 on a sheet 100 wide leave width 10.
    const int32_t x = std::clamp(rect.x, 0, std::max(sheetWidth, 0));
    const int32_t y = std::clamp(rect.y, 0, std::max(sheetHeight, 0));
    return TFrameRect{x, y, std::clamp(rect.w, 0, std::max(sheetWidth, 0) - x),
                      std::clamp(rect.h, 0, std::max(sheetHeight, 0) - y)};
}

int32_t FrameSheetCapacity(int32_t sheetWidth, int32_t sheetHeight, int32_t cellWidth, int32_t cellHeight) {
    auto cells = [](int32_t sheet, int32_t cell) -> int64_t {
        if (cell <= 0) return kMaxSheetFrames;
        return std::max<int64_t>(sheet / cell, 1);
    };
    // Each factor fits 32 bits, so the product cannot overflow before the cap.
    const int64_t capacity = cells(sheetWidth, cellWidth) * cells(sheetHeight, cellHeight);
    return static_cast<int32_t>(std::min<int64_t>(capacity, kMaxSheetFrames));
}
