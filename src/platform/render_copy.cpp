#include "platform/render_copy.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
// Larger destinations never reach SDL whole (see the header); a visible part of at most
// this many source pixels is drawn pixel by pixel.
constexpr double kMaxCopySide = 4096.0;
constexpr double kMaxPixelCopies = 4096.0;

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

// An unturned copy far larger than the target, of which only the part on the target is
// drawn. SDL's software renderer scales any copy that reaches past the target into a
// surface of the whole destination first (and loses whole pixels to its fixed-point steps
// at such magnifications), so each source pixel under the visible part is copied on its
// own, cut to the target; when there are very many, each is small and their block, hardly
// larger than the target, goes to SDL as one copy. A fractional source, which no
// description gives, draws nothing at such a size.
int CopyVisiblePart(SDL_Renderer* renderer, SDL_Texture* texture, float srcX, float srcY, float srcW, float srcH,
                    float dstX, float dstY, float scaleX, float scaleY, int flip) {
    SDL_Rect view{};
    SDL_RenderGetViewport(renderer, &view);
    double left = 0.0;
    double top = 0.0;
    double right = view.w;
    double bottom = view.h;
    if (SDL_RenderIsClipEnabled(renderer) == SDL_TRUE) {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(renderer, &clip);
        left = std::max(left, static_cast<double>(clip.x));
        top = std::max(top, static_cast<double>(clip.y));
        right = std::min(right, static_cast<double>(clip.x) + clip.w);
        bottom = std::min(bottom, static_cast<double>(clip.y) + clip.h);
    }
    const double x0 = std::max(left, static_cast<double>(dstX));
    const double y0 = std::max(top, static_cast<double>(dstY));
    const double x1 = std::min(right, dstX + static_cast<double>(srcW) * scaleX);
    const double y1 = std::min(bottom, dstY + static_cast<double>(srcH) * scaleY);
    if (!(x1 > x0) || !(y1 > y0)) return 0;
    // Columns and rows of source pixels in destination order, those under the visible part.
    const double c0 = std::floor((x0 - dstX) / scaleX);
    const double c1 = std::min(std::ceil((x1 - dstX) / scaleX), static_cast<double>(srcW));
    const double r0 = std::floor((y0 - dstY) / scaleY);
    const double r1 = std::min(std::ceil((y1 - dstY) / scaleY), static_cast<double>(srcH));
    if (!(IsWholeInt(srcX) && IsWholeInt(srcY) && IsWholeInt(srcW) && IsWholeInt(srcH))) return 0;
    const bool mirrorX = (flip & 1) != 0;
    const bool mirrorY = (flip & 2) != 0;
    if ((c1 - c0) * (r1 - r0) > kMaxPixelCopies) {
        // Many source pixels under the target: each is small, so their block is hardly
        // larger than the target, and SDL may scale it as a whole.
        const double sc0 = mirrorX ? srcW - c1 : c0;
        const double sr0 = mirrorY ? srcH - r1 : r0;
        const SDL_Rect src{static_cast<int>(srcX + sc0), static_cast<int>(srcY + sr0), static_cast<int>(c1 - c0),
                           static_cast<int>(r1 - r0)};
        const SDL_FRect dst{static_cast<float>(dstX + c0 * scaleX), static_cast<float>(dstY + r0 * scaleY),
                            static_cast<float>((c1 - c0) * scaleX), static_cast<float>((r1 - r0) * scaleY)};
        const SDL_FPoint centre{0.0f, 0.0f};
        return SDL_RenderCopyExF(renderer, texture, &src, &dst, 0.0, &centre, ToSdlFlip(flip));
    }
    int result = 0;
    for (double r = r0; r < r1; ++r) {
        const double top = std::max(y0, dstY + r * scaleY);
        const double bottom = std::min(y1, dstY + (r + 1.0) * scaleY);
        for (double c = c0; c < c1; ++c) {
            const double left = std::max(x0, dstX + c * scaleX);
            const double right = std::min(x1, dstX + (c + 1.0) * scaleX);
            const SDL_Rect src{static_cast<int>(srcX + (mirrorX ? srcW - 1.0 - c : c)),
                               static_cast<int>(srcY + (mirrorY ? srcH - 1.0 - r : r)), 1, 1};
            const SDL_FRect dst{static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
                                static_cast<float>(bottom - top)};
            if (SDL_RenderCopyF(renderer, texture, &src, &dst) != 0) result = -1;
        }
    }
    return result;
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
    if (huge && angle == 0.0 && scaleX > 0.0f && scaleY > 0.0f && srcW > 0.0f && srcH > 0.0f) {
        return CopyVisiblePart(renderer, texture, srcX, srcY, srcW, srcH, dstX, dstY, scaleX, scaleY, flip);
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
