// A whole game, end to end: the real program started in-process, headless, and driven
// through its frame loop with SDL events (mouse moves, presses, releases, typed text, in
// window coordinates), on the build's staged assets. Time is a fake clock that every
// frame moves on by one sixtieth of a second, so the fades, flights and splash images run
// their course in as many frames as a player would see, whatever the machine's speed.
// Each screen on the way is read back from the renderer into "screenshots/game-*.png" in
// the build folder, for a person to look at. A second start then reads back what the
// first one saved.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "app/frame_pacer.h"
#include "app/game_app.h"
#include "app/startup.h"
#include "core/display.h"
#include "core/file_layer.h"
#include "core/renderer.h"
#include "core/task.h"
#include "game/settings.h"
#include "game/user_info.h"
#include "support/sandbox.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace {

namespace fs = std::filesystem;

// The fake clock: nanoseconds since the test began; the pacer's sleep moves it on.
uint64_t gNow = 0;
uint64_t FakeClock() { return gNow; }
void FakeSleep(uint64_t nanoseconds) { gNow += nanoseconds; }
uint32_t FakeTicks() { return static_cast<uint32_t>(gNow / 1000000u); }

class WholeGameTest : public testsupport::SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        const fs::path staged = fs::path(LUMOVEX_BINARY_DIR) / "assets";
        ASSERT_TRUE(fs::exists(staged / "branding" / "splash1.png")) << "the build stages the assets first";
        fs::remove_all(Box().Path("assets"));
        fs::create_directory_symlink(staged, Box().Path("assets"));
        mShots = fs::path(LUMOVEX_BINARY_DIR) / "screenshots";
        fs::create_directories(mShots);
        gNow = 0;
        TMyTask::SetTickSource(&FakeTicks);
        GetFramePacer().SetClock(&FakeClock, &FakeSleep);
    }
    void TearDown() override {
        if (mRunning) ShutdownGame();
        TMyTask::SetTickSource(nullptr);
        GetFramePacer().SetClock(nullptr, nullptr);
        gAppState = TAppState{};
        gDisplay = TDisplaySizes{};
        SandboxTest::TearDown();
    }

    void Start() {
        gAppState = TAppState{};
        // What the profile held in memory is forgotten: the second start reads the disk.
        GetUserInfo()->Reset();
        ASSERT_TRUE(StartGame());
        mRunning = true;
    }
    void Stop() {
        ShutdownGame();
        mRunning = false;
    }
    void Frames(int count) {
        for (int i = 0; i < count && !gAppState.quit; ++i) RunFrame();
    }
    // Frames until the condition holds (at most the given number).
    bool FramesUntil(const std::function<bool()>& condition, int most = 1200) {
        for (int i = 0; i < most && !gAppState.quit; ++i) {
            if (condition()) return true;
            RunFrame();
        }
        return condition();
    }
    static TMyWindow* TopScreen() {
        const std::vector<TMyWindow*>& stack = GetWindowManager()->GetMainStack();
        return stack.empty() ? nullptr : stack.back();
    }
    static TMyWindow* TopDialog() {
        const std::vector<TMyWindow*>& list = GetWindowManager()->GetTopList();
        return list.empty() ? nullptr : list.back();
    }
    bool ScreenIs(int32_t id) {
        return FramesUntil([id] {
            TMyWindow* screen = TopScreen();
            return screen != nullptr && screen->GetId() == id && GetWindowManager()->GetCurrentFader() == nullptr;
        });
    }
    // The dialog of that id on top, at rest.
    TMyWindow* DialogAtRest(int32_t id) {
        TMyWindow* found = nullptr;
        FramesUntil([&] {
            TMyWindow* dialog = TopDialog();
            if (dialog == nullptr || dialog->GetId() != id || !dialog->IsInputEnabled()) return false;
            found = dialog;
            return true;
        });
        Frames(30);
        return found;
    }

    // SDL events at a logical point, turned into window pixels as the display scales them.
    static void Push(Uint32 type, int32_t x, int32_t y) {
        SDL_Event event{};
        event.type = type;
        const int32_t wx = static_cast<int32_t>((static_cast<float>(x) + 0.5f) * gDisplay.scaleX);
        const int32_t wy = static_cast<int32_t>((static_cast<float>(y) + 0.5f) * gDisplay.scaleY);
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = wx;
            event.motion.y = wy;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.clicks = 1;
            event.button.x = wx;
            event.button.y = wy;
        }
        SDL_PushEvent(&event);
    }
    void ClickAt(int32_t x, int32_t y) {
        Push(SDL_MOUSEMOTION, x, y);
        Frames(2);
        Push(SDL_MOUSEBUTTONDOWN, x, y);
        Frames(2);
        Push(SDL_MOUSEBUTTONUP, x, y);
        Frames(2);
    }
    // A click in the middle of a control of a window on screen.
    void Click(TMyWindow* window, const std::string& control) {
        ASSERT_NE(window, nullptr) << control;
        TMyWindow* child = window->FindChild(control);
        ASSERT_NE(child, nullptr) << control;
        int32_t x = 0;
        int32_t y = 0;
        child->GetAbsolutePosition(x, y);
        ClickAt(x + child->GetWidth() / 2, y + child->GetHeight() / 2);
    }
    void Type(const std::string& text) {
        for (char c : text) {
            SDL_Event event{};
            event.type = SDL_TEXTINPUT;
            event.text.text[0] = c;
            SDL_PushEvent(&event);
            Frames(1);
        }
    }
    // The frame just presented, read back from the renderer.
    void Shot(const std::string& name) {
        SDL_Renderer* renderer = GetRenderer()->GetRenderer();
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch), 0);
        const std::string file = (mShots / ("game-" + std::to_string(++mShotCount) + "-" + name + ".png")).string();
        EXPECT_EQ(IMG_SavePNG(surface, file.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(surface);
    }

    fs::path mShots;
    int mShotCount = 0;
    bool mRunning = false;
};

TEST_F(WholeGameTest, AFirstStartThroughTheMenusIsReadBackByTheSecond) {
    Start();
    // The splash images, each cut short by a click, then the main menu.
    ASSERT_TRUE(FramesUntil([] { return TopScreen() != nullptr && TopScreen()->GetId() == -1; }));
    Frames(40);
    Shot("splash");
    ClickAt(683, 384);
    Frames(60);
    ClickAt(683, 384);
    ASSERT_TRUE(ScreenIs(5));
    Frames(60);
    Shot("mainmenu");

    // Play without a player: the name entry; the default name goes with the first letter.
    Click(TopScreen(), "main_play");
    TMyWindow* entry = DialogAtRest(101);
    ASSERT_NE(entry, nullptr);
    Type("Rose");
    Shot("nameentry");
    Click(entry, "ok");
    ASSERT_TRUE(ScreenIs(6));
    Frames(120);
    Shot("map");
    ASSERT_EQ(GetSettings()->GetUserCount(), 1);
    EXPECT_EQ(GetSettings()->GetUserNameAt(0), "Rose");

    // Back to the main menu, the options, and quit.
    Click(TopScreen(), "menu");
    ASSERT_TRUE(ScreenIs(5));
    Click(TopScreen(), "main_options");
    TMyWindow* options = DialogAtRest(24);
    ASSERT_NE(options, nullptr);
    Shot("options");
    Click(options, "ok");
    ASSERT_TRUE(FramesUntil([] { return TopDialog() == nullptr; }));
    Click(TopScreen(), "main_exit");
    TMyWindow* question = DialogAtRest(20);
    ASSERT_NE(question, nullptr);
    Shot("quit");
    Click(question, "ok");
    ASSERT_TRUE(FramesUntil([] { return gAppState.quit; }, 200));
    Stop();

    // The second start reads the player list and the profile back.
    Start();
    ASSERT_EQ(GetSettings()->GetUserCount(), 1);
    EXPECT_EQ(GetSettings()->GetUserNameAt(0), "Rose");
    EXPECT_EQ(GetSettings()->GetCurrentUser(), 0);
    EXPECT_TRUE(FileExists("user:settings.dat"));
    EXPECT_TRUE(FileExists("user:user1"));
    EXPECT_EQ(GetUserInfo()->GetDifficultyPreset(), 0);
    EXPECT_EQ(GetUserInfo()->GetCurrentMode(), 0);
    Stop();
}

}  // namespace
