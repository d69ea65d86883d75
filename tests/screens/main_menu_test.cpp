// The main menu: where "main_play" leads for each kind of profile, the dialogs it opens
// and refuses to open, the quit question, the player it makes current, its sounds and the
// shadow behind its dialogs.

#include <SDL.h>
#include <gtest/gtest.h>

#include "screens/main_menu.h"
#include "screens/menu_fixture.h"
#include "screens/select_user_window.h"
#include "screens/user_name_window.h"
#include "ui/my_button.h"
#include "ui/my_edit_window.h"
#include "ui/simple_text_image.h"

namespace {

class MainMenuTest : public menutest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        ASSERT_TRUE(mArt) << "the build stages the pictures and fonts before the screens' tests";
        SDL_FlushEvent(SDL_QUIT);
    }
    // The menu as start-up shows it: at once, without the fader.
    TMainMenu* ShowMenu() {
        TMainMenu* menu = MakeWindow<TMainMenu>().release();
        Manager()->ShowWindow(menu, false, 0);
        Run(2);
        return menu;
    }
    // A player whose profile holds progress in the modes that are marked started.
    static void AddPlayer(const std::string& name, bool started0, bool started1, int32_t mode) {
        GetSettings()->AddUser(name);
        TUserInfo* profile = GetUserInfo();
        for (int32_t m = 0; m < 2; ++m) {
            TModeProgress& progress = profile->GetModeRecord(m);
            const bool started = m == 0 ? started0 : started1;
            progress.flag3 = started ? 1 : 0;
            progress.stageIndex = started ? 1 : 0;
            if (started && !progress.levels.empty()) progress.levels[0].bestScore = 40 + m;
        }
        profile->SetCurrentMode(mode);
        profile->SetDifficultyPreset(2);
        GetSettings()->SaveProfile();
    }
    // The map took the screen.
    bool MapShown() {
        Pump(1.5f);
        const std::vector<TMyWindow*>& stack = Manager()->GetMainStack();
        return stack.size() == 1 && stack.back()->GetId() == 6;
    }
    static bool QuitPosted() { return SDL_HasEvent(SDL_QUIT) == SDL_TRUE; }
};

TEST_F(MainMenuTest, PlayWithoutPlayersOpensTheNameEntryAndANameStartsANewGame) {
    TMainMenu* menu = ShowMenu();
    Click(*menu, "main_play");
    auto* entry = dynamic_cast<TUserNameWindow*>(TopWindow());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Manager()->GetCurrentFader(), nullptr);
    RunUntilShown(*entry);
    for (char16_t c : std::u16string(u"Rose")) controltest::Send(kMsgTextInput, c);
    Click(*entry, "ok");
    Pump(1.0f);
    ASSERT_EQ(PlayerNames(), std::vector<std::string>{"Rose"});
    EXPECT_EQ(GetSettings()->GetCurrentUser(), 0);
    // A new game: mode 0 from its start, with the first difficulty chosen.
    EXPECT_EQ(GetUserInfo()->GetCurrentMode(), 0);
    EXPECT_EQ(GetUserInfo()->GetDifficultyPreset(), 0);
    EXPECT_TRUE(MapShown());
}

// The three roads of "main_play" for a player: a mode played before goes to the map as it
// is; a mode never played starts a new game in mode 0, which resets the profile only when
// neither mode was ever started.
TEST_F(MainMenuTest, PlayStartsANewGameOnlyForAModeNeverPlayedAndKeepsTheOtherModesProgress) {
    struct TCase {
        const char* name;
        bool started0;
        bool started1;
        int32_t mode;
        int32_t modeAfter;
        bool resetExpected;
    };
    const TCase cases[] = {
        {"current mode played: the map as it is", true, false, 0, 0, false},
        {"second mode played: the map in the second mode", false, true, 1, 1, false},
        {"nothing played: a new game from the defaults", false, false, 0, 0, true},
        {"only the second mode played: mode 0, the second mode's progress kept", false, true, 0, 0, false},
        {"only the first mode played, the second current: mode 0 kept", true, false, 1, 0, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        DestroyWindowManager();
        AddFader();
        DestroySettings();
        GetUserInfo()->Reset();
        CreateSettings("mysettings");
        AddPlayer("Rose", c.started0, c.started1, c.mode);
        TMainMenu* menu = ShowMenu();
        Click(*menu, "main_play");
        EXPECT_TRUE(MapShown());
        TUserInfo* profile = GetUserInfo();
        EXPECT_EQ(profile->GetCurrentMode(), c.modeAfter);
        for (int32_t m = 0; m < 2; ++m) {
            const bool kept = !c.resetExpected && (m == 0 ? c.started0 : c.started1);
            EXPECT_EQ(profile->GetModeRecord(m).stageIndex, kept ? 1 : 0) << "mode " << m;
        }
        EXPECT_EQ(profile->GetDifficultyPreset(), c.resetExpected ? 0 : 2);
        // What the profile file holds after the click, read back.
        GetUserInfo()->Reset();
        ASSERT_TRUE(GetSettings()->LoadProfile());
        EXPECT_EQ(GetUserInfo()->GetModeRecord(1).stageIndex, !c.resetExpected && c.started1 ? 1 : 0);
    }
}

TEST_F(MainMenuTest, TheButtonsOpenNothingWhileADialogIsOpenOrTheScreenFades) {
    AddPlayer("Rose", true, false, 0);
    TMainMenu* menu = ShowMenu();
    Click(*menu, "main_options");
    ASSERT_EQ(Manager()->GetTopList().size(), 1u);
    TMyWindow* options = TopWindow();
    EXPECT_EQ(options->GetId(), 24);
    RunUntilShown(*dynamic_cast<TFlyWindow*>(options));
    // The dialog takes the clicks; the menu behind it is not reached.
    for (const char* name : {"main_help", "main_profiles", "main_exit", "main_moregames"}) {
        TMyWindow* button = menu->FindChild(name);
        menu->OnClick(menu->GetId(), menu, button->GetId(), dynamic_cast<TMyButton*>(button));
    }
    EXPECT_EQ(Manager()->GetTopList().size(), 1u);
    EXPECT_EQ(TopWindow(), options);
    Manager()->CloseAllTopWindows();

    // During the fade to another screen, neither a button nor the "not you" label opens a
    // dialog that would outlive the menu.
    Click(*menu, "main_moregames");
    ASSERT_NE(Manager()->GetCurrentFader(), nullptr);
    menu->OnClick(menu->GetId(), menu, 2, dynamic_cast<TMyButton*>(menu->FindChild("main_profiles")));
    menu->OnMouseUp(menu->FindChild("notyoulbl"), controltest::MouseAt(0, 0));
    EXPECT_TRUE(Manager()->GetTopList().empty());
}

TEST_F(MainMenuTest, TheNotYouLabelOpensThePlayerSelectionAndAChangedChoiceBecomesCurrent) {
    AddPlayer("Rose", false, false, 0);
    AddPlayer("Tom", false, false, 0);
    ASSERT_EQ(GetSettings()->GetCurrentUser(), 1);
    TMainMenu* menu = ShowMenu();
    Click(*menu, "notyoulbl");
    auto* selection = dynamic_cast<TSelectUserWindow*>(TopWindow());
    ASSERT_NE(selection, nullptr);
    RunUntilShown(*selection);
    Click(*selection, "name1");
    Click(*selection, "ok");
    Pump(1.5f);
    EXPECT_EQ(GetSettings()->GetCurrentUser(), 0);
    Pump(0.1f);
    auto* name = dynamic_cast<TSimpleTextImage*>(menu->FindChild("namelbl"));
    EXPECT_EQ(name->GetText(), u"Rose");

    // Closed without a change, the current player stays.
    Click(*menu, "main_profiles");
    selection = dynamic_cast<TSelectUserWindow*>(TopWindow());
    ASSERT_NE(selection, nullptr);
    RunUntilShown(*selection);
    GetSettings()->SelectUser(1);
    Click(*selection, "ok");
    Pump(1.5f);
    EXPECT_EQ(GetSettings()->GetCurrentUser(), 1);
}

TEST_F(MainMenuTest, OnlyOkOnTheQuitQuestionEndsTheGame) {
    for (const char* button : {"cancel", "ok"}) {
        SCOPED_TRACE(button);
        SDL_FlushEvent(SDL_QUIT);
        DestroyWindowManager();
        AddFader();
        TMainMenu* menu = ShowMenu();
        Click(*menu, "main_exit");
        auto* question = dynamic_cast<TFlyWindow*>(TopWindow());
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->GetId(), 20);
        RunUntilShown(*question);
        Click(*question, button);
        Pump(1.5f);
        EXPECT_EQ(QuitPosted(), std::string(button) == "ok");
    }
    SDL_FlushEvent(SDL_QUIT);
}

TEST_F(MainMenuTest, TheGameNamePlaysOnTheFirstMainMenuOfARunOnly) {
    SetGameNameSoundPending(true);
    ShowMenu();
    EXPECT_EQ(mSounds.Count("sound gamename"), 1);
    EXPECT_EQ(mSounds.Count("music mainmenu"), 1);
    // Back from another screen: the show runs again, the name does not.
    Manager()->ShowWindow(MakeWindow<TMainMenu>().release(), true, 1);
    Pump(1.5f);
    ASSERT_EQ(Manager()->GetMainStack().size(), 1u);
    EXPECT_EQ(mSounds.Count("sound gamename"), 1);
    EXPECT_EQ(mSounds.Count("music mainmenu"), 2);
}

TEST_F(MainMenuTest, ShowingTheMenuClosesTheDialogsAndStartsBothPicturesAfresh) {
    TMainMenu* first = ShowMenu();
    Click(*first, "main_help");
    ASSERT_EQ(Manager()->GetTopList().size(), 1u);
    Pump(3.0f);
    EXPECT_GT(first->GetLeftPicture().GetState(), 0);
    auto* second = MakeWindow<TMainMenu>().release();
    Manager()->ShowWindow(second, true, 1);
    Pump(0.7f);
    EXPECT_TRUE(Manager()->GetTopList().empty());
    EXPECT_EQ(second->GetLeftPicture().GetState(), 1);
    EXPECT_EQ(second->GetRightPicture().GetState(), 1);
    EXPECT_TRUE(second->GetRoom().IsOpen());
    // The backdrop room came with the menu and is shown with it.
    EXPECT_EQ(second->GetRoom().GetName(), "mainmenu");
    EXPECT_TRUE(second->GetRoom().TexturesLoaded());
    EXPECT_EQ(second->GetRoom().GetShowCount(), 1);
    EXPECT_FALSE(second->GetRoom().GetObjects().empty());
}

TEST_F(MainMenuTest, ADialogDimsTheMenuUntilItHasFlownOut) {
    TMainMenu* menu = ShowMenu();
    EXPECT_EQ(menu->GetShadow(), nullptr);
    Click(*menu, "main_help");
    auto* help = dynamic_cast<TFlyWindow*>(TopWindow());
    ASSERT_NE(help, nullptr);
    ASSERT_NE(menu->GetShadow(), nullptr);
    RunUntilShown(*help);
    Pump(1.5f);
    // The dim stays while the dialog is up.
    EXPECT_FLOAT_EQ(menu->GetShadow()->GetAlpha(), TMainMenu::kShadowAlpha);
    DrawScreen("mainmenu_help");
    Click(*help, "help_close");
    Pump(1.5f);
    EXPECT_TRUE(Manager()->GetTopList().empty());
    Pump(1.5f);
    EXPECT_EQ(menu->GetShadow(), nullptr);
}

TEST_F(MainMenuTest, TheNameLabelShowsTheCurrentPlayer) {
    TMainMenu* menu = ShowMenu();
    auto* name = dynamic_cast<TSimpleTextImage*>(menu->FindChild("namelbl"));
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->GetText().empty());
    GetSettings()->AddUser("Mila\xD0\x96");
    Run(1);
    EXPECT_EQ(name->GetText(), u"Mila\u0416");
    DrawScreen("mainmenu");
    // The widest name the entry takes stays on the card.
    GetSettings()->AddUser("WWWWWWWWWW");
    Run(1);
    EXPECT_EQ(name->GetText(), u"WWWWWWWWWW");
    ASSERT_NE(name->GetFont(), nullptr);
    EXPECT_GT(name->GetFont()->MeasureStringW(name->GetText()), name->GetWidth());
    EXPECT_LE(name->GetDrawnWidth(), name->GetWidth());
    EXPECT_GT(name->GetDrawnWidth(), name->GetWidth() * 3 / 4);
    DrawScreen("mainmenu_widename");
}

}  // namespace
