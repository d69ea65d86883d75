// The help pages the game ships: four pages whose texts are in the terminology, in fonts
// "fonts.xml" registers, inside the help window's content area, with pictures and an
// animation the build makes.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data/string_utils.h"
#include "data/terminology.h"
#include "gfx/fonts/font_registry.h"
#include "gfx/video_fixture.h"
#include "ui/page_set.h"
#include "ui/simple_text_image.h"

namespace {

namespace fs = std::filesystem;

// The help window's content area, which the pages are laid out for.
constexpr int32_t kContentW = 760;
// Both limits are inclusive for a right or bottom edge: a block at x 20 with width 740 ends at 760
// and still fits.
constexpr int32_t kContentH = 460;

// Copies the shipped descriptions into the sandbox and parses help.xml a second time on its own.
// The tests can then hold the raw attributes, such as a text's key, against what TPageSet made of
// them.
class ShippedHelpTest : public VideoTest {
protected:
    void SetUp() override {
        VideoTest::SetUp();
        const fs::path source = fs::path(LUMOVEX_SOURCE_DIR) / "assets";
        for (const char* name : {"help.xml", "termins.xml", "fonts.xml"}) {
            Box().WriteFile(std::string("assets/") + name, testsupport::ReadWholeFile((source / name).string()));
        }
        // The built pictures and fonts, when the build has made them.
        const fs::path built = fs::path(LUMOVEX_BINARY_DIR) / "assets";
        // One picture and one font file stand for the whole art build. Unless both exist nothing
        // is linked, and the checks that need no art can still run.
        mArt = fs::exists(built / "textures" / "help" / "palette.png") && fs::exists(built / "fonts" / "default.txt");
        if (mArt) {
            ASSERT_TRUE(Box().Link((built / "textures").string(), "assets/textures"));
            ASSERT_TRUE(Box().Link((built / "fonts").string(), "assets/fonts"));
        }
        // The terminology has to be there before a test loads a page set, because the texts are
        // looked up during loading.
        ASSERT_TRUE(GetTerminology()->Load("termins.xml"));
        mDocument.Parse(Box().ReadFile("assets/help.xml").c_str());
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the root
        // element without checking it.
        ASSERT_NE(mDocument.RootElement(), nullptr);
    }
    void TearDown() override {
        DestroyFontRegistry();
        DestroyTerminology();
        VideoTest::TearDown();
    }
    // The returned pointers belong to mDocument and are valid only as long as it is alive and
    // unchanged.
    std::vector<const TiXmlElement*> Pages() const {
        std::vector<const TiXmlElement*> pages;
        XmlChildElements(mDocument.RootElement(), "page", pages);
        return pages;
    }
    static std::vector<const TiXmlElement*> Texts(const TiXmlElement* page) {
        std::vector<const TiXmlElement*> texts;
        XmlChildElements(page, "text", texts);
        return texts;
    }

    bool mArt = false;
    TiXmlDocument mDocument;
};

TEST_F(ShippedHelpTest, EveryPageHasItsTextsInRegisteredFontsInsideTheWindow) {
    std::set<std::string> fonts;
    TiXmlDocument fontsXml;
    fontsXml.Parse(Box().ReadFile("assets/fonts.xml").c_str());
    std::vector<const TiXmlElement*> fontElements;
    XmlChildElements(fontsXml.RootElement(), "font", fontElements);
    for (const TiXmlElement* font : fontElements) fonts.insert(XmlAttrString(font, "id", ""));

    TPageSet set;
    set.Load("help.xml");
    ASSERT_EQ(set.GetPageCount(), 4u);
    const std::vector<const TiXmlElement*> pages = Pages();
    for (size_t p = 0; p < pages.size(); ++p) {
        const std::vector<const TiXmlElement*> texts = Texts(pages[p]);
        // The loop below uses one index for the raw elements and the loaded blocks, so their
        // counts must agree before it starts.
        ASSERT_EQ(texts.size(), set.GetPage(p).texts.size());
        EXPECT_FALSE(set.GetPage(p).pictures.empty()) << "page " << p;
        for (size_t t = 0; t < texts.size(); ++t) {
            const std::string key = XmlAttrString(texts[t], "id", "");
            const TPageSetText& block = set.GetPage(p).texts[t];
            // A key the terminology lacks is shown as itself, so a text equal to its widened key
            // means that the entry is missing.
            EXPECT_NE(block.text, WidenBytes(key)) << key << " is missing from termins.xml";
            // A block without a font is drawn in "default", so that id has to be registered as
            // well.
            EXPECT_EQ(fonts.count(block.font.empty() ? "default" : block.font), 1u) << key;
            // A text without a colour attribute is loaded with alpha 0, which this check catches.
            EXPECT_GT(block.color.a, 0.0f) << key;
            EXPECT_GE(block.x, 0) << key;
            EXPECT_GE(block.y, 0) << key;
            EXPECT_LE(block.x + block.w, kContentW) << key;
            EXPECT_LE(block.y + block.h, kContentH) << key;
        }
    }
}

TEST_F(ShippedHelpTest, ThePagesTeachOnlyTheControlsTheBoardHas) {
    // The board takes no keys: it zooms with the wheel and pans with a right-button drag.
    TPageSet set;
    set.Load("help.xml");
    std::u16string all;
    for (size_t p = 0; p < set.GetPageCount(); ++p) {
        for (const TPageSetText& block : set.GetPage(p).texts) {
            std::u16string text = block.text;
            // Lowers just the letters A to Z, so that "Wheel" at the start of a sentence is found
            // as "wheel". Other characters pass through unchanged.
            for (char16_t& c : text) c = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
            // The line break keeps a phrase from being found across two blocks, such as one ending
            // in "arrow " followed by one that begins with "key".
            all += text + u"\n";
        }
    }
    // The space in the last entry finds "key" as a word of its own before another word, without
    // matching words that merely begin with it.
    for (const std::u16string word : {u"arrow key", u"keyboard", u"key "}) {
        EXPECT_EQ(all.find(word), std::u16string::npos) << WideToUtf8(word);
    }
    EXPECT_NE(all.find(u"right mouse button"), std::u16string::npos);
    EXPECT_NE(all.find(u"wheel"), std::u16string::npos);
}

TEST_F(ShippedHelpTest, TheBuiltPicturesLoadAndEveryTextFitsItsBlock) {
    // FAIL also leaves the test, so absent art counts as a failure here and is not skipped.
    if (!mArt) FAIL() << "the help pictures and fonts are not built";
    TiXmlDocument fontsXml;
    fontsXml.Parse(Box().ReadFile("assets/fonts.xml").c_str());
    // SetUp merely copies the font list. It has to be registered here, before the first text is
    // measured.
    GetFontRegistry()->Load(fontsXml.RootElement());

    TPageSet set;
    set.Load("help.xml");
    TSimpleTextImage measure;
    for (size_t p = 0; p < set.GetPageCount(); ++p) {
        const TPageSetPage& page = set.GetPage(p);
        for (const TPageSetPicture& picture : page.pictures) {
            // The assertion comes first because the next two lines dereference the texture to get
            // its size.
            ASSERT_TRUE(picture.image.GetTexture()) << picture.image.GetTextureName();
            EXPECT_LE(picture.x + static_cast<int32_t>(picture.image.GetTexture()->GetWidth()), kContentW);
            EXPECT_LE(picture.y + static_cast<int32_t>(picture.image.GetTexture()->GetHeight()), kContentH);
        }
        for (const TPageSetAnimation& item : page.animations) {
            EXPECT_EQ(item.animation->GetFrames().size(), 8u) << item.animation->GetFileName();
            EXPECT_LE(item.position.y + item.animation->GetFrames()[0].h, kContentH);
        }
        for (const TPageSetText& block : page.texts) {
            // One measuring object serves every block, so the font must be set again each time, or
            // the previous block's font would be used.
            measure.SetFont(block.font.empty() ? "default" : block.font);
            ASSERT_NE(measure.GetFont(), nullptr) << block.font;
            // The text is wrapped to the block's own width and the resulting height compared with
            // the block's: a text that needs 44 in a block 40 high fails.
            EXPECT_LE(measure.MeasureWrappedHeight(block.w, block.text), block.h) << "page " << p;
        }
    }
}

}  // namespace
