#include "core/renderer.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "core/global_context.h"
#include "core/log.h"
#include "platform/window_frame.h"

namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

// Whether the player named a renderer with SDL_RENDER_DRIVER (the hint or the variable).
const char* ForcedDriver() {
    const char* name = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return name != nullptr && name[0] != '\0' ? name : nullptr;
}

// The software renderer presents the window's framebuffer; with framebuffer acceleration
// on (SDL's default on X11, and what start-up asks) every present goes through OpenGL,
// which costs far more than the drawing. SDL reads the hint when the framebuffer is first
// made, so it must be set before the software renderer is.
void TurnFramebufferAccelerationOff() { SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"); }

bool IsSoftwareRenderer(const SDL_RendererInfo& info) {
    return (info.flags & SDL_RENDERER_SOFTWARE) != 0 || (info.name != nullptr && std::strcmp(info.name, "software") == 0);
}

// What OpenGL says it runs on, for a renderer of the OpenGL family whose context is current
// on the window; empty for any other renderer or when OpenGL does not say.
std::string GlRendererName(SDL_Window* window, const SDL_RendererInfo& info) {
    if (info.name == nullptr || std::strncmp(info.name, "opengl", 6) != 0) return {};
    if (SDL_GL_GetCurrentContext() == nullptr || SDL_GL_GetCurrentWindow() != window) return {};
    using TGetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<TGetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) return {};
    const unsigned char* name = getString(kGlRenderer);
    return name != nullptr ? reinterpret_cast<const char*>(name) : std::string();
}

}  // namespace

bool IsSoftwareRasteriser(const std::string& glRenderer) {
    return glRenderer.find("llvmpipe") != std::string::npos || glRenderer.find("softpipe") != std::string::npos;
}

TRenderer::TRenderer(SDL_Window* window) {
    if (window == nullptr) return;
    const char* forced = ForcedDriver();
    if (forced != nullptr) {
        LogPrintf(GetLog(), "renderer asked for by SDL_RENDER_DRIVER: %s", forced);
        if (SDL_strcasecmp(forced, "software") == 0) TurnFramebufferAccelerationOff();
    }
    mRenderer = SDL_CreateRenderer(window, -1,
                                   SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    SDL_RendererInfo info{};
    if (mRenderer == nullptr) {
        LogPrintf(GetLog(), "accelerated renderer unavailable: %s", SDL_GetError());
    } else if (SDL_GetRendererInfo(mRenderer, &info) == 0 && !IsSoftwareRenderer(info)) {
        mGlRenderer = GlRendererName(window, info);
        if (!mGlRenderer.empty()) LogPrintf(GetLog(), "renderer %s draws through %s", info.name, mGlRenderer.c_str());
        // OpenGL on a software rasteriser draws every pixel on the CPU, on many threads,
        // several times dearer than SDL's own software renderer.
        if (forced == nullptr && IsSoftwareRasteriser(mGlRenderer)) {
            LogPrintf(GetLog(), "%s is a software rasteriser: the software renderer is used instead of %s",
                      mGlRenderer.c_str(), info.name);
            SDL_DestroyRenderer(mRenderer);
            mRenderer = nullptr;
            mGlRenderer.clear();
        }
    }
    if (mRenderer == nullptr) {
        TurnFramebufferAccelerationOff();
        mRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (mRenderer == nullptr) {
        LogPrintf(GetLog(), "no renderer: %s", SDL_GetError());
        return;
    }
    if (SDL_GetRendererInfo(mRenderer, &info) == 0) {
        LogPrintf(GetLog(), "renderer driver %s", info.name ? info.name : "");
        mDirect3D = (info.name != nullptr && std::strcmp(info.name, "direct3d") == 0) ? 1 : 0;
        mSoftware = IsSoftwareRenderer(info);
        // The software renderer reports vsync although its presents never wait; so does
        // one that SDL_RENDER_DRIVER=software made out of the accelerated request.
        mVsync = !mSoftware && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
}

TRenderer::~TRenderer() {
    if (mRenderer != nullptr) {
        ReleaseWindowFrame();
        SDL_DestroyRenderer(mRenderer);
    }
    if (gGlobalContext.renderer == this) gGlobalContext.renderer = nullptr;
}

void TRenderer::FillRect(int32_t x, int32_t y, int32_t w, int32_t h, const float color[4]) {
    if (mRenderer == nullptr) return;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(mRenderer, &r, &g, &b, &a);
    const auto component = [](float v) { return static_cast<Uint8>(static_cast<int>(v * 255.0f) & 0xFF); };
    SDL_SetRenderDrawColor(mRenderer, component(color[0]), component(color[1]), component(color[2]),
                           component(color[3]));
    const SDL_Rect rect{x, y, w, h};
    // An opaque colour looks the same blended or not, and a software renderer fills
    // several times faster without blending.
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(mRenderer, &mode);
    const bool opaque = component(color[3]) == 0xFF;
    if (opaque) SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
    FrameFillRect(mRenderer, &rect);
    if (opaque) SDL_SetRenderDrawBlendMode(mRenderer, mode);
    SDL_SetRenderDrawColor(mRenderer, r, g, b, a);
}

TRenderer* RecreateRenderer(SDL_Window* window) {
    DestroyRenderer();
    gGlobalContext.renderer = new TRenderer(window);
    return gGlobalContext.renderer;
}

TRenderer* GetRenderer() { return gGlobalContext.renderer; }

SDL_Renderer* GetSdlRenderer() {
    TRenderer* renderer = GetRenderer();
    return renderer != nullptr ? renderer->GetRenderer() : nullptr;
}

void DestroyRenderer() { delete gGlobalContext.renderer; }

void DrawRectOutline(int32_t x, int32_t y, int32_t w, int32_t h, const float color[4]) {
    TRenderer* renderer = GetRenderer();
    if (renderer == nullptr) return;
    renderer->FillRect(x, y, w, 1, color);
    renderer->FillRect(x, y + h - 1, w, 1, color);
    renderer->FillRect(x, y, 1, h, color);
    renderer->FillRect(x + w - 1, y, 1, h, color);
}
