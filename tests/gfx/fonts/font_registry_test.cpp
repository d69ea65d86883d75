/*
 * Checks how a font list in XML becomes fonts that can be looked up by id, and what happens to
 * entries that are duplicated, incomplete or refused. The tests put descriptors and
 * assets/fonts.xml into the fixture's box, load the list, then ask the registry or FindFont for
 * each id. Descriptors must be in place before the load, and the default point size shows which
 * descriptor a font came from. The last test uses the built fonts instead and goes on to draw.
 */
#include "gfx/fonts/font_registry.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/environment.h"
#include "data/xml.h"
#include "gfx/video_fixture.h"

namespace {

class FontRegistryTest : public VideoTest {
protected:
    // The registry is global, so it is destroyed before the base fixture's teardown; otherwise its
    // fonts would outlive the video setup and leak into the next test.
    void TearDown() override {
        DestroyFontRegistry();
        VideoTest::TearDown();
    }
    // A failed ASSERT here leaves only this helper, and the calling test carries on.
    void LoadRegistry(const std::string& xml) {
        Box().WriteFile("assets/fonts.xml", xml);
        ASSERT_TRUE(LoadFontList());
    }
};

}  // namespace

TEST_F(FontRegistryTest, IdsAreExactAndALaterDuplicateReplacesTheFirst) {
    Box().WriteFile("assets/fonts/a.txt", "SetDefaultPointSize 11");
    Box().WriteFile("assets/fonts/b.txt", "SetDefaultPointSize 22");
    Box().WriteFile("assets/fonts/c.txt", "SetDefaultPointSize 33");
    LoadRegistry(
        "<fonts>"
        "<font id=\"main\" name=\"fonts/a.txt\"/>"
        "<font id=\"Main\" name=\"fonts/c.txt\"/>"
        "<font id=\"main\" name=\"fonts/b.txt\"/>"
        "<font name=\"fonts/a.txt\"/>"
        "<font id=\"broken\" name=\"fonts/missing.txt\"/>"
        "<other id=\"x\" name=\"fonts/a.txt\"/>"
        "</fonts>");
    TFontRegistry* registry = GetFontRegistry();
    // Six elements give four entries: the two "main" share one, "Main", the empty id and "broken"
    // add three, and the element called other is ignored.
    EXPECT_EQ(registry->Count(), 4u);
    ASSERT_NE(registry->GetFont("main"), nullptr);
    EXPECT_EQ(registry->GetFont("main")->GetDefaultPointSize(), 22);
    EXPECT_EQ(registry->GetFont("Main")->GetDefaultPointSize(), 33);
    ASSERT_NE(registry->GetFont(""), nullptr);  // no id: the empty id
    EXPECT_EQ(registry->GetFont("")->GetDefaultPointSize(), 11);
    // A font whose descriptor failed still has its entry; it measures nothing.
    ASSERT_NE(registry->GetFont("broken"), nullptr);
    EXPECT_FALSE(registry->GetFont("broken")->IsLoaded());
    EXPECT_EQ(registry->GetFont("x"), nullptr);
    EXPECT_EQ(FindFont("MAIN"), nullptr);
    EXPECT_EQ(FindFont("main"), registry->GetFont("main"));

    // TearDown destroys the registry again, so a second call with nothing left has to work.
    DestroyFontRegistry();
    EXPECT_FALSE(FontRegistryExists());
    EXPECT_EQ(FindFont("main"), nullptr);
}

// A descriptor name of "fonts.xml" is a data name: one that would open the save folder or
// leave the asset tree makes no font, with a line saying why.
TEST_F(FontRegistryTest, ADescriptorNameOutsideTheAssetTreeMakesNoFont) {
    GetAppEnvironment()->CreateUserFolders();
    Box().WriteFile("assets/fonts/a.txt", "SetDefaultPointSize 11");
    // Both decoys exist and hold a valid command, so a null font means the name was refused, not
    // that its file was missing.
    Box().WriteFile("Quorvane/Lumovex1/evil.txt", "SetDefaultPointSize 66");
    Box().WriteFile("evil.txt", "SetDefaultPointSize 77");
    LoadRegistry(
        "<fonts>"
        "<font id=\"good\" name=\"fonts/a.txt\"/>"
        "<font id=\"save\" name=\"user:evil.txt\"/>"
        "<font id=\"up\" name=\"../evil.txt\"/>"
        "<font id=\"slash\" name=\"fonts\\a.txt\"/>"
        "</fonts>");
    // Unlike "broken" in the test above, a refused name leaves no entry at all.
    EXPECT_EQ(GetFontRegistry()->Count(), 1u);
    ASSERT_NE(FindFont("good"), nullptr);
    EXPECT_EQ(FindFont("good")->GetDefaultPointSize(), 11);
    for (const char* id : {"save", "up", "slash"}) EXPECT_EQ(FindFont(id), nullptr) << id;
    const std::string log = Box().ReadFile("Quorvane/Lumovex1/log.txt");
    EXPECT_NE(log.find("unsafe file name in fonts.xml: user:evil.txt"), std::string::npos) << log;
    EXPECT_NE(log.find("unsafe file name in fonts.xml: fonts\\a.txt"), std::string::npos) << log;
}

// The fonts the build makes with tools/font_sheet: every id of assets/fonts.xml loads, covers
// ASCII, Latin-1 and Cyrillic, and draws.
TEST_F(FontRegistryTest, TheGeneratedFontsLoadAndCoverTheirCharacters) {
    namespace fs = std::filesystem;
    const fs::path built = fs::path(LUMOVEX_BINARY_DIR) / "assets";
    if (!fs::exists(built / "fonts" / "default.txt")) FAIL() << "the demo fonts are not built";
    fs::copy(built / "fonts", Box().Path("assets/fonts"), fs::copy_options::recursive);
    // The same text is loaded and then parsed again below, so fonts added to the list are checked
    // without editing this test.
    const std::string xml = testsupport::ReadWholeFile(std::string(LUMOVEX_SOURCE_DIR) + "/assets/fonts.xml");
    LoadRegistry(xml);

    // The fixed ids catch an entry dropped from the list, which the loop over the parsed entries
    // could not notice.
    const std::vector<std::string> ids = {"default", "default16", "defaultnumbers", "numbers", "maproomname", "big"};
    for (const std::string& id : ids) EXPECT_NE(GetFontRegistry()->GetFont(id), nullptr) << id;
    // The document owns the elements that entries points to, so it has to outlive the loop.
    TiXmlDocument document;
    document.Parse(xml.c_str());
    std::vector<const TiXmlElement*> entries;
    XmlChildElements(document.RootElement(), "font", entries);
    ASSERT_GE(entries.size(), ids.size());
    for (const TiXmlElement* entry : entries) {
        const std::string id = XmlAttrString(entry, "id", "");
        SCOPED_TRACE(id);
        ImageFont* font = GetFontRegistry()->GetFont(id);
        ASSERT_NE(font, nullptr);
        ASSERT_TRUE(font->IsLoaded());
        EXPECT_GT(font->GetAscent(), 0);
        EXPECT_GT(font->GetHeight(), font->GetAscent());
        for (char16_t c : std::u16string(u"Az09!\"'\\#;()\u00e9\u00ff\u0410\u0416\u044f\u0401")) {
            EXPECT_GT(font->CharWidthW(c), 0) << std::hex << static_cast<int>(c);
        }
        // The pair "To" is kerned closer than its two advances.
        EXPECT_LT(font->MeasureStringW(u"To"), font->CharWidthW(u'T') + font->CharWidthW(u'o'));
    }

    ImageFont* font = GetFontRegistry()->GetFont("default");
    BeginTarget(200, 40, 0xFF000000);
    font->DrawTextW(4, 30, u"Hello \u041c\u0438\u0440", 0xFFFFFFFF);
    int lit = 0;
    // White text on black has equal channels, so the low byte is enough; faint edge pixels up to
    // 0x80 are not counted.
    for (uint32_t p : ReadTarget()) lit += (p & 0xFF) > 0x80 ? 1 : 0;
    EXPECT_GT(lit, 50);
}
