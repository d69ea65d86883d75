#include "platform/render_copy.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
// Larger destinations go through the geometry path (see the header).
constexpr double kMaxCopySide = 4096.0;

// A whole number that an SDL_Rect field holds exactly, with room left for SDL to add a
// position and a size without overflowing.
bool IsWholeInt(float v) {
    if (!std::isfinite(v) || v != std::floor(v)) return false;
    constexpr float kLimit = static_cast<float>(std::numeric_limits<int>::max() / 2);
    return v >= -kLimit && v <= kLimit;
}

SDL_RendererFlip ToSdlFlip(int flip) {
    int f = SDL_FLIP_NONE;
    if ((flip & 1) != 0) f |= SDL_FLIP_HORIZONTAL;
    if ((flip & 2) != 0) f |= SDL_FLIP_VERTICAL;
    return static_cast<SDL_RendererFlip>(f);
}

}  // namespace

int RenderCopyExFloatGeometry(SDL_Renderer* renderer, SDL_Texture* texture, float srcX, float srcY,
                              float srcW, float srcH, float dstX, float dstY, float scaleX, float scaleY,
                              double angle, float centreX, float centreY, int flip) {
    if (renderer == nullptr || texture == nullptr) return -1;
    int texW = 0;
    int texH = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH) != 0) return -1;
    if (texW <= 0 || texH <= 0) return 0;

    float u0 = srcX / static_cast<float>(texW);
    float u1 = (srcX + srcW) / static_cast<float>(texW);
    float v0 = srcY / static_cast<float>(texH);
    float v1 = (srcY + srcH) / static_cast<float>(texH);
    // Mirroring happens inside the destination rectangle, before the rotation.
    if ((flip & 1) != 0) std::swap(u0, u1);
    if ((flip & 2) != 0) std::swap(v0, v1);

    const double w = static_cast<double>(srcW) * scaleX;
    const double h = static_cast<double>(srcH) * scaleY;
    const double cx = static_cast<double>(centreX) * scaleX;
    const double cy = static_cast<double>(centreY) * scaleY;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Corners relative to the destination point, turned about the centre. With y pointing
    // down this rotation is clockwise on screen, as SDL_RenderCopyEx turns.
    const double local[4][2] = {{0.0, 0.0}, {w, 0.0}, {w, h}, {0.0, h}};
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};

    SDL_Color colour{255, 255, 255, 255};
    SDL_GetTextureColorMod(texture, &colour.r, &colour.g, &colour.b);
    SDL_GetTextureAlphaMod(texture, &colour.a);

    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        const double dx = local[i][0] - cx;
        const double dy = local[i][1] - cy;
        vertices[i].position.x = static_cast<float>(dstX + cx + dx * c - dy * s);
        vertices[i].position.y = static_cast<float>(dstY + cy + dx * s + dy * c);
        vertices[i].color = colour;
        vertices[i].tex_coord.x = uv[i][0];
        vertices[i].tex_coord.y = uv[i][1];
    }
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    return SDL_RenderGeometry(renderer, texture, vertices, 4, kIndices, 6);
}

int RenderCopyExFloat(SDL_Renderer* renderer, SDL_Texture* texture, float srcX, float srcY, float srcW,
                      float srcH, float dstX, float dstY, float scaleX, float scaleY, double angle,
                      float centreX, float centreY, int flip) {
    if (renderer == nullptr || texture == nullptr) return -1;
    const double dstW = std::fabs(static_cast<double>(srcW) * scaleX);
    const double dstH = std::fabs(static_cast<double>(srcH) * scaleY);
    // Nothing can be drawn at a place or a size that is not a number.
    if (!std::isfinite(dstW) || !std::isfinite(dstH) || !std::isfinite(dstX) || !std::isfinite(dstY) ||
        !std::isfinite(angle) || !std::isfinite(centreX) || !std::isfinite(centreY)) {
        return 0;
    }
    const bool huge = dstW > kMaxCopySide || dstH > kMaxCopySide;
    const bool whole = IsWholeInt(srcX) && IsWholeInt(srcY) && IsWholeInt(srcW) && IsWholeInt(srcH);
    if (huge && whole && angle == 0.0 && flip == 0) {
        // The plain copy: SDL blits the part that lands on the target.
        const SDL_Rect src{static_cast<int>(srcX), static_cast<int>(srcY), static_cast<int>(srcW),
                           static_cast<int>(srcH)};
        const SDL_FRect dst{dstX, dstY, srcW * scaleX, srcH * scaleY};
        return SDL_RenderCopyF(renderer, texture, &src, &dst);
    }
    if (huge || !whole) {
        return RenderCopyExFloatGeometry(renderer, texture, srcX, srcY, srcW, srcH, dstX, dstY, scaleX,
                                         scaleY, angle, centreX, centreY, flip);
    }
    const SDL_Rect src{static_cast<int>(srcX), static_cast<int>(srcY), static_cast<int>(srcW),
                       static_cast<int>(srcH)};
    const SDL_FRect dst{dstX, dstY, srcW * scaleX, srcH * scaleY};
    // SDL's centre is relative to the destination rectangle, in destination pixels; a null
    // centre would mean the middle, so it is always given.
    const SDL_FPoint centre{centreX * scaleX, centreY * scaleY};
    return SDL_RenderCopyExF(renderer, texture, &src, &dst, angle * kDegreesPerRadian, &centre, ToSdlFlip(flip));
}
