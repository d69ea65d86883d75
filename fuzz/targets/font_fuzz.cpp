// Font descriptors: a descriptor beside the shipped glyph sheets read into a font, which
// then measures and draws texts of both kinds at its own size, at other sizes and scales
// (which rescale its sheets) and with tags.

#include "fuzz_support.h"
#include "gfx/fonts/image_font.h"

namespace {

void Exercise(ImageFont& font) {
    static const std::string kText = "Lumovex 1,234 - Aa Zz!";
    static const std::u16string kWide = u"Paint \u00e9t\u00e9 \u2014 \uffff";
    font.GetHeight();
    font.GetAscent();
    font.GetLineSpacing();
    font.MeasureString(kWide);
    font.MeasureStringW(kWide);
    font.CharWidthW(u'A');
    std::vector<TFontRect> glyphs;
    int32_t width = 0;
    font.RenderText(10, 40, kText, 0xFFFFFFFFu, 0, &glyphs, &width, true);
    font.RenderTextW(10, 80, kWide, 0x80FF8040u, 0, &glyphs, &width, true);
}

}  // namespace

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsRenderer, nullptr);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // In the fonts folder, so that the descriptor names the shipped sheets as they do.
    fuzz::WriteInput("assets/fonts/fuzz.txt", data, size);
    ImageFont font("fonts/fuzz.txt");
    if (!font.IsLoaded()) return 0;
    Exercise(font);
    font.AddTag("bold");
    font.SetPointSize(font.GetDefaultPointSize() * 2 + 1);
    Exercise(font);
    font.SetScale(0.5f);
    Exercise(font);
    std::unique_ptr<TMyFont> copy(font.Clone());
    copy->MeasureString(u"copy");
    font.GetDefineText("MAIN");
    return 0;
}
