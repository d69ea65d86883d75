#include "gfx/image_file.h"

#include <string>
#include <utility>
#include <vector>

#include "gfx/video_fixture.h"

namespace {

class ImageFileTest : public VideoTest {};

// What each loader makes of a file: its width, 0 when it gives nothing.
int Width(SDL_Surface* surface) {
    const int w = surface != nullptr ? surface->w : 0;
    if (surface != nullptr) SDL_FreeSurface(surface);
    return w;
}

}  // namespace

TEST_F(ImageFileTest, OnlyPngAndJpegDecodeByContentOrByName) {
    SavePng("assets/i/png.png", 3, 1, [](int, int) { return 0xFF336699u; });
    SavePng("assets/i/png.jpg", 4, 1, [](int, int) { return 0xFF336699u; });
    SaveJpeg("assets/i/jpeg.JPEG", 5, 1, 0x808080);
    SaveJpeg("assets/i/jpeg.png", 6, 1, 0x808080);
    Box().WriteFile("assets/i/drawing.png", "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'/>");
    Box().WriteFile("assets/i/gif.png", std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14));
    Box().WriteFile("assets/i/noise.jpg", std::string(64, '\x11'));
    const struct {
        const char* path;
        int byContent;
        int byName;
    } cases[] = {
        {"assets/i/png.png", 3, 3},      {"assets/i/png.jpg", 4, 0},  {"assets/i/jpeg.JPEG", 5, 5},
        {"assets/i/jpeg.png", 6, 0},     {"assets/i/drawing.png", 0, 0}, {"assets/i/gif.png", 0, 0},
        {"assets/i/noise.jpg", 0, 0},    {"assets/i/missing.png", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Width(LoadImageFile(c.path)), c.byContent);
        EXPECT_EQ(Width(LoadImageFileByName(c.path)), c.byName);
    }
    EXPECT_TRUE(IsJpegFileName("a.b/c.jpg"));
    EXPECT_FALSE(IsJpegFileName("a.jpg/c"));
    EXPECT_FALSE(IsJpegFileName("c.jpgx"));
}

namespace {

// A PNG of the given chunks after the signature (lengths as given, CRCs zero: the check
// reads the structure only).
std::string Png(const std::vector<std::pair<std::string, std::string>>& chunks, uint32_t fakeLength = 0) {
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    for (const auto& [type, body] : chunks) {
        const uint32_t length = fakeLength != 0 && type == "bKGD" ? fakeLength : static_cast<uint32_t>(body.size());
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((length >> shift) & 0xFF));
        bytes += type + body + std::string(4, '\0');
    }
    return bytes;
}

std::string Header(uint32_t w, uint32_t h) {
    std::string body;
    for (uint32_t v : {w, h}) {
        for (int shift = 24; shift >= 0; shift -= 8) body.push_back(static_cast<char>((v >> shift) & 0xFF));
    }
    return body + std::string("\x08\x06\x00\x00\x00", 5);
}

TImageSize Png(const std::string& bytes) {
    return CheckPngStructure(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TImageSize Jpeg(const std::string& bytes) {
    return CheckJpegStructure(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

// A chunk that claims more bytes than the file holds made libpng read stale bytes as chunk
// lengths for minutes; a picture claiming huge sides made the decoders allocate all of it.
TEST(ImageStructure, DamagedOrHugePicturesAreRefusedBeforeDecoding) {
    EXPECT_EQ(Png(Png({{"IHDR", Header(64, 32)}, {"IEND", ""}})).width, 64);
    EXPECT_EQ(Png(Png({{"IHDR", Header(64, 32)}, {"IEND", ""}})).height, 32);
    EXPECT_EQ(Png(Png({{"IHDR", Header(64, 32)}, {"bKGD", "abcdef"}, {"IEND", ""}}, 16449542)).width, 0);
    EXPECT_EQ(Png(Png({{"IHDR", Header(64, 32)}, {"IDAT", "zz"}})).width, 0);  // no end chunk
    EXPECT_EQ(Png(Png({{"IDAT", "zz"}, {"IHDR", Header(64, 32)}, {"IEND", ""}})).width, 0);
    EXPECT_EQ(Png(Png({{"IHDR", Header(kMaxImageSide + 1, 1)}, {"IEND", ""}})).width, 0);
    EXPECT_EQ(Png(Png({{"IHDR", Header(kMaxImageSide, 0)}, {"IEND", ""}})).width, 0);

    // SOI, an APP0 segment, a frame header of height 0x0100 and width 0x0200.
    const std::string soi("\xFF\xD8", 2);
    const std::string app("\xFF\xE0\x00\x04\x00\x00", 6);
    const std::string frame("\xFF\xC0\x00\x0B\x08\x01\x00\x02\x00\x01\x01\x11\x00", 13);
    EXPECT_EQ(Jpeg(soi + app + frame).width, 0x200);
    EXPECT_EQ(Jpeg(soi + app + frame).height, 0x100);
    const std::string huge("\xFF\xC2\x00\x0B\x08\xFF\xDC\xFF\xDC\x01\x01\x11\x00", 13);
    EXPECT_EQ(Jpeg(soi + huge).width, 0);
    EXPECT_EQ(Jpeg(soi + std::string("\xFF\xE0\x7F\xFF", 4) + frame).width, 0);  // segment past the end
    EXPECT_EQ(Jpeg(soi + std::string("\xFF\xDA\x00\x02", 4) + frame).width, 0);  // scan before any frame
    EXPECT_EQ(Jpeg("GIF89a").width, 0);
}
