// Every description the menus ship builds its window with the controls the window looks
// for, in the game's look: each is drawn once (LUMOVEX_SHOTS names a folder to keep the
// pictures in), and its panel covers the middle of the screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "screens/game_menu_window.h"
#include "screens/help_window.h"
#include "screens/logos_window.h"
#include "screens/main_menu.h"
#include "screens/menu_fixture.h"
#include "screens/more_games_window.h"
#include "screens/options_window.h"
#include "screens/pause_window.h"
#include "screens/select_difficulty_mode_window.h"
#include "ui/base_slider.h"
#include "ui/my_button.h"
#include "ui/simple_text_image.h"

namespace {

namespace fs = std::filesystem;

// A failed ASSERT in SetUp makes googletest skip the test's body, so missing pictures or fonts are
// reported once with their cause, not as a row of control and pixel failures.
class ShippedScreensTest : public menutest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        ASSERT_TRUE(mArt) << "the build stages the pictures and fonts before the screens' tests";
        GetSettings()->AddUser("Rose");
    }
};

// `make` gives back a raw pointer already released from its smart pointer, so it has to be handed
// to the window manager after the checks. `screen` picks the call for that: true for a full
// screen, false for a dialog.
struct TShippedScreen {
    const char* name;
    std::function<TMyWindow*()> make;
    bool screen;
    std::vector<const char*> controls;
};

TEST_F(ShippedScreensTest, EveryMenuBuildsItsControlsAndDrawsItsPanel) {
    const TShippedScreen screens[] = {
        {"mainmenu", [] { return MakeWindow<TMainMenu>().release(); }, true,
         {"main_play", "main_help", "main_options", "main_exit", "main_moregames", "main_profiles", "namelbl",
          "notyoulbl"}},
        {"options", [] { return MakeWindow<TOptionsWindow>("ui/options.xml", nullptr).release(); }, false,
         {"fullscreen", "customcursor", "menu", "ok"}},
        {"pause", [] { return MakeWindow<TPauseWindow>().release(); }, false, {"title", "text"}},
        {"help", [] { return MakeWindow<THelpWindow>(nullptr).release(); }, false,
         {"help_prev", "help_close", "help_next"}},
        {"moregames", [] { return MakeWindow<TMoreGamesWindow>().release(); }, true, {"wgp", "wgc", "back"}},
        {"gamemenu", [] { return MakeWindow<TGameMenuWindow>("ui/gamemenu.xml", nullptr).release(); }, false,
         {"gamemenu_options", "gamemenu_help", "gamemenu_quit", "gamemenu_continue", "gamemenu_replay",
          "gamemenu_changedifficulty", "gamemenu_selectlevel", "prev", "next"}},
        {"quitgame", [] { return MakeWindow<TFlyWindow>(nullptr, "ui/quitgame.xml").release(); }, false,
         {"ok", "cancel"}},
        {"selectdifficultymode", [] { return MakeWindow<TSelectDifficultyModeWindow>(nullptr).release(); }, false,
         {"casualcb", "normalcb", "expertcb", "customcb", "usual1", "usual2", "colorfillrechargebtn",
          "colorfillrechargelbl", "colorfillrechargesld", "errorsbtn", "errorlblvle", "errorssld", "usetimerbtn",
          "usetimerlblvle", "usetimersld", "ok", "cancel"}},
    };
    for (const TShippedScreen& shipped : screens) {
        SCOPED_TRACE(shipped.name);
        // The manager is thrown away before the next window is made, so nothing of the previous
        // entry can stand in the lists or show up in this entry's picture. The fader is added
        // afterwards because it has to belong to the new manager.
        DestroyWindowManager();
        AddFader();
        TMyWindow* window = shipped.make();
        // An EXPECT, not an ASSERT: a missing control is reported by its name and the remaining
        // controls and screens are still checked.
        for (const char* control : shipped.controls) EXPECT_NE(window->FindChild(control), nullptr) << control;
        // Every label shows a text of the terminology, none its key.
        for (size_t i = 0; i < window->GetChildCount(); ++i) {
            // The loop looks at the window's direct children. Those that are not text, or have no
            // key, are passed over. The key is held in bytes and the text in UTF-16, so the key is
            // widened before the two are compared.
            auto* label = dynamic_cast<TSimpleTextImage*>(window->GetChild(i));
            if (label == nullptr || label->GetTextKey().empty()) continue;
            EXPECT_NE(label->GetText(), WidenBytes(label->GetTextKey())) << label->GetName();
        }
        if (shipped.screen) {
            Manager()->ShowWindow(window, false, 0);
        } else {
            Manager()->AddTopWindow(window, 0.0f);
        }
        Pump(2.0f);
        // The picture is named after the entry. The pixel is read at half the 1366 width and
        // somewhat above half the height.
        const std::vector<uint32_t> pixels = DrawScreen(shipped.name);
        // The middle of the screen is the window's, not the clear colour.
        EXPECT_NE(PixelAt(pixels, 683, 300), 0xFF302418u);
    }
}

// The cast gives null both for a missing id and for a control of another type, so 5, 6 and 9 must
// be sliders. Id 10 is looked up without a cast: a control of whatever type under that id fails
// the test.
TEST_F(ShippedScreensTest, TheOptionsOfferNoSliderForTheVolumeTheProfileDoesNotKeep) {
    auto options = MakeWindow<TOptionsWindow>("ui/options.xml", nullptr);
    for (int32_t id : {5, 6, 9}) EXPECT_NE(dynamic_cast<TBaseSlider*>(options->FindChildById(id)), nullptr) << id;
    EXPECT_EQ(options->FindChildById(10), nullptr);
}

TEST_F(ShippedScreensTest, TheShippedSplashImagesAreShownInOrderAndThenTheMainMenu) {
    const fs::path staged = fs::path(LUMOVEX_BINARY_DIR) / "assets" / "branding";
    ASSERT_TRUE(fs::exists(staged / "splash1.png"));
    // The link has to stand before the window is made, because its entries are counted straight
    // after construction, before it is shown.
    ASSERT_TRUE(Box().Link(staged.string(), "assets/branding"));
    auto* logos = MakeWindow<TLogosWindow>().release();
    ASSERT_EQ(logos->GetEntries().size(), 2u);
    EXPECT_EQ(logos->GetEntries()[0].file, "branding/splash1.png");
    Manager()->ShowWindow(logos, false, 0);
    DrawScreen("splash0");
    // The pumped times bracket the changes: at 2.0 the first image still stands, at 6.5 the second
    // does, and at 12.5 the menu has taken over. Longer display times in the window need longer
    // pumps here.
    Pump(2.0f);
    const std::vector<uint32_t> pixels = DrawScreen("splash1");
    EXPECT_NE(PixelAt(pixels, 683, 384), 0xFF302418u);
    EXPECT_EQ(logos->GetIndex(), 0);
    Pump(4.5f);
    EXPECT_EQ(logos->GetIndex(), 1);
    DrawScreen("splash2");
    Pump(6.0f);
    // A size of one shows that the menu replaced the splash window and does not lie on top of it.
    // It also guards the call to back(), which is undefined on an empty list.
    ASSERT_EQ(Manager()->GetMainStack().size(), 1u);
    EXPECT_EQ(Manager()->GetMainStack().back()->GetId(), TMainMenu::kWindowId);
}

}  // namespace
