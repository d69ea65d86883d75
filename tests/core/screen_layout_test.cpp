// The logical screen fitted into the window: one scale both ways, centred, black bars
// where the shapes differ, and viewports that count from the logical screen's corner.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/display.h"
#include "core/environment.h"
#include "core/renderer.h"
#include "support/sandbox.h"

namespace {

TEST(ScreenFit, TheBaseSizeIsScaledUniformlyAndCentredInEveryOutput) {
    struct Case {
        int w, h;
        int fitW, fitH, x, y;
    };
    const Case cases[] = {
        {1366, 768, 1366, 768, 0, 0},     {1024, 768, 1024, 575, 0, 96},   {1280, 720, 1280, 719, 0, 0},
        {1600, 900, 1600, 899, 0, 0},     {1920, 1080, 1920, 1079, 0, 0},  {2560, 1440, 2560, 1439, 0, 0},
        {800, 600, 800, 449, 0, 75},      {1024, 600, 1024, 575, 0, 12},   {1920, 1200, 1920, 1079, 0, 60},
        {2560, 1080, 1920, 1080, 320, 0}, {600, 800, 600, 337, 0, 231},    {2732, 1536, 2732, 1536, 0, 0},
    };
    for (const Case& c : cases) {
        const TScreenFit fit = FitScreen(c.w, c.h);
        EXPECT_EQ(fit.width, c.fitW) << c.w << "x" << c.h;
        EXPECT_EQ(fit.height, c.fitH) << c.w << "x" << c.h;
        EXPECT_EQ(fit.x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(fit.y, c.y) << c.w << "x" << c.h;
        // Circles stay circles: the scale is the smaller ratio, both ways.
        EXPECT_FLOAT_EQ(fit.scale, std::min(c.w / 1366.0f, c.h / 768.0f)) << c.w << "x" << c.h;
    }
    // Nothing to fit into leaves the scale factors as they were.
    gDisplay = TDisplaySizes{};
    gDisplay.scaleX = gDisplay.scaleY = 2.0f;
    FitScreenTo(0, 0);
    EXPECT_EQ(gDisplay.scaleX, 2.0f);
    gDisplay = TDisplaySizes{};
}

class ScreenLayoutTest : public testsupport::SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        GetAppEnvironment()->CreateUserFolders();
        gDisplay = TDisplaySizes{};
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
        mWindow = SDL_CreateWindow("layout", 0, 0, 1024, 768, SDL_WINDOW_HIDDEN);
        ASSERT_NE(mWindow, nullptr);
        ASSERT_TRUE(RecreateRenderer(mWindow)->IsValid());
        mSdl = GetSdlRenderer();
    }
    void TearDown() override {
        DestroyRenderer();
        if (mWindow != nullptr) SDL_DestroyWindow(mWindow);
        SDL_Quit();
        gDisplay = TDisplaySizes{};
        SandboxTest::TearDown();
    }
    uint32_t Pixel(int x, int y) {
        SDL_RenderSetViewport(mSdl, nullptr);
        uint32_t pixel = 0;
        const SDL_Rect one{x, y, 1, 1};
        EXPECT_EQ(SDL_RenderReadPixels(mSdl, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4), 0);
        return pixel & 0xFFFFFF;
    }
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mSdl = nullptr;
};

// On a 1024 by 768 window the frame draws the whole logical screen, scaled by 0.75 into the
// middle band; whatever was in the window before, the bars come out black, and drawing in
// logical pixels lands in the band.
TEST_F(ScreenLayoutTest, AFrameDrawsTheWholeLogicalScreenIntoTheBandBetweenBlackBars) {
    SDL_SetRenderDrawColor(mSdl, 200, 10, 10, 255);
    SDL_RenderClear(mSdl);
    LayOutFrame(mSdl);
    EXPECT_EQ(gDisplay.outputWidth, 1024);
    EXPECT_EQ(gDisplay.originY, 96);
    EXPECT_FLOAT_EQ(gDisplay.scaleX, 1024.0f / 1366.0f);
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    GetRenderer()->FillRect(0, 0, 1366, 768, white);
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    GetRenderer()->FillRect(0, 0, 8, 8, green);
    const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    GetRenderer()->FillRect(1358, 760, 8, 8, blue);

    SDL_Rect viewport{};
    SDL_RenderSetScale(mSdl, 1.0f, 1.0f);
    SDL_RenderGetViewport(mSdl, &viewport);
    EXPECT_EQ(viewport.y, 96);
    EXPECT_EQ(viewport.h, 575);

    EXPECT_EQ(Pixel(512, 40), 0x000000u);   // top bar
    EXPECT_EQ(Pixel(512, 95), 0x000000u);
    EXPECT_EQ(Pixel(512, 700), 0x000000u);  // bottom bar
    EXPECT_EQ(Pixel(512, 671), 0x000000u);
    EXPECT_EQ(Pixel(512, 96), 0xFFFFFFu);   // the screen's first row
    EXPECT_EQ(Pixel(512, 670), 0xFFFFFFu);  // and its last
    EXPECT_EQ(Pixel(1, 97), 0x00FF00u);     // the screen's corner
    EXPECT_EQ(Pixel(1019, 667), 0x0000FFu); // the screen's far corner
    EXPECT_EQ(Pixel(10, 110), 0xFFFFFFu);
}

// The layout follows the window: the next frame after a resize fits the new size.
TEST_F(ScreenLayoutTest, TheLayoutFollowsTheWindowsSize) {
    LayOutFrame(mSdl);
    SDL_SetWindowSize(mWindow, 1366, 768);
    SDL_PumpEvents();
    LayOutFrame(mSdl);
    EXPECT_EQ(gDisplay.outputWidth, 1366);
    EXPECT_EQ(gDisplay.originY, 0);
    EXPECT_FLOAT_EQ(gDisplay.scaleY, 1.0f);
    const std::string log = Box().ReadFile("Quorvane/Lumovex1/log.txt");
    EXPECT_NE(log.find("screen laid out in 1024x768: 1024x575 at 0,96"), std::string::npos) << log;
    EXPECT_NE(log.find("screen laid out in 1366x768: 1366x768 at 0,0"), std::string::npos) << log;
}

}  // namespace
