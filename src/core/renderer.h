#pragma once
// The renderer record through which all drawing reaches SDL.

#include <cstdint>
#include <string>

struct SDL_Renderer;
struct SDL_Window;

class TRenderer {
public:
    // Tries an accelerated renderer with vsync and render targets, then the software
    // renderer with render targets. An accelerated renderer that is OpenGL on a software
    // rasteriser gives way to the software renderer, unless the player named a renderer
    // with SDL_RENDER_DRIVER. The software renderer is always made with framebuffer
    // acceleration off. IsValid tells whether a renderer was made.
    explicit TRenderer(SDL_Window* window);
    ~TRenderer();
    TRenderer(const TRenderer&) = delete;
    TRenderer& operator=(const TRenderer&) = delete;

    bool IsValid() const { return mRenderer != nullptr; }
    SDL_Renderer* GetRenderer() const { return mRenderer; }
    // Whether presents may wait for the display: asked for and not the software renderer.
    bool HasVsync() const { return mVsync; }
    bool IsSoftware() const { return mSoftware; }
    // What OpenGL says it draws through (GL_RENDERER) when the renderer is OpenGL; else empty.
    const std::string& GetGlRenderer() const { return mGlRenderer; }
    bool IsDirect3D() const { return mDirect3D != 0; }

    // Fills x, y, w, h with a colour of four floats in 0..1, keeping the draw colour and
    // blend mode (an opaque colour is written without blending).
    void FillRect(int32_t x, int32_t y, int32_t w, int32_t h, const float color[4]);

    int32_t mViewportX = 0;
    int32_t mViewportY = 0;

private:
    SDL_Renderer* mRenderer = nullptr;
    uint8_t mDirect3D = 0;
    bool mVsync = false;
    bool mSoftware = false;
    std::string mGlRenderer;
};

// Whether OpenGL's GL_RENDERER text names one of Mesa's software rasterisers.
bool IsSoftwareRasteriser(const std::string& glRenderer);

// Replaces the global renderer record with a new one on the given window; answers it.
TRenderer* RecreateRenderer(SDL_Window* window);
TRenderer* GetRenderer();
// The record's SDL renderer; null without a record.
SDL_Renderer* GetSdlRenderer();
// Destroys the renderer record and clears its slot.
void DestroyRenderer();

void DrawRectOutline(int32_t x, int32_t y, int32_t w, int32_t h, const float color[4]);
