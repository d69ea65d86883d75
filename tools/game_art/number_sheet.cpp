#include "number_sheet.h"

#include <SDL.h>
#include <SDL_image.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstddef>
#include <cstring>

#include "game/picture_format.h"

namespace {

constexpr int32_t kCell = kPictureNumberCellSize;
constexpr int32_t kPerRow = kPictureNumberCellsPerRow;
// Numbers are laid out at this many times the cell's resolution and averaged down, which
// gives smooth edges and quarter-pixel centring.
constexpr int32_t kSuper = 4;
constexpr int32_t kHiCell = kCell * kSuper;
// Em size (in high-resolution pixels) at which the numbers are measured before sizing.
constexpr double kMeasureEm = 400.0;
// Space added between digits, in ems: bold digits read as one number when set a little
// tighter than the font's own spacing.
constexpr double kTracking = -0.03;
// Every cell keeps this many transparent pixels along its edges, so that a scaled draw,
// which filters across the source rectangle's border, never picks up a neighbour's ink.
constexpr int32_t kCellMargin = 1;

// The badge of the bubble style: centred in the cell, a dark fill shading from top to
// bottom inside a white rim.
constexpr double kBadgeRadius = 30.5;
constexpr double kBadgeRim = 2.5;
constexpr double kBadgeFillAlpha = 0.94;
constexpr double kBadgeTop[3] = {74.0, 111.0, 165.0};
constexpr double kBadgeBottom[3] = {38.0, 57.0, 98.0};

struct TFontFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    TFontFace() = default;
    TFontFace(const TFontFace&) = delete;
    TFontFace& operator=(const TFontFace&) = delete;
    ~TFontFace() {
        if (face != nullptr) FT_Done_Face(face);
        if (library != nullptr) FT_Done_FreeType(library);
    }
};

// Coverage of one line of text. Coordinates are relative to the pen's start on the
// baseline, y growing downwards: the buffer's top-left pixel is (left, top).
struct TLine {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> coverage;
    // Columns holding ink, in line coordinates; inkRight is one past the last.
    int32_t inkLeft = 0;
    int32_t inkRight = 0;
};

// Where the digits' ink begins and ends above the baseline: numbers are centred
// vertically on this band, so that every number sits on one baseline.
struct TDigitBand {
    int32_t top = 0;     // highest ink row (negative: above the baseline)
    int32_t bottom = 0;  // one past the lowest ink row
};

bool SetEm(FT_Face face, double em) {
    const FT_F26Dot6 size = static_cast<FT_F26Dot6>(std::lround(em * 64.0));
    return FT_Set_Char_Size(face, 0, size, 72, 72) == 0;
}

struct TPlacedGlyph {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    std::vector<uint8_t> coverage;
};

bool LoadGlyph(FT_Face face, char c, FT_UInt& index) {
    index = FT_Get_Char_Index(face, static_cast<FT_ULong>(static_cast<unsigned char>(c)));
    if (index == 0) return false;
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING) != 0) return false;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
    return face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY || face->glyph->bitmap.width == 0;
}

TPlacedGlyph CopyBitmap(FT_GlyphSlot slot, int32_t penX) {
    TPlacedGlyph g;
    const FT_Bitmap& bm = slot->bitmap;
    g.x = penX + slot->bitmap_left;
    g.y = -slot->bitmap_top;
    g.w = static_cast<int32_t>(bm.width);
    g.h = static_cast<int32_t>(bm.rows);
    g.coverage.resize(static_cast<size_t>(g.w) * static_cast<size_t>(g.h));
    for (int32_t row = 0; row < g.h; ++row) {
        const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
        std::memcpy(g.coverage.data() + static_cast<size_t>(row) * static_cast<size_t>(g.w), src,
                    static_cast<size_t>(g.w));
    }
    return g;
}

// Lays the text out at the face's current size.
bool RenderLine(FT_Face face, const std::string& text, double em, TLine& line) {
    std::vector<TPlacedGlyph> glyphs;
    const FT_Pos tracking = static_cast<FT_Pos>(std::lround(kTracking * em * 64.0));
    FT_Pos pen = 0;
    FT_UInt previous = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        FT_UInt index = 0;
        if (!LoadGlyph(face, text[i], index)) return false;
        if (previous != 0 && FT_HAS_KERNING(face)) {
            FT_Vector delta{};
            if (FT_Get_Kerning(face, previous, index, FT_KERNING_UNFITTED, &delta) == 0) pen += delta.x;
        }
        if (i > 0) pen += tracking;
        glyphs.push_back(CopyBitmap(face->glyph, static_cast<int32_t>(pen >> 6)));
        pen += face->glyph->advance.x;
        previous = index;
    }
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    for (const TPlacedGlyph& g : glyphs) {
        if (g.w == 0 || g.h == 0) continue;
        if (!any) {
            left = g.x, top = g.y, right = g.x + g.w, bottom = g.y + g.h;
            any = true;
        } else {
            left = std::min(left, g.x), top = std::min(top, g.y);
            right = std::max(right, g.x + g.w), bottom = std::max(bottom, g.y + g.h);
        }
    }
    if (!any) return false;
    line.left = left;
    line.top = top;
    line.width = right - left;
    line.height = bottom - top;
    line.coverage.assign(static_cast<size_t>(line.width) * static_cast<size_t>(line.height), 0);
    for (const TPlacedGlyph& g : glyphs) {
        for (int32_t y = 0; y < g.h; ++y) {
            for (int32_t x = 0; x < g.w; ++x) {
                uint8_t& dst = line.coverage[static_cast<size_t>(g.y - top + y) * static_cast<size_t>(line.width) +
                                             static_cast<size_t>(g.x - left + x)];
                dst = std::max(dst, g.coverage[static_cast<size_t>(y) * static_cast<size_t>(g.w) +
                                               static_cast<size_t>(x)]);
            }
        }
    }
    // FreeType's bitmaps may carry empty columns; centring goes by the ink itself.
    line.inkLeft = line.left + line.width;
    line.inkRight = line.left;
    for (int32_t y = 0; y < line.height; ++y) {
        for (int32_t x = 0; x < line.width; ++x) {
            if (line.coverage[static_cast<size_t>(y) * static_cast<size_t>(line.width) + static_cast<size_t>(x)] ==
                0)
                continue;
            line.inkLeft = std::min(line.inkLeft, line.left + x);
            line.inkRight = std::max(line.inkRight, line.left + x + 1);
        }
    }
    return line.inkRight > line.inkLeft;
}

bool MeasureDigits(FT_Face face, TDigitBand& band) {
    bool any = false;
    for (char c = '0'; c <= '9'; ++c) {
        FT_UInt index = 0;
        if (!LoadGlyph(face, c, index)) return false;
        const FT_GlyphSlot slot = face->glyph;
        const int32_t top = -slot->bitmap_top;
        const int32_t bottom = top + static_cast<int32_t>(slot->bitmap.rows);
        if (slot->bitmap.rows == 0) continue;
        band.top = any ? std::min(band.top, top) : top;
        band.bottom = any ? std::max(band.bottom, bottom) : bottom;
        any = true;
    }
    return any;
}

std::string NumberText(int32_t colorIndex) { return std::to_string(colorIndex + 1); }

double Lerp(double a, double b, double t) { return a + (b - a) * t; }

// Coverage (0..1) of a disc of the given radius around the cell's centre over one cell
// pixel, from kSuper x kSuper samples.
double DiscCoverage(int32_t px, int32_t py, double radius) {
    const double centre = kCell / 2.0;
    int32_t inside = 0;
    for (int32_t sy = 0; sy < kSuper; ++sy) {
        for (int32_t sx = 0; sx < kSuper; ++sx) {
            const double x = px + (sx + 0.5) / kSuper - centre;
            const double y = py + (sy + 0.5) / kSuper - centre;
            if (x * x + y * y <= radius * radius) ++inside;
        }
    }
    return static_cast<double>(inside) / (kSuper * kSuper);
}

// Writes one cell: the number's coverage (kHiCell square) averaged down, white over the
// style's backdrop.
void PaintCell(TRgbaImage& sheet, int32_t cellX, int32_t cellY, const std::vector<uint8_t>& hi,
               TNumberStyle style) {
    for (int32_t py = 0; py < kCell; ++py) {
        for (int32_t px = 0; px < kCell; ++px) {
            uint32_t sum = 0;
            for (int32_t sy = 0; sy < kSuper; ++sy) {
                const size_t row = static_cast<size_t>(py * kSuper + sy) * kHiCell;
                for (int32_t sx = 0; sx < kSuper; ++sx) sum += hi[row + static_cast<size_t>(px * kSuper + sx)];
            }
            const double ink = sum / (255.0 * kSuper * kSuper);

            // Backdrop, premultiplied.
            double bgR = 0.0, bgG = 0.0, bgB = 0.0, bgA = 0.0;
            if (style == TNumberStyle::Bubble) {
                const double disc = DiscCoverage(px, py, kBadgeRadius);
                const double inner = DiscCoverage(px, py, kBadgeRadius - kBadgeRim);
                const double t = std::clamp((py + 0.5 - (kCell / 2.0 - kBadgeRadius)) / (2.0 * kBadgeRadius), 0.0, 1.0);
                const double fillA = inner * kBadgeFillAlpha;
                const double rim = disc - inner;
                bgR = rim * 255.0 + fillA * Lerp(kBadgeTop[0], kBadgeBottom[0], t);
                bgG = rim * 255.0 + fillA * Lerp(kBadgeTop[1], kBadgeBottom[1], t);
                bgB = rim * 255.0 + fillA * Lerp(kBadgeTop[2], kBadgeBottom[2], t);
                bgA = rim + fillA;
            }
            const double a = ink + (1.0 - ink) * bgA;
            double r = 255.0, g = 255.0, b = 255.0;
            if (a > 0.0) {
                r = (ink * 255.0 + (1.0 - ink) * bgR) / a;
                g = (ink * 255.0 + (1.0 - ink) * bgG) / a;
                b = (ink * 255.0 + (1.0 - ink) * bgB) / a;
            }
            const size_t at = (static_cast<size_t>(cellY + py) * static_cast<size_t>(sheet.width) +
                               static_cast<size_t>(cellX + px)) *
                              4;
            auto byte = [](double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
            sheet.pixels[at + 0] = byte(r);
            sheet.pixels[at + 1] = byte(g);
            sheet.pixels[at + 2] = byte(b);
            // Fully transparent pixels stay white, so that filtering at a glyph's edge
            // never darkens a tinted number.
            sheet.pixels[at + 3] = byte(a * 255.0);
        }
    }
}

void Usage() {
    std::fprintf(stderr,
                 "usage: game_art --font FILE.ttf --style plain|bubble --output FILE.png\n"
                 "  writes the colour-number sheet: %d cells of %d x %d, %d to a row, cell n showing n + 1\n",
                 kPictureMaxColors, kCell, kCell, kPerRow);
}

}  // namespace

TNumberBox NumberBoxFor(TNumberStyle style) {
    // The bubble's numbers stay inside the rim; plain numbers leave a margin around them so
    // that neighbouring regions' numbers never seem to touch.
    // Three-digit numbers may use a little more width, which the narrow "1" they start with
    // leaves room for.
    return style == TNumberStyle::Bubble ? TNumberBox{42, 26, 46} : TNumberBox{54, 36, 60};
}

bool BuildNumberSheet(const std::string& fontFile, TNumberStyle style, int32_t count, TRgbaImage& sheet,
                      std::string& error) {
    if (count < 1 || count > kPictureMaxColors) {
        error = "the cell count must be 1 to " + std::to_string(kPictureMaxColors);
        return false;
    }
    TFontFace font;
    if (FT_Init_FreeType(&font.library) != 0) {
        error = "cannot start FreeType";
        return false;
    }
    if (FT_New_Face(font.library, fontFile.c_str(), 0, &font.face) != 0) {
        error = "cannot read the font " + fontFile;
        return false;
    }

    // Measure once at a large size: the sizes that fit the box scale from there.
    TDigitBand band;
    if (!SetEm(font.face, kMeasureEm) || !MeasureDigits(font.face, band)) {
        error = "the font " + fontFile + " has no digits";
        return false;
    }
    const size_t longest = NumberText(count - 1).size();
    // Widest ink for each text length; one-digit numbers take the two-digit size.
    std::vector<double> widest(std::max<size_t>(longest, 2) + 1, 0.0);
    for (int32_t i = 0; i < std::max(count, 99); ++i) {
        const std::string text = NumberText(i);
        TLine line;
        if (!RenderLine(font.face, text, kMeasureEm, line)) {
            error = "cannot render \"" + text + "\" with " + fontFile;
            return false;
        }
        widest[text.size()] = std::max(widest[text.size()], static_cast<double>(line.inkRight - line.inkLeft));
    }
    const TNumberBox box = NumberBoxFor(style);
    const double heightScale = box.height * kSuper / static_cast<double>(band.bottom - band.top);
    auto emFor = [&](size_t length) {
        const double w = widest[std::max<size_t>(length, 2)];
        const int32_t boxWidth = length > 2 ? box.longWidth : box.width;
        return kMeasureEm * std::min(heightScale, boxWidth * kSuper / w);
    };

    const int32_t rows = (count + kPerRow - 1) / kPerRow;
    sheet.width = kPerRow * kCell;
    sheet.height = rows * kCell;
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height) * 4, 0);
    // Cells past the last colour stay transparent white, like the space around a number.
    for (size_t i = 0; i < sheet.pixels.size(); i += 4) {
        sheet.pixels[i] = sheet.pixels[i + 1] = sheet.pixels[i + 2] = 255;
    }

    std::vector<uint8_t> hi(static_cast<size_t>(kHiCell) * kHiCell);
    for (int32_t index = 0; index < count; ++index) {
        const std::string text = NumberText(index);
        const double em = emFor(text.size());
        TLine line;
        TDigitBand lineBand;
        if (!SetEm(font.face, em) || !MeasureDigits(font.face, lineBand) || !RenderLine(font.face, text, em, line)) {
            error = "cannot render \"" + text + "\" with " + fontFile;
            return false;
        }
        // Line coordinates to cell coordinates: the ink's middle onto the cell's middle.
        const int32_t shiftX = kHiCell / 2 - (line.inkLeft + line.inkRight) / 2;
        const int32_t shiftY = kHiCell / 2 - (lineBand.top + lineBand.bottom) / 2;
        const int32_t margin = kCellMargin * kSuper;
        if (line.inkLeft + shiftX < margin || line.inkRight + shiftX > kHiCell - margin ||
            line.top + shiftY < margin || line.top + line.height + shiftY > kHiCell - margin) {
            error = "\"" + text + "\" does not fit its cell";
            return false;
        }
        std::fill(hi.begin(), hi.end(), 0);
        for (int32_t y = 0; y < line.height; ++y) {
            for (int32_t x = 0; x < line.width; ++x) {
                const int32_t cx = line.left + x + shiftX;
                const int32_t cy = line.top + y + shiftY;
                if (cx < 0 || cy < 0 || cx >= kHiCell || cy >= kHiCell) continue;
                hi[static_cast<size_t>(cy) * kHiCell + static_cast<size_t>(cx)] =
                    line.coverage[static_cast<size_t>(y) * static_cast<size_t>(line.width) + static_cast<size_t>(x)];
            }
        }
        PaintCell(sheet, (index % kPerRow) * kCell, (index / kPerRow) * kCell, hi, style);
    }
    return true;
}

bool WriteRgbaPng(const TRgbaImage& image, const std::string& path, std::string& error) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        error = std::string("cannot make the image surface: ") + SDL_GetError();
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    for (int32_t y = 0; y < image.height; ++y) {
        std::memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch,
                    image.pixels.data() + static_cast<size_t>(y) * rowBytes, rowBytes);
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) error = "cannot write " + path + ": " + IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

int RunGameArt(const std::vector<std::string>& args) {
    std::string font, style, output;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--font" && hasValue) {
            font = args[++i];
        } else if (a == "--style" && hasValue) {
            style = args[++i];
        } else if (a == "--output" && hasValue) {
            output = args[++i];
        } else {
            Usage();
            return 1;
        }
    }
    if (font.empty() || output.empty() || (style != "plain" && style != "bubble")) {
        Usage();
        return 1;
    }
    TRgbaImage sheet;
    std::string error;
    if (!BuildNumberSheet(font, style == "bubble" ? TNumberStyle::Bubble : TNumberStyle::Plain,
                          kPictureMaxColors, sheet,
                          error)) {
        std::fprintf(stderr, "game_art: %s\n", error.c_str());
        return 2;
    }
    if (!WriteRgbaPng(sheet, output, error)) {
        std::fprintf(stderr, "game_art: %s\n", error.c_str());
        return 4;
    }
    return 0;
}
