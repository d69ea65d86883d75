#pragma once
// font_sheet: makes a bitmap font of the engine from a TrueType font. The glyphs are
// rasterised with FreeType, packed into one sheet (white glyphs on transparent, so a text's
// colour comes from colour modulation) and described by a font descriptor with the glyph
// rectangles, offsets, advances and kerning pairs. The descriptor is plain ASCII, or
// UTF-16LE with its byte-order mark as soon as it names a character above 127.

#include <cstdint>
#include <string>
#include <vector>

struct TFontSheetOptions {
    std::string fontFile;
    int32_t pixelSize = 0;
    // Output path without extension: <output>.png and <output>.txt are written.
    std::string output;
    std::string layerName = "Main";
    // Transparent pixels kept around every glyph cell.
    int32_t padding = 1;
    int32_t sheetWidth = 0;  // 0: chosen by the size
};

constexpr int32_t kMinPixelSize = 6;
constexpr int32_t kMaxPixelSize = 128;

struct TSheetGlyph {
    char16_t code = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t advance = 0;
};

struct TKerningPair {
    char16_t first = 0;
    char16_t second = 0;
    int32_t amount = 0;
};

struct TFontSheet {
    int32_t pixelSize = 0;
    int32_t ascent = 0;
    int32_t ascentPadding = 0;
    int32_t lineSpacingOffset = 0;
    int32_t width = 0;
    int32_t height = 0;
    // Coverage per pixel, row by row.
    std::vector<uint8_t> alpha;
    std::vector<TSheetGlyph> glyphs;
    std::vector<TKerningPair> kerning;
};

// The characters every font covers: ASCII, Latin-1 and Cyrillic (U+0401, U+0410 to U+044F,
// U+0451).
std::vector<char16_t> FontCharacters();

// The character written as a descriptor string: quoted with the quote kind it does not
// contain, backslashes doubled. Empty when it holds both kinds of quote.
std::u16string QuoteForDescriptor(const std::u16string& text);

// Rasterises and packs the font; false with a message when the font cannot be read.
bool BuildFontSheet(const TFontSheetOptions& options, TFontSheet& sheet, std::string& error);
// The descriptor text for the sheet whose image file is imageName (beside the descriptor).
std::u16string DescriptorText(const TFontSheet& sheet, const TFontSheetOptions& options, const std::string& imageName);
// The bytes of the descriptor file: ASCII when possible, else UTF-16LE with FF FE.
std::string EncodeDescriptor(const std::u16string& text);

// The whole tool: parses the arguments, writes both files. Answers the exit code; messages
// go to stderr.
int RunFontSheet(const std::vector<std::string>& args);
