// The global description the game ships: the styles a window description can name, each
// pointing at pictures the build makes and fonts "fonts.xml" registers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "data/string_utils.h"
#include "data/terminology.h"
#include "support/sandbox.h"
#include "ui/ui_button_boxes.h"
#include "ui/ui_info_holder.h"
#include "ui/ui_text_boxes.h"
#include "ui/ui_tutorial_boxes.h"

namespace {

namespace fs = std::filesystem;

// Loads the shipped descriptions into the global holder for each test. Nothing is drawn here:
// pictures are examined as files, by their headers, so the plain sandbox is enough.
class ShippedInterfaceTest : public testsupport::SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        // The holder is global and outlives a test, so it is emptied before loading as well as in
        // TearDown; otherwise a leftover style could hide a missing one.
        GlobalUIHolder().Clear();
        const fs::path source = fs::path(LUMOVEX_SOURCE_DIR) / "assets";
        for (const char* name : {"ui/interface.xml", "buy.xml", "fonts.xml", "termins.xml"}) {
            Box().WriteFile(std::string("assets/") + name, testsupport::ReadWholeFile((source / name).string()));
        }
        ASSERT_TRUE(GlobalUIHolder().LoadFile("ui/interface.xml"));
        ASSERT_TRUE(GlobalUIHolder().LoadFile("buy.xml"));
    }
    void TearDown() override {
        GlobalUIHolder().Clear();
        DestroyTerminology();
        SandboxTest::TearDown();
    }
};

// Width and height from a PNG's header; 0, 0 when the file is not a PNG.
std::pair<uint32_t, uint32_t> PngSize(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    // Width and height end at byte 24 of a PNG, after the signature and the start of the first
    // chunk, so a shorter file cannot supply them. The letter P is the second byte of the
    // signature.
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) || header[1] != 'P') return {0, 0};
    auto be = [&](int at) {
        // PNG numbers have their highest byte first: 00 00 01 00 is 256. Each byte is widened to
        // 32 unsigned bits before the shift, because shifting a promoted int by 24 could reach its
        // sign bit.
        return (uint32_t{header[at]} << 24) | (uint32_t{header[at + 1]} << 16) | (uint32_t{header[at + 2]} << 8) | header[at + 3];
    };
    return {be(16), be(20)};
}

// A font element without an id adds an empty string. Ids that occur twice collapse into one, so
// count gives 0 or 1.
std::set<std::string> RegisteredFonts(const std::string& fontsXml) {
    std::set<std::string> ids;
    TiXmlDocument document;
    document.Parse(fontsXml.c_str());
    std::vector<const TiXmlElement*> fonts;
    XmlChildElements(document.RootElement(), "font", fonts);
    for (const TiXmlElement* font : fonts) ids.insert(XmlAttrString(font, "id", ""));
    return ids;
}

TEST_F(ShippedInterfaceTest, TheStylesAWindowCanNameAreThere) {
    const TUIInfoHolder& global = GlobalUIHolder();
    for (const char* name : {"btnbig", "btnsmall", "btnclose", "btnleft", "btnright", "checkbox"}) {
        // The cast gives null both for a style that is missing and for one of another type, so one
        // check covers the two cases.
        EXPECT_NE(dynamic_cast<const TUIButtonStyle*>(global.FindStyle(name)), nullptr) << name;
    }
    EXPECT_NE(dynamic_cast<const TUISliderStyle*>(global.FindStyle("slider")), nullptr);
    for (const char* name : {"title", "caption", "text", "textcentre", "textsmall", "number", "menuitem", "edit"}) {
        EXPECT_NE(dynamic_cast<const TUITextStyle*>(global.FindStyle(name)), nullptr) << name;
    }
    // This is an assertion because the next line dereferences the result.
    ASSERT_NE(global.FindStyle("centred"), nullptr);
    EXPECT_TRUE(global.FindStyle("centred")->asCenter);
    EXPECT_TRUE(dynamic_cast<const TUIButtonStyle*>(global.FindStyle("checkbox"))->checkbox);
}

TEST_F(ShippedInterfaceTest, EveryStyleNamesARegisteredFontAndABuiltPicture) {
    const std::set<std::string> fonts = RegisteredFonts(Box().ReadFile("assets/fonts.xml"));
    const fs::path built = fs::path(LUMOVEX_BINARY_DIR) / "assets";
    const bool art = fs::exists(built / "textures" / "gui" / "button.png");
    auto picture = [&](const std::string& name, int states) {
        // Without built art the picture checks drop out, while the checks of fonts and state
        // counts still run.
        if (!art) return;
        const auto [w, h] = PngSize(built / (name + ".png"));
        // This is the check that catches a missing file: PngSize then returns 0, 0, and a height
        // of 0 would pass the division below.
        EXPECT_GT(w, 0u) << name;
        // The states lie one above the other in equal parts: a height of 160 with 4 states gives
        // 40 each, while 162 would leave 2 over.
        EXPECT_EQ(h % states, 0u) << name << " holds " << states << " pictures of one height";
    };
    for (const char* name : {"btnbig", "btnsmall", "btnclose", "btnleft", "btnright", "checkbox", "title", "caption",
                             "text", "textcentre", "textsmall", "number", "menuitem", "edit"}) {
        const TUIStyle* style = GlobalUIHolder().FindStyle(name);
        ASSERT_NE(style, nullptr) << name;
        // A style may leave its font empty; just a font that is named has to be registered.
        if (!style->font.empty()) {
            EXPECT_EQ(fonts.count(style->font), 1u) << name << ": " << style->font;
        }
        if (const auto* button = dynamic_cast<const TUIButtonStyle*>(style)) {
            EXPECT_EQ(button->states, 4) << name;
            picture(button->image, button->states);
        }
    }
    const auto* slider = dynamic_cast<const TUISliderStyle*>(GlobalUIHolder().FindStyle("slider"));
    // With one state the division leaves no remainder for any height, so for the slider this
    // checks that the pictures exist.
    picture(slider->slider.image, 1);
    picture(slider->slider.thumb, 1);
    if (art) {
        // The thumb's size is also written in the description, and the two must agree: a picture
        // redrawn at another size needs new numbers there.
        EXPECT_EQ(PngSize(built / (slider->slider.thumb + ".png")),
                  std::make_pair(uint32_t(slider->slider.thumbW), uint32_t(slider->slider.thumbH)));
    }
}

TEST_F(ShippedInterfaceTest, AWindowsBoxesTakeTheGlobalStyles) {
    // The boxes give little more than a style name and their own place or size, so the pictures
    // and fonts checked below must come from the global styles.
    Box().WriteFile("assets/ui/dialog.xml",
                    "<dialog><object name=\"ok\" type=\"button\" style=\"btnbig\" text=\"OK\" x=\"0.5\" y=\"600\"/>"
                    "<object name=\"volume\" type=\"slider\" style=\"slider\" w=\"300\" h=\"40\"/>"
                    "<object name=\"caption\" type=\"imagetext\" style=\"caption\" text=\"Options\"/></dialog>");
    TUIInfoHolder holder;
    // The dialog goes into a holder of its own, and its style names are found in the global one,
    // which SetUp has filled by now.
    ASSERT_TRUE(holder.LoadFile("ui/dialog.xml"));
    const auto* ok = dynamic_cast<const TUIMyButton*>(holder.FindBox("ok"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->image, "textures/gui/button");
    EXPECT_EQ(ok->font, "button");
    EXPECT_EQ(ok->states, 4);
    // A fractional x is a share of the screen width: 0.5 of 1366 is 683.
    EXPECT_EQ(ok->x, 683);
    EXPECT_FLOAT_EQ(ok->color.r, 1.0f);
    const auto* volume = dynamic_cast<const TUIBaseSlider*>(holder.FindBox("volume"));
    EXPECT_EQ(volume->slider.thumb, "textures/gui/sliderthumb");
    // The width comes from the box itself, while the thumb above comes from its style.
    EXPECT_EQ(volume->w, 300);
    const auto* caption = dynamic_cast<const TUIImageText*>(holder.FindBox("caption"));
    // The style's name and its font's id are different things: the style "caption" uses the font
    // "header".
    EXPECT_EQ(caption->font, "header");
}

TEST_F(ShippedInterfaceTest, EveryTipTheGameShowsIsThereWithItsTexts) {
    // SetUp copies this file without loading it. The texts below are compared with their keys,
    // which needs the terminology in place.
    ASSERT_TRUE(GetTerminology()->Load("termins.xml"));
    for (const char* key : {"TipMapClickToPlay", "TipMapClickToNextStage", "TipMapLockedCities", "TipMoveToPaint",
                            "TipChangeColor", "TipScaleFit", "TipUseArrowsToScroll", "TipUseRightMouse",
                            "TipChangeScale", "TipHint", "TipChangeBackColor", "TipFillAllToComplete"}) {
        const auto* tip = dynamic_cast<const TUITutorial*>(GlobalUIHolder().FindBox(key));
        ASSERT_NE(tip, nullptr) << key;
        // The tip's state string has to repeat the name under which its box is found.
        EXPECT_EQ(tip->stateString, key);
        for (const std::string& text : {tip->text1, tip->text2}) {
            // The terminology returns an unknown key as its own text, so a result that differs
            // from the widened key proves there is an entry.
            EXPECT_NE(GetTerminology()->GetTextW(text), WidenBytes(text)) << key << ": " << text;
        }
        EXPECT_TRUE(tip->clickToContinue) << key;
        EXPECT_GE(tip->x, 0) << key;
        // The limit itself is excluded, so the lowest row on which a tip may begin is 767.
        EXPECT_LT(tip->y, 768) << key;
    }
}

}  // namespace
