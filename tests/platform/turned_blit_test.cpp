// Turned pictures drawn in memory: the fill covers and samples exactly the pixels SDL's own
// software triangles do, and the blend gives the sums of SDL's blended triangles, pixel for
// pixel.
#include "platform/turned_blit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A small generator of repeatable numbers.
struct TNumbers {
    uint32_t state = 12345u;
    uint32_t Next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    float Between(float from, float to) { return from + (to - from) * static_cast<float>(Next() % 10001) / 10000.0f; }
};

// The blend as SDL's blended triangle code writes it, division by division.
uint32_t SdlBlend(uint32_t s, uint32_t d, SDL_Color m, bool alpha) {
    const uint32_t sa = (s >> 24) * m.a / 255;
    if (sa == 0) return d;
    const uint32_t rest = 255 - sa;
    const auto channel = [&](int shift, uint32_t mod) {
        const uint32_t sc = ((s >> shift) & 0xFF) * mod / 255;
        const uint32_t dc = (d >> shift) & 0xFF;
        return ((sa < 255 ? sc * sa / 255 : sc) + rest * dc / 255) << shift;
    };
    uint32_t blended = channel(16, m.r) | channel(8, m.g) | channel(0, m.b);
    if (alpha) blended |= (sa + rest * (d >> 24) / 255) << 24;
    return blended;
}

}  // namespace

// Every modulation of a table against pixels whose channels run through the edges of the
// sums (0, 1, 127, 128, 254, 255) and many more between, onto both window formats, in rows
// of every length up to a few whole groups (the blend takes pixels several at a time and
// the rest one by one). A pixel of no alpha after the modulation stays as it was, its
// unused byte included.
TEST(TurnedBlit, BlendRowGivesTheSumsOfSdlsBlendedTriangles) {
    const SDL_Color modulations[] = {{255, 255, 255, 255}, {255, 255, 255, 191}, {200, 120, 255, 230},
                                     {0, 0, 0, 255},       {255, 255, 255, 1},   {1, 254, 128, 128},
                                     {255, 255, 255, 0},   {17, 99, 243, 254}};
    const uint8_t edges[] = {0, 1, 127, 128, 254, 255};
    std::vector<uint32_t> sources;
    std::vector<uint32_t> under;
    for (uint8_t a : edges) for (uint8_t c : edges) for (uint8_t d : edges) {
        sources.push_back(static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(c) << 16 | (255u - c) << 8 | c);
        under.push_back(static_cast<uint32_t>(d) << 24 | (255u - d) << 16 | static_cast<uint32_t>(d) << 8 | (d ^ 0x5Au));
    }
    TNumbers numbers;
    for (int i = 0; i < 4000; ++i) {
        sources.push_back(numbers.Next() | (numbers.Next() & 1 ? 0xFF000000u : 0u));
        under.push_back(numbers.Next() ^ (numbers.Next() << 24));
    }
    for (const SDL_Color& m : modulations) {
        for (bool alpha : {true, false}) {
            for (int length = 1; length <= 19; ++length) {
                for (size_t start = 0; start + static_cast<size_t>(length) <= sources.size(); start += static_cast<size_t>(length)) {
                    std::vector<uint32_t> row(under.begin() + static_cast<long>(start),
                                              under.begin() + static_cast<long>(start) + length);
                    BlendRow(row.data(), sources.data() + start, length, m, alpha);
                    for (int i = 0; i < length; ++i) {
                        const uint32_t want = SdlBlend(sources[start + i], under[start + i], m, alpha);
                        if (row[static_cast<size_t>(i)] != want) {
                            FAIL() << std::hex << "source " << sources[start + i] << " onto " << under[start + i]
                                   << " by " << int{m.r} << "," << int{m.g} << "," << int{m.b} << "," << int{m.a}
                                   << (alpha ? " (ARGB)" : " (RGB)") << ": " << row[static_cast<size_t>(i)]
                                   << " against " << want;
                        }
                    }
                }
            }
        }
    }
}

// Triangles drawn by SDL's own software renderer (unblended, unmodulated, onto a surface
// under a clip) and filled in memory from the same texels agree on every pixel: triangles
// both ways round, at fractions of a pixel, partly left of and above the surface, past the
// clip, thin slivers, and texture coordinates at 0 and 1 (where SDL's sums reach the last
// texel), handpicked and drawn at random.
TEST(TurnedBlit, TexelTrianglesCoverAndSampleAsSdlsTriangles) {
    constexpr int kW = 64;
    constexpr int kH = 48;
    constexpr int kTexW = 13;
    constexpr int kTexH = 9;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    std::vector<uint32_t> texels(kTexW * kTexH);
    for (int i = 0; i < kTexW * kTexH; ++i) texels[static_cast<size_t>(i)] = 0xFF000000u | static_cast<uint32_t>(i * 0x010307 + 1);
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kTexW, kTexH);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(SDL_UpdateTexture(texture, nullptr, texels.data(), kTexW * 4), 0);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    const SDL_Rect clip{3, 2, 55, 41};

    struct TCase {
        float x[3];
        float y[3];
        float u[3];
        float v[3];
    };
    std::vector<TCase> cases = {
        {{5.5f, 40.2f, 20.7f}, {4.1f, 9.9f, 37.3f}, {0, 1, 0.5f}, {0, 0.3f, 1}},        // clockwise
        {{5.5f, 20.7f, 40.2f}, {4.1f, 37.3f, 9.9f}, {0, 0.5f, 1}, {0, 1, 0.3f}},        // the other way
        {{-7.3f, 30.0f, 10.0f}, {-5.0f, 12.0f, 60.0f}, {1, 0, 0.2f}, {1, 0.5f, 0}},     // off the corner
        {{10.0f, 70.0f, 12.0f}, {10.0f, 11.0f, 12.0f}, {0, 1, 0}, {0, 1, 1}},           // a sliver past the clip
        {{20.0f, 30.0f, 20.0f}, {5.0f, 20.0f, 40.0f}, {1, 1, 1}, {0, 0.5f, 1}},         // one texel column
        {{0.0f, 63.9f, 0.0f}, {0.0f, 47.9f, 47.9f}, {0, 1, 0}, {0, 1, 1}},              // the whole surface's half
    };
    TNumbers numbers;
    for (int i = 0; i < 300; ++i) {
        TCase c{};
        for (int k = 0; k < 3; ++k) {
            c.x[k] = numbers.Between(-20.0f, 84.0f);
            c.y[k] = numbers.Between(-20.0f, 68.0f);
            c.u[k] = numbers.Next() % 4 == 0 ? static_cast<float>(numbers.Next() % 2) : numbers.Between(0.0f, 1.0f);
            c.v[k] = numbers.Next() % 4 == 0 ? static_cast<float>(numbers.Next() % 2) : numbers.Between(0.0f, 1.0f);
        }
        cases.push_back(c);
    }
    for (size_t n = 0; n < cases.size(); ++n) {
        const TCase& c = cases[n];
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_RenderClear(renderer);
        SDL_RenderSetClipRect(renderer, &clip);
        SDL_Vertex vertices[3];
        TTexelVertex triangle[3];
        for (int k = 0; k < 3; ++k) {
            vertices[k] = SDL_Vertex{{c.x[k], c.y[k]}, {255, 255, 255, 255}, {c.u[k], c.v[k]}};
            triangle[k] = TTexelVertex{static_cast<int>(c.x[k]), static_cast<int>(c.y[k]),
                                       static_cast<int>(c.u[k] * kTexW), static_cast<int>(c.v[k] * kTexH)};
        }
        ASSERT_TRUE(TexelTriangleFits(triangle));
        ASSERT_EQ(SDL_RenderGeometry(renderer, texture, vertices, 3, nullptr, 0), 0);
        SDL_RenderFlush(renderer);
        std::vector<uint32_t> filled(kW * kH, 0u);
        FillTexelTriangle(TTexels{texels.data(), kTexW, kTexH}, triangle, clip, SDL_Rect{0, 0, kW, kH}, filled.data());
        int differ = 0;
        std::string first;
        for (int y = 0; y < kH; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < kW; ++x) {
                if (row[x] == filled[static_cast<size_t>(y * kW + x)]) continue;
                if (differ++ == 0) {
                    std::ostringstream text;
                    text << "first at " << x << "," << y << ": " << std::hex << filled[static_cast<size_t>(y * kW + x)]
                         << " against SDL's " << row[x];
                    first = text.str();
                }
            }
        }
        EXPECT_EQ(differ, 0) << "triangle " << n << ", " << first;
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// Places far enough off that SDL's own int sums would overflow are not filled by these sums.
TEST(TurnedBlit, TrianglesTooLargeForSdlsSumsDoNotFit) {
    const TTexelVertex near[3] = {{0, 0, 0, 0}, {300, 10, 359, 0}, {20, 300, 0, 359}};
    const TTexelVertex far[3] = {{-9000, 0, 0, 0}, {300, 10, 1, 0}, {20, 300, 0, 1}};
    const TTexelVertex large[3] = {{0, 0, 0, 0}, {8000, 0, 4000, 0}, {0, 8000, 0, 4000}};
    EXPECT_TRUE(TexelTriangleFits(near));
    EXPECT_FALSE(TexelTriangleFits(far));
    EXPECT_FALSE(TexelTriangleFits(large));
}
