/*
 * Checks how the window size and the real size follow from the desktop size and the list of
 * display modes. Inputs and results share the global gDisplay: a test sets the desktop fields,
 * calls InitScreenSizeFrom, ChooseWindowSize or ApplyDisplay, and reads the windowed or real
 * fields back. The fixture clears that global before and after a test, so no size carries over.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "core/display.h"
#include "core/global_context.h"
#include "game/settings.h"
#include "support/sandbox.h"

using testsupport::SandboxTest;

class DisplayTest : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        gDisplay = TDisplaySizes{};
    }
    void TearDown() override {
        gDisplay = TDisplaySizes{};
        // The orientation flag sits in a different global, which resetting gDisplay does not
        // touch.
        gGlobalContext.portrait = false;
        SandboxTest::TearDown();
    }
    static void Add(TDisplayModeSet& set, uint32_t w, uint32_t h) {
        set.Insert(new TDisplayMode(w, h, SDL_PIXELFORMAT_RGB888));
    }
};

TEST_F(DisplayTest, WideDesktopChoosesSmallestBaseShapedMode) {
    gDisplay.desktopWidth = 1920;
    gDisplay.desktopHeight = 1080;
    TDisplayModeSet set;
    for (auto [w, h] : {std::pair{800u, 600u}, {1024u, 768u}, {1280u, 720u}, {1366u, 768u}, {1600u, 900u},
                        {1920u, 1080u}}) {
        Add(set, w, h);
    }
    InitScreenSizeFrom(set);
    // 800x600 and 1024x768 are 4:3 and drop out; 1280x720 is the smallest of the 16:9 shapes left.
    EXPECT_EQ(gDisplay.windowedWidth, 1280);
    EXPECT_EQ(gDisplay.windowedHeight, 720);
    EXPECT_EQ(gDisplay.realWidth, 1366);  // min(largest mode, base)
    EXPECT_FALSE(gGlobalContext.portrait);

    // The full-screen and windowed scale factors that ApplyDisplay computes.
    TMySettings settings("test");
    settings.ApplyDisplay(true, false);
    EXPECT_EQ(gDisplay.realWidth, 1920);
    EXPECT_EQ(gDisplay.realHeight, 1080);
}

TEST_F(DisplayTest, FallbacksAndDuplicateKeys) {
    gDisplay.desktopWidth = 1366;
    gDisplay.desktopHeight = 768;
    TDisplayModeSet set;
    Add(set, 1366, 768);  // not strictly smaller than the desktop
    Add(set, 1368, 768);  // wider than the base size
    Add(set, 1024, 1024);
    // Modes are keyed by area: 1024 x 1024 and 2048 x 512 are both 1048576, so the second is
    // refused and the size stays 3.
    EXPECT_FALSE(set.Insert(new TDisplayMode(2048, 512, SDL_PIXELFORMAT_RGB888)));  // same product as 1024x1024
    EXPECT_EQ(set.Size(), 3u);
    ChooseWindowSize(set);
    // None of the three modes qualifies, the square one because of its shape, so the 800x600
    // fallback applies.
    EXPECT_EQ(gDisplay.windowedWidth, 800);
    EXPECT_EQ(gDisplay.windowedHeight, 600);
    // The aspect ignores orientation, so a portrait mode compares equal to its landscape twin.
    EXPECT_FLOAT_EQ(TDisplayMode(768, 1366, 0).aspect, TDisplayMode(1366, 768, 0).aspect);
}

TEST_F(DisplayTest, RealSizeRulesOfApplyDisplay) {
    struct Case {
        int dw, dh;
        bool fullscreen;
        int rw, rh;
    };
    const Case cases[] = {
        {1024, 768, false, 1024, 600},   // small desktop in a window
        {1024, 768, true, 1024, 768},    // full screen takes the desktop
        {1920, 1080, false, 1920, 1080},
        {768, 1024, false, 600, 800},    // small portrait desktop
        {1080, 1920, true, 1080, 1366},  // portrait full screen: height is the base width
    };
    for (const Case& c : cases) {
        // ApplyDisplay writes its result into the same global, so each case starts from zeroed
        // sizes.
        gDisplay = TDisplaySizes{};
        gDisplay.desktopWidth = c.dw;
        gDisplay.desktopHeight = c.dh;
        TMySettings settings("test");
        settings.ApplyDisplay(c.fullscreen, false);
        EXPECT_EQ(gDisplay.realWidth, c.rw) << c.dw << "x" << c.dh;
        EXPECT_EQ(gDisplay.realHeight, c.rh) << c.dw << "x" << c.dh;
    }
}
