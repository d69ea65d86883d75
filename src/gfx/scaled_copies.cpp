#include "gfx/scaled_copies.h"
#include "platform/window_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// What RenderCopyExFloat hands to SDL whole; larger draws take its other paths.
constexpr float kMaxSide = 4096.0f;

bool ToWhole(float value, int& out) {
    if (!std::isfinite(value) || value != std::floor(value) || std::fabs(value) > kMaxSide * 4.0f) return false;
    out = static_cast<int>(value);
    return true;
}

bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && info.name != nullptr && std::strcmp(info.name, "software") == 0;
}

}  // namespace

bool TScaledCopies::Draw(SDL_Renderer* renderer, SDL_Texture* texture, float srcX, float srcY, float srcW,
                         float srcH, float dstX, float dstY, float scaleX, float scaleY) {
    if (renderer == nullptr || texture == nullptr) return false;
    if (!(scaleX > 0.0f) || !(scaleY > 0.0f) || !std::isfinite(dstX) || !std::isfinite(dstY)) return false;
    // A place far off the target goes to RenderCopyExFloat, which draws nothing there:
    // SDL turns places into integers, which such a place overflows.
    if (std::fabs(dstX) > kMaxSide * 4.0f || std::fabs(dstY) > kMaxSide * 4.0f) return false;
    TKey key;
    if (!ToWhole(srcX, key.source.x) || !ToWhole(srcY, key.source.y) || !ToWhole(srcW, key.source.w) ||
        !ToWhole(srcH, key.source.h)) {
        return false;
    }
    Uint32 format = 0;
    int access = 0;
    int texW = 0;
    int texH = 0;
    if (SDL_QueryTexture(texture, &format, &access, &texW, &texH) != 0 || access == SDL_TEXTUREACCESS_TARGET) {
        return false;
    }
    // SDL cuts a source reaching off the texture; such a draw keeps its own path.
    if (key.source.x < 0 || key.source.y < 0 || key.source.w <= 0 || key.source.h <= 0 ||
        key.source.x + key.source.w > texW || key.source.y + key.source.h > texH) {
        return false;
    }
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    if (SDL_GetTextureScaleMode(texture, &mode) != 0 || mode == SDL_ScaleModeNearest) return false;
    // A clip makes SDL cut the source before it stretches, which a kept copy cannot repeat.
    if (SDL_RenderIsClipEnabled(renderer) == SDL_TRUE || !IsSoftware(renderer)) return false;

    // The destination as SDL turns it into its own pixels: scaled, then truncated.
    const float dstW = srcW * scaleX;
    const float dstH = srcH * scaleY;
    float renderScaleX = 1.0f;
    float renderScaleY = 1.0f;
    SDL_RenderGetScale(renderer, &renderScaleX, &renderScaleY);
    const float deviceW = dstW * renderScaleX;
    const float deviceH = dstH * renderScaleY;
    if (dstW > kMaxSide || dstH > kMaxSide || !(deviceW >= 1.0f) || !(deviceH >= 1.0f) || deviceW > kMaxSide ||
        deviceH > kMaxSide) {
        return false;
    }
    key.w = static_cast<int>(deviceW);
    key.h = static_cast<int>(deviceH);
    // Drawn at its own size, nothing is stretched.
    if (key.w == key.source.w && key.h == key.source.h) return false;

    SDL_Texture* copy =
        Find(renderer, texture, key, format, static_cast<uint64_t>(texW) * static_cast<uint64_t>(texH));
    if (copy == nullptr) return false;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_SetTextureColorMod(copy, r, g, b);
    SDL_SetTextureAlphaMod(copy, a);
    SDL_SetTextureBlendMode(copy, blend);
    // The same destination as the texture's own draw: SDL makes of it the copy's size, so
    // it stretches nothing and clips and blends as it would have.
    const SDL_Rect whole{0, 0, key.w, key.h};
    const SDL_FRect dst{dstX, dstY, dstW, dstH};
    return FrameCopy(renderer, copy, &whole, &dst) == 0;
}

void TScaledCopies::Clear() {
    mCopies.clear();
    mAsked.clear();
    mPixels = 0;
}

SDL_Texture* TScaledCopies::Find(SDL_Renderer* renderer, SDL_Texture* texture, const TKey& key, Uint32 format,
                                 uint64_t texturePixels) {
    ++mUses;
    for (TCopy& copy : mCopies) {
        if (copy.key == key) {
            copy.lastUse = mUses;
            return copy.texture.get();
        }
    }
    const auto asked = std::find(mAsked.begin(), mAsked.end(), key);
    if (asked == mAsked.end()) {
        mAsked.push_back(key);
        if (mAsked.size() > kMaxCopies) mAsked.erase(mAsked.begin());
        return nullptr;
    }
    // Made only while the window is the target: SDL resets a texture target's view on
    // each switch, which could not be put back here.
    if (SDL_GetRenderTarget(renderer) != nullptr) return nullptr;
    mAsked.erase(asked);
    std::unique_ptr<SDL_Texture, TTextureDeleter> made(
        SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, key.w, key.h));
    if (made == nullptr) return nullptr;
    float renderScaleX = 1.0f;
    float renderScaleY = 1.0f;
    SDL_RenderGetScale(renderer, &renderScaleX, &renderScaleY);
    if (FrameSetTarget(renderer, made.get()) != 0) return nullptr;
    // The stretch alone: no blending and no modulation, which the draws apply.
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    const bool drawn = FrameCopy(renderer, texture, &key.source, nullptr) == 0;
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_SetTextureBlendMode(texture, blend);
    FrameSetTarget(renderer, nullptr);
    SDL_RenderSetScale(renderer, renderScaleX, renderScaleY);
    if (!drawn) return nullptr;

    const uint64_t pixels = static_cast<uint64_t>(key.w) * static_cast<uint64_t>(key.h);
    while (!mCopies.empty() && (mCopies.size() >= kMaxCopies ||
                                (mCopies.size() >= kFewCopies && mPixels + pixels > 2 * texturePixels))) {
        const auto oldest = std::min_element(mCopies.begin(), mCopies.end(),
                                             [](const TCopy& x, const TCopy& y) { return x.lastUse < y.lastUse; });
        mPixels -= static_cast<uint64_t>(oldest->key.w) * static_cast<uint64_t>(oldest->key.h);
        mCopies.erase(oldest);
    }
    mPixels += pixels;
    mCopies.push_back(TCopy{key, std::move(made), mUses});
    return mCopies.back().texture.get();
}
