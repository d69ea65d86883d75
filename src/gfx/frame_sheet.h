#pragma once
// The cell layout of a frame sheet: frames run left to right, then down, in as many
// columns as whole cells fit the sheet width, and never fewer than one column (a cell
// wider than the sheet, or a sheet of unknown width, is one column of frames).
//
// Sizes come from descriptions, so the arithmetic holds for any 32-bit value: it runs in
// 64 bits and positions stay within the range of coordinates, so that a position plus a
// size still fits. Readers keep what they read within the bounds below before anything is
// computed from it.

#include <cstdint>

struct TFrameRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
};

// The largest sheet side the engine makes, and the most frames a sheet is cut into.
inline constexpr int32_t kMaxSheetSide = 16384;
inline constexpr int32_t kMaxSheetFrames = 65536;

// A sheet size, cell size or position in a sheet as a reader keeps it: 0 to kMaxSheetSide.
int32_t ClampToSheet(int32_t value);
int32_t FrameSheetColumns(int32_t sheetWidth, int32_t cellWidth);
// Frame `index` of cells cellWidth by cellHeight; with a zero cell size, (0, 0, w, h).
TFrameRect FrameSheetRect(int32_t index, int32_t cellWidth, int32_t cellHeight, int32_t sheetWidth);
// The part of the rectangle that lies on a sheet of that size (empty when none does). A
// source rectangle larger than its texture would be drawn at its full size from the few
// pixels there are, and the software renderer makes a surface of that whole size.
TFrameRect CutToSheet(const TFrameRect& rect, int32_t sheetWidth, int32_t sheetHeight);
// The whole cells of the sheet, at least one and at most kMaxSheetFrames; a cell without
// width or height is the same place for every frame, so any number of frames fits.
int32_t FrameSheetCapacity(int32_t sheetWidth, int32_t sheetHeight, int32_t cellWidth, int32_t cellHeight);
