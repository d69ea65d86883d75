#pragma once
// TScreenCache: a still picture that covers the screen (a window's backdrop), drawn once
// through the render scale into a texture of the output's own pixel size and from then on
// copied pixel for pixel. Scaling a screen-sized picture to the window is the dearest draw
// a software renderer makes; a copy at the output's size costs a fraction of it, and the
// pixels are the same, since the scaling is the one the renderer would make every frame.
//
// The cache is made again when the picture's texture, its place or scale, the output's
// size or the render scale changes, and after Invalidate (the renderer's targets lost).
// Without render targets the picture is drawn as usual.

#include <cstdint>

#include "gfx/texture.h"

class StaticImage;

class TScreenCache {
public:
    // The image at the alpha, from the cache.
    void Draw(StaticImage& image, float alpha);
    void Invalidate() { mCache.Reset(); }
    bool IsCached() const { return static_cast<bool>(mCache); }

private:
    struct TKey {
        const void* texture = nullptr;
        int32_t outputW = 0;
        int32_t outputH = 0;
        float renderScaleX = 0.0f;
        float renderScaleY = 0.0f;
        float x = 0.0f;
        float y = 0.0f;
        float scaleX = 0.0f;
        float scaleY = 0.0f;
        bool operator==(const TKey&) const = default;
    };
    bool Rebuild(StaticImage& image, const TKey& key);

    TTextureHandle mCache;
    TKey mKey;
    // The cache holds no see-through pixel.
    bool mCovered = false;
};
