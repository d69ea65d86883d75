// Start-up, the frame loop and shutdown as the window manager sees them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/frame_loop.h"
#include "app/game_app.h"
#include "app/startup.h"
#include "app/startup_services.h"
#include "core/display.h"
#include "core/environment.h"
#include "audio/sound_manager.h"
#include "gfx/cursors.h"
#include "support/sandbox.h"
#include "ui/ui_info_holder.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace {

namespace fs = std::filesystem;

// Counts the presses and releases routed to it and keeps a copy of the latest event, so a test can
// check both delivery and coordinates. The counters are separate but last is shared, so a release
// overwrites what the press left there.
class Recorder : public TMyWindow {
public:
    void OnMouseDown(const TWindowMouseEvent& event) override {
        ++downs;
        last = event;
    }
    void OnMouseUp(const TWindowMouseEvent& event) override {
        ++ups;
        last = event;
    }
    int downs = 0;
    int ups = 0;
    TWindowMouseEvent last;
};

class WindowStartupTest : public testsupport::SandboxTest {
protected:
    // The globals outlive a single test, so they are reset here as well as in TearDown. If
    // SDL_Init fails, the ASSERT leaves SetUp early and googletest skips the test body but still
    // runs TearDown.
    void SetUp() override {
        SandboxTest::SetUp();
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
        GetAppEnvironment()->CreateUserFolders();
        DestroyWindowManager();
        GlobalUIHolder().Clear();
        gDisplay = TDisplaySizes{};
        gAppState = TAppState{};
    }
    // The services are destroyed while SDL is still initialised, and the sandbox base goes last,
    // mirroring SetUp.
    void TearDown() override {
        DestroyWindowManager();
        DestroyGameCursors();
        DestroySoundManager();
        DestroyGameApp();
        GlobalUIHolder().Clear();
        gDisplay = TDisplaySizes{};
        gAppState = TAppState{};
        SDL_Quit();
        SandboxTest::TearDown();
    }
};

TEST_F(WindowStartupTest, StartUpFillsTheGlobalDescriptionAndRegistersTheShadowFade) {
    // The interface file is copied from the source tree, so the style lookup below runs against
    // real data. The second file holds a single object, and finding it shows that this file was
    // loaded too.
    const fs::path source = fs::path(LUMOVEX_SOURCE_DIR) / "assets";
    Box().WriteFile("assets/ui/interface.xml", testsupport::ReadWholeFile((source / "ui/interface.xml").string()));
    Box().WriteFile("assets/buy.xml", "<interface><object name=\"fromBuy\"/></interface>");
    LoadUiDescriptions();
    EXPECT_NE(GlobalUIHolder().FindStyle("btnbig"), nullptr);
    EXPECT_NE(GlobalUIHolder().FindBox("fromBuy"), nullptr);
    AddShadowFader();
    // The cast gives null both for a missing fader and for one of another type, so this checks the
    // slot and the class together.
    EXPECT_NE(dynamic_cast<TFaderShadow*>(GetWindowManager()->GetFader(1)), nullptr);
    EXPECT_EQ(GetWindowManager()->GetFader(2), nullptr);
}

// The frame loop turns the click into logical pixels before the manager routes it.
TEST_F(WindowStartupTest, AClickReachesTheWindowUnderItInLogicalPixels) {
    CreateGameApp();
    gDisplay.scaleX = 2.0f;
    gDisplay.scaleY = 2.0f;
    auto* screen = new Recorder();
    // The rectangle is in logical pixels, so the scaled press at (100, 50) falls inside it.
    screen->SetRect(0, 0, 1366, 768);
    GetWindowManager()->ShowWindow(screen, false, 0);
    TAppMessage down;
    down.type = kMsgLeftDown;
    down.param = 1;
    down.x = 200;
    down.y = 100;
    DispatchAppMessage(down);
    EXPECT_EQ(screen->downs, 1);
    EXPECT_EQ(screen->last.x, 100);
    EXPECT_EQ(screen->last.y, 50);
    TAppMessage up = down;
    up.type = kMsgLeftUp;
    // Raw x 2000 lies beyond the window's width of 1366, but divided by the scale of 2 it is 1000,
    // so the release arrives only if it is scaled before the hit test.
    up.x = 2000;
    DispatchAppMessage(up);
    EXPECT_EQ(screen->ups, 1);
    EXPECT_EQ(screen->last.x, 1000);
}

TEST_F(WindowStartupTest, LosingTheFocusPausesTheWindowsAndGainingItResumesThem) {
    auto* screen = new Recorder();
    GetWindowManager()->ShowWindow(screen, false, 0);
    TAppMessage focus;
    focus.type = kMsgFocus;
    focus.param = 0;
    DispatchAppMessage(focus);
    EXPECT_TRUE(screen->IsPaused());
    // The pause window covers the screen and is the one window that runs.
    TMyWindow* pause = GetWindowManager()->FindWindowById(304);
    // Fatal on purpose, because the pointer is dereferenced below.
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(GetWindowManager()->GetTopList().back(), pause);
    EXPECT_FALSE(pause->IsPaused());
    focus.param = 1;
    DispatchAppMessage(focus);
    EXPECT_FALSE(screen->IsPaused());
    EXPECT_EQ(GetWindowManager()->FindWindowById(304), nullptr);
}

TEST_F(WindowStartupTest, TheFirstWindowIsTheSplashOrTheMainMenuShownAtOnce) {
    for (bool splash : {true, false}) {
        SCOPED_TRACE(splash ? "splash" : "main menu");
        // Each round needs a fresh manager: a window left from the splash round would make the
        // stack size 2 in the main menu round.
        DestroyWindowManager();
        AddShadowFader();
        ShowFirstWindow(splash);
        const std::vector<TMyWindow*>& stack = GetWindowManager()->GetMainStack();
        // Stops the test before back() is called on an empty vector.
        ASSERT_EQ(stack.size(), 1u);
        EXPECT_EQ(stack.back()->GetId(), splash ? -1 : 5);
        EXPECT_TRUE(stack.back()->IsVisible());
        // With no current fader, the window appeared without a transition.
        EXPECT_EQ(GetWindowManager()->GetCurrentFader(), nullptr);
    }
}

// Shutdown deletes the cursor set before the window manager; a hovered window going
// with the manager must not bring the set back.
TEST_F(WindowStartupTest, ShutdownBringsNoServiceBack) {
    Box().WriteFile("assets/cursors.xml",
                    "<cursors><cursor name=\"default\" filename=\"none\"/><cursor name=\"hand\" filename=\"none\"/></cursors>");
    GetGameCursors()->LoadCursors("cursors.xml");
    auto* screen = new TMyWindow();
    screen->SetRect(0, 0, 1366, 768);
    screen->SetHoverCursorFlag(true);
    GetWindowManager()->ShowWindow(screen, false, 0);
    TAppMessage move;
    move.type = kMsgMotion;
    move.x = 10;
    move.y = 10;
    GetWindowManager()->DispatchEvent(move);
    // Without a hovered window the shutdown below would not exercise the case, and the test would
    // pass for nothing.
    ASSERT_TRUE(screen->IsHovered());
    ReleaseGlobals();
    EXPECT_FALSE(GameCursorsExist());
    EXPECT_FALSE(WindowManagerExists());
}

}  // namespace
