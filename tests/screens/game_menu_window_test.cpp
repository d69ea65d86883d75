// The game menu: the layout of its buttons in their rectangle, the results it closes with,
// the dialogs it hides behind and comes back from, and the looks of the picture it pages
// through, chosen when the choice changes and never while drawing.

#include <gtest/gtest.h>

#include "game/board_mahjong.h"
#include "screens/game_menu_window.h"
#include "screens/menu_fixture.h"
#include "screens/select_difficulty_mode_window.h"
#include "ui/my_button.h"

namespace {

// Opens the game menu over a board already playing its first level, presses its buttons by name
// and checks the window list, the logged results and the current tile set. SetUp needs the staged
// art, a user and the started board before a menu can be made, and TearDown destroys the window
// manager before the board. Open hands the menu to the manager and waits until it is shown; the
// result log is shared by the menus of one test. The layout tests write a description of their own
// and compare button positions, which are relative to the window.
class GameMenuWindowTest : public menutest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        ASSERT_TRUE(mArt) << "the build stages the pictures and fonts before the screens' tests";
        GetSettings()->AddUser("Rose");
        // The board plays the first picture, of the game type that offers two looks.
        GetBoard()->StartLevel(0, 0);
        ASSERT_EQ(GetBoard()->GetGameType(), 1);
    }
    void TearDown() override {
        DestroyWindowManager();
        DestroyBoard();
        MenuTest::TearDown();
    }
    TGameMenuWindow* Open(const std::string& path = "ui/gamemenu.xml") {
        // Ownership passes to the manager with AddTopWindow; the pointer returned is for looking
        // and clicking while the menu is open.
        auto* menu = MakeWindow<TGameMenuWindow>(path, &mLog).release();
        Manager()->AddTopWindow(menu, 0.0f);
        RunUntilShown(*menu);
        return menu;
    }
    // A description whose menu rectangle and buttons are given: small buttons, 180 x 48.
    void WriteLayout(int32_t w, int32_t h, const std::vector<const char*>& buttons) {
        std::string xml = "<gamemenu><object name=\"window\" type=\"window\" x=\"683\" y=\"384\" w=\"760\" h=\"600\"/>"
                          "<object name=\"gamemenu_box\" type=\"rect\" x=\"40\" y=\"84\" w=\"" +
                          std::to_string(w) + "\" h=\"" + std::to_string(h) + "\"/>";
        for (const char* name : buttons) xml += std::string("<object name=\"") + name + "\" type=\"button\" style=\"btnsmall\"/>";
        Box().WriteFile("assets/ui/gamemenutest.xml", xml + "</gamemenu>");
    }
    static std::vector<std::pair<int32_t, int32_t>> Places(const TGameMenuWindow& menu) {
        std::vector<std::pair<int32_t, int32_t>> places;
        for (const TMyButton* button : menu.GetMenuButtons()) places.emplace_back(button->GetX(), button->GetY());
        return places;
    }
    // With nothing logged the answer is -100, a number the tests do not expect, so a missing
    // result fails as a comparison instead of reading the back of an empty list.
    int32_t LastResult() const { return mLog.results.empty() ? -100 : mLog.results.back().result; }

    screenstest::TResultLog mLog;
};

// Deliberately not in the order on screen: select level is first here and last in the menu, so a
// layout that followed the description would fail.
const std::vector<const char*> kAllButtons = {"gamemenu_selectlevel", "gamemenu_options", "gamemenu_help",
                                              "gamemenu_quit", "gamemenu_continue", "gamemenu_replay",
                                              "gamemenu_changedifficulty"};

TEST_F(GameMenuWindowTest, ButtonsThatFitAreSpreadEvenlyInTheirOrderAndCentredOnTheFirstsWidth) {
    // Side by side the seven would need 1260 of the 300 width, so they form one column. In height
    // 500 - 336 leaves 164, shared over eight gaps as 20 in whole numbers; the tops start at 84 +
    // 20 and step by 68.
    WriteLayout(300, 500, kAllButtons);
    TGameMenuWindow* menu = Open("ui/gamemenutest.xml");
    // Seven buttons of 48 in 500: gaps of 20, x at 40 + (300 - 180) / 2; options first,
    // whatever order the description gives.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{100, 104}, {100, 172}, {100, 240}, {100, 308},
                                                               {100, 376}, {100, 444}, {100, 512}};
    EXPECT_EQ(Places(*menu), expected);
    EXPECT_EQ(menu->GetMenuButtons().front()->GetName(), "gamemenu_options");
    EXPECT_EQ(menu->GetMenuButtons().back()->GetName(), "gamemenu_selectlevel");
}

TEST_F(GameMenuWindowTest, ButtonsTallerThanTheRectangleStackUntilOneWouldEndBelowIt) {
    WriteLayout(300, 200, kAllButtons);
    TGameMenuWindow* menu = Open("ui/gamemenutest.xml");
    std::vector<int32_t> tops;
    for (const auto& place : Places(*menu)) tops.push_back(place.second);
    // The rectangle runs from 84 to 284 and there is no room for gaps. The fourth button ends at
    // 276; the fifth would end at 324, so the place stops advancing and the last three share the
    // top 276.
    EXPECT_EQ(tops, (std::vector<int32_t>{84, 132, 180, 228, 276, 276, 276}));
}

TEST_F(GameMenuWindowTest, ButtonsNarrowerTogetherThanTheRectangleAreSpreadAcrossIt) {
    // Three buttons (the others are missing and skipped) 540 wide in 900: gaps of 90; 144
    // tall in 500: gaps of 89.
    WriteLayout(900, 500, {"gamemenu_help", "gamemenu_continue", "gamemenu_replay"});
    TGameMenuWindow* menu = Open("ui/gamemenutest.xml");
    // Both directions have room, so both are spread and the buttons form a staircase: x starts at
    // 40 + 90 and steps by 270, y starts at 84 + 89 and steps by 137.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{130, 173}, {400, 310}, {670, 447}};
    EXPECT_EQ(Places(*menu), expected);
}

TEST_F(GameMenuWindowTest, ContinueReplayAndSelectLevelCloseTheMenuWithTheirIds) {
    // The log keeps growing from pass to pass. As the three results differ, an entry left from the
    // pass before cannot satisfy the check.
    for (const auto& [button, result] : {std::pair{"gamemenu_continue", 4}, std::pair{"gamemenu_replay", 5},
                                         std::pair{"gamemenu_selectlevel", 9}}) {
        SCOPED_TRACE(button);
        TGameMenuWindow* menu = Open();
        Click(*menu, button);
        // Time for the menu to leave the screen; both the empty list and the result are checked
        // after it.
        Pump(1.5f);
        EXPECT_TRUE(Manager()->GetTopList().empty());
        EXPECT_EQ(LastResult(), result);
        EXPECT_EQ(mLog.results.back().id, TGameMenuWindow::kWindowId);
    }
}

TEST_F(GameMenuWindowTest, QuitAsksFirstAndOnlyOkLeaves) {
    TGameMenuWindow* menu = Open();
    Click(*menu, "gamemenu_quit");
    // Hidden, not closed: the menu remains in the manager under the question, and the same pointer
    // is used again after cancel.
    EXPECT_FALSE(menu->IsVisible());
    auto* question = dynamic_cast<TFlyWindow*>(TopWindow());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->GetId(), TGameMenuWindow::kQuitQuestionId);
    RunUntilShown(*question);
    DrawScreen("gamemenu_quit");
    Click(*question, "cancel");
    Pump(1.5f);
    EXPECT_TRUE(menu->IsVisible());
    EXPECT_EQ(menu->GetState(), kFlyShown);
    // Cancelling is a matter between the question and the menu, so nothing may reach whoever
    // opened the menu.
    EXPECT_TRUE(mLog.results.empty());

    Click(*menu, "gamemenu_quit");
    // The second press makes a new question, so the pointer to the first must not be used again.
    question = dynamic_cast<TFlyWindow*>(TopWindow());
    RunUntilShown(*question);
    Click(*question, "ok");
    Pump(3.0f);
    EXPECT_TRUE(Manager()->GetTopList().empty());
    // Both windows are gone by now, and the last result logged is the menu's quit, not the button
    // of the question.
    EXPECT_EQ(LastResult(), TGameMenuWindow::kQuitId);
}

TEST_F(GameMenuWindowTest, OptionsAndHelpHideTheMenuUntilTheyCloseAndTheDifficultyCoversIt) {
    // The second name of a pair is the button that closes that dialog, since the two dialogs name
    // theirs differently.
    for (const auto& [button, close] : {std::pair{"gamemenu_options", "menu"}, std::pair{"gamemenu_help", "help_close"}}) {
        SCOPED_TRACE(button);
        TGameMenuWindow* menu = Open();
        Click(*menu, button);
        EXPECT_FALSE(menu->IsVisible());
        auto* dialog = dynamic_cast<TFlyWindow*>(TopWindow());
        ASSERT_NE(dialog, nullptr);
        RunUntilShown(*dialog);
        Click(*dialog, close);
        Pump(1.5f);
        EXPECT_TRUE(menu->IsVisible());
        EXPECT_EQ(TopWindow(), menu);
        EXPECT_TRUE(mLog.results.empty());
        // The menu survived its dialog, so it is cleared away here; the next pass then starts with
        // a single menu.
        Manager()->CloseAllTopWindows();
    }
    TGameMenuWindow* menu = Open();
    Click(*menu, "gamemenu_changedifficulty");
    EXPECT_TRUE(menu->IsVisible());
    auto* difficulty = dynamic_cast<TSelectDifficultyModeWindow*>(TopWindow());
    ASSERT_NE(difficulty, nullptr);
    RunUntilShown(*difficulty);
    // The menu stays up behind the difficulty dialog, which covers it.
    EXPECT_LE(difficulty->GetX(), menu->GetX());
    EXPECT_LE(difficulty->GetY(), menu->GetY());
    EXPECT_GE(difficulty->GetX() + difficulty->GetWidth(), menu->GetX() + menu->GetWidth());
    EXPECT_GE(difficulty->GetY() + difficulty->GetHeight(), menu->GetY() + menu->GetHeight());
    Click(*difficulty, "cancel");
    Pump(1.5f);
    EXPECT_TRUE(menu->IsVisible());
}

TEST_F(GameMenuWindowTest, TheMenuOpensOnTheCurrentTileSetAndTheArrowsChooseAnotherNeverTheDrawing) {
    const std::vector<std::unique_ptr<TTileSet>>& tilesets = GetTileSets();
    // Gives a position in the list of all tile sets. The menu's preview index is a different
    // count, the position among the looks of the game type (watercolor 0, pastel 1), so the two
    // must not be compared directly.
    auto indexOf = [&](const char* name) {
        for (size_t i = 0; i < tilesets.size(); ++i) {
            if (tilesets[i]->name == name) return static_cast<int32_t>(i);
        }
        return -1;
    };
    // The menu opens on the current tileset; on the first when the game type has not that one.
    const struct {
        int32_t current;
        int32_t index;
    } opens[] = {{indexOf("pastel"), 1}, {-1, 0}, {indexOf("watercolor"), 0}};
    // The pastel row opens on the second look and the -1 row, with no current set, on the first.
    // Watercolor comes last because the arrow checks below go on with that menu and need a look to
    // the right of it.
    TGameMenuWindow* menu = nullptr;
    for (const auto& c : opens) {
        Manager()->CloseAllTopWindows();
        SelectTileSet(c.current);
        menu = Open();
        EXPECT_EQ(menu->GetPreviewIndex(), c.index) << c.current;
        ASSERT_NE(menu->GetPreviewTileSet(), nullptr);
        // With no set current, opening the menu itself makes the first look current; otherwise
        // opening leaves the choice as it was.
        EXPECT_EQ(GetCurrentTileSetIndex(), c.current == -1 ? indexOf("watercolor") : c.current);
        // An arrow is disabled at its end of the two looks: the left one at 0, the right one at 1.
        EXPECT_EQ(dynamic_cast<TMyButton*>(menu->FindChild("prev"))->IsDisabled(), c.index == 0);
        EXPECT_EQ(dynamic_cast<TMyButton*>(menu->FindChild("next"))->IsDisabled(), c.index == 1);
    }
    auto* prev = dynamic_cast<TMyButton*>(menu->FindChild("prev"));
    auto* next = dynamic_cast<TMyButton*>(menu->FindChild("next"));
    DrawScreen("gamemenu");

    Click(*menu, "next");
    EXPECT_EQ(menu->GetPreviewIndex(), 1);
    // The choice takes effect with the click, before a frame is drawn or time passes.
    EXPECT_EQ(GetCurrentTileSetIndex(), indexOf("pastel"));
    EXPECT_TRUE(next->IsDisabled());
    EXPECT_FALSE(prev->IsDisabled());
    // The board (or anyone) picks another look: drawing the menu leaves that choice alone.
    SelectTileSetByName("watercolor");
    const std::vector<uint32_t> pixels = DrawScreen("gamemenu_pastel");
    EXPECT_EQ(GetCurrentTileSetIndex(), indexOf("watercolor"));
    // The preview sits in the panel's frame.
    EXPECT_NE(PixelAt(pixels, menu->GetX() + 550, menu->GetY() + 247), PixelAt(pixels, menu->GetX() + 550, menu->GetY() + 170));
    Click(*menu, "prev");
    EXPECT_EQ(menu->GetPreviewIndex(), 0);
    // Already at the first look, a further press must leave the index at 0 and not take it to -1.
    Click(*menu, "prev");
    EXPECT_EQ(menu->GetPreviewIndex(), 0);
}

TEST_F(GameMenuWindowTest, AGameTypeWithASingleLookShowsNoPreview) {
    const std::string stages = testsupport::ReadWholeFile(Box().Path("assets/stages.xml"));
    std::string single = stages;
    const std::string list = "tilesets=\"watercolor, pastel\"";
    // Guards the replacement below: if the staged file words this list differently, the test stops
    // here with a clear failure.
    ASSERT_NE(single.find(list), std::string::npos);
    single.replace(single.find(list), list.size(), "tilesets=\"pastel\"");
    Box().WriteFile("assets/stages.xml", single);
    // The stages are held in memory from an earlier load, so the edited file counts only after
    // they are freed and read again, and that has to come before the menu opens.
    FreeStages();
    LoadStages("stages.xml");
    TGameMenuWindow* menu = Open();
    // One look leaves nothing to choose, so even the sole entry is not previewed, and both arrows
    // are disabled.
    EXPECT_EQ(menu->GetPreviewTileSet(), nullptr);
    EXPECT_TRUE(dynamic_cast<TMyButton*>(menu->FindChild("next"))->IsDisabled());
    EXPECT_TRUE(dynamic_cast<TMyButton*>(menu->FindChild("prev"))->IsDisabled());
}

}  // namespace
