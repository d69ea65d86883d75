#include "gfx/image_file.h"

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
