/*
 * Checks TMyImage by building it from an XML description, drawing it on a black target and
 * measuring which pixels are lit. Solid pictures are written to disk first, so sizes, offsets and
 * colours can be worked out exactly. The other tests read the control's getters and the current
 * cursor. The fixture holds one description and one image at a time.
 */
#include "ui/my_image.h"

#include <gtest/gtest.h>

#include "ui/control_fixture.h"
#include "ui/ui_button_boxes.h"

namespace {

using controltest::ControlTest;

class ImageControlTest : public ControlTest {
protected:
    void SaveSolid(const std::string& name, int w, int h, uint32_t argb) {
        SavePng("assets/" + name + ".png", w, h, [argb](int, int) { return argb; });
    }
    // The lit rectangle (x, y, w, h) of what the image draws on black.
    TWindowRect Drawn(TMyImage& image, int targetW, int targetH) {
        // Grows a bounding box from an inverted start, so the first lit pixel sets all four sides.
        // If none is lit, x1 stays -1 and an empty rectangle is returned. Black pixels of a
        // picture would not count, so the pictures use other colours.
        BeginTarget(targetW, targetH, 0xFF000000);
        image.Draw();
        const auto pixels = ReadTarget();
        int x0 = targetW, y0 = targetH, x1 = -1, y1 = -1;
        for (int y = 0; y < targetH; ++y) {
            for (int x = 0; x < targetW; ++x) {
                if (pixels[static_cast<size_t>(y * targetW + x)] == 0xFF000000u) continue;
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
        if (x1 < 0) return TWindowRect{};
        return TWindowRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
    // Each call destroys the image made before it, so an earlier returned pointer must not be used
    // afterwards.
    TMyImage* FromBox(const std::string& attributes) {
        mHolder = Holder("<d><object name=\"pic\" type=\"image\" " + attributes + "/></d>");
        mImage.reset(CreateImageFromBox(dynamic_cast<const TUIMyImage*>(mHolder->GetBox(0)), nullptr));
        return mImage.get();
    }

    std::unique_ptr<TUIInfoHolder> mHolder;
    std::unique_ptr<TMyImage> mImage;
};

void ExpectRect(const TWindowRect& got, const TWindowRect& want) {
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.w, want.w);
    EXPECT_EQ(got.h, want.h);
}

TEST_F(ImageControlTest, TheFitModeScalesByTheTighterSideAndCentres) {
    struct TCase {
        int imageW, imageH;
        int32_t offsetX, offsetY;
        TWindowRect drawn;
    };
    // A control of 200 x 100 at (10, 20).
    const TCase cases[] = {
        {400, 100, 0, 25, {10, 45, 200, 50}},
        {100, 100, 50, 0, {60, 20, 100, 100}},
        {50, 20, 0, 10, {10, 30, 200, 80}},  // fitting scales up too
    };
    // The scale is the smaller of the two side ratios. For 400 x 100 that is min(200 / 400, 100 /
    // 100) = 0.5, giving 200 x 50 and an offset of (100 - 50) / 2 = 25 down. For 50 x 20 it is
    // min(4, 5) = 4, giving 200 x 80.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.imageW);
        SaveSolid("pic" + std::to_string(c.imageW), c.imageW, c.imageH, 0xFFFFFFFFu);
        TMyImage* image = FromBox("image=\"pic" + std::to_string(c.imageW) +
                                  "\" drawmode=\"1\" x=\"10\" y=\"20\" w=\"200\" h=\"100\"");
        ExpectRect(Drawn(*image, 240, 140), c.drawn);
        EXPECT_EQ(image->GetFitOffsetX(), c.offsetX);
        EXPECT_EQ(image->GetFitOffsetY(), c.offsetY);
    }
}

TEST_F(ImageControlTest, AFitWithoutAPictureOrOutsideFitModeLeavesTheNaturalSize) {
    SaveSolid("pic", 30, 20, 0xFFFFFFFFu);
    TMyImage* image = FromBox("image=\"pic\" drawmode=\"0\" x=\"10\" y=\"20\" w=\"200\" h=\"100\" draw1x=\"5\" draw1y=\"6\"");
    // The picture keeps its 30 x 20 and moves only by draw1x and draw1y: 10 + 5 and 20 + 6. The
    // control's 200 x 100 plays no part.
    ExpectRect(Drawn(*image, 240, 140), TWindowRect{15, 26, 30, 20});
    // No picture to fit: nothing to divide by, nothing drawn, no offsets.
    TMyImage* missing = FromBox("image=\"nothing\" drawmode=\"1\" w=\"200\" h=\"100\"");
    ExpectRect(Drawn(*missing, 240, 140), TWindowRect{});
    EXPECT_EQ(missing->GetFitOffsetX(), 0);
    EXPECT_EQ(missing->GetFitOffsetY(), 0);
    EXPECT_FLOAT_EQ(missing->GetMainImage().GetScaleX(), 1.0f);
}

TEST_F(ImageControlTest, TheTintIsCutToWholeStepsAndTheExtrasDrawOnlyWhileSet) {
    SaveSolid("pic", 40, 40, 0xFFFFFFFFu);
    SaveSolid("tick", 10, 10, 0xFFFF0000u);
    SaveSolid("badge", 10, 10, 0xFF00FF00u);
    TMyImage* image = FromBox(
        "image=\"pic\" imagechecked=\"tick\" image2=\"badge\" checkedx=\"2\" checkedy=\"3\" draw2x=\"20\""
        " draw2y=\"25\"");
    // Half of 255 is 127.5, cut to 127, which is 0x7F in each channel.
    image->SetTint(TColor4f{0.5f, 0.5f, 0.5f, 1.0f});
    BeginTarget(50, 50, 0xFF000000);
    image->Draw();
    auto pixels = ReadTarget();
    EXPECT_EQ(pixels[static_cast<size_t>(1 * 50 + 1)], 0xFF7F7F7Fu);
    EXPECT_EQ(pixels[static_cast<size_t>(5 * 50 + 5)], 0xFF7F7F7Fu);
    // The tick covers (2, 3) to (11, 12) and the badge (20, 25) to (29, 34). So (5, 5) turns red
    // and (25, 30) green, while (1, 1) lies outside both and keeps the tint.
    image->SetChecked(true);
    image->SetDrawSecond(true);
    BeginTarget(50, 50, 0xFF000000);
    image->Draw();
    pixels = ReadTarget();
    EXPECT_EQ(pixels[static_cast<size_t>(5 * 50 + 5)], 0xFFFF0000u);    // untinted
    EXPECT_EQ(pixels[static_cast<size_t>(30 * 50 + 25)], 0xFF00FF00u);  // the second picture
    EXPECT_EQ(pixels[static_cast<size_t>(1 * 50 + 1)], 0xFF7F7F7Fu);
}

TEST_F(ImageControlTest, AnImageBoxGivesTheControlItsValues) {
    SaveSolid("pic", 100, 50, 0xFFFFFFFFu);
    TMyImage* image = FromBox(
        "image=\"pic\" id=\"3\" x=\"300\" y=\"40\" halign=\"1\" vr=\"1.1.20.10\" checked=\"1\" dofinger=\"1\""
        " cursorover=\"glass\" a=\"0.5\" allowmousereaction=\"0\" draw1x=\"0.5\"");
    EXPECT_EQ(image->GetType(), kWindowKindImage);
    EXPECT_EQ(image->GetName(), "pic");
    EXPECT_EQ(image->GetId(), 3);
    // The last two numbers of vr are added to the picture's 100 x 50: 100 + 20 and 50 + 10. Right
    // alignment uses the enlarged width, 300 - 120 = 180.
    EXPECT_EQ(image->GetWidth(), 120);  // the view rectangle enlarges the picture's size
    EXPECT_EQ(image->GetHeight(), 60);
    EXPECT_EQ(image->GetX(), 180);  // right-aligned on 300
    EXPECT_EQ(image->GetY(), 40);
    EXPECT_TRUE(image->IsChecked());
    EXPECT_TRUE(image->HasHoverCursor());
    EXPECT_FLOAT_EQ(image->GetAlpha(), 0.5f);
    EXPECT_FALSE(image->IsInputFlag());
    EXPECT_EQ(image->GetHoverCursorName(), "glass");
    // Replaces the image, so the next line goes through mImage instead of the old pointer. A given
    // w counts, and the missing h comes from the picture.
    EXPECT_EQ(FromBox("image=\"pic\" w=\"64\"")->GetWidth(), 64);
    EXPECT_EQ(mImage->GetHeight(), 50);
    EXPECT_EQ(CreateImageFromBox(nullptr, nullptr), nullptr);
}

TEST_F(ImageControlTest, TheHoverCursorIsTheBoxsOwnAndTheDefaultComesBack) {
    LoadCursors();
    SaveSolid("pic", 10, 10, 0xFFFFFFFFu);
    TMyImage* image = FromBox("image=\"pic\" dofinger=\"1\" cursorover=\"glass\"");
    image->OnMouseEnter();
    EXPECT_EQ(CurrentCursor(), "glass");
    image->OnMouseLeave();
    EXPECT_EQ(CurrentCursor(), "default");
    // Without dofinger the named cursor is not used, so entering leaves the default in place.
    TMyImage* plain = FromBox("image=\"pic\" cursorover=\"glass\"");
    plain->OnMouseEnter();
    EXPECT_EQ(CurrentCursor(), "default");
}

TEST_F(ImageControlTest, ANewPictureKeepsItsAlphaCopyOnlyWithTheCacheFlag) {
    SaveSolid("pic", 10, 10, 0xFFFFFFFFu);
    SaveSolid("other", 30, 30, 0xFFFFFFFFu);
    for (bool cache : {false, true}) {
        TMyImage image;
        image.SetRect(0, 0, 10, 10);
        image.SetCacheFlag(cache);
        // Each round loads a different picture, so the second cannot be answered by the texture of
        // the first. The control stays 10 wide even with the 30 wide picture, and the global
        // TextureAlphaCopy is on again after either load.
        image.SetImage(cache ? "pic" : "other");
        ASSERT_TRUE(image.GetMainImage().GetTexture());
        EXPECT_EQ(image.GetMainImage().GetTexture()->HasAlphaCopy(), cache);
        EXPECT_TRUE(TextureAlphaCopy);
        EXPECT_EQ(image.GetWidth(), 10);
    }
}

}  // namespace
