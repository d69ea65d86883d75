// The options dialog: what its controls show, where the volumes go, the music it starts
// for itself, the full-screen switch refused on a small desktop, and saving.

#include <gtest/gtest.h>

#include "core/display.h"
#include "screens/menu_fixture.h"
#include "screens/message_box_window.h"
#include "screens/options_window.h"
#include "ui/base_slider.h"
#include "ui/my_button.h"

namespace {

// Opens the options dialog on a sandboxed game with one player and checks that its controls and
// the state behind them agree in both directions. State is set up before the dialog opens and read
// back from the controls; then buttons are clicked or slider changes are reported, and the
// profile, sound manager, settings and cursors are read. The profile is shared by the dialog and
// the test, so a volume set by one is seen by the other. Results and sound requests are logged,
// and are read after enough updates for the dialog to fly out.
class OptionsWindowTest : public menutest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test goes on
        // to open the dialog without its pictures.
        ASSERT_TRUE(mArt) << "the build stages the pictures and fonts before the screens' tests";
        GetSettings()->AddUser("Rose");
    }
    // Hands the dialog over to the window manager, so the returned pointer is borrowed and must
    // not be used once the dialog has closed and flown out. The dialog is fully shown on return
    // and can be clicked at once.
    TOptionsWindow* Open(const std::string& path = "ui/options.xml") {
        TOptionsWindow* options = MakeWindow<TOptionsWindow>(path, &mLog).release();
        Manager()->AddTopWindow(options, 0.0f);
        RunUntilShown(*options);
        return options;
    }
    // Null when the description has no such button; the tests mostly use the result unchecked, so
    // the name must exist in the opened file.
    static TMyButton* Check(TMyWindow& window, const char* name) { return dynamic_cast<TMyButton*>(window.FindChild(name)); }
    // Sliders are found by id: 5 is music, 6 sound, 9 voice and 10 the fourth volume.
    static TBaseSlider* Slider(TMyWindow& window, int32_t id) { return dynamic_cast<TBaseSlider*>(window.FindChildById(id)); }

    screenstest::TResultLog mLog;
};

TEST_F(OptionsWindowTest, TheControlsShowTheDisplayTheCursorsAndTheProfilesVolumes) {
    GetGameCursors()->SetSystemMode(true);
    TUserInfo* profile = GetUserInfo();
    // Three different values, so two sliders wired to each other's volume would fail the test.
    profile->SetMusicVolume(0.25f);
    profile->SetSoundVolume(0.75f);
    profile->SetVoiceVolume(0.0f);
    TOptionsWindow* options = Open();
    EXPECT_EQ(options->GetId(), TOptionsWindow::kWindowId);
    EXPECT_TRUE(Check(*options, "fullscreen")->IsChecked());
    EXPECT_TRUE(Check(*options, "customcursor")->IsChecked());
    EXPECT_FLOAT_EQ(Slider(*options, 5)->GetSliderPos(), 0.25f);
    EXPECT_FLOAT_EQ(Slider(*options, 6)->GetSliderPos(), 0.75f);
    EXPECT_FLOAT_EQ(Slider(*options, 9)->GetSliderPos(), 0.0f);
    // The mode changes without the dialog: the check follows on the next update.
    GetSettings()->StoreFullscreenState();
    // One update is enough for the dialog to notice the new mode.
    Run(1);
    EXPECT_FALSE(Check(*options, "fullscreen")->IsChecked());
}

TEST_F(OptionsWindowTest, TheWidescreenBoxIsTickedWhileTheNarrowScreenFlagIsClear) {
    // Writes a small description into the test's own assets, with just the window and the button
    // under test; Open then loads it by path.
    Box().WriteFile("assets/ui/optionswide.xml",
                    "<options><object name=\"window\" type=\"window\" x=\"683\" y=\"384\" w=\"600\" h=\"400\"/>"
                    "<object name=\"widescreen\" type=\"button\" style=\"checkline\" id=\"3\" x=\"80\" y=\"150\" "
                    "text=\"OptionsFullscreen\" textrect=\"50.0.200.40\"/></options>");
    ASSERT_FALSE(GetSettings()->IsNarrowScreen());
    TOptionsWindow* options = Open("ui/optionswide.xml");
    ASSERT_NE(Check(*options, "widescreen"), nullptr);
    EXPECT_TRUE(Check(*options, "widescreen")->IsChecked());
}

TEST_F(OptionsWindowTest, EachSliderSetsItsVolumeInTheProfileAndWhatIsHeard) {
    Box().WriteFile("assets/ui/options4.xml",
                    "<options><object name=\"window\" type=\"window\" x=\"683\" y=\"384\" w=\"600\" h=\"400\"/>"
                    "<object name=\"v\" type=\"slider\" style=\"slider\" id=\"10\" x=\"0\" y=\"0\"/></options>");
    TOptionsWindow* options = Open();
    TSoundManager* sound = GetSoundManager();
    // The change is reported straight to the dialog instead of dragging the slider, which gives
    // exact values to compare.
    options->OnSliderChanged(5, 0.2f, Slider(*options, 5));
    options->OnSliderChanged(6, 0.3f, Slider(*options, 6));
    options->OnSliderChanged(9, 0.6f, Slider(*options, 9));
    TUserInfo* profile = GetUserInfo();
    EXPECT_FLOAT_EQ(profile->GetMusicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(profile->GetSoundVolume(), 0.3f);
    EXPECT_FLOAT_EQ(profile->GetVoiceVolume(), 0.6f);
    EXPECT_FLOAT_EQ(sound->GetMusicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(sound->GetSoundVolume(), 0.3f);
    EXPECT_FLOAT_EQ(sound->GetVoiceVolume(), 0.6f);

    // A description with the fourth slider: its volume stays in the profile only.
    TOptionsWindow* fourth = Open("ui/options4.xml");
    fourth->OnSliderChanged(10, 0.9f, Slider(*fourth, 10));
    EXPECT_FLOAT_EQ(profile->GetFourthVolume(), 0.9f);
    // Still the values set through the first dialog: 0.9 reached neither the sound nor the voice
    // volume of the sound manager.
    EXPECT_FLOAT_EQ(sound->GetSoundVolume(), 0.3f);
    EXPECT_FLOAT_EQ(sound->GetVoiceVolume(), 0.6f);
}

TEST_F(OptionsWindowTest, TheMusicSliderStartsTheMenuMusicWhenNonePlaysAndItStopsWithTheDialog) {
    TOptionsWindow* options = Open();
    // The sound slider goes first to show that it starts no music; the count turns to 1 with the
    // music slider.
    options->OnSliderChanged(6, 0.4f, Slider(*options, 6));
    EXPECT_EQ(mSounds.Count("music mainmenu"), 0);
    options->OnSliderChanged(5, 0.4f, Slider(*options, 5));
    EXPECT_EQ(mSounds.Count("music mainmenu"), 1);
    EXPECT_TRUE(options->IsMusicStartedHere());
    Click(*options, "menu");
    // 1.5 seconds make 1.5 / 0.016 = 93 whole updates plus one, 94 in all, which lets the dialog
    // fly out and be removed.
    Pump(1.5f);
    EXPECT_TRUE(Manager()->GetTopList().empty());
    // Music the dialog started itself is stopped exactly once when it closes.
    EXPECT_EQ(mSounds.Count("stop"), 1);
    ASSERT_EQ(mLog.results.size(), 1u);
    EXPECT_EQ(mLog.results[0].id, TOptionsWindow::kWindowId);
    EXPECT_EQ(mLog.results[0].result, 1);
}

// The full-screen check on a desktop of a given height, in or out of full screen.
TEST_F(OptionsWindowTest, FullScreenCannotBeLeftOnADesktopSixHundredPixelsTallOrLess) {
    struct TCase {
        int32_t desktopHeight;
        bool fullscreen;
        bool refused;
    };
    // 600 is the last refused height and 601 the first allowed one. The last case has the refused
    // height but starts in a window, which shows that the limit applies to leaving full screen,
    // not to entering it.
    for (const TCase& c : {TCase{600, true, true}, TCase{480, true, true}, TCase{601, true, false},
                           TCase{600, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.desktopHeight << (c.fullscreen ? " full screen" : " window"));
        // Drops the windows of the previous pass, so that the list sizes below count this pass
        // alone.
        DestroyWindowManager();
        gDisplay.desktopHeight = c.desktopHeight;
        gDisplay.desktopWidth = 1024;
        if (!c.fullscreen) GetSettings()->StoreFullscreenState();
        ASSERT_EQ(GetSettings()->IsFullscreen(), c.fullscreen);
        TOptionsWindow* options = Open();
        Click(*options, "fullscreen");
        // Two windows are the dialog with the refusal on top of it; one is the dialog by itself.
        EXPECT_EQ(Manager()->GetTopList().size(), c.refused ? 2u : 1u);
        if (c.refused) {
            auto* message = dynamic_cast<TMessageBoxWindow*>(TopWindow());
            ASSERT_NE(message, nullptr);
            EXPECT_EQ(message->GetMessageKey(), "wrongresolution");
            EXPECT_EQ(message->GetId(), -1);
            // The click must not leave the check cleared when the switch is refused, or it would
            // disagree with the settings.
            EXPECT_TRUE(Check(*options, "fullscreen")->IsChecked());
            EXPECT_TRUE(GetSettings()->IsFullscreen());
        }
        // The settings were asked to switch: without a real window, the game is not full
        // screen afterwards either way.
        if (!c.refused) {
            EXPECT_FALSE(GetSettings()->IsFullscreen());
        }
        // Each pass asserts its starting mode, so the settings this pass may have changed are
        // thrown away and built anew, and the player is added again.
        DestroySettings();
        CreateSettings("mysettings");
        GetSettings()->AddUser("Rose");
    }
}

TEST_F(OptionsWindowTest, OkSavesTheVolumesAndMenuLeavesThemForThisRunOnly) {
    for (const char* button : {"menu", "ok"}) {
        SCOPED_TRACE(button);
        GetUserInfo()->SetSoundVolume(0.5f);
        // Stores 0.5 as the saved value, so that the reload below can tell a saved 0.1 from an
        // unsaved one.
        ASSERT_TRUE(GetSettings()->SaveProfile());
        TOptionsWindow* options = Open();
        options->OnSliderChanged(6, 0.1f, Slider(*options, 6));
        Click(*options, button);
        Pump(1.5f);
        // Both buttons keep the new volume in memory; they differ in what the reload brings back,
        // 0.5 after "menu" and 0.1 after "ok".
        EXPECT_FLOAT_EQ(GetUserInfo()->GetSoundVolume(), 0.1f);
        ASSERT_TRUE(GetSettings()->LoadProfile());
        EXPECT_FLOAT_EQ(GetUserInfo()->GetSoundVolume(), std::string(button) == "ok" ? 0.1f : 0.5f);
    }
}

TEST_F(OptionsWindowTest, TheCursorCheckSwitchesTheDrawnCursorsAndTheSettingsFlag) {
    GetGameCursors()->SetSystemMode(true);
    GetSettings()->SetCustomCursor(true);
    TOptionsWindow* options = Open();
    // Two clicks take the check off and on again, and each time the drawn cursors and the stored
    // flag must follow.
    Click(*options, "customcursor");
    EXPECT_FALSE(Check(*options, "customcursor")->IsChecked());
    EXPECT_FALSE(GetGameCursors()->IsCustomMode());
    EXPECT_FALSE(GetSettings()->GetCustomCursor());
    Click(*options, "customcursor");
    EXPECT_TRUE(GetGameCursors()->IsCustomMode());
    EXPECT_TRUE(GetSettings()->GetCustomCursor());
    // Neither check closes the dialog.
    EXPECT_EQ(options->GetState(), kFlyShown);
}

}  // namespace
