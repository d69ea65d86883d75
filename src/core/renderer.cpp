#include "core/renderer.h"

#include <SDL.h>

#include <cstring>

#include "core/global_context.h"
#include "core/log.h"
#include "platform/window_frame.h"

TRenderer::TRenderer(SDL_Window* window) {
    if (window == nullptr) return;
    mRenderer = SDL_CreateRenderer(window, -1,
                                   SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    bool vsyncAsked = true;
    if (mRenderer == nullptr) {
        LogPrintf(GetLog(), "accelerated renderer unavailable: %s", SDL_GetError());
        // The software renderer draws into the window's framebuffer, which the start-up hint
        // would route through an accelerated renderer (on X11, every frame through GL, far
        // slower than SDL's own choice of framebuffer).
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        mRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        vsyncAsked = false;
    }
    if (mRenderer == nullptr) {
        LogPrintf(GetLog(), "no renderer: %s", SDL_GetError());
        return;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(mRenderer, &info) == 0) {
        LogPrintf(GetLog(), "renderer driver %s", info.name ? info.name : "");
        mDirect3D = (info.name != nullptr && std::strcmp(info.name, "direct3d") == 0) ? 1 : 0;
        // The software renderer reports vsync although its presents never wait.
        mVsync = vsyncAsked && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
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
