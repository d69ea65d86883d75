// Kept scaled copies: a texture drawn through a render scale from its kept copy has, on
// the software renderer, exactly the pixels of the texture stretched by SDL on each draw,
// whatever the blend, modulation, source rectangle or place on the target;
// a copy is dropped when the texture's pixels change, a scale that changes on every draw
// makes none, and a texture keeps a few copies of any size and more of small pieces.

#include "gfx/scaled_copies.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gfx/draw_params.h"
#include "gfx/texture.h"
#include "gfx/video_fixture.h"

namespace {

constexpr int kWindow = 64;

struct TCase {
    const char* name;
    float x = 6.0f;
    float y = 5.0f;
    float scale = 1.0f;
    float renderScale = 0.75f;
    float alpha = 1.0f;
    int32_t blend = kBlendAlpha;
    float angle = 0.0f;
    uint32_t flags = 0;
    bool opaque = false;
    bool tint = false;
};

class ScaledCopiesTest : public VideoTest {
protected:
    // A 40 x 36 streaming texture with a gradient, so that any resampling shows; see-through
    // towards its right edge unless opaque. Filtered, as the game makes its textures.
    TTextureHandle Texture(bool opaque, uint32_t seed = 0) {
        TTextureHandle texture = CreateBlankTexture(40, 36, 1, SDL_PIXELFORMAT_ARGB8888);
        EXPECT_TRUE(static_cast<bool>(texture));
        if (!texture) return texture;
        Fill(texture, opaque, seed);
        SDL_SetTextureScaleMode(texture->GetSdlTexture(), SDL_ScaleModeLinear);
        return texture;
    }
    static void Fill(const TTextureHandle& texture, bool opaque, uint32_t seed) {
        void* pixels = nullptr;
        int32_t pitch = 0;
        ASSERT_TRUE(texture->Lock(&pixels, &pitch));
        for (int y = 0; y < 36; ++y) {
            for (int x = 0; x < 40; ++x) {
                const uint32_t a = opaque ? 0xFFu : static_cast<uint32_t>(255 - x * 6);
                static_cast<uint32_t*>(pixels)[y * pitch + x] =
                    a << 24 | static_cast<uint32_t>((x * 6 + seed) & 0xFF) << 16 | static_cast<uint32_t>(y * 7) << 8 |
                    static_cast<uint32_t>((x * y + seed) & 0xFF);
            }
        }
        texture->Unlock();
    }
    // The window, cleared to a pattern, after one draw of the case.
    std::vector<uint32_t> Drawn(const TTextureHandle& texture, const TCase& c) {
        SDL_SetRenderTarget(Sdl(), nullptr);
        SDL_RenderSetScale(Sdl(), 1.0f, 1.0f);
        SDL_SetRenderDrawBlendMode(Sdl(), SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(Sdl(), 30, 90, 150, 255);
        SDL_RenderClear(Sdl());
        SDL_SetRenderDrawColor(Sdl(), 200, 40, 10, 255);
        const SDL_Rect band{0, 20, kWindow, 10};
        SDL_RenderFillRect(Sdl(), &band);
        SDL_RenderSetScale(Sdl(), c.renderScale, c.renderScale);
        TDrawParams params;
        params.Init(c.x, c.y, c.alpha, c.scale, c.flags);
        params.blendMode = c.blend;
        params.angle = c.angle;
        params.centerX = 14.0f;
        params.centerY = 10.0f;
        if (c.tint) {
            params.red = 0.5f;
            params.blue = 0.8f;
        }
        if ((c.flags & kDrawUseSource) != 0) params.SetSourceRect(10.0f, 4.0f, 24.0f, 20.0f);
        texture->Draw(params);
        SDL_RenderSetScale(Sdl(), 1.0f, 1.0f);
        std::vector<uint32_t> pixels(kWindow * kWindow);
        EXPECT_EQ(SDL_RenderReadPixels(Sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kWindow * 4), 0);
        return pixels;
    }
};

TEST_F(ScaledCopiesTest, DrawsFromTheKeptCopyHaveThePixelsOfSdlsOwnStretch) {
    const TCase cases[] = {
        {"upright"},
        {"off the top left corner", -10.0f, -7.0f},
        {"off the bottom right corner", 40.0f, 52.0f},
        {"fractional place", 6.6f, 5.3f},
        {"half strength, tinted", 6.0f, 5.0f, 1.0f, 0.75f, 0.5f, kBlendAlpha, 0.0f, 0, false, true},
        {"added", 6.0f, 5.0f, 1.0f, 0.75f, 1.0f, kBlendAdd},
        {"modulated", 6.0f, 5.0f, 1.0f, 0.75f, 1.0f, kBlendModulate},
        {"a frame of a strip", 6.0f, 5.0f, 1.0f, 0.75f, 1.0f, kBlendAlpha, 0.0f, kDrawUseSource},
        {"opaque, unblended", 6.0f, 5.0f, 1.0f, 0.75f, 1.0f, kBlendAlpha, 0.0f, 0, true},
        {"its own scale, no render scale", 6.0f, 5.0f, 0.8f, 1.0f},
        {"enlarged", 3.0f, 2.0f, 1.3f, 0.9f},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTextureHandle texture = Texture(c.opaque);
        ASSERT_TRUE(static_cast<bool>(texture));
        // The first draw only notes the size; SDL stretches it.
        const std::vector<uint32_t> direct = Drawn(texture, c);
        EXPECT_EQ(texture->GetScaledCopies().GetCount(), 0u);
        EXPECT_EQ(Drawn(texture, c), direct);
        EXPECT_EQ(texture->GetScaledCopies().GetCount(), 1u);
        EXPECT_EQ(Drawn(texture, c), direct);
    }
}

// A place far off the window (a room's offset of -2147483649) makes no copy and never reaches
// SDL: the window keeps its pattern, draw after draw.
TEST_F(ScaledCopiesTest, AFarOffPlaceMakesNoCopyAndDrawsNothing) {
    TTextureHandle texture = Texture(false);
    ASSERT_TRUE(static_cast<bool>(texture));
    const TCase nowhere{"nowhere"};
    TCase far = nowhere;
    far.alpha = 0.0f;  // drawn at alpha 0: the pattern alone
    const std::vector<uint32_t> pattern = Drawn(texture, far);
    for (const float place : {-2147483649.0f, 2147483648.0f}) {
        TCase c = nowhere;
        c.x = place;
        c.y = place;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Drawn(texture, c), pattern);
        EXPECT_EQ(texture->GetScaledCopies().GetCount(), 0u);
    }
}

TEST_F(ScaledCopiesTest, NewPixelsDropTheCopies) {
    const TCase c{"upright"};
    TTextureHandle texture = Texture(false);
    ASSERT_TRUE(static_cast<bool>(texture));
    Drawn(texture, c);
    const std::vector<uint32_t> before = Drawn(texture, c);
    ASSERT_EQ(texture->GetScaledCopies().GetCount(), 1u);

    // Through a lock...
    Fill(texture, false, 90);
    EXPECT_EQ(texture->GetScaledCopies().GetCount(), 0u);
    const std::vector<uint32_t> locked = Drawn(texture, c);
    EXPECT_NE(locked, before);
    EXPECT_EQ(Drawn(texture, c), locked);
    EXPECT_EQ(Drawn(texture, c), locked);
    ASSERT_EQ(texture->GetScaledCopies().GetCount(), 1u);

    // ...and through a rectangle written in place.
    std::vector<uint32_t> row(40 * 4, 0xFF00FF00u);
    const SDL_Rect rect{0, 10, 40, 4};
    ASSERT_TRUE(texture->UpdateRegion(&rect, row.data(), 40 * 4));
    EXPECT_EQ(texture->GetScaledCopies().GetCount(), 0u);
    const std::vector<uint32_t> updated = Drawn(texture, c);
    EXPECT_NE(updated, locked);
    EXPECT_EQ(Drawn(texture, c), updated);
    EXPECT_EQ(Drawn(texture, c), updated);
}

TEST_F(ScaledCopiesTest, OnlyRepeatedSizesAreKeptWithinTwiceTheTexturesPixels) {
    TTextureHandle texture = Texture(false);
    ASSERT_TRUE(static_cast<bool>(texture));
    // A scale that grows on every draw.
    TCase c{"growing"};
    for (int i = 0; i < 20; ++i) {
        c.scale = 0.5f + 0.05f * static_cast<float>(i);
        Drawn(texture, c);
    }
    EXPECT_EQ(texture->GetScaledCopies().GetCount(), 0u);

    // Six smaller sizes, each drawn again, hold fewer pixels together than twice the
    // texture's own: all are kept.
    for (int i = 0; i < 6; ++i) {
        c.scale = 0.5f + 0.1f * static_cast<float>(i);
        Drawn(texture, c);
        Drawn(texture, c);
    }
    EXPECT_EQ(texture->GetScaledCopies().GetCount(), 6u);
    // Enlarged sizes go over that: the least lately drawn go, down to a few.
    for (float scale : {2.0f, 2.2f}) {
        c.scale = scale;
        Drawn(texture, c);
        Drawn(texture, c);
    }
    EXPECT_EQ(texture->GetScaledCopies().GetCount(), TScaledCopies::kFewCopies);

    // A sheet drawn piece by piece, as a font draws its glyphs, keeps a copy of each piece.
    TTextureHandle sheet = Texture(false);
    for (int round = 0; round < 2; ++round) {
        for (int piece = 0; piece < 9; ++piece) {
            TDrawParams params;
            params.Init(static_cast<float>(piece * 6), 4.0f, 1.0f, 1.0f, kDrawUseSource);
            params.SetSourceRect(static_cast<float>(piece % 3 * 12), static_cast<float>(piece / 3 * 12), 12.0f, 12.0f);
            SDL_RenderSetScale(Sdl(), 0.75f, 0.75f);
            sheet->Draw(params);
            SDL_RenderSetScale(Sdl(), 1.0f, 1.0f);
        }
    }
    EXPECT_EQ(sheet->GetScaledCopies().GetCount(), 9u);

    // Turned and mirrored draws, nearest sampling and a texture target keep SDL's own path.
    TCase turned{"turned"};
    turned.angle = 0.6f;
    turned.flags = kDrawUseCenter;
    TCase mirrored{"mirrored"};
    mirrored.flags = kDrawFlipH;
    for (const TCase& own : {turned, mirrored}) {
        TTextureHandle upright = Texture(false);
        Drawn(upright, own);
        Drawn(upright, own);
        EXPECT_EQ(upright->GetScaledCopies().GetCount(), 0u) << own.name;
    }
    TTextureHandle nearest = Texture(false);
    SDL_SetTextureScaleMode(nearest->GetSdlTexture(), SDL_ScaleModeNearest);
    Drawn(nearest, TCase{"nearest"});
    Drawn(nearest, TCase{"nearest"});
    EXPECT_EQ(nearest->GetScaledCopies().GetCount(), 0u);
    TTextureHandle target = CreateBlankTexture(40, 36, 2, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(static_cast<bool>(target));
    SDL_SetTextureScaleMode(target->GetSdlTexture(), SDL_ScaleModeLinear);
    Drawn(target, TCase{"target"});
    Drawn(target, TCase{"target"});
    EXPECT_EQ(target->GetScaledCopies().GetCount(), 0u);
}

}  // namespace
