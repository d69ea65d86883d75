#pragma once
// TScaledCopies: a texture's copies stretched once to the sizes SDL's software renderer
// draws it at. That renderer stretches a filtered, blended copy anew on every draw: it
// copies the source into a fresh surface, stretches that into another of the destination's
// size and blends the result, two allocations and a pass over both sizes per draw, which
// is most of an idle frame under a render scale. A copy kept at the destination's size is
// blended as it is, and the pixels come out the same: the stretch is the one SDL makes (a
// filtered stretch into a surface of its own, without blending), and the blend and the
// clip at the target's edges follow it in either case.
//
// Only the software renderer is served (GPU renderers sample while they draw), only
// upright unmirrored draws (SDL's rotation stretches in a way of its own) and only
// filtered textures whose pixels change through their TTexture alone (render targets are
// drawn into behind its back). A size is kept once it was asked for twice, so that a
// picture whose scale changes every frame makes no copies. A texture keeps a few copies of
// any size, and more while they hold no more pixels together than twice its own: a sheet
// drawn piece by piece (a font's glyphs, an animation's frames) keeps a copy of each
// piece. The least lately drawn goes first.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/window_frame.h"

class TScaledCopies {
public:
    TScaledCopies() = default;
    TScaledCopies(const TScaledCopies&) = delete;
    TScaledCopies& operator=(const TScaledCopies&) = delete;

    // Draws as RenderCopyExFloat does an upright, unmirrored copy, from a kept copy, with
    // the texture's blend mode and modulation. False, with nothing drawn, when no copy
    // serves this draw.
    bool Draw(SDL_Renderer* renderer, SDL_Texture* texture, float srcX, float srcY, float srcW, float srcH,
              float dstX, float dstY, float scaleX, float scaleY);
    // The texture's pixels changed: every copy is dropped.
    void Clear();
    size_t GetCount() const { return mCopies.size(); }

    // Copies a texture keeps whatever their size.
    static constexpr size_t kFewCopies = 4;
    // Copies a texture keeps at the most, however small.
    static constexpr size_t kMaxCopies = 256;

private:
    struct TKey {
        SDL_Rect source{0, 0, 0, 0};
        int w = 0;
        int h = 0;
        bool operator==(const TKey& other) const {
            return source.x == other.source.x && source.y == other.source.y && source.w == other.source.w &&
                   source.h == other.source.h && w == other.w && h == other.h;
        }
    };
    struct TTextureDeleter {
        void operator()(SDL_Texture* texture) const { FrameDestroyTexture(texture); }
    };
    struct TCopy {
        TKey key;
        std::unique_ptr<SDL_Texture, TTextureDeleter> texture;
        uint64_t lastUse = 0;
    };

    // The kept copy for the key; one is made when the key was asked for before.
    SDL_Texture* Find(SDL_Renderer* renderer, SDL_Texture* texture, const TKey& key, Uint32 format,
                      uint64_t texturePixels);

    std::vector<TCopy> mCopies;
    // Sizes asked for once and not kept yet, the latest last.
    std::vector<TKey> mAsked;
    uint64_t mUses = 0;
    // The pixels of every kept copy together.
    uint64_t mPixels = 0;
};
