// The offset table's point and what it reports, and the floating hint text: its key picked
// at random, its place, and its fade over time.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/terminology.h"
#include "game/colors_table_grid.h"
#include "game/paint_by_number_offset_table.h"
#include "game/pixel_art_hint_text.h"
#include "game_data_fixture.h"
#include "gfx/fonts/font_registry.h"
#include "gfx/static_image.h"
#include "gfx/video_fixture.h"

namespace {

// Keeps each report in call order, one entry in both lists. The two floats are copied, so the
// pointer is not needed after the call.
class RecordingOffsetListener : public TPaintByNumberOffsetTableListener {
public:
    void OnOffsetChanged(TPaintByNumberOffsetTable* table, const float* offset) override {
        tables.push_back(table);
        offsets.emplace_back(offset[0], offset[1]);
    }
    std::vector<TPaintByNumberOffsetTable*> tables;
    std::vector<std::pair<float, float>> offsets;
};

// The log capture is a member, so it listens from before the set-up until after the tear-down.
// Terminology and fonts go first, while the video set-up they were used with still stands.
class OffsetTableHintTest : public VideoTest {
protected:
    void TearDown() override {
        DestroyTerminology();
        DestroyFontRegistry();
        VideoTest::TearDown();
    }
    bool Logged(const std::string& part) const { return mLog.Logged(part); }

    gamedatatest::LogCapture mLog;
};

}  // namespace

TEST_F(OffsetTableHintTest, TheOffsetTablesPointStartsInItsMiddleAndIsReportedAsFractions) {
    struct TCase {
        int w, h;
        float x, y;
        int pointX, pointY;
    };
    // An even table reports exactly a half, which the board turns into no pan.
    const TCase cases[] = {{120, 90, 10.0f, 20.0f, 60, 45}, {121, 91, 10.0f, 20.0f, 60, 45},
                           {121, 91, 10.5f, 20.25f, 60, 44}};
    // The odd cases agree with cutting the middle's screen place to a whole pixel, then cutting
    // its distance from the corner. In the last one, 20.25 + 45.5 = 65.75 becomes 65, and 65 -
    // 20.25 = 44.75 becomes 44.
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.x));
        // Written before the table is made, since the table takes its size from this picture.
        SavePng("assets/textures/gui/gamescreen/tableback.png", c.w, c.h, [](int, int) { return 0xFF808080u; });
        TPaintByNumberOffsetTable table;
        RecordingOffsetListener listener;
        table.SetListener(&listener);
        table.SetPosition(c.x, c.y, false);
        EXPECT_EQ(table.GetWidth(), c.w);
        EXPECT_EQ(table.GetHeight(), c.h);
        // The corner keeps its fraction; only the point's offset is whole.
        EXPECT_EQ(table.GetBaseX(), c.x);
        EXPECT_EQ(table.GetPointOffsetX(), c.pointX);
        EXPECT_EQ(table.GetPointOffsetY(), c.pointY);
        // Setting the listener and placing the table give one report between them.
        ASSERT_EQ(listener.offsets.size(), 1u);
        EXPECT_EQ(listener.tables[0], &table);
        EXPECT_FLOAT_EQ(listener.offsets[0].first, static_cast<float>(c.pointX) / static_cast<float>(c.w));
        EXPECT_FLOAT_EQ(listener.offsets[0].second, static_cast<float>(c.pointY) / static_cast<float>(c.h));
        // A refresh reports again although nothing has moved.
        table.Refresh();
        EXPECT_EQ(listener.offsets.size(), 2u);
    }
}

TEST_F(OffsetTableHintTest, AnOffsetTableWithoutABackImageHasNoSizeAndReportsNothing) {
    TPaintByNumberOffsetTable table;
    RecordingOffsetListener listener;
    table.SetListener(&listener);
    // The fraction must not leak into the point: rounding 10 - 10.7 down would give -1, while the
    // offset expected is 0.
    table.SetPosition(10.7f, 20.0f, false);
    EXPECT_EQ(table.GetWidth(), 0);
    EXPECT_EQ(table.GetPointOffsetX(), 0);
    EXPECT_EQ(table.GetPointOffsetY(), 0);
    // Without a size there is no fraction to report, as it would divide by zero.
    EXPECT_TRUE(listener.offsets.empty());
}

TEST_F(OffsetTableHintTest, TheOffsetTableDrawsItsBackAtItsCornerAndThePointOnItsMiddle) {
    SavePng("assets/textures/gui/gamescreen/tableback.png", 20, 10, [](int, int) { return 0xFF404040u; });
    SavePng("assets/textures/gui/gamescreen/tablepoint.png", 4, 4, [](int, int) { return 0xFFFF0000u; });
    TPaintByNumberOffsetTable table;
    // The back covers x 6 to 25 and y 3 to 12, so the checks below take its first and last pixel
    // and one just outside it.
    table.SetPosition(6.0f, 3.0f, false);
    BeginTarget(40, 20);
    table.Draw(1.0f);
    const std::vector<uint32_t> pixels = ReadTarget();
    const auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * TargetW() + x)]; };
    EXPECT_EQ(at(6, 3), 0xFF404040u);
    EXPECT_EQ(at(25, 12), 0xFF404040u);
    EXPECT_EQ(at(5, 3), 0u);
    // The point, 4 x 4, centred on (16, 8).
    EXPECT_EQ(at(14, 6), 0xFFFF0000u);
    // The last pixel of the point, which covers x 14 to 17 and y 6 to 9; one step further right
    // the back shows again.
    EXPECT_EQ(at(17, 9), 0xFFFF0000u);
    EXPECT_EQ(at(18, 9), 0xFF404040u);
}

TEST_F(OffsetTableHintTest, AHintShowsOneKeyOfItsListEachAsOftenAsTheOthers) {
    const TColor4f colour{0.2f, 0.3f, 0.4f, 1.0f};
    // With one key the random pick has a single outcome. The place is 100 + 37 and 200 + 37, so
    // the two 5s do not shift the line.
    TPixelArtHintText single({"TipOnly"}, 100, 200, 5, 5, "nofont", colour);
    EXPECT_EQ(single.GetLabel().GetTextKey(), "TipOnly");
    // Its line lies 37 pixels in, 1025 by 44, in the colour.
    EXPECT_EQ(single.GetLabel().GetX(), 137);
    EXPECT_EQ(single.GetLabel().GetY(), 237);
    EXPECT_EQ(single.GetLabel().GetWidth(), 1025);
    EXPECT_EQ(single.GetLabel().GetHeight(), 44);
    EXPECT_EQ(single.GetLabel().GetColor().b, 0.4f);
    EXPECT_EQ(single.GetLabel().GetFont(), nullptr);  // no such font: the text draws nothing

    // A fixed seed makes picks drawn from std::rand repeat between runs with the same C library.
    std::srand(11);
    const std::vector<std::string> keys = {"TipA", "TipB", "TipC", "TipD"};
    std::map<std::string, int> seen;
    for (int i = 0; i < 400; ++i) {
        TPixelArtHintText hint(keys, 0, 0, 0, 0, "nofont", colour);
        ++seen[hint.GetLabel().GetTextKey()];
    }
    // The loop below visits only keys that came up, so this is what catches a key that is never
    // picked.
    ASSERT_EQ(seen.size(), keys.size());
    for (const auto& [key, count] : seen) {
        // Each key is due about 100 times in 400. The spread is near 9, so the bounds lie more
        // than four spreads away and still expose a lopsided pick.
        EXPECT_GT(count, 60) << key;
        EXPECT_LT(count, 140) << key;
    }

    // An empty list has nothing to pick from.
    TPixelArtHintText none({}, 0, 0, 0, 0, "nofont", colour);
    EXPECT_TRUE(none.GetLabel().GetTextKey().empty());
    EXPECT_TRUE(Logged("hint text without keys"));
}

TEST_F(OffsetTableHintTest, AHintFadesInOverHalfASecondHoldsThreeAndFadesOutOverHalfASecond) {
    SavePng("assets/textures/gui/windows/hint.png", 8, 8, [](int, int) { return 0xFFFFFFFFu; });
    TPixelArtHintText hint({"TipA"}, 2, 3, 0, 0, "nofont", TColor4f{1.0f, 1.0f, 1.0f, 1.0f});
    // Steps of 1/8 s add up exactly.
    constexpr float kStep = 0.125f;
    // State 0 fades in, 1 holds, 2 fades out and 3 is finished. A boundary already belongs to the
    // next state: at 0.5 s the hint holds, at 3.5 s it fades out. Halfway through a fade, at 0.25
    // s or 3.75 s, the value is 0.5.
    struct TMoment {
        float at;
        float fade;
        int32_t state;
        bool finished;
    };
    const TMoment moments[] = {{0.0f, 0.0f, 0, false},   {0.25f, 0.5f, 0, false}, {0.5f, 1.0f, 1, false},
                               {2.0f, 1.0f, 1, false},   {3.5f, 1.0f, 2, false},  {3.75f, 0.5f, 2, false},
                               {4.0f, 0.0f, 3, true},    {4.5f, 0.0f, 3, true}};
    float clock = 0.0f;
    bool finished = false;
    // The clock runs on from one moment to the next, so the table must stay in ascending order.
    // The first moment checks the hint before any update, and the last shows that updating a
    // finished hint changes nothing.
    for (const TMoment& m : moments) {
        SCOPED_TRACE(m.at);
        while (clock < m.at) {
            finished = hint.Update(kStep);
            clock += kStep;
        }
        EXPECT_FLOAT_EQ(hint.GetFade(), m.fade);
        EXPECT_EQ(hint.GetState(), m.state);
        EXPECT_EQ(finished, m.finished);
        EXPECT_EQ(hint.IsFinished(), m.finished);
        // Drawn at 1.0: the background's alpha is the fade's.
        BeginTarget(16, 16);
        hint.Draw(1.0f);
        // Pixel (3, 4) lies inside the 8 by 8 background placed at (2, 3). Being opaque white on
        // an empty target, its alpha is the fade alone; a half gives 127.5, hence the tolerance of
        // 1.
        const uint32_t pixel = ReadTarget()[static_cast<size_t>(4 * TargetW() + 3)];
        EXPECT_NEAR(static_cast<int>(pixel >> 24), static_cast<int>(m.fade * 255.0f), 1);
        EXPECT_NEAR(hint.GetLabel().GetAlpha(), m.fade, 1e-6f);
    }
}

// The board's pictures as the build makes them and the hint texts as shipped: each text fits
// its line in the font the board gives it ("big"), on a background that holds the line.
TEST_F(OffsetTableHintTest, TheShippedArtHoldsTheHintsTheSwatchesAndTheOffsetTable) {
    namespace fs = std::filesystem;
    // Pictures and fonts come from the build folder, the two XML files from the source tree. All
    // must be in the sandbox before the terminology and the font list load.
    const fs::path staged = fs::path(LUMOVEX_BINARY_DIR) / "assets";
    if (!fs::exists(staged / "fonts" / "big.txt") || !fs::exists(staged / "textures" / "gui" / "windows" / "hint.png")) {
        FAIL() << "the fonts and pictures are not staged yet";
    }
    ASSERT_TRUE(Box().Link((staged / "textures").string(), "assets/textures"));
    ASSERT_TRUE(Box().Link((staged / "fonts").string(), "assets/fonts"));
    for (const char* name : {"termins.xml", "fonts.xml"}) {
        Box().WriteFile(std::string("assets/") + name,
                        testsupport::ReadWholeFile(std::string(LUMOVEX_SOURCE_DIR) + "/assets/" + name));
    }
    ASSERT_TRUE(GetTerminology()->Load("termins.xml"));
    ASSERT_TRUE(LoadFontList());

    StaticImage hint;
    hint.Load("textures/gui/windows/hint");
    // The inset counts once, at the left and top; nothing here asks for a margin at the right or
    // below.
    EXPECT_GE(hint.GetWidth(), TPixelArtHintText::kTextInset + TPixelArtHintText::kTextWidth);
    EXPECT_GE(hint.GetHeight(), TPixelArtHintText::kTextInset + TPixelArtHintText::kTextHeight);
    ImageFont* big = FindFont("big");
    ASSERT_NE(big, nullptr);
    for (const char* key : {"flyhint1", "flyhint2", "flyhint3", "flyhint4"}) {
        const std::u16string text = GetTerminology()->GetTextW(key);
        // A text equal to its key means the terminology has no entry. Without this check a short
        // key would pass the width test in place of the real text.
        EXPECT_NE(text, std::u16string(key, key + std::char_traits<char>::length(key))) << key;
        EXPECT_LE(big->MeasureStringW(text), TPixelArtHintText::kTextWidth) << key;
    }

    // The swatch, its frame and its mark share one size; the panel holds four columns.
    TColorsTableItem item;
    // Rules out a missing swatch picture, whose zero size could match other missing pictures in
    // the loop below.
    EXPECT_GT(item.GetWidth(), 0);
    for (const char* name : {"textures/tilesets/frame", "textures/tilesets/complete"}) {
        StaticImage image;
        image.Load(name);
        EXPECT_EQ(image.GetWidth(), item.GetWidth()) << name;
        EXPECT_EQ(image.GetHeight(), item.GetHeight()) << name;
    }
    StaticImage panel;
    panel.Load("textures/gui/gamescreen/colortableback2");
    // Each column brings its gap, the last one too, so the panel needs four times the swatch and
    // gap together.
    EXPECT_GE(panel.GetWidth(), TColorsTableGrid::kColumns * (item.GetWidth() + TColorsTableGrid::kColumnGap));
    // An even offset table puts its point in the middle exactly.
    TPaintByNumberOffsetTable table;
    table.SetPosition(0.0f, 0.0f, false);
    // Needed before the parity checks, because a missing picture has width 0, which is even as
    // well.
    EXPECT_GT(table.GetWidth(), 0);
    // An even width halves without a remainder, as 60 / 120 is exactly 0.5, while 60 / 121 falls
    // short and would leave the board slightly panned.
    EXPECT_EQ(table.GetWidth() % 2, 0);
    EXPECT_EQ(table.GetHeight() % 2, 0);
    StaticImage point;
    point.Load("textures/gui/gamescreen/tablepoint");
    EXPECT_GT(point.GetWidth(), 0);
}
