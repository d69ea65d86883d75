#pragma once
// A stack of scaled, blended layers kept as one texture the size of the view they are seen
// in. Drawing each layer scaled and blended every frame costs a software renderer most of a
// frame; a view whose layers change only when the player zooms, pans or paints is composed
// once, on the CPU, and each frame copies it unscaled. When only some layers' colours change,
// or a layer's pixels were rewritten in one rectangle, only where they have pixels in the
// rectangles they cover is composed again, so a change costs what it touches, not what the
// view shows.
//
// The composition samples a layer as SDL copies a scaled texture (nearest or linear by the
// texture's scale mode, pixel centres onto pixel centres, a destination rectangle cut to
// whole pixels) and blends in straight alpha, so the cached view looks like the layers
// drawn one by one; it differs only by rounding. It works inside the view alone: however
// far a layer is zoomed, no buffer is larger than the view.
//
// Everything here is the main thread's: the renderer is not thread-safe.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "gfx/texture.h"

// One layer of the stack. Pixels are 32-bit with alpha in the top byte; the other three
// bytes may be in any order the layers share (the composition works in SDL's ABGR8888 and
// hands the renderer ARGB8888).
struct TComposedLayer {
    // Names the layer between two updates: what a change of its colour is matched by.
    int32_t id = 0;
    // The source: rows of pixels, or rows of alpha bytes whose colour is the modulation's.
    const uint32_t* pixels = nullptr;
    const uint8_t* alpha = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;  // elements to the next row
    // The part of the source drawn (what of it lies off the source is cut away, as SDL cuts
    // it), and where, in the view's own pixels (its top-left corner 0, 0). The destination
    // may reach outside the view.
    SDL_Rect source{0, 0, 0, 0};
    SDL_Rect dest{0, 0, 0, 0};
    // In the view's pixels; only what lies inside it is drawn. Empty: the whole view.
    SDL_Rect clip{0, 0, 0, 0};
    bool linear = false;
    // Colour and alpha modulation, bytes in the pixels' order (alpha on top), as SDL's
    // texture colour and alpha modulation: each channel times byte / 255.
    uint32_t modulate = 0xFFFFFFFFu;
};

// Texture pixels as the renderer holds them, read back once (ABGR8888 rows).
struct TTexturePixels {
    TTextureHandle texture;  // kept, so that the pointer names the same texture
    std::vector<uint32_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    bool linear = false;
};

// Whether SDL filters the texture when it scales it (its scale mode is not nearest).
bool SamplesLinear(const TTextureHandle& texture);
// Whether a texture made now would be filtered: SDL takes the scale mode of a new texture
// from its scale-quality hint. What layers of plain pixel rows sample like, so that they
// look as a texture of the same pixels would.
bool NewTexturesSampleLinear();

// A logical position or length in the renderer's pixels, as SDL's software renderer turns
// a draw's float rectangle into its own: scaled, then truncated.
int32_t LogicalToDevice(float value, float scale);
// A logical clip rectangle in the renderer's pixels, as SDL turns one into its own: the
// corner rounded up, the size down.
SDL_Rect LogicalClipToDevice(const SDL_Rect& rect, float scaleX, float scaleY);

class TComposedView {
public:
    TComposedView() = default;
    TComposedView(const TComposedView&) = delete;
    TComposedView& operator=(const TComposedView&) = delete;

    // Brings the cached view up to date with the layers (bottom first), at `place` in the
    // renderer's pixels. Composes it whole when the place, the backdrop or any layer's
    // source or placement changed; otherwise only where a layer came, went or changed its
    // modulation, and where MarkChanged said a source changed. An opaque backdrop is what
    // lies under the view (the view is then opaque and copied without blending); without
    // one the view is transparent where no layer covers it.
    void Update(const SDL_Rect& place, std::optional<uint32_t> backdrop, std::vector<TComposedLayer> layers);
    // The pixels of the layer's source were rewritten in place in this rectangle (source
    // pixels); the next Update composes what they cover.
    void MarkChanged(int32_t id, const SDL_Rect& sourceRect);
    // Copies the cached view unscaled to its place, the render scale set aside for the copy
    // (the clip is left off). Nothing before the first Update.
    void Draw();
    // Forgets the composition: the next Update composes it whole. Makes no renderer call, so
    // it may run on any thread; the texture stays until the next Update or destruction.
    void Reset();

    // The pixels of a texture, read back through a render target on first use and kept
    // while the texture is the same; null without a renderer or when SDL refuses.
    const TTexturePixels* PixelsOf(const TTextureHandle& texture);

    // Counts for tests and benchmarks: pixels composed since construction, and whole
    // compositions.
    int64_t ComposedPixels() const { return mComposedPixels; }
    int32_t WholeCompositions() const { return mWholeCompositions; }
    const SDL_Rect& GetPlace() const { return mPlace; }

private:
    // Source index pair and the weight of the second (0..256) for each destination pixel of
    // a layer, over the part of the view it covers.
    struct TAxisSample {
        int32_t first = 0;
        int32_t second = 0;
        uint32_t weight = 0;
    };
    struct TPlacedLayer {
        TComposedLayer layer;
        SDL_Rect source{0, 0, 0, 0};   // the layer's source rectangle cut to the source
        SDL_Rect covered{0, 0, 0, 0};  // view pixels the layer draws into
        std::vector<TAxisSample> columns;
        std::vector<TAxisSample> rows;
        // For each view row of `covered`, the view columns from the first to past the last
        // that sample a pixel of the layer whose alpha is not none (empty: none), found
        // when first needed.
        std::vector<std::pair<int32_t, int32_t>> shownColumns;
    };

    bool SamePlacement(const TComposedLayer& a, const TComposedLayer& b) const;
    void Place(TPlacedLayer& placed) const;
    void ComposeRect(const SDL_Rect& rect);
    // The composed pixels of a rectangle of the view to the texture.
    void Upload(const SDL_Rect& rect);
    // A layer changed its colour, came or went: where its change shows. A layer's
    // rectangle is mostly see-through (a region of the picture, a glyph): only bands of
    // view rows where it has pixels, each as wide as they reach, are composed again.
    void AddShown(TPlacedLayer& placed, std::vector<SDL_Rect>& rects) const;
    static void FindShown(TPlacedLayer& placed);
    // The view pixels a source rectangle of a layer reaches, its filter's reach included.
    SDL_Rect CoveredBy(const TPlacedLayer& placed, const SDL_Rect& sourceRect) const;
    bool EnsureTexture();

    SDL_Rect mPlace{0, 0, 0, 0};
    std::optional<uint32_t> mBackdrop;
    std::vector<TPlacedLayer> mLayers;
    std::vector<SDL_Rect> mPending;
    bool mWhole = true;
    SDL_Rect mContent{0, 0, 0, 0};  // what a transparent view holds: all a copy needs
    TTextureHandle mTexture;
    // Each copy stays where it is while kept: layers point into it.
    std::vector<std::unique_ptr<TTexturePixels>> mReadBack;
    // One row being composed: straight colour sums and what is left uncovered; and the
    // view's finished pixels, from which changed rectangles go to the texture.
    std::vector<float> mRowColour;
    std::vector<float> mRowLeft;
    std::vector<uint32_t> mOut;
    int64_t mComposedPixels = 0;
    int32_t mWholeCompositions = 0;
};
