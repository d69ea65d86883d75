#pragma once
// Tests that draw: SDL video on the dummy driver, a hidden window with the software
// renderer as the global renderer record, ARGB8888 render targets read back pixel by pixel,
// and PNG files written into the sandbox's assets/ folder.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/display.h"
#include "core/global_context.h"
#include "core/renderer.h"
#include "data/xml.h"
#include "gfx/fonts/font_registry.h"
#include "support/sandbox.h"

class VideoTest : public testsupport::SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        gDisplay = TDisplaySizes{};
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        mWindow = SDL_CreateWindow("test", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
        ASSERT_NE(mWindow, nullptr) << SDL_GetError();
        TRenderer* record = RecreateRenderer(mWindow);
        ASSERT_TRUE(record != nullptr && record->IsValid());
    }
    void TearDown() override {
        if (mTarget != nullptr) SDL_DestroyTexture(mTarget);
        mTarget = nullptr;
        DestroyRenderer();
        if (mWindow != nullptr) SDL_DestroyWindow(mWindow);
        mWindow = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        gDisplay = TDisplaySizes{};
        SandboxTest::TearDown();
    }

    static SDL_Renderer* Sdl() { return GetRenderer()->GetRenderer(); }

    // A fresh ARGB8888 target of w x h, current and cleared to the colour.
    void BeginTarget(int w, int h, uint32_t clearArgb = 0x00000000) {
        if (mTarget != nullptr) SDL_DestroyTexture(mTarget);
        mTarget = SDL_CreateTexture(Sdl(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        ASSERT_NE(mTarget, nullptr) << SDL_GetError();
        mTargetW = w;
        mTargetH = h;
        ASSERT_EQ(SDL_SetRenderTarget(Sdl(), mTarget), 0);
        SDL_SetRenderDrawBlendMode(Sdl(), SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(Sdl(), (clearArgb >> 16) & 0xFF, (clearArgb >> 8) & 0xFF, clearArgb & 0xFF,
                               clearArgb >> 24);
        SDL_RenderClear(Sdl());
    }
    std::vector<uint32_t> ReadTarget() {
        std::vector<uint32_t> pixels(static_cast<size_t>(mTargetW * mTargetH));
        EXPECT_EQ(SDL_RenderReadPixels(Sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), mTargetW * 4), 0)
            << SDL_GetError();
        return pixels;
    }
    // The target read back; with LUMOVEX_SHOTS naming a folder, also written there as
    // <name>.png for a person to look at.
    std::vector<uint32_t> ReadShot(const std::string& name) {
        std::vector<uint32_t> pixels = ReadTarget();
        if (const char* folder = std::getenv("LUMOVEX_SHOTS")) {
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), mTargetW, mTargetH, 32,
                                                                      mTargetW * 4, SDL_PIXELFORMAT_ARGB8888);
            IMG_SavePNG(surface, (std::string(folder) + "/" + name + ".png").c_str());
            SDL_FreeSurface(surface);
        }
        return pixels;
    }
    int TargetW() const { return mTargetW; }
    int TargetH() const { return mTargetH; }

    // Registers the fonts the sandbox's "fonts.xml" lists; false when it has no root.
    static bool LoadFontList() {
        std::unique_ptr<TiXmlDocument> document;
        TiXmlElement* root = LoadXmlRoot("fonts.xml", document);
        if (root != nullptr) GetFontRegistry()->Load(root);
        return root != nullptr;
    }

    // An ARGB8888 surface filled by the function (caller frees).
    static SDL_Surface* MakeSurface(int w, int h, const std::function<uint32_t(int, int)>& argb) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < w; ++x) row[x] = argb(x, y);
        }
        return s;
    }
    // Writes an ARGB image as PNG below the sandbox root (e.g. "assets/a/b.png").
    void SavePng(const std::string& relative, int w, int h, const std::function<uint32_t(int, int)>& argb) {
        Box().WriteFile(relative, "");
        SDL_Surface* s = MakeSurface(w, h, argb);
        ASSERT_EQ(IMG_SavePNG(s, Box().Path(relative).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }
    // A palette PNG whose entry i is the grey level i.
    void SaveGreyPalettePng(const std::string& relative, int w, int h, const std::function<uint8_t(int, int)>& level) {
        Box().WriteFile(relative, "");
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 8, SDL_PIXELFORMAT_INDEX8);
        SDL_Color colours[256];
        for (int i = 0; i < 256; ++i) colours[i] = SDL_Color{Uint8(i), Uint8(i), Uint8(i), 255};
        SDL_SetPaletteColors(s->format->palette, colours, 0, 256);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) static_cast<uint8_t*>(s->pixels)[y * s->pitch + x] = level(x, y);
        }
        ASSERT_EQ(IMG_SavePNG(s, Box().Path(relative).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }
    // A JPEG of one colour (0xRRGGBB) at the best quality; its pixels come back within a
    // step or two of the colour.
    void SaveJpeg(const std::string& relative, int w, int h, uint32_t rgb) {
        Box().WriteFile(relative, "");
        SDL_Surface* s = MakeSurface(w, h, [rgb](int, int) { return 0xFF000000u | rgb; });
        ASSERT_EQ(IMG_SaveJPG(s, Box().Path(relative).c_str(), 100), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }
    // An opaque 24-bit PNG (no alpha channel) of the colour function (0xRRGGBB).
    void SaveRgbPng(const std::string& relative, int w, int h, const std::function<uint32_t(int, int)>& rgb) {
        Box().WriteFile(relative, "");
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 3;
                const uint32_t c = rgb(x, y);
                p[0] = (c >> 16) & 0xFF;
                p[1] = (c >> 8) & 0xFF;
                p[2] = c & 0xFF;
            }
        }
        ASSERT_EQ(IMG_SavePNG(s, Box().Path(relative).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }

private:
    SDL_Window* mWindow = nullptr;
    SDL_Texture* mTarget = nullptr;
    int mTargetW = 0;
    int mTargetH = 0;
};
