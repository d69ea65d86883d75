// The board's boxes as the game ships them in the global description: every box the board
// reads is there, of the kind it needs, the picture's view is the size the pictures were
// checked at, and (with the build's pictures) the controls the board builds from them stand
// clear of the view, of the colour table and of each other.
#include <filesystem>

#include "board_fixture.h"
#include "gfx/fonts/font_registry.h"
#include "ui/base_slider.h"
#include "ui/my_button.h"
#include "ui/my_image.h"
#include "ui/simple_text_image.h"
#include "ui/ui_button_boxes.h"
#include "ui/ui_text_boxes.h"

using namespace boardtest;

namespace {

namespace fs = std::filesystem;

struct TRect {
    int32_t x, y, w, h;
};
bool Overlap(const TRect& a, const TRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
bool Inside(const TRect& r) { return r.x >= 0 && r.y >= 0 && r.x + r.w <= 1366 && r.y + r.h <= 768; }

class BoardDescriptionTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        const fs::path source = fs::path(LUMOVEX_SOURCE_DIR) / "assets";
        Box().WriteFile("assets/ui/interface.xml", testsupport::ReadWholeFile((source / "ui/interface.xml").string()));
        GlobalUIHolder().Clear();
        ASSERT_TRUE(GlobalUIHolder().LoadFile("ui/interface.xml"));
        // The build's pictures and fonts, when it made them.
        const fs::path built = fs::path(LUMOVEX_BINARY_DIR) / "assets";
        mArt = fs::exists(built / "textures" / "gui" / "gamescreen" / "boardback.png");
        if (mArt) {
            ASSERT_TRUE(Box().Link((built / "textures").string(), "assets/textures"));
            ASSERT_TRUE(Box().Link((built / "fonts").string(), "assets/fonts"));
            Box().WriteFile("assets/fonts.xml", testsupport::ReadWholeFile((built / "fonts.xml").string()));
            LoadFontList();
        }
    }
    void TearDown() override {
        DestroyBoard();
        DestroyFontRegistry();
        BoardTest::TearDown();
    }
    static TRect BoxRect(const char* name) {
        const TUIBaseBox* box = GlobalUIHolder().FindBox(name);
        EXPECT_NE(box, nullptr) << name;
        return box != nullptr ? TRect{box->x, box->y, box->w, box->h} : TRect{0, 0, 0, 0};
    }
    static TRect WindowRect(const TMyWindow* window) {
        return TRect{window->GetX(), window->GetY(), window->GetWidth(), window->GetHeight()};
    }

    bool mArt = false;
};

TEST_F(BoardDescriptionTest, EveryBoxTheBoardReadsIsShippedOfItsKind) {
    const TUIInfoHolder& global = GlobalUIHolder();
    const struct {
        const char* name;
        int32_t kind;
    } boxes[] = {
        {"board", kUIBoxWindow},          {"paintview", kUIBoxPlain},      {"colortable", kUIBoxPlain},
        {"offsettable", kUIBoxPlain},     {"imageback", kUIBoxImage},      {"hintbtn", kUIBoxButton},
        {"menubtn", kUIBoxButton},        {"rescalebtn", kUIBoxButton},    {"colorupbtn", kUIBoxButton},
        {"colordownbtn", kUIBoxButton},   {"scalesld", kUIBoxSlider},      {"fillcolorsld", kUIBoxSlider},
        {"imageerror1", kUIBoxImage},     {"GameTypeLbl", kUIBoxImageText}, {"TimerValueLbl", kUIBoxImageText},
        {"flyhint", kUIBoxPlain},
    };
    for (const auto& expected : boxes) {
        const TUIBaseBox* box = global.FindBox(expected.name);
        ASSERT_NE(box, nullptr) << expected.name;
        EXPECT_EQ(box->kind, expected.kind) << expected.name;
    }
    // The pictures were checked for readability in a view of 1080 x 620.
    const TRect view = BoxRect("paintview");
    EXPECT_GE(view.w, 1080);
    EXPECT_GE(view.h, 620);
    EXPECT_TRUE(Inside(view));
    const TRect table = BoxRect("colortable");
    EXPECT_TRUE(Inside(table));
    EXPECT_FALSE(Overlap(view, table));
    EXPECT_EQ(global.FindBox("flyhint")->param, "big");
}

TEST_F(BoardDescriptionTest, TheBuiltControlsStandClearOfTheViewTheTableAndEachOther) {
    if (!mArt) FAIL() << "the build made no pictures";
    TBoardMahjong* board = Play(0, 0);
    const TRect view = BoxRect("paintview");
    const TRect table = BoxRect("colortable");
    std::vector<std::pair<std::string, TRect>> controls;
    for (TMyWindow* control : {static_cast<TMyWindow*>(board->GetHintButton()), static_cast<TMyWindow*>(board->GetMenuButton()),
                               static_cast<TMyWindow*>(board->GetRescaleButton()),
                               static_cast<TMyWindow*>(board->GetColorUpButton()),
                               static_cast<TMyWindow*>(board->GetColorDownButton()),
                               static_cast<TMyWindow*>(board->GetScaleSlider()),
                               static_cast<TMyWindow*>(board->GetBackSlider()),
                               static_cast<TMyWindow*>(board->GetTimerLabel())}) {
        ASSERT_NE(control, nullptr);
        controls.emplace_back(control->GetName(), WindowRect(control));
    }
    for (TMyWindow* marker : board->GetErrorMarkers()) controls.emplace_back("marker", WindowRect(marker));
    // As many drops as the custom mode's most errors ("errorsmax" of settings.xml).
    EXPECT_EQ(board->GetErrorMarkers().size(), 15u);
    for (size_t i = 0; i < controls.size(); ++i) {
        const TRect& r = controls[i].second;
        EXPECT_GT(r.w, 0) << i;
        EXPECT_GT(r.h, 0) << i;
        EXPECT_TRUE(Inside(r)) << i;
        EXPECT_FALSE(Overlap(r, view)) << i;
        EXPECT_FALSE(Overlap(r, table)) << i;
        for (size_t j = i + 1; j < controls.size(); ++j) EXPECT_FALSE(Overlap(r, controls[j].second)) << i << " " << j;
    }
    // The control bar lies under the view, the palette's panel beside it.
    ASSERT_NE(board->GetBackImage(), nullptr);
    const TRect bar = WindowRect(board->GetBackImage());
    EXPECT_TRUE(Inside(bar));
    EXPECT_FALSE(Overlap(bar, view));
    // The clock and the drops stand on the bar's paper, whatever the background brightness:
    // it is opaque at the corners and the middle of each.
    StaticImage& paper = board->GetBackImage()->GetMainImage();
    std::vector<TMyWindow*> onPaper(board->GetErrorMarkers().begin(), board->GetErrorMarkers().end());
    onPaper.push_back(board->GetTimerLabel());
    for (const TMyWindow* control : onPaper) {
        const TRect r = WindowRect(control);
        for (const auto& [px, py] : {std::pair{r.x, r.y}, std::pair{r.x + r.w - 1, r.y}, std::pair{r.x, r.y + r.h - 1},
                                     std::pair{r.x + r.w - 1, r.y + r.h - 1}, std::pair{r.x + r.w / 2, r.y + r.h / 2}}) {
            EXPECT_TRUE(paper.HitTestAlpha(px - bar.x, py - bar.y, 250)) << control->GetName() << " " << px << "," << py;
        }
    }
}

}  // namespace
