// The help window's pages and arrows, the more-games links and the road back, and the
// pause window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_data_fixture.h"
#include "screens/help_window.h"
#include "screens/main_menu.h"
#include "screens/menu_fixture.h"
#include "screens/more_games_window.h"
#include "screens/pause_window.h"
#include "ui/my_button.h"

namespace {

using gamedatatest::LogCapture;

// Drives three small windows through the window manager: the help with its pages, the more-games
// links and the pause screen. The help window reports its closing to the shared log, the
// more-games window gets a recording function in place of a browser, and the pause window is
// opened and closed by its own functions and by key messages. SetUp stops a test whose art is not
// staged, as the windows are made with it. Files rewritten in the box must be in place before the
// window that reads them is made.
class HelpAndMoreGamesTest : public menutest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        ASSERT_TRUE(mArt) << "the build stages the pictures and fonts before the screens' tests";
    }
    THelpWindow* OpenHelp() {
        auto* help = MakeWindow<THelpWindow>(&mLog).release();
        Manager()->AddTopWindow(help, 0.0f);
        RunUntilShown(*help);
        return help;
    }
    // The name has to exist in the window, since the child is used without a check.
    static bool Shown(TMyWindow& window, const char* name) { return window.FindChild(name)->IsVisible(); }

    screenstest::TResultLog mLog;
};

TEST_F(HelpAndMoreGamesTest, TheArrowsShowOnlyWhereThereIsAPageToTurnTo) {
    THelpWindow* help = OpenHelp();
    EXPECT_EQ(help->GetId(), THelpWindow::kWindowId);
    ASSERT_EQ(help->GetPages().GetPageCount(), 4u);
    EXPECT_FALSE(Shown(*help, "help_prev"));
    EXPECT_TRUE(Shown(*help, "help_next"));
    for (int page = 1; page < 4; ++page) {
        Click(*help, "help_next");
        EXPECT_EQ(help->GetPages().GetCurrentPage(), page);
        EXPECT_TRUE(Shown(*help, "help_prev"));
        // Pages count from 0, so of the four the last is 3: the right arrow is there on 1 and 2
        // and goes on 3.
        EXPECT_EQ(Shown(*help, "help_next"), page < 3);
    }
    // The last page stays the last.
    help->OnClick(help->GetId(), help, THelpWindow::kNextId, nullptr);
    EXPECT_EQ(help->GetPages().GetCurrentPage(), 3);
    DrawScreen("help_last");
    Click(*help, "help_prev");
    EXPECT_EQ(help->GetPages().GetCurrentPage(), 2);
    Click(*help, "help_close");
    Pump(1.5f);
    ASSERT_EQ(mLog.results.size(), 1u);
    EXPECT_EQ(mLog.results[0].id, THelpWindow::kWindowId);
    EXPECT_EQ(mLog.results[0].result, 0);
}

TEST_F(HelpAndMoreGamesTest, OnePageShowsNoArrowAndNoPagesDrawNothing) {
    Box().WriteFile("assets/help.xml", "<help><page><image x=\"10\" y=\"10\" image=\"textures/help/paint\"/></page></help>");
    THelpWindow* help = OpenHelp();
    EXPECT_EQ(help->GetPages().GetPageCount(), 1u);
    EXPECT_FALSE(Shown(*help, "help_prev"));
    EXPECT_FALSE(Shown(*help, "help_next"));
    // The pages are read anew for a new window, so the first help is closed before the file is
    // emptied and opened again.
    Manager()->CloseAllTopWindows();

    Box().WriteFile("assets/help.xml", "<help/>");
    help = OpenHelp();
    EXPECT_EQ(help->GetPages().GetPageCount(), 0u);
    EXPECT_FALSE(Shown(*help, "help_next"));
    Pump(0.2f);
    // Neither updating nor drawing may rely on a current page; there is none.
    DrawScreen("help_empty");
}

// The links of the description open only as web addresses; anything else is refused
// and logged, and the window stays.
TEST_F(HelpAndMoreGamesTest, OnlyAbsoluteWebAddressesAreHandedToTheBrowser) {
    auto window = MakeWindow<TMoreGamesWindow>();
    EXPECT_EQ(window->GetFirstLink(), "https://www.quorvane.example/games/lumovex-seasons");
    EXPECT_EQ(window->GetSecondLink(), "https://www.quorvane.example/games/mosaic-harbour");
    std::vector<std::string> opened;
    window->SetLinkOpener([&](const std::string& link) {
        opened.push_back(link);
        // Reports success whatever it is given, so a false from OpenLink can come only from its
        // own check of the address.
        return true;
    });
    struct TCase {
        const char* link;
        bool opens;
    };
    // A web scheme at the front is required but not enough: a space or a line break later in the
    // address refuses it, and so does a dash before the scheme. An address without a scheme is not
    // completed.
    const TCase cases[] = {
        {"https://www.quorvane.example/games", true},
        {"http://quorvane.example/", true},
        {"", false},
        {"www.quorvane.example", false},
        {"ftp://quorvane.example/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"https://quorvane.example/a b", false},
        {"https://quorvane.example/\n--help", false},
        {"-https://quorvane.example", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.link);
        // A fresh capture and an emptied list for each address, so a message or an opening from
        // the case before cannot count for this one.
        LogCapture log;
        opened.clear();
        EXPECT_EQ(window->OpenLink(c.link), c.opens);
        EXPECT_EQ(opened, c.opens ? std::vector<std::string>{c.link} : std::vector<std::string>{});
        EXPECT_EQ(log.Logged("not a web address"), !c.opens);
    }
}

TEST_F(HelpAndMoreGamesTest, EachLinkButtonOpensItsLinkEveryTimeAndBackLeadsToTheMainMenu) {
    // The second link of this description is no web address.
    std::string description = testsupport::ReadWholeFile(Box().Path("assets/ui/moregames.xml"));
    const std::string second = "https://www.quorvane.example/games/mosaic-harbour";
    // The link must be there to be replaced; otherwise the second button would not be tested with
    // a bad address.
    ASSERT_NE(description.find(second), std::string::npos);
    description.replace(description.find(second), second.size(), "mosaic-harbour");
    Box().WriteFile("assets/ui/moregames.xml", description);
    TMoreGamesWindow* window = MakeWindow<TMoreGamesWindow>().release();
    std::vector<std::string> opened;
    window->SetLinkOpener([&](const std::string& link) {
        opened.push_back(link);
        return true;
    });
    Manager()->ShowWindow(window, false, 0);
    Run(2);
    Click(*window, "wgp");
    Click(*window, "wgp");
    Click(*window, "wgc");
    // Two presses of the first button give the same link twice; the second button adds nothing,
    // and the window is still the one on the main stack.
    EXPECT_EQ(opened, (std::vector<std::string>(2, window->GetFirstLink())));
    EXPECT_EQ(Manager()->GetMainStack().back(), window);

    Click(*window, "back");
    // A second click during the fade asks for no second menu.
    Click(*window, "back");
    Pump(1.5f);
    // Two menus would show as a stack of two. The fader must be gone as well, so the change is
    // complete.
    ASSERT_EQ(Manager()->GetMainStack().size(), 1u);
    EXPECT_EQ(Manager()->GetMainStack().back()->GetId(), TMainMenu::kWindowId);
    EXPECT_EQ(Manager()->GetCurrentFader(), nullptr);
}

TEST_F(HelpAndMoreGamesTest, ThePauseWindowTakesNoClicksAndClosesOnSpaceOrEscape) {
    for (int32_t key : {32, 27}) {
        SCOPED_TRACE(key);
        OpenPauseScreen();
        // Opening it again while it is up must not stack a second one, or a single key would leave
        // the game paused.
        OpenPauseScreen();
        ASSERT_EQ(Manager()->GetTopList().size(), 1u);
        TMyWindow* pause = TopWindow();
        EXPECT_EQ(pause->GetId(), TPauseWindow::kWindowId);
        for (size_t i = 0; i < pause->GetChildCount(); ++i) EXPECT_TRUE(pause->GetChild(i)->IsDisabled());
        // Another key leaves the window open, which shows that the closing below is due to the key
        // under test: 32 is space, 27 is escape.
        controltest::Send(kMsgKeyUp, 'a');
        Run(2);
        EXPECT_EQ(Manager()->GetTopList().size(), 1u);
        controltest::Send(kMsgKeyUp, key);
        Run(2);
        EXPECT_TRUE(Manager()->GetTopList().empty());
    }
    // The focus back: the window goes at once.
    OpenPauseScreen();
    ClosePauseScreen();
    // Checked without running the manager in between, unlike after the keys. The second close then
    // finds no pause window and must do nothing.
    EXPECT_EQ(Find(TPauseWindow::kWindowId), nullptr);
    ClosePauseScreen();
}

}  // namespace
