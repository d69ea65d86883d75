// The demo pictures that the build prepares: each must load, and each must be paintable to
// the end by clicking one key pixel per region with that region's colour.

#include <filesystem>

#include "game/color_by_number.h"
#include "game/picture_format.h"
#include "picture_fixture.h"

using namespace picturetest;

namespace fs = std::filesystem;

namespace {

class DemoPictureTest : public PictureTest {};

}  // namespace

TEST_F(DemoPictureTest, EveryShippedPictureCanBeCompleted) {
    const fs::path staged = fs::path(LUMOVEX_BINARY_DIR) / "assets" / "pictures";
    std::vector<std::string> ids;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(staged, ec)) {
        if (entry.path().extension() == ".xml") ids.push_back(entry.path().stem().string());
    }
    if (ids.empty()) GTEST_SKIP() << "no demo pictures staged in " << staged << " yet";
    std::sort(ids.begin(), ids.end());
    // The descriptions name their images "assets/pictures/...", relative to the program.
    fs::create_directory_symlink(staged, Box().Path("assets/pictures"));

    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        mPicture = std::make_unique<TColorByNumber>();
        TColorByNumber& p = *mPicture;
        p.SetViewRect(0, 0, 1, 1);
        p.LoadPicture("assets/pictures/" + id + ".xml", "1");
        ASSERT_GT(p.GetWidth(), 0);
        // A view of the picture's own size shows it at zoom 1 from (0, 0).
        p.SetViewRect(0, 0, p.GetWidth(), p.GetHeight());
        p.LoadPicture("assets/pictures/" + id + ".xml", "1");
        ASSERT_FLOAT_EQ(p.GetZoom(), 1.0f);
        EXPECT_TRUE(p.HasResultRows());
        EXPECT_TRUE(p.HasStrokeMask());
        const size_t count = p.GetRegions().size();
        EXPECT_GE(count, 20u);
        EXPECT_LE(count, 200u);
        EXPECT_LE(p.GetColorCount(), kPictureMaxColors);

        for (size_t i = 0; i < count; ++i) {
            TPictureRegion& region = *p.GetRegions()[i];
            // Colours first appear in index order.
            ASSERT_LT(region.colorIndex, p.GetColorCount());
            EXPECT_EQ(p.GetColors()[static_cast<size_t>(region.colorIndex)], region.color) << i;
            bool clicked = false;
            for (int32_t y = region.y; y < region.y + region.h && !clicked; ++y) {
                for (int32_t x = region.x; x < region.x + region.w && !clicked; ++x) {
                    if ((p.GetIndexValue(x, y) | kPictureAlphaMask) != region.keyColor) continue;
                    Choose(region.colorIndex);
                    TWindowMouseEvent e;
                    e.x = x;
                    e.y = y;
                    e.buttons = kMouseButtonLeft;
                    p.OnMouseDown(e);
                    p.OnMouseUp(e);
                    clicked = true;
                }
            }
            EXPECT_TRUE(clicked) << "region " << i << " has no key pixel inside its rectangle";
            EXPECT_TRUE(region.filled) << "region " << i;
        }
        EXPECT_TRUE(p.IsComplete());
        // Every pixel of a region now shows the finished image: no patch is left white.
        size_t unpainted = 0;
        for (int32_t y = 0; y < p.GetHeight(); ++y) {
            for (int32_t x = 0; x < p.GetWidth(); ++x) {
                if (!IsPictureRegionPixel(p.GetIndexValue(x, y))) continue;
                if (Display(x, y) != p.GetResultValue(x, y)) ++unpainted;
            }
        }
        EXPECT_EQ(unpainted, 0u);
    }
}
