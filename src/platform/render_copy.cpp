#include "platform/render_copy.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "platform/window_frame.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kPi = 3.14159265358979323846;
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

// An angle of whole quarter turns, none included, as near as a float angle comes to one
// (a float holds a quarter turn to within 1e-7 radians).
bool IsQuarterTurns(double angle) {
    const double quarters = angle / (kPi / 2.0);
    return std::fabs(quarters - std::round(quarters)) * (kPi / 2.0) < 1e-6;
}

SDL_RendererFlip ToSdlFlip(int flip) {
    int f = SDL_FLIP_NONE;
    if ((flip & 1) != 0) f |= SDL_FLIP_HORIZONTAL;
    if ((flip & 2) != 0) f |= SDL_FLIP_VERTICAL;
    return static_cast<SDL_RendererFlip>(f);
}

// The part of the render area that a draw can reach, in render coordinates: the viewport,
// cut by the clip rectangle when one is set.
struct TBox {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

TBox VisibleBox(SDL_Renderer* renderer) {
    SDL_Rect view{};
    SDL_RenderGetViewport(renderer, &view);
    TBox box{0.0, 0.0, static_cast<double>(view.w), static_cast<double>(view.h)};
    if (SDL_RenderIsClipEnabled(renderer) == SDL_TRUE) {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(renderer, &clip);
        box.left = std::max(box.left, static_cast<double>(clip.x));
        box.top = std::max(box.top, static_cast<double>(clip.y));
        box.right = std::min(box.right, static_cast<double>(clip.x) + clip.w);
        box.bottom = std::min(box.bottom, static_cast<double>(clip.y) + clip.h);
    }
    return box;
}

// A turned rectangle's corners: relative to the destination point, turned about the
// centre. With y pointing down this rotation is clockwise on screen, as SDL_RenderCopyEx
// turns.
void TurnedCorners(double dstX, double dstY, double w, double h, double cx, double cy, double angle,
                   double out[4][2]) {
    const double local[4][2] = {{0.0, 0.0}, {w, 0.0}, {w, h}, {0.0, h}};
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (int i = 0; i < 4; ++i) {
        const double dx = local[i][0] - cx;
        const double dy = local[i][1] - cy;
        out[i][0] = dstX + cx + dx * c - dy * s;
        out[i][1] = dstY + cy + dx * s + dy * c;
    }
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
    const TBox box = VisibleBox(renderer);
    const double x0 = std::max(box.left, static_cast<double>(dstX));
    const double y0 = std::max(box.top, static_cast<double>(dstY));
    const double x1 = std::min(box.right, dstX + static_cast<double>(srcW) * scaleX);
    const double y1 = std::min(box.bottom, dstY + static_cast<double>(srcH) * scaleY);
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
        return FrameCopyEx(renderer, texture, &src, &dst, 0.0, &centre, ToSdlFlip(flip));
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
            if (FrameCopy(renderer, texture, &src, &dst) != 0) result = -1;
        }
    }
    return result;
}

// A corner further than this off the visible box sends the quad through the cut below,
// which keeps this much of it around the box.
constexpr double kFarOff = 4096.0;
constexpr double kClipMargin = 16.0;
// A convex quad cut by four edges has at most eight corners.
constexpr int kMaxClipPoints = 8;

struct TClipPoint {
    double x;
    double y;
    double u;
    double v;
};

// SDL's software renderer interpolates texture coordinates across a triangle in 32-bit
// fixed point: once a triangle's area in output pixels times the texture's longer side
// passes about 2^28, the sum overflows and the renderer reads far outside the texture (a
// full-screen backdrop turned a little does). Triangles are halved until they stay
// within half of that.
constexpr double kMaxTriangleAreaTimesSide = 134217728.0;  // 2^27
// Halvings enough for a full screen at any scale a display has, of any texture a renderer
// makes; a triangle still too large after them is left out, for SDL could only read
// outside the texture to draw it.
constexpr int kMaxTriangleSplits = 12;

void AddTriangle(const TClipPoint& a, const TClipPoint& b, const TClipPoint& c, double areaScale, int splits,
                 std::vector<TClipPoint>& out) {
    const double area = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5 * areaScale;
    if (area <= kMaxTriangleAreaTimesSide) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    if (splits >= kMaxTriangleSplits || !std::isfinite(area)) return;
    // Halved across its longest side, whose middle takes the middle texture coordinates.
    const auto length = [](const TClipPoint& p, const TClipPoint& q) {
        return (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
    };
    const auto middle = [](const TClipPoint& p, const TClipPoint& q) {
        return TClipPoint{(p.x + q.x) * 0.5, (p.y + q.y) * 0.5, (p.u + q.u) * 0.5, (p.v + q.v) * 0.5};
    };
    const double ab = length(a, b);
    const double bc = length(b, c);
    const double ca = length(c, a);
    if (ab >= bc && ab >= ca) {
        const TClipPoint m = middle(a, b);
        AddTriangle(a, m, c, areaScale, splits + 1, out);
        AddTriangle(m, b, c, areaScale, splits + 1, out);
    } else if (bc >= ca) {
        const TClipPoint m = middle(b, c);
        AddTriangle(a, b, m, areaScale, splits + 1, out);
        AddTriangle(a, m, c, areaScale, splits + 1, out);
    } else {
        const TClipPoint m = middle(c, a);
        AddTriangle(a, b, m, areaScale, splits + 1, out);
        AddTriangle(m, b, c, areaScale, splits + 1, out);
    }
}

// The convex polygon cut to the box (one edge at a time), the texture coordinates carried
// along the cut edges; answers the corners left.
int ClipToBox(TClipPoint* points, int count, const TBox& box) {
    // Each edge as the signed distance of a point inside it.
    const auto inside = [&box](int edge, const TClipPoint& p) {
        switch (edge) {
            case 0: return p.x - box.left;
            case 1: return box.right - p.x;
            case 2: return p.y - box.top;
            default: return box.bottom - p.y;
        }
    };
    for (int edge = 0; edge < 4 && count > 0; ++edge) {
        TClipPoint out[kMaxClipPoints];
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            const TClipPoint& a = points[i];
            const TClipPoint& b = points[(i + 1) % count];
            const double da = inside(edge, a);
            const double db = inside(edge, b);
            if (da >= 0.0 && kept < kMaxClipPoints) out[kept++] = a;
            if ((da >= 0.0) != (db >= 0.0) && kept < kMaxClipPoints) {
                const double t = da / (da - db);
                out[kept++] = TClipPoint{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t,
                                         a.v + (b.v - a.v) * t};
            }
        }
        count = kept;
        for (int i = 0; i < count; ++i) points[i] = out[i];
    }
    return count;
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

    double corners[4][2];
    TurnedCorners(dstX, dstY, static_cast<double>(srcW) * scaleX, static_cast<double>(srcH) * scaleY,
                  static_cast<double>(centreX) * scaleX, static_cast<double>(centreY) * scaleY, angle, corners);
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};

    SDL_Color colour{255, 255, 255, 255};
    SDL_GetTextureColorMod(texture, &colour.r, &colour.g, &colour.b);
    SDL_GetTextureAlphaMod(texture, &colour.a);

    // The quad, or its part near the target when a corner lies far off it: SDL's software
    // renderer turns vertex positions into fixed-point integers, which far-off positions
    // overflow. The cut runs outside the visible box, so the pixels inside stay the same.
    TClipPoint polygon[kMaxClipPoints];
    int count = 4;
    for (int i = 0; i < 4; ++i) polygon[i] = TClipPoint{corners[i][0], corners[i][1], uv[i][0], uv[i][1]};
    const TBox box = VisibleBox(renderer);
    bool far = false;
    for (int i = 0; i < 4; ++i) {
        far = far || corners[i][0] < box.left - kFarOff || corners[i][0] > box.right + kFarOff ||
              corners[i][1] < box.top - kFarOff || corners[i][1] > box.bottom + kFarOff;
    }
    if (far) {
        count = ClipToBox(polygon, count, TBox{box.left - kClipMargin, box.top - kClipMargin,
                                               box.right + kClipMargin, box.bottom + kClipMargin});
        if (count < 3) return 0;
    }
    // A fan over the convex polygon: for the whole quad, (0 1 2) and (0 2 3); each
    // triangle halved as long as it is too large for SDL's software renderer.
    float renderScaleX = 1.0f;
    float renderScaleY = 1.0f;
    SDL_RenderGetScale(renderer, &renderScaleX, &renderScaleY);
    const double areaScale = std::fabs(static_cast<double>(renderScaleX) * renderScaleY) * std::max(texW, texH);
    // Kept from draw to draw: every turned sprite of every frame comes this way.
    static thread_local std::vector<TClipPoint> triangles;
    static thread_local std::vector<SDL_Vertex> vertices;
    triangles.clear();
    for (int i = 0; i + 2 < count; ++i) AddTriangle(polygon[0], polygon[i + 1], polygon[i + 2], areaScale, 0, triangles);
    vertices.resize(triangles.size());
    for (size_t i = 0; i < triangles.size(); ++i) {
        vertices[i].position.x = static_cast<float>(triangles[i].x);
        vertices[i].position.y = static_cast<float>(triangles[i].y);
        vertices[i].color = colour;
        vertices[i].tex_coord.x = static_cast<float>(triangles[i].u);
        vertices[i].tex_coord.y = static_cast<float>(triangles[i].v);
    }
    return FrameGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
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
    // A turn by whole turns draws the same, and a huge angle loses SDL its precision (or
    // more: its rotation code works in int and fixed point).
    if (std::fabs(angle) > kPi) angle = std::remainder(angle, 2.0 * kPi);
    // A draw wholly off the target never reaches SDL, wherever it is: SDL turns positions
    // into integers, which a far-off place overflows.
    double corners[4][2];
    const double cx = static_cast<double>(centreX) * scaleX;
    const double cy = static_cast<double>(centreY) * scaleY;
    TurnedCorners(dstX, dstY, static_cast<double>(srcW) * scaleX, static_cast<double>(srcH) * scaleY, cx, cy,
                  angle, corners);
    const TBox box = VisibleBox(renderer);
    double left = corners[0][0], right = corners[0][0], top = corners[0][1], bottom = corners[0][1];
    for (const auto& corner : corners) {
        left = std::min(left, corner[0]);
        right = std::max(right, corner[0]);
        top = std::min(top, corner[1]);
        bottom = std::max(bottom, corner[1]);
    }
    if (!(right > box.left && left < box.right && bottom > box.top && top < box.bottom)) return 0;
    // On the target, a copy of ordinary size lies near it; a centre far from the copy
    // would still reach SDL far off, and goes through geometry, placed here.
    const bool huge = dstW > kMaxCopySide || dstH > kMaxCopySide ||
                      (angle != 0.0 && (std::fabs(cx) > kMaxCopySide || std::fabs(cy) > kMaxCopySide));
    const bool whole = IsWholeInt(srcX) && IsWholeInt(srcY) && IsWholeInt(srcW) && IsWholeInt(srcH);
    if (huge && angle == 0.0 && scaleX > 0.0f && scaleY > 0.0f && srcW > 0.0f && srcH > 0.0f) {
        return CopyVisiblePart(renderer, texture, srcX, srcY, srcW, srcH, dstX, dstY, scaleX, scaleY, flip);
    }
    // SDL's software renderer turns a copy by making a turned, smoothed surface of it on
    // every draw, at many times the cost of drawing the turned quad as geometry (which
    // samples the nearest pixel instead). Quarter turns stay copies: that renderer draws
    // an axis-aligned quad as an integer copy, and loses quarter turns on the way.
    if (huge || !whole || (IsSoftwareRenderer(renderer) && !IsQuarterTurns(angle))) {
        return RenderCopyExFloatGeometry(renderer, texture, srcX, srcY, srcW, srcH, dstX, dstY, scaleX,
                                         scaleY, angle, centreX, centreY, flip);
    }
    const SDL_Rect src{static_cast<int>(srcX), static_cast<int>(srcY), static_cast<int>(srcW),
                       static_cast<int>(srcH)};
    const SDL_FRect dst{dstX, dstY, srcW * scaleX, srcH * scaleY};
    // SDL's centre is relative to the destination rectangle, in destination pixels; a null
    // centre would mean the middle, so it is always given.
    const SDL_FPoint centre{centreX * scaleX, centreY * scaleY};
    return FrameCopyEx(renderer, texture, &src, &dst, angle * kDegreesPerRadian, &centre, ToSdlFlip(flip));
}
