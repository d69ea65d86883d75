#include "gfx/frame_sheet.h"

int32_t FrameSheetColumns(int32_t sheetWidth, int32_t cellWidth) {
    if (cellWidth == 0) return 1;
    const int32_t columns = sheetWidth / cellWidth;
    return columns >= 1 ? columns : 1;
}

TFrameRect FrameSheetRect(int32_t index, int32_t cellWidth, int32_t cellHeight, int32_t sheetWidth) {
    if (cellWidth == 0 || cellHeight == 0) return TFrameRect{0, 0, cellWidth, cellHeight};
    const int32_t columns = FrameSheetColumns(sheetWidth, cellWidth);
    return TFrameRect{cellWidth * (index % columns), cellHeight * (index / columns), cellWidth, cellHeight};
}
