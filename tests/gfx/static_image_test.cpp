/*
 * Checks still images by drawing them into a small render target or by reading back their draw
 * parameters. Pictures are written to disk first and loaded by name, so path lookup, decoding and
 * drawing run together. Placement is judged from the matrix that Draw leaves in the image's
 * parameters, coverage from the box of lit pixels, and fades from the alpha after each fixed time
 * step. The global draw offset is shared by every image, so the fixture clears it after each test.
 */
#include "gfx/static_image.h"

#include <cmath>

#include "gfx/texture_cache.h"
#include "gfx/video_fixture.h"

namespace {

constexpr float kPi = 3.14159265f;

class StaticImageTest : public VideoTest {
protected:
    void TearDown() override {
        // The offsets live in a global that outlasts the test, so a test that stops early must not
        // shift the images of the next one.
        gGlobalContext.drawOffsetX = 0;
        gGlobalContext.drawOffsetY = 0;
        VideoTest::TearDown();
    }
    // Bounding box of the lit pixels of the current target: x0, y0, x1, y1 (exclusive).
    std::array<int, 4> LitBox() {
        const std::vector<uint32_t> px = ReadTarget();
        // The box starts inside out, so the first lit pixel sets all four edges. A target with
        // nothing lit returns {W, H, 0, 0}, which cannot be mistaken for a drawn box.
        std::array<int, 4> box{TargetW(), TargetH(), 0, 0};
        for (int y = 0; y < TargetH(); ++y) {
            for (int x = 0; x < TargetW(); ++x) {
                // The whole 32-bit value is compared, so a pixel counts as lit when any channel is
                // set, even alpha alone.
                if (px[static_cast<size_t>(y * TargetW() + x)] == 0) continue;
                box[0] = std::min(box[0], x);
                box[1] = std::min(box[1], y);
                box[2] = std::max(box[2], x + 1);
                box[3] = std::max(box[3], y + 1);
            }
        }
        return box;
    }
};

// The value of stop is the answer to a finished fade: true ends a repeating fade, false lets it
// turn round.
struct CountingListener : AlphaStaticImageListener {
    int delays = 0;
    int fades = 0;
    bool stop = false;
    void OnDelayExpired() override { ++delays; }
    bool OnFadeFinished(float) override {
        ++fades;
        return stop;
    }
};

}  // namespace

TEST_F(StaticImageTest, TransformPlacesCentredAndCustomCentredImages) {
    StaticImage image;
    image.SetTexture(CreateBlankTexture(100, 50, 0));
    image.SetPosition(200, 100, true);
    image.Draw(1.0f);
    // This is a reference into the image, so each later Draw shows through it without fetching the
    // parameters again.
    const TDrawParams& p = image.GetParams();
    // Half the size is taken off the position: 200 - 100 / 2 = 150 and 100 - 50 / 2 = 75.
    EXPECT_EQ(p.matrix.m[2][0], 150.0f);
    EXPECT_EQ(p.matrix.m[2][1], 75.0f);
    EXPECT_NE(p.flags & kDrawUseCenter, 0u);
    EXPECT_EQ(p.centerX, 50.0f);
    image.SetScale(2.0f);
    gGlobalContext.drawOffsetX = 5;
    image.SetOffset(1, 2);
    image.Draw(1.0f);
    // The image's own offset 1 and the global 5 add unscaled, while the half width grows with the
    // scale: 50 * 2 = 100, giving 106. In y it is 100 + 2 - 25 * 2 = 52.
    EXPECT_EQ(p.matrix.m[2][0], 200.0f + 1 + 5 - 100);
    EXPECT_EQ(p.matrix.m[2][1], 100.0f + 2 - 50);
    EXPECT_EQ(p.matrix.m[0][0], 2.0f);
    gGlobalContext.drawOffsetX = 0;

    // Positioned by its top-left corner, the centre is cleared; a custom centre lands on
    // the position.
    image.SetOffset(0, 0);
    image.SetPosition(200, 100, false);
    image.Draw(1.0f);
    EXPECT_EQ(p.flags & kDrawUseCenter, 0u);
    EXPECT_EQ(p.matrix.m[2][0], 200.0f);
    image.SetCustomCenter(10, 5);
    image.Draw(1.0f);
    // The custom centre is given in unscaled pixels, so at scale 2 the point (10, 5) moves the
    // corner by (20, 10).
    EXPECT_EQ(p.matrix.m[2][0], 200.0f - 20);
    EXPECT_EQ(p.matrix.m[2][1], 100.0f - 10);
    EXPECT_NE(p.flags & kDrawUseCenter, 0u);

    // Alpha multiplies in; an invisible image draws nothing.
    image.SetAlphaValue(0.5f);
    image.Draw(0.5f);
    EXPECT_EQ(p.alpha, 0.25f);
    image.SetVisible(false);
    image.Draw(1.0f);
    // A draw that went through would have stored 0.5 * 1.0 = 0.5, so the old 0.25 shows that the
    // parameters were not touched.
    EXPECT_EQ(p.alpha, 0.25f);
}

TEST_F(StaticImageTest, CentredFrameOfASheetTurnsAboutItsMiddle) {
    SavePng("assets/s/sheet.png", 4, 2, [](int, int) { return 0xFFFFFFFFu; });
    StaticImage image;
    image.Load("s/sheet");
    ASSERT_TRUE(image.GetTexture());
    // Only the left 2 x 2 half of the 4 x 2 sheet is shown. The centre has to come from this
    // frame, since half of the full sheet would be (2, 1) instead of (1, 1).
    image.GetParams().SetSourceRect(0, 0, 2, 2);
    image.SetPosition(8, 8, true);
    for (float angle : {0.0f, kPi / 2, kPi}) {
        SCOPED_TRACE(angle);
        image.SetAngle(angle);
        BeginTarget(16, 16);
        image.Draw(1.0f);
        // A 2 x 2 square centred on (8, 8) spans 7 to 9, and turns by multiples of 90 degrees map
        // it onto itself. A wrong pivot would move the box at some angle.
        EXPECT_EQ(LitBox(), (std::array<int, 4>{7, 7, 9, 9}));
    }
}

TEST_F(StaticImageTest, SizesPositionsAndSharedTextures) {
    StaticImage image;
    EXPECT_EQ(image.GetWidth(), 0);
    image.SetTexture(CreateBlankTexture(30, 20, 0));
    EXPECT_EQ(image.GetWidth(), 30);
    EXPECT_EQ(image.GetHeight(), 20);
    image.SetPosition(10, 10, true);
    // Without a source rectangle GetX gives back the position as it was set, centred or not.
    EXPECT_EQ(image.GetX(), 10.0f);
    image.GetParams().SetSourceRect(0, 0, 8, 6);
    EXPECT_EQ(image.GetWidth(), 8);
    // With a source rectangle, half the frame is added to a centred position: 10 + 8 / 2 = 14 and
    // 10 + 6 / 2 = 13.
    EXPECT_EQ(image.GetX(), 14.0f);
    EXPECT_EQ(image.GetY(), 13.0f);

    StaticImage copy(image);
    EXPECT_EQ(copy.GetTexture().Get(), image.GetTexture().Get());
    EXPECT_EQ(image.GetTexture().UseCount(), 3);  // two images and the returned copy
    StaticImage other;
    other.ShareTexture(image);
    // Sharing takes over the texture but not the source rectangle, so the full width of 30 is
    // reported rather than 8.
    EXPECT_EQ(other.GetWidth(), 30);
    image.ReleaseTexture();
    EXPECT_FALSE(image.GetTexture());
    // The size comes from the source rectangle, which outlives the released texture.
    EXPECT_EQ(image.GetWidth(), 8);
}

TEST_F(StaticImageTest, LoadPrefersTheColourAndMaskPair) {
    // The colour file and the mask have the same name and differ only in extension, which is how
    // one name leads to both.
    SavePng("assets/s/pair.jpg", 2, 2, [](int, int) { return 0xFF00FF00u; });
    SaveGreyPalettePng("assets/s/pair.png", 2, 2, [](int, int) { return 128; });
    SavePng("assets/s/solo.png", 3, 3, [](int, int) { return 0xFF0000FFu; });
    StaticImage image;
    image.Load("s/pair");
    ASSERT_TRUE(image.GetTexture());
    EXPECT_EQ(image.GetTexture()->GetMaskPath(), "assets/s/pair.png");
    // There is no solo.jpg to make a pair, so the load falls back to the single picture.
    image.Load("s/solo");
    ASSERT_TRUE(image.GetTexture());
    EXPECT_EQ(image.GetTexture()->GetLoadedPath(), "assets/s/solo.png");
    // An empty name drops the texture but keeps the last name that was loaded.
    image.Load("");
    EXPECT_FALSE(image.GetTexture());
    EXPECT_EQ(image.GetTextureName(), "s/solo");
}

TEST_F(StaticImageTest, HitTests) {
    // 10 x 4: the left half opaque, the right half clear.
    SavePng("assets/s/half.png", 10, 4, [](int x, int) { return x < 5 ? 0xFFFFFFFFu : 0x00FFFFFFu; });
    // Column 2 has alpha 255 and the other two columns alpha 16, so both the last column and the
    // exact threshold can be probed.
    SavePng("assets/s/edge.png", 3, 2, [](int x, int) { return x == 2 ? 0xFF000000u : 0x10000000u; });
    StaticImage edge;
    edge.Load("s/edge");
    EXPECT_TRUE(edge.HitTestAlpha(2, 1, 63));  // last column read
    EXPECT_FALSE(edge.HitTestAlpha(3, 1, 63));  // width itself is outside
    EXPECT_FALSE(edge.HitTestAlpha(2, 2, 63));
    // Threshold 0 would accept any alpha, so this answer can only come from the bounds check.
    EXPECT_FALSE(edge.HitTestAlpha(-1, 0, 0));
    // The threshold is inclusive: alpha 16 passes 16 and fails 17.
    EXPECT_TRUE(edge.HitTestAlpha(0, 0, 16));
    EXPECT_FALSE(edge.HitTestAlpha(0, 0, 17));

    StaticImage image;
    image.Load("s/half");
    image.SetScale(2.0f);
    // The point is divided by the scale: (7, 3) becomes (3.5, 1.5) in the opaque half, while x =
    // 12 becomes 6 in the clear half.
    EXPECT_TRUE(image.HitTest(7, 3));
    EXPECT_FALSE(image.HitTest(12, 0));
    image.SetScale(0.0f);
    EXPECT_FALSE(image.HitTest(0, 0));

    // With a custom centre the point is relative to the position, the rotation undone.
    image.SetScale(1.0f);
    image.SetCustomCenter(5, 2);
    image.SetPosition(100, 100, false);
    // Relative to the position this is (-2, 0), and adding the centre (5, 2) gives texel (3, 2),
    // which is opaque. The next point gives (7, 2), which is clear.
    EXPECT_TRUE(image.HitTest(98, 100));
    EXPECT_FALSE(image.HitTest(102, 100));
    image.SetAngle(kPi / 2);  // turned clockwise: the opaque half points up
    // The offset (0, -3) turned back by 90 degrees is (-3, 0), so texel (2, 2) is read. The point
    // below gives (3, 0) and texel (8, 2) in the clear half.
    EXPECT_TRUE(image.HitTest(100, 97));
    EXPECT_FALSE(image.HitTest(100, 103));

    StaticImage none;
    EXPECT_FALSE(none.HitTest(0, 0));
}

TEST_F(StaticImageTest, AlphaImageWaitsItsDelayThenFades) {
    AlphaStaticImage image;
    EXPECT_TRUE(image.Update(0.1f));  // built finished
    CountingListener listener;
    image.SetListener(&listener);
    image.SetVisible(false);  // updates run all the same
    image.SetDelay(0.5f);
    image.Fade(0.0f, 1.0f, 1.0f);
    EXPECT_FALSE(image.Update(0.3f));
    EXPECT_EQ(listener.delays, 0);
    // The first step leaves 0.2 of the delay and this one uses it up. The spare 0.1 is not passed
    // on to the fade.
    EXPECT_FALSE(image.Update(0.3f));
    EXPECT_EQ(listener.delays, 1);
    EXPECT_EQ(image.GetAlpha(), 0.0f);  // the fade does not move in that call
    EXPECT_FALSE(image.Update(0.3f));
    EXPECT_FLOAT_EQ(image.GetAlpha(), 0.3f);
    EXPECT_FALSE(image.Update(0.3f));
    EXPECT_FALSE(image.Update(0.3f));
    // The fade has run 1.2 of its 1.0 seconds by now, and the alpha is held at the end value
    // instead of overshooting.
    EXPECT_TRUE(image.Update(0.3f));
    EXPECT_EQ(image.GetAlpha(), 1.0f);
    EXPECT_TRUE(image.IsFinished());
    EXPECT_EQ(listener.fades, 0);  // mode 0 never asks

    // Equal ends leave nothing to fade, so the image is finished at once despite the duration of
    // 2.
    image.Fade(0.5f, 0.5f, 2.0f);
    EXPECT_TRUE(image.IsFinished());
    EXPECT_TRUE(image.Update(0.1f));
    image.SetMode(1);
    // Setting the alpha directly cancels the repeating mode along with any fade.
    image.SetAlpha(0.3f);
    EXPECT_EQ(image.GetMode(), 0);
    EXPECT_EQ(image.GetAlpha(), 0.3f);
    EXPECT_TRUE(image.IsFinished());
}

TEST_F(StaticImageTest, ModeOneFadesBackAndForthUntilTheListenerStops) {
    AlphaStaticImage image;
    image.SetMode(1);
    image.Fade(0.0f, 1.0f, 1.0f);
    const struct {
        float alpha;
        bool answer;
    } steps[] = {{0.5f, false}, {1.0f, false}, {0.5f, false}, {0.0f, false}, {0.5f, false}, {1.0f, false}};
    for (const auto& s : steps) {
        EXPECT_EQ(image.Update(0.5f), s.answer);
        EXPECT_FLOAT_EQ(image.GetAlpha(), s.alpha);
    }
    // The listener joins while the alpha is 1.0, so the next two steps run down to 0, and it is
    // asked only when that end is reached.
    CountingListener listener;
    listener.stop = true;
    image.SetListener(&listener);
    EXPECT_FALSE(image.Update(0.5f));
    EXPECT_TRUE(image.Update(0.5f));  // reached 0; the listener stops it
    EXPECT_EQ(listener.fades, 1);
    EXPECT_EQ(image.GetAlpha(), 0.0f);
    EXPECT_TRUE(image.Update(0.5f));
}

TEST_F(StaticImageTest, ClippingImageClipsOnlyWithARectangle) {
    SavePng("assets/s/block.png", 4, 4, [](int, int) { return 0xFFFFFFFFu; });
    TClippingImage image;
    image.Load("s/block");
    image.SetPosition(2, 2, false);
    BeginTarget(8, 8);
    image.DrawClipped();
    // With no clip rectangle set, the 4 x 4 block at (2, 2) appears whole, from 2 to 6.
    EXPECT_EQ(LitBox(), (std::array<int, 4>{2, 2, 6, 6}));
    image.SetClipRect(3, 0, 2, 5);
    BeginTarget(8, 8);
    image.DrawClipped();
    // The rectangle covers x 3 to 5 and y 0 to 5, and its overlap with the block's 2 to 6 is {3,
    // 2, 5, 5}.
    EXPECT_EQ(LitBox(), (std::array<int, 4>{3, 2, 5, 5}));
    // Clipping is renderer state, so leaving it on would cut whatever is drawn next.
    EXPECT_FALSE(SDL_RenderIsClipEnabled(Sdl()));
}

// Scales and positions from descriptions may be anything: a hit test never converts a
// value that does not fit, and a scale that is not a finite number covers no pixel.
TEST_F(StaticImageTest, HitTestsOfHostileScalesAndPositionsAnswerWithoutOverflow) {
    SavePng("assets/s/hit.png", 4, 4, [](int, int) { return 0xFFFFFFFFu; });
    StaticImage image;
    image.Load("s/hit");
    ASSERT_TRUE(image.GetTexture());
    EXPECT_TRUE(image.HitTest(1, 1));
    // NaN fails every ordered comparison, so a test such as "scale <= 0" alone would let it
    // through.
    image.SetScaleXY(std::nanf(""), 1.0f);
    EXPECT_FALSE(image.HitTest(1, 1));
    // Dividing 1 by this scale gives about 1e30, far beyond an int, so the range must be checked
    // before the conversion.
    image.SetScaleXY(1e-30f, 1e-30f);
    EXPECT_FALSE(image.HitTest(1, 1));
    image.SetScaleXY(1e30f, 1e30f);
    image.SetCustomCenter(2.0f, 2.0f);
    // These coordinates lie outside the 32-bit integer range, which ends near 2.1e9.
    image.SetPosition(3.0e9f, -3.0e9f, true);
    image.SetAngle(0.7f);
    image.HitTest(INT32_MAX, INT32_MIN);  // any answer, but no conversion out of range
}
