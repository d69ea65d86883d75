/*
 * Checks the font tool from two sides. Some tests run the built program through a shell and judge
 * its exit code, its messages and the files it leaves in a temporary folder; the others call the
 * sheet builder, the quoting and the encoding in-process. FONT_SHEET_EXE and FONT_SHEET_TTF must
 * be defined as strings at compile time. The pixel checks decode the written PNG again, so they
 * cover the file itself and not just the sheet in memory.
 */
#include "font_sheet.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct TRun {
    // Stays -1 when the pipe cannot be opened, and is -1 too when a signal ends the tool, so
    // neither matches an expected exit code.
    int code = -1;
    std::string output;
};

TRun RunTool(const std::string& arguments) {
    TRun run;
    // The pipe carries stdout only, so stderr, where the messages go, is merged into it. The shell
    // splits the arguments at spaces.
    const std::string command = std::string(FONT_SHEET_EXE) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 256> chunk{};
    while (fgets(chunk.data(), static_cast<int>(chunk.size()), pipe) != nullptr) run.output += chunk.data();
    // pclose waits for the tool and returns a wait status, not the exit code itself, hence the
    // macros below.
    const int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A file that cannot be opened gives an empty string, which the caller's size check catches.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Removes its folder on leaving the scope, also when a failed ASSERT returns early from the test.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp replaces the X's in place, so this must be a writable array.
        char pattern[] = "/tmp/font_sheet_test.XXXXXX";
        const char* made = mkdtemp(pattern);
        mPath = made != nullptr ? made : "";
    }
    ~TempFolder() {
        if (!mPath.empty()) std::system(("rm -rf '" + mPath + "'").c_str());
    }
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

}  // namespace

// Malformed or incomplete arguments answer 2, while a missing font or a size outside the range
// answers 1: "big" gives 2, but 5 gives 1.
TEST(FontSheetTool, RefusesAMissingFontAndSizesOutOfRangeWithAClearMessage) {
    TempFolder temp;
    struct Case {
        std::string arguments;
        int code;
        std::string message;
    } cases[] = {
        {"--font /nonexistent/font.ttf --size 20 --output " + temp.Path() + "/a", 1,
         "font file not found: /nonexistent/font.ttf"},
        {std::string("--font ") + FONT_SHEET_TTF + " --size 5 --output " + temp.Path() + "/a", 1,
         "pixel size 5 is out of range (6 to 128)"},
        {std::string("--font ") + FONT_SHEET_TTF + " --size 129 --output " + temp.Path() + "/a", 1,
         "pixel size 129 is out of range (6 to 128)"},
        {std::string("--font ") + FONT_SHEET_TTF + " --size big --output " + temp.Path() + "/a", 2,
         "--size wants a whole number of pixels"},
        {std::string("--font ") + FONT_SHEET_TTF + " --output " + temp.Path() + "/a", 2,
         "--font, --size and --output are required"},
        {std::string("--font ") + FONT_SHEET_TTF + " --size 20 --output " + temp.Path() + "/with_mask", 2,
         "must not contain \"_\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const TRun run = RunTool(c.arguments);
        EXPECT_EQ(run.code, c.code);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
    // Five of the cases share this output path, so one check after the loop covers them.
    EXPECT_NE(access((temp.Path() + "/a.png").c_str(), F_OK), 0);
}

TEST(FontSheetTool, WritesAWhiteOnTransparentSheetAndAUtf16Descriptor) {
    TempFolder temp;
    const std::string base = temp.Path() + "/body";
    const TRun run = RunTool(std::string("--font ") + FONT_SHEET_TTF + " --size 20 --output " + base);
    ASSERT_EQ(run.code, 0) << run.output;

    const std::string bytes = ReadBytes(base + ".txt");
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<uint8_t>(bytes[1]), 0xFE);
    std::u16string text;
    // Starts behind the byte-order mark and joins each pair low byte first: 16 04 becomes U+0416.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        text.push_back(
            static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
    }
    EXPECT_NE(text.find(u"LayerSetImage Main \"body.png\";"), std::u16string::npos);
    EXPECT_NE(text.find(u"\"\u0416\""), std::u16string::npos);  // a Cyrillic letter is mapped
    EXPECT_LT(text.find(u"LayerSetCharOffsets"), text.find(u"LayerSetImageMap"));

    SDL_Surface* loaded = IMG_Load((base + ".png").c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // A fixed format puts alpha in the top byte, whatever layout the PNG was loaded in.
    SDL_Surface* sheet = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->w, 512);
    int opaque = 0;
    bool allWhite = true;
    for (int y = 0; y < sheet->h; ++y) {
        // The pitch counts bytes and may exceed four times the width, so rows are found by byte
        // address.
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(sheet->pixels) + y * sheet->pitch);
        for (int x = 0; x < sheet->w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            // Counts partly covered edge pixels too.
            ++opaque;
            allWhite = allWhite && (row[x] & 0xFFFFFF) == 0xFFFFFF;
        }
    }
    SDL_FreeSurface(sheet);
    // Without this, a blank sheet would pass the white check.
    EXPECT_GT(opaque, 1000);
    EXPECT_TRUE(allWhite);
}

TEST(FontSheet, CoversEveryCharacterInsideTheSheetWithoutOverlapAndReadsKerning) {
    TFontSheetOptions options;
    options.fontFile = FONT_SHEET_TTF;
    options.pixelSize = 20;
    TFontSheet sheet;
    std::string error;
    ASSERT_TRUE(BuildFontSheet(options, sheet, error)) << error;
    EXPECT_EQ(sheet.glyphs.size(), FontCharacters().size());
    for (size_t i = 0; i < sheet.glyphs.size(); ++i) {
        const TSheetGlyph& a = sheet.glyphs[i];
        EXPECT_GT(a.advance, 0) << "U+" << std::hex << static_cast<int>(a.code);
        // Glyphs without ink, such as the space, need an advance but occupy no rectangle.
        if (a.w == 0) continue;
        EXPECT_GE(a.x, 1);
        EXPECT_GE(a.y, 1);
        EXPECT_LE(a.x + a.w, sheet.width);
        EXPECT_LE(a.y + a.h, sheet.height);
        for (size_t j = i + 1; j < sheet.glyphs.size(); ++j) {
            const TSheetGlyph& b = sheet.glyphs[j];
            if (b.w == 0) continue;
            // The strict comparison demands a free column or row between cells: with x 1 and width
            // 10, the next cell may start at 12, not 11.
            const bool apart = a.x + a.w < b.x || b.x + b.w < a.x || a.y + a.h < b.y || b.y + b.h < a.y;
            EXPECT_TRUE(apart) << std::hex << static_cast<int>(a.code) << " and " << static_cast<int>(b.code);
        }
    }
    bool av = false;
    for (const TKerningPair& k : sheet.kerning) av = av || (k.first == u'A' && k.second == u'V' && k.amount < 0);
    EXPECT_TRUE(av);
}

TEST(FontSheet, QuotesCharactersSoTheDescriptorReaderGetsThemBack) {
    EXPECT_EQ(QuoteForDescriptor(u"a"), u"\"a\"");
    EXPECT_EQ(QuoteForDescriptor(u"\""), u"'\"'");
    EXPECT_EQ(QuoteForDescriptor(u"'"), u"\"'\"");
    EXPECT_EQ(QuoteForDescriptor(u"\\"), u"\"\\\\\"");
    EXPECT_EQ(QuoteForDescriptor(u"'\""), u"");
    EXPECT_EQ(EncodeDescriptor(u"ab"), "ab");
    // The explicit length keeps the final zero byte, which would otherwise end the string.
    EXPECT_EQ(EncodeDescriptor(u"\u00e9"), std::string("\xFF\xFE\xE9\x00", 4));
}
