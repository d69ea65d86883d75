#pragma once
// The cell layout of a frame sheet: frames run left to right, then down, in as many
// columns as whole cells fit the sheet width, and never fewer than one column (a cell
// wider than the sheet, or a sheet of unknown width, is one column of frames).

#include <cstdint>

struct TFrameRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
};

int32_t FrameSheetColumns(int32_t sheetWidth, int32_t cellWidth);
// Frame `index` of cells cellWidth by cellHeight; with a zero cell size, (0, 0, w, h).
TFrameRect FrameSheetRect(int32_t index, int32_t cellWidth, int32_t cellHeight, int32_t sheetWidth);
