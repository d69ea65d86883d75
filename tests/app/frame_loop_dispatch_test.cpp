#include <SDL.h>
#include <gtest/gtest.h>

#include "core/display.h"
#include "core/environment.h"
#include "app/frame_loop.h"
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
    gFakeNow += 20;
    UpdateFrame(0.02f);
    ASSERT_EQ(probe->updates, 1);
    EXPECT_NEAR(probe->lastSeconds, 0.020f, 1e-6);
}

// The software renderer's presents never wait, whatever it reports: an idle pass must
// sleep rather than spin a core.
TEST_F(FrameLoopTest, PassesThatDoNotWaitForTheDisplaySleep) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    mWindow = SDL_CreateWindow("test", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
    ASSERT_NE(mWindow, nullptr);
    ASSERT_TRUE(RecreateRenderer(mWindow)->IsValid());
    gAppState.lastTick = SDL_GetTicks();
    const Uint32 start = SDL_GetTicks();
    for (int i = 0; i < 30; ++i) RunFrame();
    EXPECT_GE(SDL_GetTicks() - start, 20u);
}
