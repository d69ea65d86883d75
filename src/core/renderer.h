#pragma once
// The renderer record through which all drawing reaches SDL.

#include <cstdint>

struct SDL_Renderer;
struct SDL_Window;

class TRenderer {
public:
    // Tries an accelerated renderer with vsync and render targets, then the software
    // renderer with render targets. IsValid tells whether either was made.
    explicit TRenderer(SDL_Window* window);
    ~TRenderer();
    TRenderer(const TRenderer&) = delete;
    TRenderer& operator=(const TRenderer&) = delete;

    bool IsValid() const { return mRenderer != nullptr; }
    SDL_Renderer* GetRenderer() const { return mRenderer; }
    bool HasVsync() const { return mVsync; }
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
};

// Replaces the global renderer record with a new one on the given window; answers it.
TRenderer* RecreateRenderer(SDL_Window* window);
TRenderer* GetRenderer();
// The record's SDL renderer; null without a record.
SDL_Renderer* GetSdlRenderer();
// Destroys the renderer record and clears its slot.
void DestroyRenderer();

void DrawRectOutline(int32_t x, int32_t y, int32_t w, int32_t h, const float color[4]);
