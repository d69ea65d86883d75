// The colour table: pages counted from the palette and the swatch, the number's colour by
// lightness, clicks on swatches, the move to the next unfinished colour, paging by steps
// and by drags, and what it draws.

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/colors_table_grid.h"
#include "game_data_fixture.h"
#include "gfx/video_fixture.h"

namespace {

// Swatches 20 x 20: with the gaps of 2, a column every 22 pixels and a row every 22.
constexpr int kSwatch = 20;
constexpr int kPitch = kSwatch + TColorsTableGrid::kRowGap;
constexpr int kGridX = 100;
constexpr int kGridY = 50;
// Two rows a page, a page's rows exactly.
constexpr int kTwoRows = 2 * kPitch;

class RecordingListener : public TColorTableListener {
public:
    void OnColorSelected(int32_t index) override { events.emplace_back("selected", index); }
    void OnColorCompleted(int32_t index) override { events.emplace_back("completed", index); }
    std::vector<std::pair<std::string, int32_t>> events;
};

class ColorsTableTest : public VideoTest {
protected:
    void SetUp() override {
        VideoTest::SetUp();
        SavePng("assets/textures/tilesets/color.png", kSwatch, kSwatch, [](int, int) { return 0xFFFFFFFFu; });
    }
    void TearDown() override {
        mGrid.reset();
        VideoTest::TearDown();
    }
    bool Logged(const std::string& part) const { return mLog.Logged(part); }

    // A palette at (100, 50), 4 columns wide, of the height, with `count` colours.
    TColorsTableGrid& MakeGrid(int count, int height = kTwoRows) {
        mGrid = std::make_unique<TColorsTableGrid>();
        mGrid->SetPosition(kGridX, kGridY, false);
        mGrid->SetWidth(4 * kPitch);
        mGrid->SetHeight(height);
        mGrid->SetListener(&mListener);
        std::vector<TColor4f> colors;
        for (int i = 0; i < count; ++i) colors.push_back(TColor4f{0.1f * static_cast<float>(i % 10), 0.5f, 0.2f, 1.0f});
        mGrid->SetColors(colors);
        return *mGrid;
    }

    // The release of a click on the middle of swatch i, where it lies now.
    static TWindowMouseEvent On(const TColorsTableItem& item) {
        return At(static_cast<int>(item.GetX() + item.GetOffsetX()) + kSwatch / 2,
                  static_cast<int>(item.GetY() + item.GetOffsetY()) + kSwatch / 2);
    }
    static TWindowMouseEvent At(int x, int y) {
        TWindowMouseEvent e;
        e.x = e.screenX = x;
        e.y = e.screenY = y;
        e.buttons = kMouseButtonLeft;
        return e;
    }
    bool Click(int index) { return mGrid->OnMouseUp(On(mGrid->GetItems()[static_cast<size_t>(index)])); }
    // A drag over the palette from y to y + dy, released there.
    bool Drag(int dy) {
        mGrid->SetPress(kGridX + 10, kGridY + 20);
        mGrid->SetDragging(true);
        mGrid->SetScroll(static_cast<int32_t>(mGrid->GetOffsetY()) - dy);
        return mGrid->OnMouseUp(At(kGridX + 10, kGridY + 20 + dy));
    }
    void Settle() {
        for (int i = 0; i < 30; ++i) mGrid->Update(0.02f);
    }
    std::vector<int> Selected() const {
        std::vector<int> selected;
        for (const TColorsTableItem& item : mGrid->GetItems()) {
            if (item.IsSelected()) selected.push_back(item.GetColorIndex());
        }
        return selected;
    }

    std::unique_ptr<TColorsTableGrid> mGrid;
    RecordingListener mListener;
    gamedatatest::LogCapture mLog;
};

}  // namespace

TEST_F(ColorsTableTest, PagesAreCountedFromThePalettesRowsAndTheSwatchesLieInOneTallGrid) {
    struct TCase {
        int count;
        int height;
        int rows;
        int pages;
    };
    const TCase cases[] = {{10, kTwoRows, 2, 2}, {8, kTwoRows, 2, 1}, {9, kTwoRows, 2, 2},
                           {33, 3 * kPitch, 3, 3}, {1, 200, 10, 1},    {24, 3 * kPitch, 3, 2}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.count);
        TColorsTableGrid& grid = MakeGrid(c.count, c.height);
        EXPECT_EQ(grid.GetItemWidth(), kSwatch);
        EXPECT_EQ(grid.GetItemHeight(), kSwatch);
        EXPECT_EQ(grid.GetRowsPerPage(), c.rows);
        EXPECT_EQ(grid.GetPageCount(), c.pages);
        ASSERT_EQ(grid.GetItems().size(), static_cast<size_t>(c.count));
        const TColorsTableItem& last = grid.GetItems().back();
        EXPECT_EQ(last.GetColorIndex(), c.count - 1);
        EXPECT_EQ(last.GetX(), static_cast<float>(kGridX + kPitch * ((c.count - 1) % 4)));
        EXPECT_EQ(last.GetY(), static_cast<float>(kGridY + kPitch * ((c.count - 1) / 4)));
    }

    // No colours: no swatches, and the pages as they were.
    TColorsTableGrid& grid = MakeGrid(10);
    grid.PageStep(1);
    grid.SetColors({});
    EXPECT_TRUE(grid.GetItems().empty());
    EXPECT_EQ(grid.GetPageCount(), 2);
    EXPECT_EQ(grid.GetCurrentPage(), 1);
}

TEST_F(ColorsTableTest, ASwatchWithoutHeightOrAPaletteLowerThanOneSwatchIsCountedAsOneRowAPage) {
    TColorsTableGrid& low = MakeGrid(6, kSwatch - 1);
    EXPECT_EQ(low.GetRowsPerPage(), 1);
    EXPECT_EQ(low.GetPageCount(), 2);
    EXPECT_TRUE(Logged("holds no swatch"));

    mGrid.reset();  // no swatch keeps the texture cached
    std::remove(Box().Path("assets/textures/tilesets/color.png").c_str());
    TColorsTableGrid& bare = MakeGrid(6);
    EXPECT_TRUE(Logged("swatch image has no height"));
    EXPECT_EQ(bare.GetItemHeight(), 1);
    EXPECT_EQ(bare.GetRowsPerPage(), kTwoRows);  // a pixel each
    EXPECT_EQ(bare.GetPageCount(), 1);
    // Swatches of no size are never hit.
    EXPECT_FALSE(bare.OnMouseUp(At(kGridX, kGridY)));
}

TEST_F(ColorsTableTest, TheNumberIsBlackOnAColourLighterThanHalfAndWhiteOtherwise) {
    struct TCase {
        float r, g, b;
        bool black;
    };
    // Lightness is the mean of the largest and the smallest component.
    const TCase cases[] = {{0.5f, 0.5f, 0.5f, false}, {0.51f, 0.51f, 0.51f, true}, {1.0f, 0.0f, 0.3f, false},
                           {1.0f, 0.02f, 0.9f, true}, {0.0f, 0.0f, 0.0f, false},   {1.0f, 1.0f, 1.0f, true}};
    TColorsTableItem item;
    for (const TCase& c : cases) {
        item.SetColor(c.r, c.g, c.b, 1.0f);
        const float want = c.black ? 0.0f : 1.0f;
        EXPECT_EQ(item.GetNumberColor().r, want) << c.r << " " << c.g << " " << c.b;
        EXPECT_EQ(item.GetNumberColor().g, want);
        EXPECT_EQ(item.GetNumberColor().b, want);
        EXPECT_EQ(item.GetNumberColor().a, 1.0f);
        EXPECT_EQ(item.GetColor().g, c.g);
    }
}

TEST_F(ColorsTableTest, AClickSelectsAnOpenSwatchOnlyAndTheTableTakesOnlyThatClick) {
    TColorsTableGrid& grid = MakeGrid(10);
    EXPECT_TRUE(Click(2));
    EXPECT_EQ(Selected(), std::vector<int>{2});
    EXPECT_TRUE(Click(5));
    EXPECT_EQ(Selected(), std::vector<int>{5});
    ASSERT_EQ(mListener.events.size(), 2u);
    EXPECT_EQ(mListener.events[1], std::make_pair(std::string("selected"), 5));

    // The selected swatch, a completed one, a gap between swatches and a point outside the
    // palette where a swatch of the next page lies under the clip: none is taken.
    grid.GetItems()[3].SetCompleted(true);
    const TColorsTableItem& hidden = grid.GetItems()[8];
    ASSERT_GE(static_cast<int>(hidden.GetY()), kGridY + kTwoRows);
    for (const TWindowMouseEvent& e : {On(grid.GetItems()[5]), On(grid.GetItems()[3]),
                                       At(kGridX + kSwatch, kGridY + 5), On(hidden)}) {
        EXPECT_FALSE(grid.OnMouseUp(e)) << e.x << "," << e.y;
    }
    EXPECT_EQ(Selected(), std::vector<int>{5});
    EXPECT_EQ(mListener.events.size(), 2u);

    // On the second page its swatches are under the palette and take clicks.
    grid.PageStep(1);
    Settle();
    EXPECT_EQ(grid.GetOffsetY(), static_cast<float>(-kTwoRows));
    EXPECT_TRUE(Click(9));
    EXPECT_EQ(Selected(), std::vector<int>{9});
}

TEST_F(ColorsTableTest, ACompletedSelectionMovesToTheNextUnfinishedColourWrappingRound) {
    TColorsTableGrid& grid = MakeGrid(8);
    Click(4);
    mListener.events.clear();
    std::vector<bool> bits(8, false);
    bits[4] = bits[5] = true;
    grid.SyncCompleted(bits);
    EXPECT_EQ(mListener.events,
              (std::vector<std::pair<std::string, int32_t>>{{"completed", 4}, {"selected", 6}}));
    EXPECT_EQ(Selected(), std::vector<int>{6});
    EXPECT_TRUE(grid.GetItems()[5].IsCompleted());

    // The last swatch completes: the search starts again from the first.
    Click(7);
    mListener.events.clear();
    bits[0] = bits[7] = true;
    grid.SyncCompleted(bits);
    EXPECT_EQ(mListener.events,
              (std::vector<std::pair<std::string, int32_t>>{{"completed", 7}, {"selected", 1}}));
    EXPECT_EQ(Selected(), std::vector<int>{1});

    // Nothing new completed: nothing heard.
    mListener.events.clear();
    grid.SyncCompleted(bits);
    EXPECT_TRUE(mListener.events.empty());

    // The last unfinished colour completes: heard, and nothing is left to select.
    std::vector<bool> all(8, true);
    grid.SyncCompleted(all);
    EXPECT_EQ(mListener.events, (std::vector<std::pair<std::string, int32_t>>{{"completed", 1}}));
    EXPECT_EQ(Selected(), std::vector<int>{1});
    EXPECT_EQ(grid.FindNextIncomplete(1), -1);

    // Fewer bits than swatches: the rest are not complete.
    grid.SyncCompleted({true});
    EXPECT_TRUE(grid.GetItems()[0].IsCompleted());
    EXPECT_FALSE(grid.GetItems()[7].IsCompleted());
}

TEST_F(ColorsTableTest, TheNextUnfinishedColourIsSelectedWhereverItsPage) {
    TColorsTableGrid& grid = MakeGrid(10);
    Click(7);
    std::vector<bool> bits(10, false);
    bits[7] = true;
    grid.SyncCompleted(bits);
    EXPECT_EQ(Selected(), std::vector<int>{8});
    EXPECT_EQ(grid.GetCurrentPage(), 0);
}

TEST_F(ColorsTableTest, ADragMovesByWholePagesOfThePalettesHeightAndItsReleaseGoesNoFurther) {
    TColorsTableGrid& grid = MakeGrid(40);  // 5 pages of two rows
    ASSERT_EQ(grid.GetPageCount(), 5);
    struct TStep {
        int dy;
        int page;
    };
    // A drag down turns to later pages. Less than a page's height leaves the page (with
    // the rows per page as the divisor, 4 pixels turned two pages).
    const TStep steps[] = {{4, 0}, {kTwoRows - 1, 0}, {kTwoRows, 1}, {kTwoRows * 5 / 2, 3}, {-4, 3},
                           {-kTwoRows, 2}, {kTwoRows * 10, 4},  {-kTwoRows * 10, 0}};
    for (const TStep& s : steps) {
        SCOPED_TRACE(s.dy);
        // The release that ends the drag is taken, so the picture under it never sees it.
        EXPECT_TRUE(Drag(s.dy));
        EXPECT_FALSE(grid.IsDragging());
        EXPECT_EQ(grid.GetCurrentPage(), s.page);
        EXPECT_TRUE(mListener.events.empty());
        Settle();
        EXPECT_EQ(grid.GetOffsetY(), static_cast<float>(-kTwoRows * s.page));
        EXPECT_EQ(grid.GetItems()[0].GetOffsetY(), static_cast<float>(-kTwoRows * s.page));
    }
    // Not dragging, a release is a click again.
    EXPECT_TRUE(Click(1));
}

TEST_F(ColorsTableTest, PageStepsScrollOverAFifthOfASecondAndStopAtTheEnds) {
    TColorsTableGrid& grid = MakeGrid(10);
    grid.PageStep(-1);
    EXPECT_EQ(grid.GetCurrentPage(), 0);
    EXPECT_FALSE(grid.GetScrollTween().running);  // already there
    grid.PageStep(1);
    EXPECT_EQ(grid.GetCurrentPage(), 1);
    grid.Update(0.1f);
    EXPECT_NEAR(grid.GetOffsetY(), -kTwoRows / 2.0f, 0.01f);
    EXPECT_EQ(grid.GetItems()[3].GetOffsetY(), static_cast<float>(static_cast<int>(grid.GetOffsetY())));
    grid.Update(0.1f);
    EXPECT_EQ(grid.GetOffsetY(), static_cast<float>(-kTwoRows));
    grid.PageStep(1);
    EXPECT_EQ(grid.GetCurrentPage(), 1);
}

TEST_F(ColorsTableTest, TheSelectedSwatchsNumberGrowsByATenthAndShrinksBack) {
    TColorsTableItem item;
    item.Select();
    item.Update(0.1f);
    EXPECT_NEAR(item.GetNumberScale(), 1.05f, 1e-4f);
    item.Update(0.1f);
    EXPECT_NEAR(item.GetNumberScale(), 1.1f, 1e-4f);
    item.Deselect();
    item.Update(0.2f);
    EXPECT_EQ(item.GetNumberScale(), 1.0f);
    // Deselected before it grew at all: it stays as it is.
    item.Select();
    item.Deselect();
    item.Update(0.2f);
    EXPECT_EQ(item.GetNumberScale(), 1.0f);
}

TEST_F(ColorsTableTest, SwatchesDrawInTheirColoursInsideThePaletteOnly) {
    // A white frame and mark: where they draw, the swatch turns white.
    SavePng("assets/textures/tilesets/frame.png", kSwatch, kSwatch,
            [](int x, int) { return x < 2 ? 0xFFFFFFFFu : 0u; });
    SavePng("assets/textures/tilesets/complete.png", kSwatch, kSwatch,
            [](int x, int) { return x >= kSwatch - 2 ? 0xFFFFFFFFu : 0u; });
    TColorsTableGrid& grid = MakeGrid(10);
    Click(1);
    grid.GetItems()[2].SetCompleted(true);
    BeginTarget(300, 200);
    grid.Draw(1.0f);
    const std::vector<uint32_t> pixels = ReadTarget();
    const auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * TargetW() + x)]; };
    // Swatch 0: its colour (0, 0.5, 0.2) tinting the white swatch, as SDL's modulation does.
    EXPECT_EQ(at(kGridX + 10, kGridY + 10), 0xFF007F33u);
    EXPECT_EQ(at(kGridX + kPitch, kGridY + 10), 0xFFFFFFFFu);               // frame of swatch 1
    EXPECT_EQ(at(kGridX + 2 * kPitch + kSwatch - 1, kGridY + 10), 0xFFFFFFFFu);  // mark of 2
    EXPECT_EQ(at(kGridX + 2 * kPitch + 10, kGridY + 10), 0xFF337F33u);
    // Swatch 8 (third row) lies below the palette: clipped away.
    EXPECT_EQ(at(kGridX + 10, kGridY + 2 * kPitch + 10), 0u);
}
