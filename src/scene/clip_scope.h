#pragma once
// While it lives, the renderer draws only inside the rectangle; at its end the clip that
// was set before (an enclosing space's or object's) comes back. A width of 0, or no
// renderer, clips nothing.

#include <SDL.h>

#include <cstdint>

class TClipScope {
public:
    explicit TClipScope(const int32_t (&rect)[4]);
    ~TClipScope();
    TClipScope(const TClipScope&) = delete;
    TClipScope& operator=(const TClipScope&) = delete;

private:
    SDL_Renderer* mRenderer = nullptr;
    SDL_Rect mPrevious{0, 0, 0, 0};
    bool mHadClip = false;
};
