/*
 * Turns a font file into a glyph sheet image and a text descriptor for it. RunFontSheet checks the
 * arguments, then BuildFontSheet renders the characters with FreeType, packs them into one alpha
 * sheet and collects metrics and kerning in a TFontSheet. That struct feeds both outputs:
 * WriteSheetPng makes the image, while DescriptorText and EncodeDescriptor make the text. The
 * descriptor's lists pair up by position, so entries have to be added to them or skipped together.
 */
#include "font_sheet.h"

#include <SDL.h>
#include <SDL_image.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>

namespace {

constexpr size_t kEntriesPerLine = 16;

// Widens each byte on its own and decodes no UTF-8, which suits numbers, layer names and other
// plain ASCII.
std::u16string Ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::u16string Number(int64_t value) { return Ascii(std::to_string(value)); }

// Follows symbolic links and refuses folders, so a wrong path gets a clearer message than
// FreeType's own error.
bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The whole text has to be the number: "12px", " 12" and "+12" fail, while "-3" passes and is left
// to the caller's range check. After a failure such as "12px", out may already have changed.
bool ParseInt(const std::string& text, int32_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Writes "Command Layer\n  (a b c ...\n   ...)" with at most kEntriesPerLine entries a line.
// Every line starts with a blank, a quote or a parenthesis: never with "#", which would
// make the rest of the line a comment.
void AppendList(std::u16string& out, const std::vector<std::u16string>& entries) {
    out += u"  (";
    for (size_t i = 0; i < entries.size(); ++i) {
        // Entry 16 opens the second line, entry 32 the third. An empty list comes out as a bare
        // pair of parentheses.
        if (i != 0) out += (i % kEntriesPerLine == 0) ? u"\n   " : u" ";
        out += entries[i];
    }
    out += u")";
}

// The two lists belong together by position, so the caller has to pass them with equal lengths.
void AppendCommand(std::u16string& out, const std::u16string& command, const std::u16string& layer,
                   const std::vector<std::u16string>& first, const std::vector<std::u16string>& second) {
    out += command + u" " + layer + u"\n";
    AppendList(out, first);
    out += u"\n";
    AppendList(out, second);
    out += u";\n\n";
}

}  // namespace

// Gives 95 ASCII, 96 Latin-1 and 66 Cyrillic codes in ascending order, 257 in all. Packing and the
// descriptor keep this order.
std::vector<char16_t> FontCharacters() {
    std::vector<char16_t> chars;
    for (char16_t c = 32; c <= 126; ++c) chars.push_back(c);
    for (char16_t c = 160; c <= 255; ++c) chars.push_back(c);
    // The capital and small Cyrillic io, 0x0401 and 0x0451, lie outside the unbroken run from
    // 0x0410 to 0x044F, so they are added one by one.
    chars.push_back(0x0401);
    for (char16_t c = 0x0410; c <= 0x044F; ++c) chars.push_back(c);
    chars.push_back(0x0451);
    return chars;
}

// An empty result means the text holds both kinds of quote and can't be written. It can't be
// confused with empty input, which comes back as two quotes. A lone backslash becomes two inside
// double quotes.
std::u16string QuoteForDescriptor(const std::u16string& text) {
    const bool hasDouble = text.find(u'"') != std::u16string::npos;
    const bool hasSingle = text.find(u'\'') != std::u16string::npos;
    if (hasDouble && hasSingle) return std::u16string();
    // Inside quotes a backslash escapes the next character, so it is written twice; a
    // quote of the other kind is an ordinary character.
    const char16_t q = hasDouble ? u'\'' : u'"';
    std::u16string out(1, q);
    for (char16_t c : text) {
        if (c == u'\\') out.push_back(u'\\');
        out.push_back(c);
    }
    out.push_back(q);
    return out;
}

// On false, error says why. The sheet keeps its old content if the font or size is refused, but
// may be partly filled when the packing fails.
bool BuildFontSheet(const TFontSheetOptions& options, TFontSheet& sheet, std::string& error) {
    if (!IsRegularFile(options.fontFile)) {
        error = "font file not found: " + options.fontFile;
        return false;
    }
    if (options.pixelSize < kMinPixelSize || options.pixelSize > kMaxPixelSize) {
        error = "pixel size " + std::to_string(options.pixelSize) + " is out of range (" +
                std::to_string(kMinPixelSize) + " to " + std::to_string(kMaxPixelSize) + ")";
        return false;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        error = "FreeType could not be initialised";
        return false;
    }
    FT_Face face = nullptr;
    // Opens the first face of the file. From here on each early return has to release the face
    // before the library.
    if (FT_New_Face(library, options.fontFile.c_str(), 0, &face) != 0) {
        FT_Done_FreeType(library);
        error = "not a font FreeType can read: " + options.fontFile;
        return false;
    }
    // A width of 0 tells FreeType to use the same size as the height.
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(options.pixelSize)) != 0) {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        error = "the font has no size " + std::to_string(options.pixelSize);
        return false;
    }

    // Clears a sheet that was used before, since the glyphs and kerning pairs below are only
    // appended.
    sheet = TFontSheet{};
    sheet.pixelSize = options.pixelSize;
    // FreeType metrics count 64ths of a pixel, and adding 63 rounds up: 18.25 px is 1168, and 1231
    // >> 6 gives 19.
    sheet.ascent = static_cast<int32_t>((face->size->metrics.ascender + 63) >> 6);
    const int32_t lineHeight = static_cast<int32_t>((face->size->metrics.height + 63) >> 6);
    // Without a given width the size decides: 24 px still gets 512, 25 px gets 1024 and 57 px gets
    // 2048.
    sheet.width = options.sheetWidth > 0    ? options.sheetWidth
                  : options.pixelSize <= 24 ? 512
                  : options.pixelSize <= 56 ? 1024
                                            : 2048;

    struct TBitmap {
        TSheetGlyph glyph;
        std::vector<uint8_t> pixels;
    };
    // The bitmaps wait here because the sheet's height is known only once all of them are placed.
    std::vector<TBitmap> bitmaps;
    std::map<char16_t, FT_UInt> indices;
    int32_t tallestAscii = 0;
    for (char16_t code : FontCharacters()) {
        const FT_UInt index = FT_Get_Char_Index(face, code);
        // Index 0 is the font's missing-glyph box. Such characters are left out, so the descriptor
        // doesn't name them either.
        if (index == 0) continue;
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) continue;
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) continue;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        // Only 8-bit grey bitmaps can be copied as alpha. One without width, such as a space,
        // passes because its advance is still needed.
        if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.width != 0) continue;
        indices[code] = index;
        TBitmap entry;
        entry.glyph.code = code;
        entry.glyph.w = static_cast<int32_t>(bm.width);
        entry.glyph.h = static_cast<int32_t>(bm.rows);
        entry.glyph.offsetX = slot->bitmap_left;
        // Counts down from the ascent line to the glyph's top: ascent 19 and a top 14 above the
        // baseline give 5. A glyph reaching above the ascent gets a negative offset.
        entry.glyph.offsetY = sheet.ascent - slot->bitmap_top;
        // Rounds to the nearest pixel: 9.5 px is 608, and 640 >> 6 gives 10.
        entry.glyph.advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
        entry.pixels.resize(static_cast<size_t>(entry.glyph.w) * static_cast<size_t>(entry.glyph.h));
        const int pitch = bm.pitch < 0 ? -bm.pitch : bm.pitch;
        for (int32_t y = 0; y < entry.glyph.h; ++y) {
            for (int32_t x = 0; x < entry.glyph.w; ++x) {
                // The slot belongs to the face and is overwritten by the next glyph, so the pixels
                // are copied now. The copy also drops any padding between rows.
                entry.pixels[static_cast<size_t>(y * entry.glyph.w + x)] = bm.buffer[y * pitch + x];
            }
        }
        // Only codes 33 to 126 count, so accented capitals, which reach higher, don't shrink the
        // ascent padding.
        if (code > 32 && code < 127 && entry.glyph.h > 0) tallestAscii = std::max(tallestAscii, slot->bitmap_top);
        bitmaps.push_back(std::move(entry));
    }
    // The gap between the ascent line and the tallest ASCII glyph: 19 and 15 give 4. With no such
    // glyph it is the whole ascent.
    sheet.ascentPadding = std::max(0, sheet.ascent - tallestAscii);

    // Shelf packing in character order, a transparent border around every cell.
    const int32_t pad = std::max(0, options.padding);
    int32_t x = pad;
    int32_t y = pad;
    int32_t shelf = 0;
    for (TBitmap& entry : bitmaps) {
        TSheetGlyph& g = entry.glyph;
        // Zeroing both sides lets the later steps recognise a blank glyph by either one. It takes
        // no room on the sheet but keeps its advance.
        if (g.w == 0 || g.h == 0) {
            g.w = 0;
            g.h = 0;
            continue;
        }
        // Such a glyph would not fit on an empty shelf either, so starting a new one can't help.
        if (g.w + 2 * pad > sheet.width) {
            FT_Done_Face(face);
            FT_Done_FreeType(library);
            error = "a glyph is wider than the sheet";
            return false;
        }
        // With padding 1 and width 512, a glyph at x = 500 may be 11 wide; at 12 it needs 513 and
        // starts the next shelf. If the full shelf was 20 high, y moves from 1 to 23.
        if (x + g.w + pad > sheet.width) {
            x = pad;
            y += shelf + 2 * pad;
            shelf = 0;
        }
        g.x = x;
        g.y = y;
        x += g.w + 2 * pad;
        shelf = std::max(shelf, g.h);
    }
    sheet.height = y + shelf + pad;
    sheet.alpha.assign(static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height), 0);
    int32_t glyphHeight = 0;
    for (const TBitmap& entry : bitmaps) {
        const TSheetGlyph& g = entry.glyph;
        for (int32_t row = 0; row < g.h; ++row) {
            std::copy_n(entry.pixels.begin() + row * g.w, g.w,
                        sheet.alpha.begin() + static_cast<ptrdiff_t>(g.y + row) * sheet.width + g.x);
        }
        glyphHeight = std::max(glyphHeight, g.h + g.offsetY);
        sheet.glyphs.push_back(g);
    }
    // The engine's line spacing is the glyph height plus this offset: make it the font's.
    sheet.lineSpacingOffset = lineHeight - glyphHeight;

    if (FT_HAS_KERNING(face)) {
        // Tries every ordered pair of the kept characters, since the kerning of "AV" and "VA" can
        // differ.
        for (const auto& [left, leftIndex] : indices) {
            for (const auto& [right, rightIndex] : indices) {
                FT_Vector delta{};
                if (FT_Get_Kerning(face, leftIndex, rightIndex, FT_KERNING_DEFAULT, &delta) != 0) continue;
                const int32_t amount = static_cast<int32_t>((delta.x + 32) >> 6);
                // Pairs that round to 0 change nothing and would only lengthen the descriptor. The
                // bounds are the range of a signed byte.
                if (amount == 0 || amount < -128 || amount > 127) continue;
                sheet.kerning.push_back(TKerningPair{left, right, amount});
            }
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return true;
}

std::u16string DescriptorText(const TFontSheet& sheet, const TFontSheetOptions& options, const std::string& imageName) {
    const std::u16string layer = Ascii(options.layerName);
    std::u16string out;
    std::string fontName = options.fontFile;
    const size_t slash = fontName.find_last_of('/');
    if (slash != std::string::npos) fontName.erase(0, slash + 1);
    out += u"# " + Ascii(fontName) + u" at " + Number(sheet.pixelSize) + u" px, made by font_sheet.\n";
    out += u"# White glyphs on transparent: the text colour comes from colour modulation.\n\n";
    // CreateLayer stands before the LayerSet commands, which refer to the layer by name.
    out += u"SetDefaultPointSize " + Number(sheet.pixelSize) + u";\n";
    out += u"CreateLayer " + layer + u";\n";
    // The glyphs are made for this size: another point size scales them.
    out += u"LayerSetPointSize " + layer + u" " + Number(sheet.pixelSize) + u";\n";
    out += u"LayerSetImage " + layer + u" " + QuoteForDescriptor(Ascii(imageName)) + u";\n";
    out += u"LayerSetAscent " + layer + u" " + Number(sheet.ascent) + u";\n";
    out += u"LayerSetAscentPadding " + layer + u" " + Number(sheet.ascentPadding) + u";\n";
    out += u"LayerSetLineSpacingOffset " + layer + u" " + Number(sheet.lineSpacingOffset) + u";\n\n";

    // Two groups of parallel lists: all goes with widths, and drawn goes with offsets and rects.
    std::vector<std::u16string> all;
    std::vector<std::u16string> widths;
    std::vector<std::u16string> drawn;
    std::vector<std::u16string> offsets;
    std::vector<std::u16string> rects;
    for (const TSheetGlyph& g : sheet.glyphs) {
        const std::u16string quoted = QuoteForDescriptor(std::u16string(1, g.code));
        all.push_back(quoted);
        widths.push_back(Number(g.advance));
        // A space still needs its width but has no place on the sheet, so it stays out of the
        // second group.
        if (g.w == 0 || g.h == 0) continue;
        drawn.push_back(quoted);
        offsets.push_back(u"(" + Number(g.offsetX) + u" " + Number(g.offsetY) + u")");
        rects.push_back(u"(" + Number(g.x) + u" " + Number(g.y) + u" " + Number(g.w) + u" " + Number(g.h) + u")");
    }
    // Offsets before the image map: the glyph height is taken when the map is set.
    AppendCommand(out, u"LayerSetCharOffsets", layer, drawn, offsets);
    AppendCommand(out, u"LayerSetImageMap", layer, drawn, rects);
    AppendCommand(out, u"LayerSetCharWidths", layer, all, widths);

    std::vector<std::u16string> pairs;
    std::vector<std::u16string> amounts;
    for (const TKerningPair& k : sheet.kerning) {
        // The braces make a string of the two characters; parentheses would ask for a repeat count
        // and a character.
        const std::u16string quoted = QuoteForDescriptor(std::u16string{k.first, k.second});
        // A pair of one double and one single quote can't be quoted. Leaving before either push
        // keeps both lists in step, and just that pair's kerning is lost.
        if (quoted.empty()) continue;
        pairs.push_back(quoted);
        amounts.push_back(Number(k.amount));
    }
    if (!pairs.empty()) AppendCommand(out, u"LayerSetKerningPairs", layer, pairs, amounts);
    return out;
}

// Pure ASCII stays at one byte a character. Anything else turns the whole text into UTF-16, low
// byte first, behind the mark FF FE: 0x0410 becomes 10 04, and even "A" becomes 41 00.
std::string EncodeDescriptor(const std::u16string& text) {
    const bool ascii = std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 128; });
    std::string bytes;
    if (ascii) {
        for (char16_t c : text) bytes.push_back(static_cast<char>(c));
        return bytes;
    }
    bytes.reserve(text.size() * 2 + 2);
    bytes.push_back(static_cast<char>(0xFF));
    bytes.push_back(static_cast<char>(0xFE));
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

namespace {

void Usage() {
    std::fprintf(stderr,
                 "usage: font_sheet --font FILE.ttf --size PIXELS --output PATH [--layer NAME] [--padding N]\n"
                 "  writes PATH.png (the glyph sheet) and PATH.txt (the font descriptor)\n");
}

bool WriteSheetPng(const TFontSheet& sheet, const std::string& path, std::string& error) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, sheet.width, sheet.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        error = std::string("cannot make the sheet surface: ") + SDL_GetError();
        return false;
    }
    for (int32_t y = 0; y < sheet.height; ++y) {
        // The surface's pitch is in bytes and may be more than four times the width, so each row
        // starts from it.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int32_t x = 0; x < sheet.width; ++x) {
            const uint32_t a =
                sheet.alpha[static_cast<size_t>(y) * static_cast<size_t>(sheet.width) + static_cast<size_t>(x)];
            // Empty pixels are transparent white, not black, so smoothing at a glyph's edge mixes
            // in no dark fringe.
            row[x] = (a << 24) | 0x00FFFFFFu;
        }
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) error = "cannot write " + path + ": " + IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace

// Answers 0 for success or help, 2 for arguments it refuses and 1 when building or writing fails.
// The program's own name must not be among the arguments, as the first entry is already read as an
// option.
int RunFontSheet(const std::vector<std::string>& args) {
    TFontSheetOptions options;
    bool sizeGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        }
        // Every option except help takes a value, so this comes before the name is looked at: an
        // unknown option in last place is reported as lacking its value.
        if (!hasValue) {
            std::fprintf(stderr, "font_sheet: %s needs a value\n", a.c_str());
            Usage();
            return 2;
        }
        // Takes the next argument whatever it looks like, even one that starts with "--".
        const std::string& v = args[++i];
        if (a == "--font") {
            options.fontFile = v;
        } else if (a == "--size") {
            if (!ParseInt(v, options.pixelSize)) {
                std::fprintf(stderr, "font_sheet: --size wants a whole number of pixels, not \"%s\"\n", v.c_str());
                return 2;
            }
            // Remembers that the option was there, so that a default size can't pass for a given
            // one. The size's range is checked later by BuildFontSheet.
            sizeGiven = true;
        } else if (a == "--output") {
            options.output = v;
        } else if (a == "--layer") {
            options.layerName = v;
        } else if (a == "--padding") {
            if (!ParseInt(v, options.padding) || options.padding < 0 || options.padding > 16) {
                std::fprintf(stderr, "font_sheet: --padding wants 0 to 16, not \"%s\"\n", v.c_str());
                return 2;
            }
        } else {
            std::fprintf(stderr, "font_sheet: unknown option %s\n", a.c_str());
            Usage();
            return 2;
        }
    }
    if (options.fontFile.empty() || !sizeGiven || options.output.empty()) {
        std::fprintf(stderr, "font_sheet: --font, --size and --output are required\n");
        Usage();
        return 2;
    }
    // The layer name goes into the descriptor without quotes, so blanks and punctuation would
    // break its commands. The test for empty comes first because the last one reads character 0.
    const bool nameOk =
        !options.layerName.empty() &&
        std::all_of(
            options.layerName.begin(), options.layerName.end(),
            [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }) &&
        !(options.layerName[0] >= '0' && options.layerName[0] <= '9');
    if (!nameOk) {
        std::fprintf(stderr, "font_sheet: a layer name is letters and digits, starting with a letter\n");
        return 2;
    }

    TFontSheet sheet;
    std::string error;
    if (!BuildFontSheet(options, sheet, error)) {
        std::fprintf(stderr, "font_sheet: %s\n", error.c_str());
        return 1;
    }
    std::string imageName = options.output + ".png";
    const size_t slash = imageName.find_last_of('/');
    if (slash != std::string::npos) imageName.erase(0, slash + 1);
    // Font images are loaded by a rule that takes a name with "_" as a colour-and-mask pair.
    if (imageName.find('_') != std::string::npos) {
        std::fprintf(stderr, "font_sheet: the output name must not contain \"_\"\n");
        return 2;
    }
    // The image is written first, so it stays on disk if the descriptor then fails.
    if (!WriteSheetPng(sheet, options.output + ".png", error)) {
        std::fprintf(stderr, "font_sheet: %s\n", error.c_str());
        return 1;
    }
    const std::string bytes = EncodeDescriptor(DescriptorText(sheet, options, imageName));
    const std::string descriptorPath = options.output + ".txt";
    // Binary mode keeps the bytes as encoded; translating line ends would shift the two-byte
    // characters.
    FILE* file = std::fopen(descriptorPath.c_str(), "wb");
    bool written = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may reach the disk only on closing, so a full disk can show up here. The file
    // is closed even after a short write.
    if (file != nullptr && std::fclose(file) != 0) written = false;
    if (!written) {
        std::fprintf(stderr, "font_sheet: cannot write %s\n", descriptorPath.c_str());
        return 1;
    }
    return 0;
}
