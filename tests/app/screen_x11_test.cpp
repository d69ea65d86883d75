// The real game on a real X server (an Xvfb of the test's own, with openbox or bare) at the
// sizes players have, full screen and in a window, before and after the options toggle
// full screen both ways: the whole logical screen shows, scaled uniformly to fit, centred,
// with black bars only where the shapes differ, and a click lands where the player sees the
// control. The screen is read back from the X server, as the player sees it, and the
// window's place and size are the server's, not what SDL believes.
//
// The game runs in this process through SDL's x11 driver and is driven by SDL events at
// window pixels worked out from what the screen shows. Time is a fake clock that every
// frame moves on by a sixtieth of a second; the waits for the X server (and the window
// manager) are waits for what it reports, bounded only against a hang.

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "app/frame_pacer.h"
#include "app/game_app.h"
#include "app/startup.h"
#include "core/display.h"
#include "core/environment.h"
#include "core/renderer.h"
#include "core/task.h"
#include "game/settings.h"
#include "game/user_info.h"
#include "screens/options_window.h"
#include "screens/user_name_window.h"
#include "support/sandbox.h"
#include "support/x_screen.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "xvfb/xvfb_server.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TScreenImage;
using testsupport::TXGeometry;

uint64_t gNow = 0;
uint64_t FakeClock() { return gNow; }
void FakeSleep(uint64_t nanoseconds) { gNow += nanoseconds; }
uint32_t FakeTicks() { return static_cast<uint32_t>(gNow / 1000000u); }

constexpr int32_t kBaseWidth = 1366;
constexpr int32_t kBaseHeight = 768;
constexpr int32_t kMainMenuId = 5;
// A bound against a hang only; every wait ends on what it waits for.
constexpr auto kHangBound = std::chrono::seconds(120);

// Colours of the test pattern, each component 0 or 255 so that it reaches the screen exact.
constexpr uint32_t kBackground = 0x0000FF;
constexpr uint32_t kCorners[4] = {0xFF0000, 0x00FF00, 0xFFFF00, 0xFF00FF};
constexpr uint32_t kControl = 0x00FFFF;
constexpr int32_t kCornerSide = 24;

// A logical rectangle.
struct TRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
};

// Where the logical screen shows on the X screen: its scale and its corner in root pixels.
struct TSeenLayout {
    double scale = 1.0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// What the layout must be in a window of that size at that place: the smaller ratio both
// ways, the screen's whole pixels, centred.
TSeenLayout ExpectedLayout(const TXGeometry& window) {
    TSeenLayout layout;
    layout.scale = std::min(static_cast<double>(window.width) / kBaseWidth, static_cast<double>(window.height) / kBaseHeight);
    layout.width = std::min(window.width, static_cast<int>(std::floor(kBaseWidth * layout.scale + 1e-6)));
    layout.height = std::min(window.height, static_cast<int>(std::floor(kBaseHeight * layout.scale + 1e-6)));
    layout.x = window.x + (window.width - layout.width) / 2;
    layout.y = window.y + (window.height - layout.height) / 2;
    return layout;
}

// Fills the whole logical screen with the pattern: a background, a square in each corner and
// the rectangle of a control, each in its own colour.
class TPatternWindow : public TMyWindow {
public:
    explicit TPatternWindow(const TRect& control) : mControl(control) { SetRect(0, 0, kBaseWidth, kBaseHeight); }
    void DrawSelf() override {
        Fill({0, 0, kBaseWidth, kBaseHeight}, kBackground);
        const TRect corners[4] = {{0, 0, kCornerSide, kCornerSide},
                                  {kBaseWidth - kCornerSide, 0, kCornerSide, kCornerSide},
                                  {0, kBaseHeight - kCornerSide, kCornerSide, kCornerSide},
                                  {kBaseWidth - kCornerSide, kBaseHeight - kCornerSide, kCornerSide, kCornerSide}};
        for (int i = 0; i < 4; ++i) Fill(corners[i], kCorners[i]);
        Fill(mControl, kControl);
    }

private:
    static void Fill(const TRect& r, uint32_t rgb) {
        const float colour[4] = {Component(rgb >> 16), Component(rgb >> 8), Component(rgb), 1.0f};
        GetRenderer()->FillRect(r.x, r.y, r.w, r.h, colour);
    }
    static float Component(uint32_t value) { return (value & 0xFF) != 0 ? 1.0f : 0.0f; }
    TRect mControl;
};

// The box of every pixel of one colour on the screen; empty when there is none.
struct TBox {
    int x0 = 0;
    int y0 = 0;
    int x1 = -1;  // inclusive
    int y1 = -1;
    bool Empty() const { return x1 < x0; }
    void Add(int x, int y) {
        if (Empty()) {
            *this = TBox{x, y, x, y};
            return;
        }
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
};

// The boxes of the pattern's colours, in one pass over the screen.
struct TPatternBoxes {
    TBox background;
    TBox corners[4];
    TBox control;
};
TPatternBoxes FindPattern(const TScreenImage& image) {
    TPatternBoxes boxes;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint32_t rgb = image.At(x, y);
            if (rgb == kBackground) {
                boxes.background.Add(x, y);
            } else if (rgb == kControl) {
                boxes.control.Add(x, y);
            } else {
                for (int i = 0; i < 4; ++i) {
                    if (rgb == kCorners[i]) boxes.corners[i].Add(x, y);
                }
            }
        }
    }
    return boxes;
}

std::string Describe(const TBox& box) {
    std::ostringstream text;
    text << box.x0 << "," << box.y0 << " to " << box.x1 << "," << box.y1;
    return text.str();
}

struct TScreenCase {
    int width;
    int height;
    bool windowManager;
};

void PrintTo(const TScreenCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height << (c.windowManager ? " under openbox" : " without a window manager");
}

std::string CaseName(const ::testing::TestParamInfo<TScreenCase>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
           (info.param.windowManager ? "_openbox" : "_bare");
}

class ScreenOnXTest : public testsupport::SandboxTest, public ::testing::WithParamInterface<TScreenCase> {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        const fs::path staged = fs::path(LUMOVEX_BINARY_DIR) / "assets";
        ASSERT_TRUE(fs::exists(staged / "ui" / "mainmenu.xml")) << "the build stages the assets first";
        // Everything but the splash images, so that the main menu comes first.
        for (const fs::directory_entry& entry : fs::directory_iterator(staged)) {
            if (entry.path().filename() == "branding") continue;
            ASSERT_TRUE(Box().Link(entry.path().string(), "assets/" + entry.path().filename().string()));
        }
        const TScreenCase& c = GetParam();
        mServer = std::make_unique<xvfb::Server>(xvfb::Options{c.width, c.height, c.windowManager});
        if (!mServer->IsRunning()) GTEST_SKIP() << "Xvfb cannot start here, so the game cannot be seen on X: " << mServer->GetError();
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("DISPLAY", mServer->GetDisplayName().c_str(), 1);
        unsetenv("SDL_RENDER_DRIVER");
        gNow = 0;
        TMyTask::SetTickSource(&FakeTicks);
        GetFramePacer().SetClock(&FakeClock, &FakeSleep);
        gAppState = TAppState{};
        gDisplay = TDisplaySizes{};
        GetUserInfo()->Reset();
    }
    void TearDown() override {
        if (mRunning) {
            testsupport::KeepGlDriversLoaded();
            ShutdownGame();
        }
        TMyTask::SetTickSource(nullptr);
        GetFramePacer().SetClock(nullptr, nullptr);
        gAppState = TAppState{};
        gDisplay = TDisplaySizes{};
        mServer.reset();
        SandboxTest::TearDown();
    }

    std::string Log() { return Box().ReadFile("Quorvane/Lumovex1/log.txt"); }

    // Frames until the condition holds.
    bool FramesUntil(const std::function<bool()>& condition) {
        const auto bound = std::chrono::steady_clock::now() + kHangBound;
        while (!gAppState.quit && std::chrono::steady_clock::now() < bound) {
            if (condition()) return true;
            RunFrame();
        }
        return condition();
    }
    void Frames(int count) {
        for (int i = 0; i < count && !gAppState.quit; ++i) RunFrame();
    }

    TXGeometry WindowOnX() {
        TXGeometry geometry;
        const unsigned long window = testsupport::XWindowOf(GetAppEnvironment()->GetWindow());
        if (window != 0) testsupport::ReadXGeometry(mServer->GetDisplayName(), window, geometry);
        return geometry;
    }
    // Full screen covers the whole X screen; a window has the windowed size, inside it.
    bool WindowSettled(bool fullscreen) {
        const TXGeometry on = WindowOnX();
        const TScreenCase& c = GetParam();
        const bool placed = fullscreen ? on == TXGeometry{0, 0, c.width, c.height}
                                       : on.width == gDisplay.windowedWidth && on.height == gDisplay.windowedHeight &&
                                             on.x >= 0 && on.y >= 0 && on.x + on.width <= c.width &&
                                             on.y + on.height <= c.height;
        // And SDL draws into that size.
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(GetSdlRenderer(), &w, &h);
        return placed && w == on.width && h == on.height;
    }

    static TMyWindow* TopScreen() {
        const std::vector<TMyWindow*>& stack = GetWindowManager()->GetMainStack();
        return stack.empty() ? nullptr : stack.back();
    }
    static TMyWindow* TopDialog() {
        const std::vector<TMyWindow*>& list = GetWindowManager()->GetTopList();
        return list.empty() ? nullptr : list.back();
    }
    bool MainMenuAtRest() {
        return FramesUntil([] {
            TMyWindow* screen = TopScreen();
            return screen != nullptr && screen->GetId() == kMainMenuId && GetWindowManager()->GetCurrentFader() == nullptr &&
                   GetWindowManager()->GetTopList().empty();
        });
    }
    TMyWindow* DialogAtRest(int32_t id) {
        TMyWindow* found = nullptr;
        FramesUntil([&] {
            TMyWindow* dialog = TopDialog();
            if (dialog == nullptr || dialog->GetId() != id || !dialog->IsInputEnabled()) return false;
            found = dialog;
            return true;
        });
        Frames(2);
        return found;
    }
    static TRect ControlRect(TMyWindow* window, const std::string& name) {
        TRect r;
        TMyWindow* child = window != nullptr ? window->FindChild(name) : nullptr;
        if (child == nullptr) return r;
        child->GetAbsolutePosition(r.x, r.y);
        r.w = child->GetWidth();
        r.h = child->GetHeight();
        return r;
    }

    // Shows the pattern over whatever is on screen, reads the X screen and checks it against
    // the layout the window's real place and size call for: the background covers exactly
    // the fitted screen, each corner square sits in its corner, the control where its
    // rectangle scales to, and the rest of the window is black. Answers what it saw.
    TSeenLayout CheckLayout(const std::string& state, const TRect& control) {
        SCOPED_TRACE(state);
        auto* pattern = new TPatternWindow(control);
        GetWindowManager()->AddTopWindow(pattern, 0.0f);
        Frames(2);
        TScreenImage image;
        const bool read = testsupport::ReadXScreen(mServer->GetDisplayName(), image);
        const TXGeometry window = WindowOnX();
        delete GetWindowManager()->RemoveWindow(pattern);
        Frames(1);
        EXPECT_TRUE(read);
        const TSeenLayout want = ExpectedLayout(window);
        if (!read) return want;

        constexpr int kSlack = 2;  // pixels an edge may fall either way at a fractional scale
        const auto expectAt = [&](const TBox& seen, double lx, double ly, double lw, double lh, const char* what) {
            const double x0 = want.x + lx * want.scale;
            const double y0 = want.y + ly * want.scale;
            const double x1 = want.x + (lx + lw) * want.scale - 1;
            const double y1 = want.y + (ly + lh) * want.scale - 1;
            EXPECT_FALSE(seen.Empty()) << what << " not on screen";
            if (seen.Empty()) return;
            EXPECT_NEAR(seen.x0, x0, kSlack) << what << " at " << Describe(seen);
            EXPECT_NEAR(seen.y0, y0, kSlack) << what << " at " << Describe(seen);
            EXPECT_NEAR(seen.x1, x1, kSlack) << what << " at " << Describe(seen);
            EXPECT_NEAR(seen.y1, y1, kSlack) << what << " at " << Describe(seen);
        };
        const TPatternBoxes found = FindPattern(image);
        const TBox& background = found.background;
        EXPECT_EQ(background.x0, want.x) << Describe(background);
        EXPECT_EQ(background.y0, want.y) << Describe(background);
        EXPECT_NEAR(background.x1, want.x + want.width - 1, 1) << Describe(background);
        EXPECT_NEAR(background.y1, want.y + want.height - 1, 1) << Describe(background);
        const char* cornerNames[4] = {"top-left corner", "top-right corner", "bottom-left corner", "bottom-right corner"};
        const double far[2] = {kBaseWidth - kCornerSide, kBaseHeight - kCornerSide};
        for (int i = 0; i < 4; ++i) {
            expectAt(found.corners[i], (i % 2) != 0 ? far[0] : 0.0, i >= 2 ? far[1] : 0.0, kCornerSide,
                     kCornerSide, cornerNames[i]);
        }
        expectAt(found.control, control.x, control.y, control.w, control.h, "main_play");

        // Bars only where the shapes differ (the screen spans the window one way), and black.
        EXPECT_TRUE(std::abs(background.x1 - background.x0 + 1 - window.width) <= 1 ||
                    std::abs(background.y1 - background.y0 + 1 - window.height) <= 1)
            << Describe(background) << " in a window of " << window.width << "x" << window.height;
        int coloured = 0;
        for (int y = window.y; y < window.y + window.height; ++y) {
            for (int x = window.x; x < window.x + window.width; ++x) {
                const bool inside = x >= want.x && x < want.x + want.width && y >= want.y && y < want.y + want.height;
                if (!inside && image.At(x, y) != 0) ++coloured;
            }
        }
        EXPECT_EQ(coloured, 0) << "pixels beside the screen that are not black";

        // What the pattern shows, measured, for the clicks that follow.
        TSeenLayout seen = want;
        if (!background.Empty()) {
            seen.x = background.x0;
            seen.y = background.y0;
            seen.width = background.x1 - background.x0 + 1;
            seen.height = background.y1 - background.y0 + 1;
            seen.scale = static_cast<double>(seen.width) / kBaseWidth;
        }
        return seen;
    }

    // A click where the screen showed the logical point, sent as SDL sends it: in pixels of
    // the window, from its corner.
    void ClickSeen(const TSeenLayout& seen, double lx, double ly) {
        const TXGeometry window = WindowOnX();
        const int wx = static_cast<int>(seen.x + lx * seen.scale) - window.x;
        const int wy = static_cast<int>(seen.y + ly * seen.scale) - window.y;
        SDL_Window* sdlWindow = GetAppEnvironment()->GetWindow();
        const Uint32 id = SDL_GetWindowID(sdlWindow);
        // The X pointer goes there too, so that X (which without a window manager gives the
        // focus to the window under the pointer) sees what the player would do.
        SDL_WarpMouseInWindow(sdlWindow, wx, wy);
        for (Uint32 type : {static_cast<Uint32>(SDL_MOUSEMOTION), static_cast<Uint32>(SDL_MOUSEBUTTONDOWN),
                            static_cast<Uint32>(SDL_MOUSEBUTTONUP)}) {
            SDL_Event event{};
            event.type = type;
            if (type == SDL_MOUSEMOTION) {
                event.motion.windowID = id;
                event.motion.x = wx;
                event.motion.y = wy;
            } else {
                event.button.windowID = id;
                event.button.button = SDL_BUTTON_LEFT;
                event.button.clicks = 1;
                event.button.x = wx;
                event.button.y = wy;
            }
            SDL_PushEvent(&event);
            Frames(1);
        }
    }
    void ClickControl(const TSeenLayout& seen, TMyWindow* window, const std::string& name) {
        const TRect r = ControlRect(window, name);
        ASSERT_GT(r.w, 0) << name;
        ClickSeen(seen, r.x + r.w / 2.0, r.y + r.h / 2.0);
    }

    // Opens the options from the main menu, clicks the full-screen box and closes them with
    // "ok"; the window must then be what the box now says. Answers the layout seen after.
    TSeenLayout ToggleInTheOptions(const TSeenLayout& before, bool toFullscreen, const TRect& control) {
        ClickControl(before, TopScreen(), "main_options");
        TMyWindow* options = DialogAtRest(TOptionsWindow::kWindowId);
        EXPECT_NE(options, nullptr) << "the click on main_options did not open the options";
        if (options == nullptr) return before;
        ClickControl(before, options, "fullscreen");
        EXPECT_TRUE(FramesUntil([&] { return WindowSettled(toFullscreen); }))
            << (toFullscreen ? "full screen" : "windowed") << " never came: X has the window at " << WindowOnX().x << ","
            << WindowOnX().y << " " << WindowOnX().width << "x" << WindowOnX().height;
        Frames(4);
        const TSeenLayout after = CheckLayout(toFullscreen ? "full screen again" : "windowed", control);
        ClickControl(after, options, "ok");
        EXPECT_TRUE(MainMenuAtRest()) << "the click on ok did not close the options";
        EXPECT_EQ(GetSettings()->IsFullscreen(), toFullscreen);
        return after;
    }

    std::unique_ptr<xvfb::Server> mServer;
    bool mRunning = false;
};

TEST_P(ScreenOnXTest, TheWholeScreenShowsScaledToFitAndClicksLandWhereThePlayerSeesThem) {
    ASSERT_TRUE(StartGame()) << Log();
    mRunning = true;
    ASSERT_TRUE(MainMenuAtRest()) << Log();
    ASSERT_TRUE(FramesUntil([&] { return WindowSettled(true); }))
        << "the game starts full screen; X has the window at " << WindowOnX().x << "," << WindowOnX().y << " "
        << WindowOnX().width << "x" << WindowOnX().height << "\n"
        << Log();
    Frames(4);
    const TRect play = ControlRect(TopScreen(), "main_play");
    ASSERT_GT(play.w, 0);

    TSeenLayout seen = CheckLayout("full screen", play);
    seen = ToggleInTheOptions(seen, false, play);
    seen = ToggleInTheOptions(seen, true, play);

    // Play, with no player yet, asks for a name.
    ClickSeen(seen, play.x + play.w / 2.0, play.y + play.h / 2.0);
    EXPECT_NE(DialogAtRest(kUserNameWindowId), nullptr) << "the click on main_play opened nothing";

    // A log line says ERROR only when there is an error, and nothing failed here.
    const std::string log = Log();
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenOnXTest,
                         ::testing::Values(TScreenCase{1024, 768, false}, TScreenCase{1024, 768, true},
                                           TScreenCase{1280, 720, false}, TScreenCase{1280, 720, true},
                                           TScreenCase{1366, 768, false}, TScreenCase{1366, 768, true},
                                           TScreenCase{1600, 900, false}, TScreenCase{1600, 900, true},
                                           TScreenCase{1920, 1080, false}, TScreenCase{1920, 1080, true},
                                           TScreenCase{2560, 1440, false}, TScreenCase{2560, 1440, true}),
                         CaseName);

}  // namespace
