/*
 * Checks the arithmetic that places numbered frames on a sheet, counts how many fit and cuts
 * rectangles to the sheet's edges. The column count comes first, and a frame's column and row
 * follow from its index. Much of the attention goes to zero, negative and extreme sizes, which
 * must give defined results within fixed limits.
 */
#include "gfx/frame_sheet.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "data/saturate.h"

TEST(FrameSheet, FramesRunLeftToRightThenDownInAtLeastOneColumn) {
    const struct {
        int32_t index, cellW, cellH, sheetW;
        TFrameRect rect;
    } cases[] = {
        {5, 64, 64, 256, {64, 64, 64, 64}},
        {3, 64, 64, 256, {192, 0, 64, 64}},
        {2, 64, 32, 100, {0, 64, 64, 32}},   // one whole cell fits: one column
        {2, 128, 32, 100, {0, 64, 128, 32}},  // the cell is wider than the sheet
        {2, 16, 16, 0, {0, 32, 16, 16}},      // sheet width unknown
        {4, 0, 16, 256, {0, 0, 0, 16}},
        {4, 16, 0, 256, {0, 0, 16, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " " << c.cellW << "x" << c.cellH << " on " << c.sheetW);
        const TFrameRect r = FrameSheetRect(c.index, c.cellW, c.cellH, c.sheetW);
        EXPECT_EQ(r.x, c.rect.x);
        EXPECT_EQ(r.y, c.rect.y);
        EXPECT_EQ(r.w, c.rect.w);
        EXPECT_EQ(r.h, c.rect.h);
    }
    EXPECT_EQ(FrameSheetColumns(256, 64), 4);
    EXPECT_EQ(FrameSheetColumns(10, 64), 1);
    EXPECT_EQ(FrameSheetColumns(10, 0), 1);
}

// Sizes straight from a description: no division or product may leave the 32-bit range,
// and a cell's position stays where adding its size still fits.
TEST(FrameSheet, AnySizesGiveDefinedCells) {
    // This quotient is one more than INT32_MAX and would overflow in 32 bits, so it saturates.
    EXPECT_EQ(FrameSheetColumns(INT32_MIN, -1), INT32_MAX);
    EXPECT_EQ(FrameSheetColumns(INT32_MIN, 1), 1);
    // One column puts frame 2 in row 2, at twice the limit, and the position is held at the limit.
    const TFrameRect tall = FrameSheetRect(2, 1, kMaxCoordinate, 0);
    EXPECT_EQ(tall.y, kMaxCoordinate);
    EXPECT_EQ(FrameSheetRect(2, 1, INT32_MAX, 0).y, kMaxCoordinate);
    const TFrameRect wide = FrameSheetRect(INT32_MAX, INT32_MIN, 1, INT32_MIN);
    EXPECT_EQ(wide.x, 0);  // one column: every frame starts at the left
    EXPECT_EQ(wide.y, kMaxCoordinate);
    EXPECT_EQ(FrameSheetRect(3, -2, -2, 100).x, 0);
}

TEST(FrameSheet, CapacityAndTheSheetRange) {
    EXPECT_EQ(FrameSheetCapacity(256, 128, 64, 64), 8);
    EXPECT_EQ(FrameSheetCapacity(10, 10, 64, 64), 1);  // at least one cell
    // A zero cell size cannot be divided by and gives the maximum instead.
    EXPECT_EQ(FrameSheetCapacity(256, 128, 0, 64), kMaxSheetFrames);
    EXPECT_EQ(FrameSheetCapacity(kMaxSheetSide, kMaxSheetSide, 1, 1), kMaxSheetFrames);
    EXPECT_EQ(ClampToSheet(-1), 0);
    EXPECT_EQ(ClampToSheet(INT32_MAX), kMaxSheetSide);
    EXPECT_EQ(ClampToSheet(300), 300);
}

TEST(FrameSheet, RectanglesAreCutToTheSheet) {
    const struct {
        TFrameRect rect;
        TFrameRect cut;
    } cases[] = {
        {{8, 8, 16, 16}, {8, 8, 16, 16}},
        {{0, 0, 16384, 16384}, {0, 0, 64, 32}},
        {{60, 30, 10, 10}, {60, 30, 4, 2}},
        {{-5, -5, 10, 10}, {0, 0, 10, 10}},
        {{100, 0, 10, 10}, {64, 0, 0, 10}},
        {{0, 0, -3, 7}, {0, 0, 0, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.x << "," << c.rect.y << " " << c.rect.w << "x" << c.rect.h);
        const TFrameRect r = CutToSheet(c.rect, 64, 32);
        EXPECT_EQ(r.x, c.cut.x);
        EXPECT_EQ(r.y, c.cut.y);
        EXPECT_EQ(r.w, c.cut.w);
        EXPECT_EQ(r.h, c.cut.h);
    }
}
