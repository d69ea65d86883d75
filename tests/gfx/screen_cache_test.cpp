// Opaque pictures and the screen cache: a picture without see-through pixels is drawn
// unblended only at full strength, and a backdrop copied from the cache looks exactly as
// the backdrop drawn through the render scale, made anew when the picture or the scale
// changes.

#include "gfx/screen_cache.h"

#include <gtest/gtest.h>

#include "gfx/static_image.h"
#include "gfx/video_fixture.h"

namespace {

class ScreenCacheTest : public VideoTest {
protected:
    // A picture with a gradient, so that any scaling shows in its pixels; with a hole, a
    // square that lets the background through.
    void Picture(const std::string& relative, bool hole) {
        SavePng(relative, 120, 80, [hole](int x, int y) {
            if (hole && x >= 4 && x < 16 && y >= 4 && y < 16) return 0x00000000u;
            return 0xFF000000u | static_cast<uint32_t>((x * 2) << 16 | (y * 3) << 8 | 0x40);
        });
    }
    // The image drawn into a 90 x 60 target at a render scale of 0.75, directly or from
    // the cache.
    std::vector<uint32_t> Drawn(StaticImage& image, TScreenCache* cache, float alpha = 1.0f) {
        BeginTarget(90, 60, 0xFFFF0000);
        SDL_RenderSetScale(Sdl(), 0.75f, 0.75f);
        if (cache != nullptr) {
            cache->Draw(image, alpha);
        } else {
            image.Draw(alpha);
        }
        SDL_RenderSetScale(Sdl(), 1.0f, 1.0f);
        return ReadTarget();
    }
};

TEST_F(ScreenCacheTest, OnlyAPictureWithoutSeeThroughPixelsIsOpaque) {
    Picture("assets/solid.png", false);
    Picture("assets/holed.png", true);
    StaticImage solid;
    solid.Load("solid");
    StaticImage holed;
    holed.Load("holed");
    ASSERT_TRUE(solid.GetTexture() && holed.GetTexture());
    EXPECT_TRUE(solid.GetTexture()->IsOpaque());
    EXPECT_FALSE(holed.GetTexture()->IsOpaque());

    // At half strength the opaque picture still lets the red through.
    BeginTarget(120, 80, 0xFFFF0000);
    solid.Draw(0.5f);
    const std::vector<uint32_t> half = ReadTarget();
    EXPECT_GT((half[10 * 120 + 10] >> 16) & 0xFF, 0x70u);
    BeginTarget(120, 80, 0xFFFF0000);
    solid.Draw(1.0f);
    EXPECT_EQ(ReadTarget()[10 * 120 + 10], 0xFF000000u | (20u << 16) | (30u << 8) | 0x40);
}

TEST_F(ScreenCacheTest, TheCachedBackdropHasThePixelsOfTheScaledOneAndFollowsItsChanges) {
    Picture("assets/backdrop.png", false);
    Picture("assets/holed.png", true);
    StaticImage image;
    image.Load("backdrop");
    TScreenCache cache;
    const std::vector<uint32_t> direct = Drawn(image, nullptr);
    EXPECT_EQ(Drawn(image, &cache), direct);
    EXPECT_TRUE(cache.IsCached());
    // Again from the same cache.
    EXPECT_EQ(Drawn(image, &cache), direct);

    image.SetPosition(8.0f, 4.0f, false);
    EXPECT_EQ(Drawn(image, &cache), Drawn(image, nullptr));
    image.Load("holed");
    const std::vector<uint32_t> holed = Drawn(image, &cache);
    EXPECT_EQ(holed, Drawn(image, nullptr));
    // The hole shows the red behind the cached copy.
    EXPECT_EQ(holed[static_cast<size_t>(static_cast<int>(14 * 0.75f) * 90 + static_cast<int>(18 * 0.75f))], 0xFFFF0000u);
    EXPECT_EQ(Drawn(image, &cache, 0.5f), Drawn(image, nullptr, 0.5f));

    cache.Invalidate();
    EXPECT_FALSE(cache.IsCached());
    image.ReleaseTexture();
    EXPECT_EQ(Drawn(image, &cache), std::vector<uint32_t>(90 * 60, 0xFFFF0000u));
}

}  // namespace
