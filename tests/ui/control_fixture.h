#pragma once
// Tests of the controls: the drawing sandbox (software renderer, render targets read back)
// with a small font registered as "test", a few terminology texts, the pointer names the
// controls ask for, and a font that also writes down every line it is asked to draw.
//
// The test font: ascent 20 with an ascent padding of 2, glyphs 24 high (descent 4), line
// spacing 26; every ASCII letter and digit, "\u00E9" and "\u0416" advance 10 and draw an
// 8 x 24 white block, the blank advances 5 and draws nothing; nothing else has a glyph.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/terminology.h"
#include "gfx/cursors.h"
#include "gfx/fonts/font_registry.h"
#include "gfx/video_fixture.h"
#include "ui/ui_info_holder.h"
#include "ui/window_manager.h"
#include "ui/window_probe.h"

namespace controltest {

struct TDrawnLine {
    int32_t x = 0;
    int32_t y = 0;
    std::u16string text;
    uint32_t color = 0;
};

// A font of the test descriptor that records its drawing calls.
class TRecordingFont : public ImageFont {
public:
    using ImageFont::ImageFont;
    void DrawTextW(int32_t x, int32_t y, const std::u16string& text, uint32_t color, int32_t ignored,
                   bool draw) override {
        lines.push_back(TDrawnLine{x, y, text, color});
        ImageFont::DrawTextW(x, y, text, color, ignored, draw);
    }
    std::vector<std::u16string> Texts() const {
        std::vector<std::u16string> texts;
        for (const TDrawnLine& line : lines) texts.push_back(line.text);
        return texts;
    }

    std::vector<TDrawnLine> lines;
};

// The descriptor as UTF-16 with its byte-order mark, so that it can hold "\u00E9" and
// "\u0416" beside ASCII.
inline std::string TestFontDescriptor() {
    std::u16string chars;
    std::u16string rects;
    std::u16string widths;
    auto add = [&](char16_t c) {
        chars += std::u16string(u" \"") + c + u"\"";
        rects += u" (0 0 8 24)";
        widths += u" 10";
    };
    for (char16_t c = u'a'; c <= u'z'; ++c) add(c);
    for (char16_t c = u'A'; c <= u'Z'; ++c) add(c);
    for (char16_t c = u'0'; c <= u'9'; ++c) add(c);
    add(u'\u00E9');
    add(u'\u0416');
    const std::u16string text = u"SetDefaultPointSize 10;\n"
                                u"CreateLayer Main; LayerSetImage Main \"glyphs.png\";\n"
                                u"LayerSetAscent Main 20; LayerSetAscentPadding Main 2; LayerSetLineSpacingOffset Main 2;\n"
                                u"LayerSetImageMap Main (" + chars + u") (" + rects + u");\n"
                                u"LayerSetCharWidths Main (" + chars + u" \" \") (" + widths + u" 5);\n";
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

class ControlTest : public VideoTest {
protected:
    void SetUp() override {
        VideoTest::SetUp();
        DestroyWindowManager();
        SavePng("assets/fonts/glyphs.png", 16, 24, [](int, int) { return 0xFFFFFFFFu; });
        Box().WriteFile("assets/fonts/test.txt", TestFontDescriptor());
        Box().WriteFile("assets/fonts.xml", "<fonts><font id=\"test\" name=\"fonts/test.txt\"/></fonts>");
        ASSERT_TRUE(LoadFontList());
        ASSERT_NE(FindFont("test"), nullptr);
        ASSERT_TRUE(FindFont("test")->IsLoaded());
        Box().WriteFile("assets/termins.xml",
                        "<Workbook><Worksheet><Table>"
                        "<Row><Cell><Data>Ok</Data></Cell><Cell><Data>OK</Data></Cell></Row>"
                        "<Row><Cell><Data>Hello</Data></Cell><Cell><Data>abc</Data></Cell></Row>"
                        "</Table></Worksheet></Workbook>");
        ASSERT_TRUE(GetTerminology()->Load("termins.xml"));
        mFont = std::make_unique<TRecordingFont>("fonts/test.txt");
    }
    void TearDown() override {
        mFont.reset();
        DestroyWindowManager();
        DestroyGameCursors();
        DestroyTerminology();
        DestroyFontRegistry();
        VideoTest::TearDown();
    }

    // The pointers the controls switch between, none with a picture.
    void LoadCursors() {
        std::string xml = "<cursors>";
        for (const char* name : {"default", "hand", "handspot", "drag", "text", "glass"}) {
            xml += std::string("<cursor name=\"") + name + "\" filename=\"none\"/>";
        }
        Box().WriteFile("assets/cursors.xml", xml + "</cursors>");
        GetGameCursors()->LoadCursors("cursors.xml");
    }
    std::string CurrentCursor() const {
        const TGameCursor* cursor = GameCursorsExist() ? GetGameCursors()->GetCurrent() : nullptr;
        return cursor != nullptr ? cursor->name : std::string();
    }
    // A description read from the text, as a window reads its file.
    std::unique_ptr<TUIInfoHolder> Holder(const std::string& xml) {
        Box().WriteFile("assets/ui/test.xml", xml);
        auto holder = std::make_unique<TUIInfoHolder>();
        EXPECT_TRUE(holder->LoadFile("ui/test.xml"));
        return holder;
    }
    // The first lit column and row of a read-back target (-1 when none), a pixel lit when
    // it is not the clear colour.
    static std::pair<int, int> FirstLit(const std::vector<uint32_t>& pixels, int w, int h, uint32_t clear) {
        int firstX = -1;
        int firstY = -1;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (pixels[static_cast<size_t>(y * w + x)] == clear) continue;
                if (firstX < 0 || x < firstX) firstX = x;
                if (firstY < 0) firstY = y;
            }
        }
        return {firstX, firstY};
    }

    std::unique_ptr<TRecordingFont> mFont;
};

}  // namespace controltest
