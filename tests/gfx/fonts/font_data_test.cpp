/*
 * Loads small font descriptor files through FontData and checks the layers, glyphs, defines and
 * errors that come out. The fixture writes descriptors into the sandbox's font folder beside a 16
 * x 8 sheet, so the image rectangles in them are judged against that size. Commands run in file
 * order and build on each other: a layer has to exist before its settings, and its image before an
 * image map. An error is recorded by a capturing subclass, and a command that fails ends the load
 * there. The global TextureAlphaCopy flag is shared with the texture code and reset after each
 * test.
 */
#include "gfx/fonts/font_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/environment.h"
#include "gfx/frame_sheet.h"
#include "gfx/texture_cache.h"
#include "gfx/video_fixture.h"

namespace {

// Keeps every error text besides what FontData itself does with it.
class TCapturingFontData : public FontData {
public:
    // Recording comes first, then the base class does its usual work with the text, so logging
    // still happens in these tests.
    bool Error(const std::u16string& text) override {
        errors.push_back(text);
        return FontData::Error(text);
    }
    std::vector<std::u16string> errors;
};

class FontDataTest : public VideoTest {
protected:
    void SetUp() override {
        VideoTest::SetUp();
        // A 16 x 8 sheet beside the descriptors.
        SavePng("assets/fonts/sheet.png", 16, 8, [](int, int) { return 0xFFFFFFFFu; });
    }
    void TearDown() override {
        // The flag is global and would outlast a test that ended with it off, changing how the
        // next test's textures load.
        TextureAlphaCopy = true;
        VideoTest::TearDown();
    }
    // The file is written below assets, but the returned name leaves that folder out, because
    // loading takes paths relative to it.
    std::string Write(const std::string& name, const std::string& text) {
        Box().WriteFile("assets/fonts/" + name, text);
        return "fonts/" + name;
    }
    // UTF-16LE with its byte-order mark.
    std::string Write16(const std::string& name, const std::u16string& text) {
        std::string bytes("\xFF\xFE");
        for (char16_t c : text) {
            // The low byte goes first, as the mark FF FE announces. This form is needed for
            // characters above U+00FF, which a one-byte file cannot hold.
            bytes.push_back(static_cast<char>(c & 0xFF));
            bytes.push_back(static_cast<char>(c >> 8));
        }
        return Write(name, bytes);
    }
};

const CharData* Glyph(const FontData& data, size_t layer, char16_t code) {
    // A layer index out of range throws through at(), while a character without a glyph gives
    // null.
    return data.GetLayers().at(layer)->FindGlyph(code);
}

}  // namespace

TEST_F(FontDataTest, CommandErrorsReportTheirExactTextsAndStopTheFile) {
    const std::string withImage = "CreateLayer A; LayerSetImage A \"sheet.png\"; ";
    // The errors are listed in the order they are raised, and one command may raise two: an
    // unknown layer name is reported first and then again as a parameter of the wrong type. Loaded
    // is kept apart from the errors because a repeated CreateLayer reports its error but does not
    // stop the file. The rectangle cases miss by one pixel: 1 + 16 = 17 is beyond the width of 16,
    // and 1 + 8 = 9 beyond the height of 8.
    struct Case {
        std::string text;
        std::vector<std::u16string> errors;
        bool loaded;
    } cases[] = {
        {"Bogus 1", {u"Unknown Command"}, false},
        {"CreateLayer", {u"Invalid Number of Parameters"}, false},
        {"createlayer A B", {u"Invalid Number of Parameters"}, false},
        {"LayerSetAscent Nope 3", {u"Undefined Layer", u"Invalid Paramater Type"}, false},
        {"CreateLayer A; LayerSetAscent (A) 3", {u"Invalid Paramater Type"}, false},
        {"CreateLayer A; LayerSetAscent A x3", {u"Invalid Paramater Type"}, false},
        {"CreateLayer A; LayerSetDrawMode A 2", {u"Invalid Paramater Type"}, false},
        {"CreateLayer A; LayerSetDrawMode A 1", {}, true},
        {"Define 1x (1)", {u"Invalid Paramater Type"}, false},
        {"SetCharMap (\"a\" \"b\") (\"c\")", {u"List Size Mismatch"}, false},
        {"CreateLayer A; LayerSetImageMap A (\"a\") ((0 0 1 1))", {u"Layer image not set"}, false},
        {"CreateLayer A; LayerSetImage A \"missing.png\"", {u"Failed to Load Image"}, false},
        {withImage + "LayerSetImageMap A (\"a\" \"b\") ((0 0 16 8) (1 0 16 8))",
         {u"Image rectangle out of bounds"},
         false},
        {withImage + "LayerSetImageMap A (\"a\") ((0 1 16 8))", {u"Image rectangle out of bounds"}, false},
        {withImage + "LayerSetImageMap A (\"a\") ((-1 0 1 1))", {u"Image rectangle out of bounds"}, false},
        {withImage + "LayerSetImageMap A (\"a\" \"b\") ((0 0 16 8) (0 0 1))", {u"Invalid Paramater Type"}, false},
        {withImage + "LayerSetColorMult A (1 1 1)", {u"Invalid Paramater Type"}, false},
        {"CreateLayer A; CreateLayer a; LayerSetSpacing A 2", {u"Layer Already Exists"}, true},
        {"CreateLayer A; LayerSetCharWidths A (\"ab\" \"c\") (1 2)", {u"Invalid Paramater Type"}, false},
        {"CreateLayer A; LayerSetKerningPairs A (\"abc\") (1)", {u"Invalid Paramater Type"}, false},
        {"CreateLayer A; LayerSetOffset A (1 2 3)", {u"Invalid Paramater Type"}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TCapturingFontData data;
        // The extra define at the end is a marker: it exists afterwards only if loading got past
        // the command under test. Numbered names give each case its own file.
        const std::string name = Write("case" + std::to_string(n++) + ".txt", c.text + "; Define Reached 1");
        EXPECT_EQ(data.LoadFromFile(name), c.loaded);
        EXPECT_EQ(data.IsLoaded(), c.loaded);
        EXPECT_EQ(data.errors, c.errors);
        // The file stops at the failing command.
        EXPECT_EQ(data.FindDefine(u"reached") != nullptr, c.loaded);
    }
}

TEST_F(FontDataTest, ALoadAnswersTheReadAndLogsTheFileFirstError) {
    GetAppEnvironment()->CreateUserFolders();
    const std::string name = Write("broken.txt", "CreateLayer A;\nLayerSetAscent Nope 1;\n");
    FontData data;
    EXPECT_FALSE(data.LoadFromFile(name));
    EXPECT_FALSE(data.IsLoaded());
    const std::string log = Box().ReadFile("Quorvane/Lumovex1/log.txt");
    EXPECT_NE(log.find("font file fonts/broken.txt: Undefined Layer"), std::string::npos) << log;
    // The bad layer name raises two errors, but only the first, which names the cause, goes to the
    // log.
    EXPECT_EQ(log.find("Invalid Paramater Type"), std::string::npos) << log;

    FontData good;
    EXPECT_TRUE(good.LoadFromFile(Write("good.txt", "SetDefaultPointSize 12")));
    EXPECT_EQ(good.GetDefaultPointSize(), 12);
    // A second load into the same object is refused before its commands take effect, so the size
    // stays 12.
    EXPECT_FALSE(good.LoadFromFile(Write("other.txt", "SetDefaultPointSize 30")));  // one file per data
    EXPECT_EQ(good.GetDefaultPointSize(), 12);
}

// Each define naming the one before it twice doubles: the defines are capped, the command
// that goes beyond the cap fails with a log line and the file stops loading there.
TEST_F(FontDataTest, DefinesThatDoubleAreCappedAndStopTheFile) {
    // A list counts as one element plus its contents. D0 has 1 + 2 = 3, D1 has 1 + 2*3 = 7, and Dn
    // has 2^(n+2) - 1, so forty short lines would ask for about 2^41 elements in the last define
    // alone.
    std::string text = "Define D0 (\"x\", \"x\");\n";
    for (int i = 1; i < 40; ++i) text += "Define D" + std::to_string(i) + " (D" + std::to_string(i - 1) + " D" + std::to_string(i - 1) + ");\n";
    text += "CreateLayer After;\n";
    GetAppEnvironment()->CreateUserFolders();
    TCapturingFontData data;
    EXPECT_FALSE(data.LoadFromFile(Write("doubling.txt", text)));
    EXPECT_EQ(data.errors, (std::vector<std::u16string>{u"Defines Too Large"}));
    // The layer command stands after the failing define, so the empty list shows that the load
    // stopped there.
    EXPECT_TRUE(data.GetLayers().empty());
    EXPECT_NE(Box().ReadFile("Quorvane/Lumovex1/log.txt").find("doubling.txt: Defines Too Large"), std::string::npos);
    // The defines within the cap stand: 2^18 - 20 elements up to D15, and D16 would double that.
    ASSERT_NE(data.FindDefine(u"D15"), nullptr);
    // With n = 15 the formula gives 2^17 - 1 = 131071 elements.
    EXPECT_EQ(DescParserW::CountElements(*data.FindDefine(u"D15")), (1u << 17) - 1);
    EXPECT_EQ(data.FindDefine(u"D16"), nullptr);

    // A span list makes five elements a width: one beyond the cap is refused before it is made.
    std::string widths;
    // The loop makes one width more than the cap divided by five, so the product passes the cap
    // even when the division was rounded down.
    for (size_t i = 0; i <= DescParserW::kMaxDefineElements / 5; ++i) widths += "1 ";
    const std::string spans = "CreateHorzSpanRectList R (0 0 0 8) (" + widths + ");\n";
    TCapturingFontData wide;
    EXPECT_FALSE(wide.LoadFromFile(Write("spans.txt", spans)));
    EXPECT_EQ(wide.errors, (std::vector<std::u16string>{u"Defines Too Large"}));
    // The refused command binds no name, not even to a shortened list.
    EXPECT_EQ(wide.FindDefine(u"R"), nullptr);
}

// Metrics far beyond any glyph sheet are kept within its largest side.
TEST_F(FontDataTest, MetricsAreKeptWithinTheLargestSheet) {
    FontData data;
    // The descriptor feeds both ends of the 32-bit range to the metrics. Were they kept as
    // written, adding the width to the x offset would already overflow.
    ASSERT_TRUE(data.LoadFromFile(Write("metrics.txt",
        "SetDefaultPointSize 2147483647; CreateLayer A; LayerSetImage A \"sheet.png\";\n"
        "LayerSetImageMap A (\"a\") ((0 0 4 4)); LayerSetCharWidths A (\"a\") (2147483647);\n"
        "LayerSetCharOffsets A (\"a\") ((2147483647 -2147483648)); LayerSetOffset A (5 -5);\n"
        "LayerSetSpacing A -2147483648; LayerSetPointSize A 2147483647; LayerPointRange A -2147483648 2147483647;")));
    EXPECT_EQ(data.GetDefaultPointSize(), kMaxSheetSide);
    const FontLayer& layer = *data.GetLayers().at(0);
    const CharData* a = Glyph(data, 0, u'a');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width, kMaxSheetSide);
    EXPECT_EQ(a->offsetX, kMaxSheetSide);
    // The lower bound mirrors the upper one, so -2147483648 becomes -kMaxSheetSide.
    EXPECT_EQ(a->offsetY, -kMaxSheetSide);
    EXPECT_EQ(layer.spacing, -kMaxSheetSide);
    EXPECT_EQ(layer.pointSize, kMaxSheetSide);
    EXPECT_EQ(layer.minPointSize, -kMaxSheetSide);
    EXPECT_EQ(layer.maxPointSize, kMaxSheetSide);
}

TEST_F(FontDataTest, LayerSettingsCommandsAndNamesIgnoreCase) {
    TCapturingFontData data;
    // Commands, layer names and defines are deliberately written in mixed case: OFF is used as
    // "off", and Main as MAIN and main. On failure the first recorded error is printed with the
    // assertion.
    ASSERT_TRUE(data.LoadFromFile(Write("settings.txt",
                                        "define OFF (3 -4);\n"
                                        "CREATELAYER Main;\n"
                                        "layersetoffset MAIN off;\n"
                                        "LayerSetColorMult main (1 0.5 0 1);\n"
                                        "LayerSetColorAdd Main (0 0 0.2 0);\n"
                                        "LayerRequireTags Main (\"bold\" 'Big');\n"
                                        "LayerExcludeTags Main (\"thin\");\n"
                                        "LayerPointRange Main 10 -1;\n"
                                        "LayerSetPointSize Main 0x14;\n"
                                        "LayerSetBaseOrder Main -2;\n"
                                        "CreateLayerFrom Copy main;\n"
                                        "LayerSetSpacing copy 5;\n")))
        << (data.errors.empty() ? "" : std::string(data.errors[0].begin(), data.errors[0].end()));
    ASSERT_EQ(data.GetLayers().size(), 2u);
    const FontLayer& main = *data.GetLayers()[0];
    EXPECT_EQ(main.offsetX, 3);
    EXPECT_EQ(main.offsetY, -4);
    // The four numbers are red, green, blue and alpha from 0 to 1, packed with alpha on top. 0.5 *
    // 255 = 127.5 is cut to 127, which is 7F. In the next check 0.2 * 255 = 51 is 33 in
    // hexadecimal.
    EXPECT_EQ(main.colorMult, 0xFFFF7F00u);
    EXPECT_EQ(main.colorAdd, 0x00000033u);
    // Tags are stored in upper case and without quotes, whichever quote kind was used, so a lookup
    // has to compare against upper case.
    EXPECT_EQ(main.requiredTags, (std::vector<std::u16string>{u"BOLD", u"BIG"}));
    EXPECT_EQ(main.excludedTags, (std::vector<std::u16string>{u"THIN"}));
    EXPECT_EQ(main.minPointSize, 10);
    // The -1 is stored as given and not raised to the minimum of 10.
    EXPECT_EQ(main.maxPointSize, -1);
    EXPECT_EQ(main.pointSize, 20);
    EXPECT_EQ(main.baseOrder, -2);
    const FontLayer& copy = *data.GetLayers()[1];
    EXPECT_EQ(copy.colorMult, 0xFFFF7F00u);
    EXPECT_EQ(copy.pointSize, 20);
    EXPECT_EQ(copy.spacing, 5);
    // CreateLayerFrom makes an independent copy: it takes over the colour and point size set so
    // far, but the spacing set on it later does not reach the source layer.
    EXPECT_EQ(main.spacing, 0);
}

TEST_F(FontDataTest, DefinesSpanListsAndCharMap) {
    TCapturingFontData data;
    ASSERT_TRUE(data.LoadFromFile(Write("defines.txt",
                                        "CreateHorzSpanRectList Cells (10 20 0 30) (5 7);\n"
                                        "Define Alias cells;\n"
                                        "Define Word 'quoted';\n"
                                        "SetCharMap (\"a\" \"b\") (\"x\" \"y\");\n")));
    // The rectangles lie side by side: the first starts at x 10 and is 5 wide, so the second
    // starts at 10 + 5 = 15. The third number of the base rectangle, here 0, is replaced by each
    // width.
    EXPECT_EQ(DescParserW::ToText(*data.FindDefine(u"CELLS")), u"((10, 20, 5, 30), (15, 20, 7, 30))");
    // Defining a name from another one binds the resolved list, not the word "cells".
    EXPECT_EQ(DescParserW::ToText(*data.FindDefine(u"alias")), u"((10, 20, 5, 30), (15, 20, 7, 30))");
    EXPECT_EQ(DescParserW::ToText(*data.FindDefine(u"word")), u"'quoted'");  // bound as written
    EXPECT_EQ(data.MapChar('a'), 'x');
    EXPECT_EQ(data.MapChar('b'), 'y');
    // A character without an entry maps to itself.
    EXPECT_EQ(data.MapChar('c'), 'c');

    // A size mismatch changes nothing.
    FontData mismatch;
    EXPECT_FALSE(mismatch.LoadFromFile(Write("mismatch.txt", "SetCharMap (\"a\" \"b\") (\"x\")")));
    // The sizes are compared before anything is stored, so even the pair that would match, a to x,
    // is not applied.
    EXPECT_EQ(mismatch.MapChar('a'), 'a');
}

TEST_F(FontDataTest, ImageMapBoundsGlyphHeightAndSharedImages) {
    TCapturingFontData data;
    // The last rectangle covers just the bottom right pixel of the 16 x 8 sheet. Both layers name
    // the same image in different quotes, which must not lead to two loads.
    ASSERT_TRUE(data.LoadFromFile(Write("map.txt",
                                        "CreateLayer A; LayerSetImage A \"sheet.png\";\n"
                                        "LayerSetCharOffsets A (\"p\" \"q\") ((1 5) (0 -2));\n"
                                        "LayerSetImageMap A (\"p\" \"q\" \"\xE9\") ((0 0 16 8) (2 1 3 7) (15 7 1 1));\n"
                                        "CreateLayer B; LayerSetImage B 'sheet.png';\n")));
    const CharData* p = Glyph(data, 0, 'p');
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->imageW, 16);  // reaching the right and bottom edges exactly is allowed
    EXPECT_EQ(p->imageH, 8);
    EXPECT_EQ(Glyph(data, 0, 'q')->imageX, 2);
    EXPECT_EQ(Glyph(data, 0, 0xE9)->imageY, 7);       // an 8-bit file: the byte E9 is U+00E9
    // The height is the largest sum of image height and y offset in the layer. The others are
    // smaller: q gives 7 - 2 = 5 and the third glyph 1.
    EXPECT_EQ(data.GetLayers()[0]->glyphHeight, 13);  // p: 8 + 5
    EXPECT_EQ(data.CachedImageCount(), 1u);
    // Both layers hold the same image object, not two equal ones.
    EXPECT_EQ(data.GetLayers()[0]->image.Get(), data.GetLayers()[1]->image.Get());
    // Glyph sheets are loaded without an alpha copy. The flag for that is global, so it has to be
    // on again once the load is over, as the next line checks.
    EXPECT_FALSE(data.GetLayers()[0]->image->HasAlphaCopy());
    EXPECT_TRUE(TextureAlphaCopy);
}

TEST_F(FontDataTest, KerningIsStoredAsSignedBytesAndMissingBlocksSkipOnlyTheirPair) {
    TCapturingFontData data;
    // The descriptor is written as UTF-16 because two of its pairs contain Cyrillic letters.
    // Widths are set first, since they create the glyphs that the kerning of a and b is attached
    // to.
    ASSERT_TRUE(
        data.LoadFromFile(Write16("kern.txt",
                                  u"CreateLayer A;\n"
                                  u"LayerSetCharWidths A (\"a\" \"b\") (4 5);\n"
                                  // \u0416 has no glyph block: only that pair is left out.
                                  u"LayerSetKerningPairs A (\"ab\" \"\u0416a\" \"ba\" \"a\u0436\") (200 -3 -7 9);\n")))
        << (data.errors.empty() ? "" : std::string(data.errors[0].begin(), data.errors[0].end()));
    const CharData* a = Glyph(data, 0, 'a');
    const CharData* b = Glyph(data, 0, 'b');
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Kerning hangs on the first character of a pair. The second one selects a row by its high
    // byte and an entry by its low byte.
    ASSERT_NE(a->GetKerningRow(0), nullptr);
    // A signed byte holds -128 to 127, so 200 turns into 200 - 256 = -56.
    EXPECT_EQ(a->GetKerningRow(0)['b'], -56);  // 200 cut to its low byte
    // The skipped pair still uses up its number: -3 goes with it, and "ba" gets -7 and not -3.
    EXPECT_EQ(b->GetKerningRow(0)['a'], -7);   // after the skipped pair
    ASSERT_NE(a->GetKerningRow(4), nullptr);
    // U+0436 is row 4, entry 36 in hexadecimal. The second character needs no glyph of its own for
    // the pair to be stored.
    EXPECT_EQ(a->GetKerningRow(4)[0x36], 9);
    // Rows exist only for blocks that some pair uses, so a reader has to check for null before
    // indexing.
    EXPECT_EQ(a->GetKerningRow(1), nullptr);
    EXPECT_EQ(a->GetKerningRow(5), nullptr);
    // Naming a character in a kerning pair does not create a glyph for it.
    EXPECT_EQ(Glyph(data, 0, 0x416), nullptr);
}
