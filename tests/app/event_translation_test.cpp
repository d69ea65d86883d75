/*
 * Runs hand-built SDL events through TranslateSdlEvent and, where positions matter,
 * ConvertToLogical, and checks the resulting message. The outcome also depends on globals:
 * gDisplay holds scale and origin, gAppState keeps state from one event to the next, and
 * gGlobalContext holds the draw offsets. The fixture resets the first two around each test; the
 * test that changes the offsets restores them itself.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/display.h"
#include "core/environment.h"
#include "app/event_translation.h"
#include "app/game_app.h"
#include "core/global_context.h"
#include "support/sandbox.h"

using testsupport::SandboxTest;

namespace {
// The value initialisation zeroes the whole event, so whatever a builder does not set, such as the
// window id, reaches the translation as 0.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint8 clicks) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.clicks = clicks;
    return e;
}
SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint16 mod) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}
SDL_Event Motion(int x, int y, Uint32 state) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = state;
    return e;
}
SDL_Event Wheel(int y, Uint32 direction) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.direction = direction;
    return e;
}
SDL_Event Window(Uint8 code) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = code;
    return e;
}
SDL_Event Text(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
    return e;
}
}  // namespace

class EventTranslationTest : public SandboxTest {
protected:
    // A scale of 1.5 maps window pixel 300 to logical 200. gAppState is cleared here as well as
    // afterwards, so no test inherits a minimised flag from another.
    void SetUp() override {
        SandboxTest::SetUp();
        gAppState = TAppState{};
        gDisplay.scaleX = 1.5f;
        gDisplay.scaleY = 1.5f;
    }
    void TearDown() override {
        gAppState = TAppState{};
        gDisplay = TDisplaySizes{};
        SandboxTest::TearDown();
    }
};

TEST_F(EventTranslationTest, TableAtScaleOnePointFive) {
    struct Case {
        const char* what;
        SDL_Event event;
        int type, param, x, y;
    };
    // After each event come the expected type, parameter and logical position. Down and up of the
    // right button share one type and differ in the parameter, while a release with two clicks
    // becomes a double click, with 1 for left and 0 for right. The wheel parameter is only the
    // direction, so a step of 2 gives 1 and a flipped 1 gives -1. Motion has 1 with the left
    // button alone, 2 with left and middle, and 0 with only the right held.
    const Case cases[] = {
        {"left down", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 150, 1), kMsgLeftDown, 1, 200, 100},
        {"left up", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 300, 150, 1), kMsgLeftUp, 1, 200, 100},
        {"left double", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 3, 3, 2), kMsgDoubleClick, 1, 2, 2},
        {"right down", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 0, 1), kMsgRightButton, 1, 0, 0},
        {"right up", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 0, 1), kMsgRightButton, 0, 0, 0},
        {"right double", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 0, 2), kMsgDoubleClick, 0, 0, 0},
        {"middle down", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 0, 0, 1), kMsgNone, 0, 0, 0},
        {"drag", Motion(15, 30, SDL_BUTTON_LMASK), kMsgMotion, 1, 10, 20},
        {"drag left+middle", Motion(0, 0, SDL_BUTTON_LMASK | SDL_BUTTON_MMASK), kMsgMotion, 2, 0, 0},
        {"move right held", Motion(0, 0, SDL_BUTTON_RMASK), kMsgMotion, 0, 0, 0},
        {"wheel up", Wheel(2, SDL_MOUSEWHEEL_NORMAL), kMsgWheel, 1, 0, 0},
        {"wheel down", Wheel(-1, SDL_MOUSEWHEEL_NORMAL), kMsgWheel, -1, 0, 0},
        {"wheel flipped", Wheel(1, SDL_MOUSEWHEEL_FLIPPED), kMsgWheel, -1, 0, 0},
        {"wheel sideways", Wheel(0, SDL_MOUSEWHEEL_NORMAL), kMsgNone, 0, 0, 0},
        {"leave", Window(SDL_WINDOWEVENT_LEAVE), kMsgPointerLeft, 0, 0, 0},
        {"focus gained", Window(SDL_WINDOWEVENT_FOCUS_GAINED), kMsgFocus, 1, 0, 0},
        {"focus lost", Window(SDL_WINDOWEVENT_FOCUS_LOST), kMsgFocus, 0, 0, 0},
        {"close", Window(SDL_WINDOWEVENT_CLOSE), kMsgQuit, 0, 0, 0},
        {"alt f4", Key(SDL_KEYDOWN, SDLK_F4, KMOD_LALT), kMsgQuit, SDLK_F4, 0, 0},
        {"text ascii", Text("a"), kMsgTextInput, 'a', 0, 0},
        {"text cyrillic", Text("\xD0\xAF"), kMsgTextInput, 0x042F, 0, 0},
    };
    for (const Case& c : cases) {
        TAppMessage m;
        const bool made = TranslateSdlEvent(c.event, m);
        ConvertToLogical(m);
        EXPECT_EQ(made, c.type != kMsgNone) << c.what;
        EXPECT_EQ(m.type, c.type) << c.what;
        if (c.type == kMsgNone) continue;
        EXPECT_EQ(m.param, c.param) << c.what;
        EXPECT_EQ(m.x, c.x) << c.what;
        EXPECT_EQ(m.y, c.y) << c.what;
    }
}

// Modifiers are remembered from the key press: the mouse press and the release of the same key
// report Shift, although the release event itself carries 0. That release clears them, so the
// second one reports 0 despite its own Ctrl.
TEST_F(EventTranslationTest, KeyUpCarriesTheModifiersOfTheKeyDown) {
    TAppMessage down;
    TranslateSdlEvent(Key(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT), down);
    EXPECT_EQ(down.modifiers, KMOD_LSHIFT);
    TAppMessage click;
    TranslateSdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, 1), click);
    EXPECT_EQ(click.modifiers, KMOD_LSHIFT);
    TAppMessage up1;
    TranslateSdlEvent(Key(SDL_KEYUP, SDLK_a, 0), up1);
    EXPECT_EQ(up1.modifiers, KMOD_LSHIFT);
    TAppMessage up2;
    TranslateSdlEvent(Key(SDL_KEYUP, SDLK_b, KMOD_LCTRL), up2);
    EXPECT_EQ(up2.modifiers, 0);
}

TEST_F(EventTranslationTest, DrawOffsetsAreSubtractedAfterScaling) {
    gGlobalContext.drawOffsetX = 10;
    gGlobalContext.drawOffsetY = -5;
    TAppMessage m;
    TranslateSdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 150, 1), m);
    ConvertToLogical(m);
    // 300 / 1.5 - 10 = 190, and 150 / 1.5 + 5 = 105 because the vertical offset is negative.
    // Subtracting before scaling would give about 193 for x.
    EXPECT_EQ(m.x, 190);
    EXPECT_EQ(m.y, 105);
    // TearDown does not touch gGlobalContext, so the offsets are put back here.
    gGlobalContext.drawOffsetX = 0;
    gGlobalContext.drawOffsetY = 0;
}

// A desktop SDL could not measure gives a full-screen scale of 0: positions must stay
// usable instead of becoming infinite.
TEST_F(EventTranslationTest, AScaleOfZeroLeavesPixelsAsTheyAre) {
    gDisplay.scaleX = 0.0f;
    gDisplay.scaleY = 0.0f;
    TAppMessage m;
    TranslateSdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 150, 1), m);
    ConvertToLogical(m);
    EXPECT_EQ(m.x, 300);
    EXPECT_EQ(m.y, 150);
}

// Both events answer false, as they make no message; the flag is the effect to check.
TEST_F(EventTranslationTest, MinimiseAndExposeTrackTheFlag) {
    TAppMessage m;
    EXPECT_FALSE(TranslateSdlEvent(Window(SDL_WINDOWEVENT_MINIMIZED), m));
    EXPECT_TRUE(gAppState.minimised);
    // No settings object: not full screen, so the exposure restores the window.
    EXPECT_FALSE(TranslateSdlEvent(Window(SDL_WINDOWEVENT_EXPOSED), m));
    EXPECT_FALSE(gAppState.minimised);
}

// A 1024 by 768 screen shows the logical screen at 0.75 in a 1024 by 576 band with bars of
// 96 pixels above and below it: a click is counted from the band's corner, so a point the
// player sees in the band arrives where it was drawn (to the pixel that the smaller scale
// allows), and a click on a bar lies outside.
TEST_F(EventTranslationTest, ClicksCountFromTheLogicalScreensCornerPastTheBars) {
    FitScreenTo(1024, 768);
    ASSERT_EQ(gDisplay.originX, 0);
    ASSERT_EQ(gDisplay.originY, 96);
    for (const auto& [lx, ly] : {std::pair{0, 0}, {683, 282}, {1365, 767}}) {
        int32_t wx = 0;
        int32_t wy = 0;
        // The added half aims at the middle of the logical pixel. At a scale of 0.75 one window
        // pixel spans about 1.33 logical ones, so the way back can miss by one.
        LogicalToWindow(static_cast<float>(lx) + 0.5f, static_cast<float>(ly) + 0.5f, wx, wy);
        TAppMessage m;
        TranslateSdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, wx, wy, 1), m);
        ConvertToLogical(m);
        EXPECT_NEAR(m.x, lx, 1);
        EXPECT_NEAR(m.y, ly, 1);
    }
    TAppMessage bar;
    TranslateSdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 500, 10, 1), bar);
    ConvertToLogical(bar);
    // Row 10 lies 86 pixels above the band's first row, 96, so its logical y is negative.
    EXPECT_LT(bar.y, 0);
}

// A resize by the user is undone; the log says ERROR only for an error of that resize, not
// for an empty text or one an earlier call left behind.
TEST_F(EventTranslationTest, UndoingAResizeLogsAnErrorOnlyWhenThereIsOne) {
    GetAppEnvironment()->CreateUserFolders();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 800, 600, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr);
    GetAppEnvironment()->SetWindow(window);
    gDisplay.windowedWidth = 800;
    gDisplay.windowedHeight = 600;
    // SDL keeps an error text until it is replaced or cleared; this plants a stale one that must
    // not reach the log as ERROR.
    SDL_SetError("left over from something else");
    SDL_Event resized = Window(SDL_WINDOWEVENT_RESIZED);
    // For a resize SDL passes the new width and height in data1 and data2; they differ from the
    // 800 by 600 set above, so there is something to undo.
    resized.window.data1 = 1000;
    resized.window.data2 = 700;
    TAppMessage m;
    EXPECT_FALSE(TranslateSdlEvent(resized, m));
    // The environment gives up the pointer before the window is destroyed, so it is not left
    // holding a dead one.
    GetAppEnvironment()->SetWindow(nullptr);
    SDL_DestroyWindow(window);
    SDL_Quit();
    const std::string log = Box().ReadFile("Quorvane/Lumovex1/log.txt");
    EXPECT_NE(log.find("Window 0 moved to 1000,700"), std::string::npos) << log;
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
}
