/*
 * Runs the real frame loop on clocks the tests move by hand, checking how messages are dispatched,
 * how much time tasks are told has passed and how long a pass sleeps. The fixture gives each test
 * fresh global state with only SDL events running; a test adds the game app, the window or the
 * renderer itself. Two separate fakes stand in for time: milliseconds for task ticks, nanoseconds
 * for the frame pacer.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "core/display.h"
#include "core/environment.h"
#include "app/frame_loop.h"
#include "app/frame_pacer.h"
#include "app/game_app.h"
#include "core/renderer.h"
#include "core/task.h"
#include "audio/sound_manager.h"
#include "gfx/cursors.h"
#include "support/sandbox.h"
#include "app/update_probe.h"
#include "ui/window_manager.h"

using testsupport::SandboxTest;

namespace {
uint32_t gFakeNow = 0;
uint32_t FakeTicks() { return gFakeNow; }

uint64_t gFakeNs = 0;
std::vector<uint64_t> gSlept;
uint64_t gSleptTotal = 0;
uint64_t FakeNanoseconds() { return gFakeNs; }
void FakeSleep(uint64_t ns) {
    gSlept.push_back(ns);
    gSleptTotal += ns;
    // Sleeping is the only thing that moves this clock, so the pacer sees the time it asked for
    // pass in full.
    gFakeNs += ns;
}
}  // namespace

class FrameLoopTest : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
        GetAppEnvironment()->CreateUserFolders();
        gAppState = TAppState{};
        gDisplay = TDisplaySizes{};
    }
    // The renderer goes before the window it was created for, and SDL_Quit comes after everything
    // that holds SDL objects. It also closes the video subsystem that one test adds. mWindow stays
    // null in the other tests.
    void TearDown() override {
        DestroyRenderer();
        if (mWindow != nullptr) SDL_DestroyWindow(mWindow);
        DestroySoundManager();
        TMyTask::SetTickSource(nullptr);
        DestroyGameApp();
        DestroyWindowManager();
        DestroyGameCursors();
        gDisplay = TDisplaySizes{};
        gAppState = TAppState{};
        SDL_Quit();
        SandboxTest::TearDown();
    }
    SDL_Window* mWindow = nullptr;
};

TEST_F(FrameLoopTest, QuitPushesSdlQuitAndIsNotDelivered) {
    TAppMessage quit;
    quit.type = kMsgQuit;
    EXPECT_FALSE(DispatchAppMessage(quit));
    SDL_Event e;
    ASSERT_EQ(SDL_PollEvent(&e), 1);
    EXPECT_EQ(e.type, static_cast<Uint32>(SDL_QUIT));
}

TEST_F(FrameLoopTest, FocusAndPointerMessages) {
    CreateGameApp();
    gDisplay.scaleX = 2.0f;
    gDisplay.scaleY = 2.0f;
    TAppMessage lost;
    lost.type = kMsgFocus;
    lost.param = 0;
    EXPECT_TRUE(DispatchAppMessage(lost));
    EXPECT_FALSE(gAppState.active);
    TAppMessage gained = lost;
    gained.param = 1;
    DispatchAppMessage(gained);
    EXPECT_TRUE(gAppState.active);
    const std::string log = Box().ReadFile("Quorvane/Lumovex1/log.txt");
    EXPECT_LT(log.find("Lost Focus"), log.find("Got Focus"));

    TAppMessage move;
    move.type = kMsgMotion;
    move.x = 100;
    move.y = 50;
    // Window pixels are divided by the display scale: 100,50 at scale 2 puts the cursor at 50,25.
    DispatchAppMessage(move);
    EXPECT_TRUE(GetGameCursors()->IsInside());
    EXPECT_EQ(GetGameCursors()->GetX(), 50);
    EXPECT_EQ(GetGameCursors()->GetY(), 25);
    TAppMessage left;
    left.type = kMsgPointerLeft;
    DispatchAppMessage(left);
    EXPECT_FALSE(GetGameCursors()->IsInside());
}

TEST_F(FrameLoopTest, FirstTaskRunCountsFromTheTasksCreation) {
    gFakeNow = 100000;  // long after SDL started
    TMyTask::SetTickSource(FakeTicks);
    CreateGameApp();
    TUpdateProbe* probe = ShowUpdateProbe();
    UpdateFrame(0.001f);  // creates the task, due 16 ms later
    EXPECT_EQ(probe->updates, 0);
    // The clock is now at 100020, past the due time of 100016. The probe must be told 0.020 s, the
    // time since creation; counted from tick zero it would be about 100 s.
    gFakeNow += 20;
    UpdateFrame(0.02f);
    ASSERT_EQ(probe->updates, 1);
    EXPECT_NEAR(probe->lastSeconds, 0.020f, 1e-6);
}

// The software renderer's presents never wait for the display: each pass sleeps out the
// rest of its 1/60 s frame.
TEST_F(FrameLoopTest, PassesThatDoNotWaitForTheDisplaySleepOutTheirFrame) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    mWindow = SDL_CreateWindow("test", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
    ASSERT_NE(mWindow, nullptr);
    ASSERT_TRUE(RecreateRenderer(mWindow)->IsValid());
    ASSERT_FALSE(GetRenderer()->HasVsync());
    GetFramePacer().SetClock(FakeNanoseconds, FakeSleep);
    gAppState.lastTick = SDL_GetTicks();
    for (int i = 0; i < 30; ++i) RunFrame();
    GetFramePacer().SetClock(nullptr, nullptr);
    // The fake clock stands still while a pass runs: each sleeps a whole frame, and thirty
    // of them take half a second.
    ASSERT_EQ(gSlept.size(), 30u);
    EXPECT_EQ(gSlept.front(), 1000000000ull / 60);
    // Thirty sleeps of the truncated 16666666 ns would add up to only 499999980, so some must be 1
    // ns longer: deadlines follow the exact 1/60 s steps and rounding does not build up.
    EXPECT_EQ(gSleptTotal, 500000000ull);
}
