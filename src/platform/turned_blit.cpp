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

// A texel coordinate stepped pixel by pixel along a row: the quotient of a sum that grows by
// a constant, by the triangle's area, kept with its remainder so that no pixel divides.
struct TStepper {
    int64_t quotient = 0;
    int64_t remainder = 0;
    int64_t stepQuotient = 0;
    int64_t stepRemainder = 0;
    int64_t divisor = 1;
    TStepper(int64_t sum, int64_t step, int64_t area)
        : quotient(FloorDiv(sum, area)), stepQuotient(FloorDiv(step, area)), divisor(area) {
        remainder = sum - quotient * area;
        stepRemainder = step - stepQuotient * area;
    }
    void Next() {
        quotient += stepQuotient;
        remainder += stepRemainder;
        if (remainder >= divisor) {
            remainder -= divisor;
            ++quotient;
        }
    }
};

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
        if (std::abs(v.x) > kMaxPlace || std::abs(v.y) > kMaxPlace || v.u < 0 || v.v < 0) return false;
        texel = std::max<int64_t>(texel, std::max(v.u, v.v));
    }
    const TFixed a{2 * triangle[0].x, 2 * triangle[0].y};
    const TFixed b{2 * triangle[1].x, 2 * triangle[1].y};
    const int64_t area = std::abs(Cross(a, b, 2 * triangle[2].x, 2 * triangle[2].y));
    // SDL multiplies a texel coordinate by the area in int.
    return area * texel <= INT_MAX;
}

void FillTexelTriangle(const TTexels& texels, const TTexelVertex triangle[3], const SDL_Rect& clip,
                       const SDL_Rect& area, uint32_t* out) {
    if (texels.pixels == nullptr || texels.w <= 0 || texels.h <= 0) return;
    const TFixed d0{2 * triangle[0].x, 2 * triangle[0].y};
    const TFixed d1{2 * triangle[1].x, 2 * triangle[1].y};
    const TFixed d2{2 * triangle[2].x, 2 * triangle[2].y};
    const int64_t signedArea = Cross(d0, d1, d2.x, d2.y);
    if (signedArea == 0) return;

    // The pixels from the least vertex up to, not including, the greatest, cut by the clip.
    const int x0 = std::max({std::min({triangle[0].x, triangle[1].x, triangle[2].x}), clip.x, area.x});
    const int y0 = std::max({std::min({triangle[0].y, triangle[1].y, triangle[2].y}), clip.y, area.y});
    const int x1 = std::min({std::max({triangle[0].x, triangle[1].x, triangle[2].x}), clip.x + clip.w, area.x + area.w});
    const int y1 = std::min({std::max({triangle[0].y, triangle[1].y, triangle[2].y}), clip.y + clip.h, area.y + area.h});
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
    const int64_t whole = std::abs(signedArea);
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
    const int64_t stepU = stepX[0] * u0 + stepX[1] * u1;
    const int64_t stepV = stepX[0] * v0 + stepX[1] * v1;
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
            TStepper su(w0 * u0 + w1 * u1 + u[2] * whole, stepU, whole);
            TStepper sv(w0 * v0 + w1 * v1 + v[2] * whole, stepV, whole);
            uint32_t* o = out + static_cast<ptrdiff_t>(y - area.y) * area.w + (x0 - area.x);
            // A triangle whose texels are all of the last column (or row) reaches one past
            // it, as SDL's does: the next row's first texel, and never past the texture.
            const int64_t last = static_cast<int64_t>(texels.w) * texels.h - 1;
            for (int64_t x = from; x < to; ++x) {
                o[x] = texels.pixels[std::min(sv.quotient * texels.w + su.quotient, last)];
                su.Next();
                sv.Next();
            }
        }
        for (int e = 0; e < 3; ++e) row[e] += stepY[e];
    }
}

void BlendRow(uint32_t* out, const uint32_t* in, int count, SDL_Color modulation, bool alpha) {
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time, each channel in 16 bits: every product and sum stays below 65536.
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i mod = _mm_set_epi16(modulation.a, modulation.r, modulation.g, modulation.b, modulation.a,
                                      modulation.r, modulation.g, modulation.b);
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i alphaMod = _mm_set1_epi32(modulation.a);
    const __m128i colourBytes = _mm_set1_epi32(0x00FFFFFF);
    const auto div255 = [&](__m128i x) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    };
    // Two pixels: the source's channels modulated, premultiplied (its alpha by 255, so that
    // it stays), plus what lies under them times the alpha left.
    const auto blend = [&](__m128i s, __m128i d) {
        const __m128i sc = div255(_mm_mullo_epi16(s, mod));
        const __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sc, 0xFF), 0xFF);
        const __m128i factor = _mm_or_si128(_mm_andnot_si128(alphaLanes, sa), _mm_and_si128(alphaLanes, full));
        return _mm_add_epi16(div255(_mm_mullo_epi16(sc, factor)), div255(_mm_mullo_epi16(_mm_sub_epi16(full, sa), d)));
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        // Pixels of no alpha after the modulation are left as they are.
        const __m128i none = _mm_cmpeq_epi32(div255(_mm_mullo_epi16(_mm_srli_epi32(s, 24), alphaMod)), zero);
        if (_mm_movemask_epi8(none) == 0xFFFF) continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        __m128i blended = _mm_packus_epi16(blend(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                           blend(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
        if (!alpha) blended = _mm_and_si128(blended, colourBytes);
        blended = _mm_or_si128(_mm_and_si128(none, d), _mm_andnot_si128(none, blended));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), blended);
    }
#endif
    for (; i < count; ++i) out[i] = BlendPixel(in[i], out[i], modulation, alpha);
}
