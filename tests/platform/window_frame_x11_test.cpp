// The window's kept frame on a GPU renderer: SDL's OpenGL renderer on an Xvfb of the test's
// own (Mesa's CPU rasteriser), where filtered copies that put each texel on a whole pixel
// are drawn unfiltered. What the window shows must stay what the plain path draws, and the
// textures keep the scale mode the engine gave them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/window_frame.h"
#include "support/x_screen.h"
#include "xvfb/xvfb_server.h"

namespace {

constexpr int kSize = 64;

int Differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i] ? 1 : 0;
    return n;
}

class WindowFrameOnXTest : public ::testing::Test {
protected:
    void SetUp() override {
        mServer = std::make_unique<xvfb::Server>(xvfb::Options{320, 240, false});
        if (!mServer->IsRunning()) GTEST_SKIP() << "no X server for this test: " << mServer->GetError();
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("DISPLAY", mServer->GetDisplayName().c_str(), 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        mWindow = SDL_CreateWindow("frame", 0, 0, kSize, kSize, SDL_WINDOW_SHOWN);
        ASSERT_NE(mWindow, nullptr) << SDL_GetError();
        // Named and batched, as the game makes a renderer the player named: the scale
        // modes set in the frame must reach the draws they were set for.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        SDL_ResetHint(SDL_HINT_RENDER_BATCHING);
        if (mRenderer == nullptr || IsSoftwareRenderer(mRenderer)) GTEST_SKIP() << "no OpenGL on this X server";
        mSprite = MakeTexture();
        ASSERT_NE(mSprite, nullptr);
        SetWindowFrameKeeping(true);
    }
    void TearDown() override {
        ReleaseWindowFrame();
        if (mSprite != nullptr) FrameDestroyTexture(mSprite);
        if (mRenderer != nullptr) SDL_DestroyRenderer(mRenderer);
        if (mWindow != nullptr) SDL_DestroyWindow(mWindow);
        SetWindowFrameKeeping(true);
        testsupport::KeepGlDriversLoaded();
        SDL_Quit();
        mServer.reset();
    }
    // 8 x 8 texels of sharp steps, filtered when scaled.
    SDL_Texture* MakeTexture() {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        if (s == nullptr) return nullptr;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
                    ((x + y) % 2 == 0 ? 0xFFF03010u : 0x8010E0F0u) ^ static_cast<Uint32>(x * 16 << 8);
            }
        }
        SDL_Texture* t = SDL_CreateTextureFromSurface(mRenderer, s);
        SDL_FreeSurface(s);
        if (t != nullptr) {
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        }
        return t;
    }
    // The frame: the sprite on whole pixels, at a fraction of a pixel, stretched, at a
    // scale that keeps it on whole pixels, and on whole pixels again; then the window's
    // pixels, read before the present.
    std::vector<Uint32> DrawFrame(SDL_ScaleMode& modeAfter) {
        SDL_SetRenderDrawColor(mRenderer, 20, 40, 60, 255);
        BeginWindowFrame(mRenderer);
        const SDL_FRect places[] = {{2, 2, 8, 8}, {14.5f, 2.25f, 8, 8}, {26, 2, 13, 11}, {2, 20, 8, 8}};
        for (const SDL_FRect& place : places) FrameCopy(mRenderer, mSprite, nullptr, &place);
        SDL_RenderSetScale(mRenderer, 2.0f, 2.0f);
        const SDL_FRect doubled{1, 15, 4, 4};
        const SDL_Rect quarter{0, 0, 4, 4};
        FrameCopy(mRenderer, mSprite, &quarter, &doubled);
        SDL_RenderSetScale(mRenderer, 1.0f, 1.0f);
        const SDL_FRect again{40, 40, 8, 8};
        FrameCopy(mRenderer, mSprite, nullptr, &again);
        EndWindowFrame();
        SDL_GetTextureScaleMode(mSprite, &modeAfter);
        std::vector<Uint32> pixels(kSize * kSize);
        SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kSize * 4);
        PresentWindowFrame(mRenderer);
        return pixels;
    }

    std::unique_ptr<xvfb::Server> mServer;
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    SDL_Texture* mSprite = nullptr;
};

TEST_F(WindowFrameOnXTest, CopiesOnWholePixelsDrawTheFilteredPixelsAndTheTextureKeepsItsMode) {
    SetWindowFrameKeeping(false);
    SDL_ScaleMode plainMode = SDL_ScaleModeNearest;
    const std::vector<Uint32> plain = DrawFrame(plainMode);
    ASSERT_EQ(plainMode, SDL_ScaleModeLinear);

    SetWindowFrameKeeping(true);
    SDL_ScaleMode keptMode = SDL_ScaleModeNearest;
    const std::vector<Uint32> kept = DrawFrame(keptMode);
    EXPECT_EQ(keptMode, SDL_ScaleModeLinear);
    EXPECT_EQ(Differing(plain, kept), 0);
    // The copy on whole pixels shows the texels themselves.
    EXPECT_EQ(kept[2 * kSize + 2], 0xFFF03010u);
    // The next frame (drawn whole again), with the modes the last one left.
    SDL_ScaleMode nextMode = SDL_ScaleModeNearest;
    SetWindowFrameKeeping(true);
    const std::vector<Uint32> next = DrawFrame(nextMode);
    EXPECT_EQ(nextMode, SDL_ScaleModeLinear);
    EXPECT_EQ(Differing(plain, next), 0);
}

}  // namespace
