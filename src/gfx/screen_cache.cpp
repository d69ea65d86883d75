/*
 * Draws a still picture through a texture of the output's pixel size, rebuilt when the key built
 * for the current draw differs from the stored one. Draw builds that key, lets Rebuild render the
 * picture once if needed, then copies the texture at render scale 1. Whenever the cache cannot be
 * used or made, the picture is drawn directly. The caller's render scale is put back after either
 * step.
 */
#include "gfx/screen_cache.h"

#include <SDL.h>

#include "core/renderer.h"
#include "gfx/static_image.h"
#include "platform/window_frame.h"

namespace {
constexpr int32_t kRenderTargetAccess = 2;
}  // namespace

bool TScreenCache::Rebuild(StaticImage& image, const TKey& key) {
    mCache = CreateBlankTexture(key.outputW, key.outputH, kRenderTargetAccess, SDL_PIXELFORMAT_ARGB8888);
    if (!mCache) return false;
    SDL_Renderer* renderer = GetRenderer()->GetRenderer();
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    if (FrameSetTarget(renderer, mCache->GetSdlTexture()) != 0) {
        // Dropping the texture keeps a half-made cache from passing for a finished one; the next
        // draw tries again.
        mCache.Reset();
        return false;
    }
    // Switching to a texture target resets the scale in SDL, so the caller's scale is set again
    // for the picture to land on the same pixels.
    SDL_RenderSetScale(renderer, key.renderScaleX, key.renderScaleY);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
    // Cleared to fully transparent, so parts the picture leaves uncovered let the background
    // through. The draw colour is shared renderer state and is restored after the clear.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    FrameClear(renderer);
    SDL_SetRenderDrawColor(renderer, r, g, b, a);
    // Drawn at full alpha because Draw applies the requested alpha to the copy; a fade therefore
    // needs no rebuild.
    image.Draw(1.0f);
    // The copy needs no blending when the picture is opaque and covers the whole cache: an
    // upright opaque picture does when it covers the four corners.
    mCovered = false;
    const TTextureHandle texture = image.GetTexture();
    if (texture && texture->IsOpaque() && image.GetAngle() == 0.0f) {
        mCovered = true;
        SDL_RenderSetScale(renderer, 1.0f, 1.0f);
        for (const SDL_Point& corner : {SDL_Point{0, 0}, SDL_Point{key.outputW - 1, 0}, SDL_Point{0, key.outputH - 1},
                                        SDL_Point{key.outputW - 1, key.outputH - 1}}) {
            uint32_t pixel = 0;
            const SDL_Rect one{corner.x, corner.y, 1, 1};
            if (FrameReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0 || (pixel >> 24) != 0xFF) {
                mCovered = false;
            }
        }
    }
    FrameSetTarget(renderer, previous);
    SDL_RenderSetScale(renderer, key.renderScaleX, key.renderScaleY);
    mKey = key;
    return true;
}

void TScreenCache::Draw(StaticImage& image, float alpha) {
    TRenderer* record = GetRenderer();
    TTextureHandle texture = image.GetTexture();
    if (record == nullptr || !record->IsValid() || !texture || !image.IsVisible()) {
        image.Draw(alpha);
        return;
    }
    SDL_Renderer* renderer = record->GetRenderer();
    TKey key;
    key.texture = texture->GetSdlTexture();
    // The size of what is drawn into: a target texture when one is set, else the window.
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer)) {
        SDL_QueryTexture(target, nullptr, nullptr, &key.outputW, &key.outputH);
    } else {
        SDL_GetRendererOutputSize(renderer, &key.outputW, &key.outputH);
    }
    SDL_RenderGetScale(renderer, &key.renderScaleX, &key.renderScaleY);
    key.x = image.GetX();
    key.y = image.GetY();
    key.scaleX = image.GetScaleX();
    key.scaleY = image.GetScaleY();
    if ((!mCache || !(key == mKey)) && !Rebuild(image, key)) {
        image.Draw(alpha);
        return;
    }
    SDL_Texture* cache = mCache->GetSdlTexture();
    // Blending is skipped only at full alpha: a covered cache at alpha 0.5 must still mix with
    // what lies beneath.
    const bool opaque = mCovered && alpha >= 1.0f;
    SDL_SetTextureBlendMode(cache, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(cache, ModulationByte(alpha));
    // The cache is already in output pixels. With a render scale of 1.5, a 1920-pixel-wide cache
    // would otherwise be stretched to 2880.
    SDL_RenderSetScale(renderer, 1.0f, 1.0f);
    const SDL_FRect whole{0.0f, 0.0f, static_cast<float>(key.outputW), static_cast<float>(key.outputH)};
    FrameCopy(renderer, cache, nullptr, &whole);
    SDL_RenderSetScale(renderer, key.renderScaleX, key.renderScaleY);
}
