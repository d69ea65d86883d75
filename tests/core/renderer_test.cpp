#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/environment.h"
#include "core/global_context.h"
#include "core/renderer.h"
#include "platform/platform.h"
#include "support/sandbox.h"

using testsupport::SandboxTest;

class RendererTest : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        GetAppEnvironment()->CreateUserFolders();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
        mWindow = SDL_CreateWindow("test", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
        ASSERT_NE(mWindow, nullptr);
    }
    void TearDown() override {
        DestroyRenderer();
        if (mWindow != nullptr) SDL_DestroyWindow(mWindow);
        PlatformResetKeepAwake();
        SDL_Quit();
        SandboxTest::TearDown();
    }
    SDL_Window* mWindow = nullptr;
};

// The dummy driver has no accelerated renderer with vsync: the software one must step in,
// the frame loop must know that presenting does not wait, and the window's framebuffer is
// presented without OpenGL, whatever start-up asked for.
TEST_F(RendererTest, FallsBackToSoftwareAndAnswersWhetherOneWasMade) {
    TRenderer none(nullptr);
    EXPECT_FALSE(none.IsValid());

    ASSERT_EQ(SDL_getenv("SDL_FRAMEBUFFER_ACCELERATION"), nullptr);
    SDL_SetHint("SDL_FRAMEBUFFER_ACCELERATION", "1");
    TRenderer* renderer = RecreateRenderer(mWindow);
    ASSERT_NE(SDL_GetHint("SDL_FRAMEBUFFER_ACCELERATION"), nullptr);
    EXPECT_STREQ(SDL_GetHint("SDL_FRAMEBUFFER_ACCELERATION"), "0");
    ASSERT_EQ(GetRenderer(), renderer);
    ASSERT_TRUE(renderer->IsValid());
    EXPECT_TRUE(renderer->IsSoftware());
    EXPECT_FALSE(renderer->HasVsync());
    EXPECT_FALSE(renderer->IsDirect3D());
    EXPECT_NE(Box().ReadFile("Quorvane/Lumovex1/log.txt").find("renderer driver software"), std::string::npos);
    DestroyRenderer();
    EXPECT_EQ(gGlobalContext.renderer, nullptr);
}

// SDL_RENDER_DRIVER=software makes the first, accelerated request come back with the
// software renderer: its framebuffer must still be presented without OpenGL (the hint set
// before it is made) and its vsync flag, which it always reports, not believed.
TEST_F(RendererTest, ASoftwareRendererNamedByThePlayerIsMadeOutOfTheAcceleratedRequest) {
    SDL_SetHint("SDL_FRAMEBUFFER_ACCELERATION", "1");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    TRenderer* renderer = RecreateRenderer(mWindow);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    ASSERT_TRUE(renderer->IsValid());
    EXPECT_TRUE(renderer->IsSoftware());
    EXPECT_FALSE(renderer->HasVsync());
    EXPECT_STREQ(SDL_GetHint("SDL_FRAMEBUFFER_ACCELERATION"), "0");
    const std::string log = Box().ReadFile("Quorvane/Lumovex1/log.txt");
    EXPECT_NE(log.find("renderer asked for by SDL_RENDER_DRIVER: software"), std::string::npos) << log;
    EXPECT_EQ(log.find("accelerated renderer unavailable"), std::string::npos) << log;
    EXPECT_NE(log.find("renderer driver software"), std::string::npos) << log;
}

TEST(SoftwareRasteriser, MesasCpuRasterisersAreKnownByTheirGlRendererText) {
    EXPECT_TRUE(IsSoftwareRasteriser("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(IsSoftwareRasteriser("softpipe"));
    EXPECT_FALSE(IsSoftwareRasteriser("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
    EXPECT_FALSE(IsSoftwareRasteriser("AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)"));
    EXPECT_FALSE(IsSoftwareRasteriser(""));
}

TEST_F(RendererTest, OutlineIsFourFilledStripsAndTheDrawColourSurvives) {
    TRenderer* renderer = RecreateRenderer(mWindow);
    ASSERT_TRUE(renderer->IsValid());
    SDL_Renderer* sdl = renderer->GetRenderer();
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    SDL_SetRenderDrawColor(sdl, 1, 2, 3, 4);
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    DrawRectOutline(2, 3, 5, 4, red);

    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(sdl, &r, &g, &b, &a);
    EXPECT_EQ((std::array<int, 4>{r, g, b, a}), (std::array<int, 4>{1, 2, 3, 4}));

    Uint32 pixels[16 * 16] = {};
    ASSERT_EQ(SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels, 16 * 4), 0);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool inside = x >= 2 && x <= 6 && y >= 3 && y <= 6;
            const bool border = inside && (x == 2 || x == 6 || y == 3 || y == 6);
            EXPECT_EQ((pixels[y * 16 + x] & 0xFFFFFF) == 0xFF0000, border) << x << "," << y;
        }
    }
}

// The screensaver is touched only when the wanted state changes, so something else that
// enables it is not fought every frame.
TEST_F(RendererTest, KeepAwakeTalksToSdlOnlyOnAChange) {
    PlatformResetKeepAwake();
    PlatformKeepAwake(true);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    SDL_EnableScreenSaver();
    PlatformKeepAwake(true);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    SDL_DisableScreenSaver();
    PlatformKeepAwake(false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}
