#include "gfx/composed_view.h"

#include "gfx/video_fixture.h"

namespace {

class ComposedViewTest : public VideoTest {};

}  // namespace

// The view reads its textures back while a frame is being drawn: the frame's target, scale
// and clip must come through untouched, and the copy holds the texture's own pixels, whatever
// the texture's modulation and blend mode.
TEST_F(ComposedViewTest, ReadingATextureBackLeavesTheFrameAsItWas) {
    SDL_Surface* surface = MakeSurface(5, 3, [](int x, int y) { return 0x80000000u | (x * 40u << 16) | (y * 90u); });
    TTextureHandle texture = CreateTextureFromSurface(surface);
    SDL_FreeSurface(surface);
    ASSERT_TRUE(texture);
    SDL_SetTextureColorMod(texture->GetSdlTexture(), 10, 20, 30);
    SDL_SetTextureBlendMode(texture->GetSdlTexture(), SDL_BLENDMODE_ADD);

    BeginTarget(16, 16);
    SDL_Texture* frame = SDL_GetRenderTarget(Sdl());
    SDL_RenderSetScale(Sdl(), 2.0f, 2.0f);
    const SDL_Rect clip{1, 2, 3, 4};
    SDL_RenderSetClipRect(Sdl(), &clip);

    TComposedView view;
    const TTexturePixels* copy = view.PixelsOf(texture);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(view.PixelsOf(texture), copy);  // read once
    ASSERT_EQ(copy->width, 5);
    ASSERT_EQ(copy->height, 3);
    // ABGR8888: red in the low byte.
    EXPECT_EQ(copy->pixels[2 * 5 + 4], 0x80000000u | (180u << 16) | 160u);

    EXPECT_EQ(SDL_GetRenderTarget(Sdl()), frame);
    float sx = 0.0f;
    float sy = 0.0f;
    SDL_RenderGetScale(Sdl(), &sx, &sy);
    EXPECT_FLOAT_EQ(sx, 2.0f);
    EXPECT_FLOAT_EQ(sy, 2.0f);
    SDL_Rect now{};
    SDL_RenderGetClipRect(Sdl(), &now);
    EXPECT_TRUE(SDL_RenderIsClipEnabled(Sdl()));
    EXPECT_EQ((std::vector<int>{now.x, now.y, now.w, now.h}), (std::vector<int>{1, 2, 3, 4}));
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetTextureColorMod(texture->GetSdlTexture(), &r, &g, &b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{10, 20, 30}));
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(texture->GetSdlTexture(), &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_ADD);
}

// Layers that stay as they were compose nothing; one that changes its colour, comes or goes
// composes the rectangle it covers; one that moves composes the whole view.
TEST_F(ComposedViewTest, OnlyWhatALayerChangesIsComposedAgain) {
    const std::vector<uint32_t> red(16, 0xFF0000FFu);  // ABGR
    const auto square = [&](int32_t id, int x, int y) {
        TComposedLayer layer;
        layer.id = id;
        layer.pixels = red.data();
        layer.width = layer.height = layer.pitch = 4;
        // Half of the source rectangle lies off the source: SDL stretches what remains.
        layer.source = SDL_Rect{2, 0, 4, 4};
        layer.dest = SDL_Rect{x, y, 8, 8};
        return layer;
    };
    BeginTarget(32, 32, 0xFF000000u);
    TComposedView view;
    view.Update(SDL_Rect{0, 0, 32, 32}, 0xFF000000u, {square(1, 0, 0), square(2, 16, 16)});
    EXPECT_EQ(view.WholeCompositions(), 1);
    EXPECT_EQ(view.ComposedPixels(), 32 * 32);
    view.Update(SDL_Rect{0, 0, 32, 32}, 0xFF000000u, {square(1, 0, 0), square(2, 16, 16)});
    EXPECT_EQ(view.ComposedPixels(), 32 * 32);

    TComposedLayer green = square(2, 16, 16);
    green.modulate = 0xFF00FF00u;  // nothing of red passes: black
    view.Update(SDL_Rect{0, 0, 32, 32}, 0xFF000000u, {square(1, 0, 0), green});
    EXPECT_EQ(view.ComposedPixels(), 32 * 32 + 64);
    view.Update(SDL_Rect{0, 0, 32, 32}, 0xFF000000u, {green});
    EXPECT_EQ(view.ComposedPixels(), 32 * 32 + 128);
    view.Draw();
    const std::vector<uint32_t> shown = ReadTarget();
    EXPECT_EQ(shown[0], 0xFF000000u);          // the first square went
    EXPECT_EQ(shown[20 * 32 + 20], 0xFF000000u);  // the second turned black
    EXPECT_EQ(view.WholeCompositions(), 1);

    view.Update(SDL_Rect{0, 0, 32, 32}, 0xFF000000u, {square(2, 15, 16)});
    EXPECT_EQ(view.WholeCompositions(), 2);
    view.Draw();
    EXPECT_EQ(ReadTarget()[20 * 32 + 20], 0xFFFF0000u);  // ARGB red
}

// A layer whose rectangle is mostly see-through (a region of a picture: two small patches
// in opposite corners of the view) fades one step: only the bands of rows where it has
// pixels are composed again, not its whole rectangle (which would be the whole view), and
// the view then holds exactly what a whole composition of the same layers holds, nearest
// and filtered, at the source's size, enlarged and shrunk.
TEST_F(ComposedViewTest, ALayerMostlySeeThroughComposesOnlyWhereItHasPixels) {
    constexpr int kView = 64;
    struct Case {
        int sourceSize;
        bool linear;
    };
    for (const Case c : {Case{64, false}, Case{64, true}, Case{32, false}, Case{32, true}, Case{85, true}}) {
        SCOPED_TRACE(std::to_string(c.sourceSize) + (c.linear ? " linear" : " nearest"));
        const int n = c.sourceSize;
        std::vector<uint32_t> patches(static_cast<size_t>(n * n), 0u);
        const int patch = n / 8;
        for (int y = 0; y < patch; ++y) {
            for (int x = 0; x < patch; ++x) {
                patches[static_cast<size_t>(y * n + x)] = 0xC02080F0u;
                patches[static_cast<size_t>((n - 1 - y) * n + (n - 1 - x))] = 0xFF40A010u;
            }
        }
        const std::vector<uint32_t> under(16, 0x80FF00FFu);
        const auto layers = [&](uint32_t fade) {
            TComposedLayer back;
            back.id = 1;
            back.pixels = under.data();
            back.width = back.height = back.pitch = 4;
            back.source = SDL_Rect{0, 0, 4, 4};
            back.dest = SDL_Rect{0, 0, kView, kView};
            back.linear = c.linear;
            TComposedLayer region;
            region.id = 2;
            region.pixels = patches.data();
            region.width = region.height = region.pitch = n;
            region.source = SDL_Rect{0, 0, n, n};
            region.dest = SDL_Rect{0, 0, kView, kView};
            region.linear = c.linear;
            region.modulate = fade << 24 | 0x00FFFFFFu;
            return std::vector<TComposedLayer>{back, region};
        };
        BeginTarget(kView, kView, 0xFF000000u);
        TComposedView view;
        view.Update(SDL_Rect{0, 0, kView, kView}, 0xFF102030u, layers(100));
        const int64_t before = view.ComposedPixels();
        view.Update(SDL_Rect{0, 0, kView, kView}, 0xFF102030u, layers(140));
        EXPECT_EQ(view.WholeCompositions(), 1);
        EXPECT_LE(view.ComposedPixels() - before, 2 * 16 * kView);  // a band of rows at each patch
        view.Draw();
        const std::vector<uint32_t> patched = ReadTarget();

        BeginTarget(kView, kView, 0xFF000000u);
        TComposedView whole;
        whole.Update(SDL_Rect{0, 0, kView, kView}, 0xFF102030u, layers(140));
        whole.Draw();
        EXPECT_TRUE(ReadTarget() == patched);
    }
}
