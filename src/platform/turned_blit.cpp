#include "platform/turned_blit.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// SDL's triangle code keeps places in fixed point of one bit (whole pixels doubled, pixel
// middles odd) and its edge sums in int: places up to this far from the origin keep every
// sum inside an int, so the 64-bit sums here are SDL's own.
constexpr int kMaxPlace = 8191;

struct TFixed {
    int64_t x = 0;
    int64_t y = 0;
};

// The cross product (b - a) x (c - a).
int64_t Cross(const TFixed& a, const TFixed& b, int64_t cx, int64_t cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// Whether the edge from a to b is a top or a left one, whose pixels the triangle owns.
bool TopLeft(const TFixed& a, const TFixed& b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// Division rounding down, for a positive divisor.
int64_t FloorDiv(int64_t n, int64_t d) {
    const int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

int64_t CeilDiv(int64_t n, int64_t d) { return -FloorDiv(-n, d); }

// Texel coordinates in fixed point: kFraction bits of fraction, whole parts up to
// kMaxTexel, and a lift above the most that the steps of a row (at most 2 * kMaxPlace + 1)
// lose to rounding.
constexpr int kFraction = 48;
constexpr int kMaxTexel = 1 << 14;
constexpr int64_t kLift = int64_t{1} << 15;
static_assert((int64_t{kMaxTexel + 1} << kFraction) + kLift < INT64_MAX);
static_assert(2 * kMaxPlace + 1 < kLift);

// n / d in fixed point of kFraction bits, rounded down (d > 0), modulo 2^64: the steps of a
// tiny triangle may be far larger than a texture, and only the coordinates of pixels inside
// it, which are not, are read, so the sums wrap as unsigned numbers.
uint64_t FixedQuotient(int64_t n, int64_t d) {
    __extension__ using TWide = __int128;
    const TWide wide = static_cast<TWide>(n) * (TWide{1} << kFraction);
    TWide q = wide / d;
    if (wide % d != 0 && wide < 0) --q;
    return static_cast<uint64_t>(q);
}

constexpr uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }  // exact up to 65535

uint32_t BlendPixel(uint32_t s, uint32_t d, SDL_Color m, bool alpha) {
    const uint32_t sa = Div255((s >> 24) * m.a);
    const uint32_t rest = 255 - sa;
    const auto channel = [&](int shift, uint32_t mod) {
        const uint32_t sc = Div255(((s >> shift) & 0xFF) * mod);
        return (Div255(sc * sa) + Div255(rest * ((d >> shift) & 0xFF))) << shift;
    };
    uint32_t blended = channel(16, m.r) | channel(8, m.g) | channel(0, m.b);
    if (alpha) blended |= (sa + Div255(rest * (d >> 24))) << 24;
    return sa == 0 ? d : blended;
}

}  // namespace

bool TexelTriangleFits(const TTexelVertex triangle[3]) {
    int64_t texel = 0;
    for (int i = 0; i < 3; ++i) {
        const TTexelVertex& v = triangle[i];
        if (std::abs(v.x) > kMaxPlace || std::abs(v.y) > kMaxPlace || v.u < 0 || v.v < 0 || v.u > kMaxTexel ||
            v.v > kMaxTexel) {
            return false;
        }
        texel = std::max<int64_t>(texel, std::max(v.u, v.v));
    }
    const TFixed a{2 * triangle[0].x, 2 * triangle[0].y};
    const TFixed b{2 * triangle[1].x, 2 * triangle[1].y};
    const int64_t area = std::abs(Cross(a, b, 2 * triangle[2].x, 2 * triangle[2].y));
    // SDL multiplies a texel coordinate by the area in int.
    return area * texel <= INT_MAX;
}

namespace {

// Calls run(y, x, count, texels) for the triangle's pixels inside `clip` (output pixels),
// row by row, in runs of their texels: the pixels SDL's triangle code covers (a pixel's
// middle inside every edge, or on a top or left one) with the texels it samples (each
// coordinate the sum of the vertices' weighted by the pixel's edge sums, divided by the
// triangle's area and truncated).
template <typename Run>
void ForEachRun(const TTexels& texels, const TTexelVertex triangle[3], const SDL_Rect& clip, Run&& run) {
    constexpr int kRun = 256;
    if (texels.pixels == nullptr || texels.w <= 0 || texels.h <= 0) return;
    const TFixed d0{2 * triangle[0].x, 2 * triangle[0].y};
    const TFixed d1{2 * triangle[1].x, 2 * triangle[1].y};
    const TFixed d2{2 * triangle[2].x, 2 * triangle[2].y};
    const int64_t signedArea = Cross(d0, d1, d2.x, d2.y);
    if (signedArea == 0) return;

    // The pixels from the least vertex up to, not including, the greatest, cut by the clip.
    const int x0 = std::max(std::min({triangle[0].x, triangle[1].x, triangle[2].x}), clip.x);
    const int y0 = std::max(std::min({triangle[0].y, triangle[1].y, triangle[2].y}), clip.y);
    const int x1 = std::min(std::max({triangle[0].x, triangle[1].x, triangle[2].x}), clip.x + clip.w);
    const int y1 = std::min(std::max({triangle[0].y, triangle[1].y, triangle[2].y}), clip.y + clip.h);
    if (x0 >= x1 || y0 >= y1) return;

    // The texels, their greatest column and row each brought in by one where the triangle
    // spans more than one (SDL's interpolation reaches the greatest value itself).
    int64_t u[3] = {triangle[0].u, triangle[1].u, triangle[2].u};
    int64_t v[3] = {triangle[0].v, triangle[1].v, triangle[2].v};
    const int64_t maxU = std::max({u[0], u[1], u[2]});
    const int64_t maxV = std::max({v[0], v[1], v[2]});
    if (maxU > std::min({u[0], u[1], u[2]})) for (int64_t& c : u) c -= c == maxU ? 1 : 0;
    if (maxV > std::min({v[0], v[1], v[2]})) for (int64_t& c : v) c -= c == maxV ? 1 : 0;

    const bool clockwise = signedArea > 0;
    const int64_t area = std::abs(signedArea);
    const int64_t sign = clockwise ? 1 : -1;
    // Each edge's sum at the first pixel's middle and its steps along a row and down a column.
    const int64_t px = 2 * static_cast<int64_t>(x0) + 1;
    const int64_t py = 2 * static_cast<int64_t>(y0) + 1;
    int64_t row[3] = {sign * Cross(d1, d2, px, py), sign * Cross(d2, d0, px, py), sign * Cross(d0, d1, px, py)};
    const int64_t stepX[3] = {sign * 2 * (d1.y - d2.y), sign * 2 * (d2.y - d0.y), sign * 2 * (d0.y - d1.y)};
    const int64_t stepY[3] = {sign * 2 * (d2.x - d1.x), sign * 2 * (d0.x - d2.x), sign * 2 * (d1.x - d0.x)};
    const int64_t bias[3] = {TopLeft(d1, d2, clockwise) ? 0 : -1, TopLeft(d2, d0, clockwise) ? 0 : -1,
                             TopLeft(d0, d1, clockwise) ? 0 : -1};
    const int64_t u0 = u[0] - u[2];
    const int64_t u1 = u[1] - u[2];
    const int64_t v0 = v[0] - v[2];
    const int64_t v1 = v[1] - v[2];
    // Along a row each coordinate's sum grows by a constant. The coordinates are stepped in
    // fixed point of kFraction bits, each start and step rounded down and the start raised by
    // kLift: what the steps of a row lose stays below kLift, and a coordinate's fraction is
    // a whole number of 1 / area, more than kLift units of the fixed point from the next
    // whole texel, so the whole part is the division's quotient in every pixel.
    const int64_t stepU = stepX[0] * u0 + stepX[1] * u1;
    const int64_t stepV = stepX[0] * v0 + stepX[1] * v1;
    const uint64_t fixedStepU = FixedQuotient(stepU, area);
    const uint64_t fixedStepV = FixedQuotient(stepV, area);
    const int64_t texW = texels.w;
    // A triangle whose texels are all of the last column (or row) reaches one past it, as
    // SDL's does: the next row's first texel, and never past the texture.
    const int64_t last = texW * texels.h - 1;
    const uint32_t* const source = texels.pixels;
    uint32_t texelRun[kRun];
    const int width = x1 - x0;
    for (int y = y0; y < y1; ++y) {
        // The row's pixels inside all three edges: a pixel is inside where every edge's sum
        // and bias is not negative.
        int64_t from = 0;
        int64_t to = width;
        for (int e = 0; e < 3; ++e) {
            const int64_t at = row[e] + bias[e];
            if (stepX[e] > 0) {
                from = std::max(from, CeilDiv(-at, stepX[e]));
            } else if (stepX[e] < 0) {
                to = std::min(to, FloorDiv(at, -stepX[e]) + 1);
            } else if (at < 0) {
                to = 0;
            }
        }
        if (from < to) {
            const int64_t w0 = row[0] + stepX[0] * from;
            const int64_t w1 = row[1] + stepX[1] * from;
            // The sums are not negative inside the triangle: each is the vertices' texels
            // weighted by edge sums that are not.
            uint64_t fixedU = FixedQuotient(w0 * u0 + w1 * u1 + u[2] * area, area) + kLift;
            uint64_t fixedV = FixedQuotient(w0 * v0 + w1 * v1 + v[2] * area, area) + kLift;
            for (int64_t x = from; x < to;) {
                const int count = static_cast<int>(std::min<int64_t>(to - x, kRun));
                for (int k = 0; k < count; ++k) {
                    const int64_t texel = static_cast<int64_t>(fixedV >> kFraction) * texW +
                                          static_cast<int64_t>(fixedU >> kFraction);
                    texelRun[k] = source[std::min(texel, last)];
                    fixedU += fixedStepU;
                    fixedV += fixedStepV;
                }
                run(y, x0 + static_cast<int>(x), count, static_cast<const uint32_t*>(texelRun));
                x += count;
            }
        }
        for (int e = 0; e < 3; ++e) row[e] += stepY[e];
    }
}

}  // namespace

void FillTexelTriangle(const TTexels& texels, const TTexelVertex triangle[3], const SDL_Rect& clip,
                       const SDL_Rect& area, uint32_t* out) {
    const SDL_Rect cut{std::max(clip.x, area.x), std::max(clip.y, area.y),
                       std::min(clip.x + clip.w, area.x + area.w) - std::max(clip.x, area.x),
                       std::min(clip.y + clip.h, area.y + area.h) - std::max(clip.y, area.y)};
    ForEachRun(texels, triangle, cut, [&](int y, int x, int count, const uint32_t* run) {
        std::copy(run, run + count, out + static_cast<ptrdiff_t>(y - area.y) * area.w + (x - area.x));
    });
}

void BlendTexelTriangle(const TTexels& texels, const TTexelVertex triangle[3], const SDL_Rect& clip,
                        void* pixels, int pitch, SDL_Color modulation, bool alpha) {
    ForEachRun(texels, triangle, clip, [&](int y, int x, int count, const uint32_t* run) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * pitch);
        BlendRow(row + x, run, count, modulation, alpha);
    });
}

namespace {

#if defined(__SSE2__)
// Four pixels at a time, each channel in 16 bits: every product and sum stays below 65536.
// Unmodulated, a channel times 255 divided by 255 is itself, and that product is skipped.
template <bool kModulated>
int BlendFours(uint32_t* out, const uint32_t* in, int count, SDL_Color modulation, bool alpha) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i reciprocal = _mm_set1_epi16(static_cast<short>(0x8081));
    const __m128i mod = _mm_set_epi16(modulation.a, modulation.r, modulation.g, modulation.b, modulation.a,
                                      modulation.r, modulation.g, modulation.b);
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i alphaMod = _mm_set1_epi32(modulation.a);
    const __m128i colourBytes = _mm_set1_epi32(0x00FFFFFF);
    // x / 255 for x below 65536: (x * 0x8081) >> 23.
    const auto div255 = [&](__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, reciprocal), 7); };
    // Two pixels: the source's channels modulated, premultiplied (its alpha by 255, so that
    // it stays), plus what lies under them times the alpha left.
    const auto blend = [&](__m128i s, __m128i d) {
        const __m128i sc = kModulated ? div255(_mm_mullo_epi16(s, mod)) : s;
        const __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sc, 0xFF), 0xFF);
        const __m128i factor = _mm_or_si128(_mm_andnot_si128(alphaLanes, sa), _mm_and_si128(alphaLanes, full));
        return _mm_add_epi16(div255(_mm_mullo_epi16(sc, factor)), div255(_mm_mullo_epi16(_mm_sub_epi16(full, sa), d)));
    };
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        // Pixels of no alpha after the modulation are left as they are.
        const __m128i sourceAlpha = _mm_srli_epi32(s, 24);
        const __m128i none =
            _mm_cmpeq_epi32(kModulated ? div255(_mm_mullo_epi16(sourceAlpha, alphaMod)) : sourceAlpha, zero);
        if (_mm_movemask_epi8(none) == 0xFFFF) continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        __m128i blended = _mm_packus_epi16(blend(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                           blend(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
        if (!alpha) blended = _mm_and_si128(blended, colourBytes);
        blended = _mm_or_si128(_mm_and_si128(none, d), _mm_andnot_si128(none, blended));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), blended);
    }
    return i;
}
#endif

}  // namespace

void BlendRow(uint32_t* out, const uint32_t* in, int count, SDL_Color modulation, bool alpha) {
    int i = 0;
#if defined(__SSE2__)
    const bool modulated = modulation.r != 255 || modulation.g != 255 || modulation.b != 255 || modulation.a != 255;
    i = modulated ? BlendFours<true>(out, in, count, modulation, alpha) : BlendFours<false>(out, in, count, modulation, alpha);
#endif
    for (; i < count; ++i) out[i] = BlendPixel(in[i], out[i], modulation, alpha);
}
