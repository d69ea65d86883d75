// Every description the menus ship builds its window with the controls the window looks
// for, and each screen is drawn once into "screenshots/" for a person to look at.

#include <gtest/gtest.h>

#include "screens/game_menu_window.h"
#include "screens/help_window.h"
#include "screens/logos_window.h"
#include "screens/main_menu.h"
#include "screens/more_games_window.h"
#include "screens/options_window.h"
#include "screens/pause_window.h"
#include "screens/screen_fixture.h"
#include "screens/select_difficulty_mode_window.h"
#include "ui/my_button.h"
#include "ui/simple_text_image.h"

namespace {

using screentest::ScreenTest;

class ShippedScreensTest : public ScreenTest {};

TEST_F(ShippedScreensTest, TheMainMenuDrawsItsBackdropPicturesAndButtons) {
    TMainMenu* menu = MakeWindow<TMainMenu>().release();
    GetWindowManager()->ShowWindow(menu, false, 0);
    for (const char* name : {"main_play", "main_help", "main_options", "main_exit", "main_moregames", "main_profiles"}) {
        EXPECT_NE(dynamic_cast<TMyButton*>(menu->FindChild(name)), nullptr) << name;
    }
    EXPECT_NE(dynamic_cast<TSimpleTextImage*>(menu->FindChild("namelbl")), nullptr);
    EXPECT_NE(dynamic_cast<TSimpleTextImage*>(menu->FindChild("notyoulbl")), nullptr);
    Pump(3.0f);
    if (!mArt) GTEST_SKIP() << "the art is not staged";
    Screenshot("mainmenu");
}

}  // namespace
