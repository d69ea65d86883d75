/*
 * Checks measuring, drawing and layer selection of fonts made from text descriptors and a tiny
 * glyph sheet. Each test appends commands to a shared base layer, builds a font from the result,
 * and compares advances, glyph rectangles or the pixels read back from a render target. Changing
 * the size, scale or tags alters which layers are active and whether a scaled sheet is needed;
 * that work waits until the next measurement or drawing. Expected values follow from the base
 * layer's metrics, so a change to those affects nearly the whole set.
 */
#include "gfx/fonts/image_font.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gfx/frame_sheet.h"
#include "gfx/video_fixture.h"

namespace {

// The glyph sheet of the test fonts, 32 x 8: "A" a solid 4 x 6 block at (0, 0), "B" a solid
// 6 x 6 block at (8, 0), "C" a 4 x 4 cell at (16, 0) whose middle 2 x 2 pixels alone are
// opaque.
uint32_t SheetPixel(int x, int y) {
    if (x < 4 && y < 6) return 0xFFFFFFFFu;
    if (x >= 8 && x < 14 && y < 6) return 0xFFFFFFFFu;
    // One transparent pixel is left on each side of the opaque square, so a rescaled cell can show
    // whether its border stayed transparent.
    if (x >= 17 && x < 19 && y >= 1 && y < 3) return 0xFFFFFFFFu;
    return 0x00000000u;
}

// The advances 5 and 7 are one more than the widths of "A" and "B", so confusing an advance with
// an image width shows up. The layer's point size equals the default that Font() writes, so
// nothing is rescaled until a test changes a size or scale. Commands run in order, and a test can
// override a value by appending the same command again.
const char* const kMainLayer =
    "CreateLayer Main; LayerSetImage Main \"glyphs.png\";\n"
    "LayerSetAscent Main 6; LayerSetAscentPadding Main 1; LayerSetLineSpacingOffset Main 2;\n"
    "LayerSetPointSize Main 10;\n"
    "LayerSetImageMap Main (\"A\" \"B\" \"C\") ((0 0 4 6) (8 0 6 6) (16 0 4 4));\n"
    "LayerSetCharWidths Main (\"A\" \"B\" \"C\") (5 7 5);\n";

class ImageFontTest : public VideoTest {
protected:
    void SetUp() override {
        VideoTest::SetUp();
        SavePng("assets/fonts/glyphs.png", 32, 8, SheetPixel);
    }
    // The counter gives each descriptor its own file, so several fonts in one test do not
    // overwrite each other. A font is returned even if its descriptor fails; tests that care ask
    // IsLoaded().
    std::unique_ptr<ImageFont> Font(const std::string& body) {
        const std::string name = "fonts/f" + std::to_string(mCount++) + ".txt";
        Box().WriteFile("assets/" + name, "SetDefaultPointSize 10;\n" + body);
        return std::make_unique<ImageFont>(name);
    }
    // Pixels are stored row by row at the current target's width, so the vector must come from
    // that same target. Coordinates are not checked.
    uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) const { return pixels[y * TargetW() + x]; }

private:
    int mCount = 0;
};

// Allows a difference of one in each of the four channels, because colour multiplication may round
// either way.
bool Near(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 1) return false;
    }
    return true;
}

}  // namespace

TEST_F(ImageFontTest, AdvancesAddSpacingAndKerningOnlyBetweenCharacters) {
    auto font = Font(std::string(kMainLayer) + "LayerSetSpacing Main 1; LayerSetKerningPairs Main (\"AB\") (-3);");
    ASSERT_TRUE(font->IsLoaded());
    EXPECT_EQ(font->MeasureStringW(u"A"), 5);
    // The last character adds no spacing after itself, so two characters include the spacing of 1
    // once. "BA" below gets no kerning, as a pair counts in one order only.
    EXPECT_EQ(font->MeasureStringW(u"AB"), 5 + 7 + 1 - 3);
    EXPECT_EQ(font->MeasureStringW(u"BA"), 7 + 5 + 1);
    EXPECT_EQ(font->MeasureString(u"AB"), 10);
    // The second argument is the preceding character: "B" after "A" advances 7 + 1 - 3 = 5, while
    // its width alone stays 7.
    EXPECT_EQ(font->GlyphAdvanceW(u'B', u'A'), 5);
    EXPECT_EQ(font->CharWidthW(u'B'), 7);
    EXPECT_EQ(font->MeasureStringW(u"AxB"), 5 + (0 + 1) + (7 + 1));  // x: an empty record, spacing only
    EXPECT_EQ(font->MeasureStringW(u"\u0416"), 0);                   // no block at all

    EXPECT_EQ(font->GetAscent(), 6);
    EXPECT_EQ(font->GetAscentPadding(), 1);
    EXPECT_EQ(font->GetHeight(), 6);
    EXPECT_EQ(font->GetDescent(), 0);
    // The height of 6 plus the offset of 2; the ascent padding of 1 is not part of it.
    EXPECT_EQ(font->GetLineSpacing(), 8);
}

TEST_F(ImageFontTest, ARenderedLineLandsOnTheExpectedPixels) {
    auto font = Font(std::string(kMainLayer) + "LayerSetKerningPairs Main (\"AB\") (3);");
    BeginTarget(24, 12, 0xFF000000);
    int32_t width = 0;
    std::vector<TFontRect> glyphs;
    // The y given is the baseline: with an ascent of 6, a baseline at 10 puts the glyph tops at 4.
    // "B" starts at 2 + 5 + 3 = 10, which leaves columns 6 to 9 black.
    font->RenderTextW(2, 10, u"AB", 0xFFFFFFFF, 0, &glyphs, &width, true);
    EXPECT_EQ(width, 5 + 3 + 7);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].x, 2);
    EXPECT_EQ(glyphs[0].y, 4);
    EXPECT_EQ(glyphs[1].x, 10);
    const auto pixels = ReadTarget();
    for (int y = 0; y < TargetH(); ++y) {
        for (int x = 0; x < TargetW(); ++x) {
            const bool inA = x >= 2 && x < 6 && y >= 4 && y < 10;
            const bool inB = x >= 10 && x < 16 && y >= 4 && y < 10;
            EXPECT_EQ(At(pixels, x, y), (inA || inB) ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
        }
    }
}

TEST_F(ImageFontTest, LayerColoursModulateTheGivenColour) {
    struct Case {
        const char* layer;
        uint32_t given;
        uint32_t drawn;  // RGB over black
    } cases[] = {
        {"LayerSetColorMult Main (1 1 1 1);", 0xFF336699, 0x336699},
        {"LayerSetColorAdd Main (1 0 0 0);", 0xFF0000FF, 0xFF00FF},
        {"LayerSetColorMult Main (0.502 0.502 0.502 1);", 0xFFFF6464, 0x803232},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        auto font = Font(std::string(kMainLayer) + c.layer);
        BeginTarget(8, 8, 0xFF000000);
        font->DrawTextW(0, 6, u"A", c.given);
        const auto pixels = ReadTarget();
        // "A" covers x 0 to 3 and y 0 to 5 here, so (1, 1) is well inside it.
        EXPECT_TRUE(Near(At(pixels, 1, 1), 0xFF000000u | c.drawn)) << std::hex << At(pixels, 1, 1);
    }
}

TEST_F(ImageFontTest, DrawOrderBucketsDecideWhichLayerShowsOnTop) {
    // Two layers draw "A" at the same place: Top in blue, Bottom in red.
    struct Case {
        // Applied to the whole Top layer, while bottomOrder is set for the single character "A" of
        // Bottom; both kinds of order feed the same buckets.
        int topBase;
        int bottomOrder;
        uint32_t visible;
    } cases[] = {
        {1, 0, 0x0000FF},      // a higher base order draws later, whatever the list order
        {0, 0, 0xFF0000},      // equal orders draw in layer order
        {1, 300, 0xFF0000},    // above 127: the last bucket
        {-300, 0, 0xFF0000},   // below -128: the first bucket
        {127, 300, 0xFF0000},  // both in the last bucket: layer order
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.topBase) + " " + std::to_string(c.bottomOrder));
        // A zero multiplier removes the white of the sheet but keeps its alpha, and the added
        // colour then identifies the layer. Main serves only as the source of the copies: it
        // requires a tag that is not added here, so it does not draw. That requirement comes after
        // both copies are made and so applies to Main alone.
        auto font = Font(std::string(kMainLayer) +
                         "CreateLayerFrom Top Main; CreateLayerFrom Bottom Main;\n"
                         "LayerSetImageMap Top (\"A\") ((0 0 4 6)); LayerSetImageMap Bottom (\"A\") ((0 0 4 6));\n"
                         "LayerSetColorMult Top (0 0 0 1); LayerSetColorAdd Top (0 0 1 0);\n"
                         "LayerSetColorMult Bottom (0 0 0 1); LayerSetColorAdd Bottom (1 0 0 0);\n"
                         "LayerSetBaseOrder Top " +
                         std::to_string(c.topBase) +
                         ";\n"
                         "LayerSetCharOrders Bottom (\"A\") (" +
                         std::to_string(c.bottomOrder) +
                         ");\n"
                         "LayerRequireTags Main (\"never\");\n");
        BeginTarget(8, 8, 0xFF000000);
        font->DrawTextW(0, 6, u"A", 0xFFFFFFFF);
        EXPECT_EQ(At(ReadTarget(), 1, 1), 0xFF000000u | c.visible);
    }
}

TEST_F(ImageFontTest, EveryLayerDrawsAndThePenTakesTheLargestAdvance) {
    auto font = Font(std::string(kMainLayer) +
                     "CreateLayer Wide; LayerSetImage Wide \"glyphs.png\";\n"
                     "LayerSetImageMap Wide (\"A\") ((8 0 6 6)); LayerSetCharWidths Wide (\"A\") (9);\n");
    // Main advances "A" by 5 and Wide by 9; the pen takes 9 for each character, not the sum of 14.
    EXPECT_EQ(font->MeasureStringW(u"AA"), 18);
    std::vector<TFontRect> glyphs;
    int32_t width = 0;
    font->RenderTextW(0, 0, u"AA", 0xFFFFFFFF, 0, &glyphs, &width, false);
    EXPECT_EQ(width, 18);
    // Two characters in two layers give four images, grouped by character: index 1 is the Wide
    // image of the first "A", index 2 the Main image of the second.
    ASSERT_EQ(glyphs.size(), 4u);
    EXPECT_EQ(glyphs[2].x, 9);
    EXPECT_EQ(glyphs[1].w, 6);
}

TEST_F(ImageFontTest, WithoutTheDrawFlagNothingIsDrawnButTheOutputsAreFilled) {
    auto font = Font(kMainLayer);
    BeginTarget(8, 8, 0xFF000000);
    // The stale rectangle and the width of -1 show that the outputs are replaced, not added to.
    std::vector<TFontRect> glyphs{TFontRect{1, 2, 3, 4}};
    int32_t width = -1;
    font->RenderTextW(0, 6, u"AB", 0xFFFFFFFF, 0, &glyphs, &width, false);
    EXPECT_EQ(width, 12);
    EXPECT_EQ(glyphs.size(), 2u);
    for (uint32_t p : ReadTarget()) EXPECT_EQ(p, 0xFF000000u);
}

TEST_F(ImageFontTest, TheGlyphQueueHoldsAtMost4096Images) {
    const std::u16string text(5000, u'A');
    auto one = Font(std::string(kMainLayer) + "LayerSetSpacing Main 1;");
    std::vector<TFontRect> glyphs;
    int32_t width = 0;
    one->RenderTextW(0, 0, text, 0xFFFFFFFF, 0, &glyphs, &width, true);
    EXPECT_EQ(glyphs.size(), 4096u);
    // The width stops with the queue instead of covering all 5000 characters. The spacing before
    // the character that no longer fits is counted, hence 4096 x (5 + 1).
    EXPECT_EQ(width, 4096 * 6);

    auto two = Font(std::string(kMainLayer) +
                    "CreateLayerFrom Copy Main; LayerSetImageMap Copy (\"A\") ((0 0 4 6));"
                    "LayerSetCharWidths Copy (\"A\") (5);");
    two->RenderTextW(0, 0, text, 0xFFFFFFFF, 0, &glyphs, &width, false);
    EXPECT_EQ(glyphs.size(), 4096u);
    // Each character now takes two places in the queue, so it is full after 2048 characters, each
    // advancing by 5.
    EXPECT_EQ(width, 2048 * 5);
}

TEST_F(ImageFontTest, ItsOwnPointSizeUsesTheLayerImageAndOthersAScaledTransparentSheet) {
    auto font = Font(kMainLayer);
    ASSERT_EQ(font->GetActiveLayers().size(), 1u);
    EXPECT_FALSE(font->GetActiveLayers()[0].rescaled);
    // At the descriptor's own size the active layer borrows the loaded image, and no second sheet
    // is made.
    EXPECT_EQ(font->GetActiveLayers()[0].sheet.Get(), font->GetData().GetLayers()[0]->image.Get());

    font->SetPointSize(20);
    EXPECT_FALSE(font->LayersValid());  // rebuilt by the next measurement
    EXPECT_EQ(font->MeasureStringW(u"AB"), 24);
    // Taken after the measurement that rebuilt the layers, and not used again once the size
    // changes below.
    const ActiveFontLayer& active = font->GetActiveLayers()[0];
    ASSERT_TRUE(active.rescaled);
    ASSERT_TRUE(active.sheet);
    // The doubled cells of "A", "B" and "C" stand side by side without gaps, so "B" starts at 8.
    // The sheet is as high as the tallest cell, 2 x 6.
    EXPECT_EQ(active.sheet->GetWidth(), 8u + 12u + 8u);
    EXPECT_EQ(active.sheet->GetHeight(), 12u);
    EXPECT_EQ(active.FindRect(u'B')->x, 8);
    EXPECT_EQ(font->GetAscent(), 12);
    EXPECT_EQ(font->GetAscentPadding(), 2);
    EXPECT_EQ(font->GetHeight(), 12);
    EXPECT_EQ(font->GetLineSpacingOffset(), 4);

    // The cell of "C" keeps its transparent border: only its middle covers the background.
    BeginTarget(16, 16, 0xFF0000FF);
    // With the ascent now 12, the doubled cell of "C" covers 2 to 9 both ways, and its opaque
    // middle 4 to 7. The first three points are corners of the cell and must stay blue. The middle
    // is judged by its red channel, which the background lacks, with room for filtering.
    font->DrawTextW(2, 14, u"C", 0xFFFFFFFF);
    const auto pixels = ReadTarget();
    EXPECT_EQ(At(pixels, 2, 2), 0xFF0000FFu);
    EXPECT_EQ(At(pixels, 9, 9), 0xFF0000FFu);
    EXPECT_EQ(At(pixels, 2, 9), 0xFF0000FFu);
    const uint32_t middle = At(pixels, 5, 5);
    EXPECT_GT((middle >> 16) & 0xFF, 0xC0u) << std::hex << middle;

    font->SetPointSize(10);
    // A scale other than 1 needs a rescaled sheet even at the descriptor's own point size.
    font->SetScale(2.0f);
    EXPECT_EQ(font->MeasureStringW(u"A"), 10);
    EXPECT_TRUE(font->GetActiveLayers()[0].rescaled);
}

// The largest metrics a descriptor keeps, at the largest ratio of point sizes and a scale
// on top: advances, sums and glyph positions saturate rather than overflow, and a rescaled
// sheet larger than the engine makes is not made.
TEST_F(ImageFontTest, HugeMetricsMeasureAndDrawWithinTheRange) {
    // These commands override the base layer's widths and point size. A point size of 1 makes the
    // ratio as large as the requested size, so even one advance exceeds 32 bits before the scale
    // is applied.
    auto font = Font(std::string(kMainLayer) +
                     "LayerSetCharWidths Main (\"A\" \"B\") (2147483647 2147483647); LayerSetSpacing Main 2147483647;\n"
                     "LayerSetCharOffsets Main (\"A\") ((2147483647 -2147483648)); LayerSetOffset Main (5 5);\n"
                     "LayerSetPointSize Main 1;");
    ASSERT_TRUE(font->IsLoaded());
    font->SetPointSize(kMaxSheetSide);
    font->SetScale(4.0f);
    const std::u16string text(600, u'A');
    EXPECT_EQ(font->MeasureStringW(text), INT32_MAX);
    std::vector<TFontRect> glyphs;
    int32_t width = 0;
    // Starting 10 short of the limit, the pen has almost no room left, so positions must stick at
    // INT32_MAX. Drawing is on to show that a layer without a sheet is tolerated.
    font->RenderTextW(INT32_MAX - 10, 0, text, 0xFFFFFFFFu, 0, &glyphs, &width, true);
    ASSERT_FALSE(glyphs.empty());
    EXPECT_EQ(glyphs.back().x, INT32_MAX);
    // A sum that wrapped around would show up as a negative width.
    EXPECT_GE(width, 0);
    EXPECT_FALSE(font->GetActiveLayers()[0].sheet);  // 4 x 16384 times the sheet: not made
}

TEST_F(ImageFontTest, TagsAndPointRangesChooseTheLayers) {
    // Tags are compared without regard to case: Main excludes "BOLD" and Bold requires "bold", so
    // adding "Bold" swaps one for the other. Neither Bold nor Big has an image, yet their widths
    // still count.
    auto font = Font(std::string(kMainLayer) +
                     "CreateLayer Bold; LayerRequireTags Bold (\"bold\"); LayerSetCharWidths Bold (\"A\") (8);\n"
                     "CreateLayer Big; LayerPointRange Big 12 14; LayerSetCharWidths Big (\"A\") (11);\n"
                     "LayerExcludeTags Main (\"BOLD\");\n");
    EXPECT_EQ(font->MeasureStringW(u"A"), 5);
    EXPECT_TRUE(font->AddTag("Bold"));
    // False means that nothing changed: the tag was already there, or, for RemoveTag, was not.
    EXPECT_FALSE(font->AddTag("BOLD"));
    EXPECT_TRUE(font->HasTag("bold"));
    EXPECT_EQ(font->MeasureStringW(u"A"), 8);
    EXPECT_FALSE(font->RemoveTag("italic"));
    EXPECT_TRUE(font->RemoveTag("bOLD"));
    EXPECT_EQ(font->MeasureStringW(u"A"), 5);
    font->SetPointSize(12);
    EXPECT_EQ(font->MeasureStringW(u"A"), 11);  // Main rescaled to 6, Big's 11 is larger
    font->SetPointSize(15);
    // 15 is beyond Big's range and Bold lacks its tag, so only Main remains.
    EXPECT_EQ(font->GetActiveLayers().size(), 1u);
}

TEST_F(ImageFontTest, AFailedDescriptorMeasuresAndDrawsNothing) {
    auto font = Font("CreateLayer A; LayerSetImage A \"missing.png\";");
    EXPECT_FALSE(font->IsLoaded());
    EXPECT_EQ(font->MeasureStringW(u"AB"), 0);
    EXPECT_EQ(font->GetAscent(), 0);
    EXPECT_EQ(font->GetHeight(), 0);
    int32_t width = -1;
    // The glyph list may be null, and the width is still written even though the font failed to
    // load.
    font->RenderTextW(0, 0, u"AB", 0xFFFFFFFF, 0, nullptr, &width, true);
    EXPECT_EQ(width, 0);
}

TEST_F(ImageFontTest, ClonesShareTheDataAndDefinesAreReadable) {
    auto font = Font(std::string(kMainLayer) + "CreateHorzSpanRectList Cells (0 0 0 6) (4 4);");
    // Clone() hands over a new object that the caller must delete. Only the descriptor data is
    // shared, which the reference count shows rising to 2 and falling again.
    std::unique_ptr<TMyFont> clone(font->Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(font->GetData().GetReferenceCount(), 2);
    EXPECT_EQ(clone->MeasureStringW(u"AB"), font->MeasureStringW(u"AB"));
    // The list starts from a rectangle of width 0 and gives each span its own, placed where the
    // previous one ended: x 0 with width 4, then x 4 with width 4. Define names ignore case, and
    // an unknown one gives empty text.
    EXPECT_EQ(font->GetDefineText("cells"), u"((0, 0, 4, 6), (4, 0, 4, 6))");
    EXPECT_EQ(font->GetDefineText("none"), u"");
    clone.reset();
    EXPECT_EQ(font->GetData().GetReferenceCount(), 1);

    TMyFont base;
    EXPECT_EQ(base.MeasureStringW(u"AB"), 0);
    EXPECT_EQ(base.Clone(), nullptr);
}

TEST_F(ImageFontTest, BuildingARescaledSheetLeavesTheCurrentTargetsStateAsItWas) {
    auto font = Font(kMainLayer);
    BeginTarget(32, 32, 0xFF000000);
    SDL_Texture* target = SDL_GetRenderTarget(Sdl());
    SDL_RenderSetScale(Sdl(), 2.0f, 2.0f);
    // Four different values, so that fields swapped while restoring would be noticed.
    const SDL_Rect viewport{2, 4, 10, 12};
    SDL_RenderSetViewport(Sdl(), &viewport);
    const SDL_Rect clip{1, 1, 6, 6};
    SDL_RenderSetClipRect(Sdl(), &clip);

    // This only marks the layers as outdated; the draw call below builds the sheet. SDL resets
    // viewport, clip and scale when a texture becomes the target, so putting back the target alone
    // would lose all three.
    font->SetPointSize(20);
    font->DrawTextW(0, 12, u"A", 0xFFFFFFFF);  // the sheet is made in the middle of drawing
    ASSERT_TRUE(font->GetActiveLayers()[0].sheet);

    EXPECT_EQ(SDL_GetRenderTarget(Sdl()), target);
    float sx = 0.0f;
    float sy = 0.0f;
    SDL_RenderGetScale(Sdl(), &sx, &sy);
    EXPECT_FLOAT_EQ(sx, 2.0f);
    EXPECT_FLOAT_EQ(sy, 2.0f);
    SDL_Rect now{};
    SDL_RenderGetViewport(Sdl(), &now);
    EXPECT_EQ(now.x, viewport.x);
    EXPECT_EQ(now.y, viewport.y);
    EXPECT_EQ(now.w, viewport.w);
    EXPECT_EQ(now.h, viewport.h);
    EXPECT_TRUE(SDL_RenderIsClipEnabled(Sdl()));
    SDL_RenderGetClipRect(Sdl(), &now);
    EXPECT_EQ(now.x, clip.x);
    EXPECT_EQ(now.w, clip.w);
}
