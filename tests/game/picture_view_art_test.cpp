// The images the build makes for the paintable picture's view: the two number sheets, the
// net and the marker's badge, as staged in the build folder's assets/.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "game/picture_format.h"

namespace fs = std::filesystem;

namespace {

struct TPixel {
    uint8_t r, g, b, a;
};

// An image read back as straight R, G, B, A bytes.
class TArtImage {
public:
    bool Load(const std::string& name) {
        const fs::path path = fs::path(LUMOVEX_BINARY_DIR) / "assets" / "textures" / "gui" / "gamescreen" / name;
        SDL_Surface* loaded = IMG_Load(path.string().c_str());
        if (loaded == nullptr) return false;
        mSurface.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
        SDL_FreeSurface(loaded);
        return mSurface != nullptr;
    }
    int Width() const { return mSurface->w; }
    int Height() const { return mSurface->h; }
    TPixel At(int x, int y) const {
        const auto* p = static_cast<const uint8_t*>(mSurface->pixels) + y * mSurface->pitch + x * 4;
        return TPixel{p[0], p[1], p[2], p[3]};
    }

private:
    struct TFree {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    std::unique_ptr<SDL_Surface, TFree> mSurface;
};

bool Staged(const char* name) {
    return fs::exists(fs::path(LUMOVEX_BINARY_DIR) / "assets" / "textures" / "gui" / "gamescreen" / name);
}

// The widest and the highest of the staged pictures, as their descriptions name them.
struct TPictureSize {
    int width = 0;
    int height = 0;
    int pictures = 0;
};
TPictureSize LargestShippedPicture() {
    TPictureSize largest;
    const fs::path build(LUMOVEX_BINARY_DIR);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(build / "assets" / "pictures", ec)) {
        if (entry.path().extension() != ".xml") continue;
        TiXmlDocument description;
        if (!description.LoadFile(entry.path().string().c_str())) continue;
        const TiXmlElement* root = description.RootElement();
        const char* name = root != nullptr ? root->Attribute("name") : nullptr;
        if (name == nullptr) continue;
        SDL_Surface* image = IMG_Load((build / (std::string(name) + ".png")).string().c_str());
        if (image == nullptr) continue;
        largest.width = std::max(largest.width, image->w);
        largest.height = std::max(largest.height, image->h);
        ++largest.pictures;
        SDL_FreeSurface(image);
    }
    return largest;
}

bool OpaqueWhite(const TPixel& p) { return p.a >= 200 && p.r >= 240 && p.g >= 240 && p.b >= 240; }

}  // namespace

class PictureViewArtTest : public ::testing::TestWithParam<const char*> {};

// Both sheets: every colour index has a cell with white ink in its middle and a clear
// border, so that a scaled draw of one cell never filters in a neighbour's pixels.
TEST_P(PictureViewArtTest, SheetHoldsACellForEveryColour) {
    const std::string name = std::string(GetParam()) + ".png";
    if (!Staged(name.c_str())) FAIL() << name << " is not built in " << LUMOVEX_BINARY_DIR;
    TArtImage sheet;
    ASSERT_TRUE(sheet.Load(name)) << IMG_GetError();
    constexpr int kCell = kPictureNumberCellSize;
    ASSERT_EQ(sheet.Width(), kPictureNumberCellsPerRow * kCell);
    ASSERT_GE(sheet.Height(), (kPictureMaxColors + kPictureNumberCellsPerRow - 1) / kPictureNumberCellsPerRow * kCell);

    for (int index = 0; index < kPictureMaxColors; ++index) {
        SCOPED_TRACE("cell " + std::to_string(index));
        const int x0 = index % kPictureNumberCellsPerRow * kCell;
        const int y0 = index / kPictureNumberCellsPerRow * kCell;
        int border = 0;
        for (int i = 0; i < kCell; ++i) {
            border += sheet.At(x0 + i, y0).a + sheet.At(x0 + i, y0 + kCell - 1).a + sheet.At(x0, y0 + i).a +
                      sheet.At(x0 + kCell - 1, y0 + i).a;
        }
        EXPECT_EQ(border, 0);
        int white = 0;
        for (int y = kCell / 4; y < kCell * 3 / 4; ++y) {
            for (int x = kCell / 4; x < kCell * 3 / 4; ++x) white += OpaqueWhite(sheet.At(x0 + x, y0 + y)) ? 1 : 0;
        }
        EXPECT_GE(white, 20);
    }
}

INSTANTIATE_TEST_SUITE_P(Sheets, PictureViewArtTest, ::testing::Values("numbers", "numbersprev"));

// The plain sheet is tinted by the picture (black, a grey level): every pixel it shows is
// white, and each number is centred in its cell.
TEST(PictureViewArt, PlainNumbersAreWhiteAndCentred) {
    if (!Staged("numbers.png")) FAIL() << "numbers.png is not built in " << LUMOVEX_BINARY_DIR;
    TArtImage sheet;
    ASSERT_TRUE(sheet.Load("numbers.png")) << IMG_GetError();
    constexpr int kCell = kPictureNumberCellSize;
    for (int index = 0; index < kPictureMaxColors; ++index) {
        SCOPED_TRACE("cell " + std::to_string(index));
        const int x0 = index % kPictureNumberCellsPerRow * kCell;
        const int y0 = index / kPictureNumberCellsPerRow * kCell;
        int left = kCell, right = -1, top = kCell, bottom = -1;
        int coloured = 0;
        for (int y = 0; y < kCell; ++y) {
            for (int x = 0; x < kCell; ++x) {
                const TPixel p = sheet.At(x0 + x, y0 + y);
                if (p.a == 0) continue;
                if (p.r != 255 || p.g != 255 || p.b != 255) ++coloured;
                if (p.a < 128) continue;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
        EXPECT_EQ(coloured, 0);
        ASSERT_GE(right, left);
        EXPECT_NEAR((left + right) / 2.0, (kCell - 1) / 2.0, 2.0);
        EXPECT_NEAR((top + bottom) / 2.0, (kCell - 1) / 2.0, 2.0);
    }
}

// The net lies under the whole picture and shows through the selected colour's regions:
// as large as the largest shipped picture and mostly see-through, so the board's
// background still shows. The marker's badge has a size (it scales the marker).
TEST(PictureViewArt, NetAndMarkerImages) {
    if (!Staged("net.png") || !Staged("numunder.png")) FAIL() << "the net and marker are not built";
    TArtImage net;
    ASSERT_TRUE(net.Load("net.png")) << IMG_GetError();
    const TPictureSize largest = LargestShippedPicture();
    ASSERT_GT(largest.pictures, 0) << "no picture is staged";
    EXPECT_GE(net.Width(), largest.width);
    EXPECT_GE(net.Height(), largest.height);
    double alpha = 0.0;
    int visible = 0;
    for (int y = 0; y < net.Height(); ++y) {
        for (int x = 0; x < net.Width(); ++x) {
            const uint8_t a = net.At(x, y).a;
            alpha += a;
            visible += a >= 64 ? 1 : 0;
        }
    }
    const double pixels = static_cast<double>(net.Width()) * net.Height();
    EXPECT_LT(alpha / pixels / 255.0, 0.5);
    EXPECT_GT(visible / pixels, 0.05);

    TArtImage marker;
    ASSERT_TRUE(marker.Load("numunder.png")) << IMG_GetError();
    ASSERT_GT(marker.Width(), 0);
    ASSERT_GT(marker.Height(), 0);
    EXPECT_EQ(marker.At(0, 0).a, 0);
    EXPECT_GT(marker.At(marker.Width() / 2, marker.Height() / 2).a, 128);
}
