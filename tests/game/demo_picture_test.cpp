// The demo pictures that the build prepares: each must load, each must be paintable to the
// end by clicking one key pixel per region with that region's colour, and each must be
// readable by eye in the board's view (number cells and click targets large enough at the
// zooms the player has, and no colour that is a single patch to hunt for).

#include <algorithm>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "game/color_by_number.h"
#include "game/picture_format.h"
#include "picture_fixture.h"

using namespace picturetest;

namespace fs = std::filesystem;

namespace {

// The board shows a picture in the rectangle of its "paintview" box, which the board
// window's description gives; until that description ships, the pictures are measured in
// a view of 1080 by 620: what the 1366 by 768 screen leaves beside a colour-table column
// and between a top and a bottom bar. A larger box only makes every figure larger.
constexpr int32_t kViewW = 1080;
constexpr int32_t kViewH = 620;

// The figures: at the largest zoom, every number cell this tall and every region this wide
// (the side of the largest square of its pixels); at the fit zoom, the first stage's
// number cells this tall; at least two regions a colour from this many regions on.
constexpr float kMinNumberAtLargest = 14.0f;
constexpr float kMinTargetAtLargest = 12.0f;
constexpr float kMinNumberAtFitFirstStage = 12.0f;
constexpr size_t kColourRuleFrom = 30;

// The shipped set, in the order of the stage lists: "stages" stage 1 (the easiest, played
// at the fit zoom), "stages" stage 2, "stagesusual" stage 1.
const std::vector<std::vector<std::string>> kStages = {
    {"balloon", "snail", "cupcake", "tulips", "kite", "sailboat", "apple_tree", "cactus"},
    {"cottage", "owl", "fox", "mountain_lake", "windmill", "butterfly", "teapot", "hedgehog"},
    {"reef", "lighthouse", "parrot", "castle", "koi", "bicycle", "greenhouse", "carousel"},
};

fs::path StagedPictures() { return fs::path(LUMOVEX_BINARY_DIR) / "assets" / "pictures"; }

std::vector<std::string> StagedIds() {
    std::vector<std::string> ids;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(StagedPictures(), ec)) {
        if (entry.path().extension() == ".xml") ids.push_back(entry.path().stem().string());
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Per region: the side of the largest square of its key's pixels inside its rectangle
// (0: no key pixel there, so the region can never be filled). One pass over the index map
// with the usual largest-square recurrence over runs of one value.
std::vector<int32_t> LargestKeySquares(const TColorByNumber& p) {
    const auto& regions = p.GetRegions();
    std::unordered_map<uint32_t, size_t> byKey;
    for (size_t i = 0; i < regions.size(); ++i) byKey.emplace(regions[i]->keyColor, i);
    std::vector<int32_t> best(regions.size(), 0);
    const int32_t w = p.GetWidth();
    std::vector<int32_t> above(static_cast<size_t>(w), 0), here(static_cast<size_t>(w), 0);
    std::vector<uint32_t> aboveKey(static_cast<size_t>(w), 0), hereKey(static_cast<size_t>(w), 0);
    for (int32_t y = 0; y < p.GetHeight(); ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t v = p.GetIndexValue(x, y);
            hereKey[x] = v;
            here[x] = 0;
            if (!IsPictureRegionPixel(v)) continue;
            const auto it = byKey.find(v);
            if (it == byKey.end()) continue;
            const TPictureRegion& r = *regions[it->second];
            if (x < r.x || y < r.y || x >= r.x + r.w || y >= r.y + r.h) continue;
            const int32_t up = (y > 0 && aboveKey[x] == v) ? above[x] : 0;
            const int32_t left = (x > 0 && hereKey[x - 1] == v) ? here[x - 1] : 0;
            const int32_t diagonal = (x > 0 && y > 0 && aboveKey[x - 1] == v) ? above[x - 1] : 0;
            here[x] = 1 + std::min({up, left, diagonal});
            best[it->second] = std::max(best[it->second], here[x]);
        }
        std::swap(above, here);
        std::swap(aboveKey, hereKey);
    }
    return best;
}

class DemoPictureTest : public PictureTest {
protected:
    // Links the staged pictures into the sandbox (their descriptions name the images
    // "assets/pictures/...", relative to the program); false when none are staged.
    bool LinkStaged() {
        if (StagedIds().empty()) return false;
        return Box().Link(StagedPictures().string(), "assets/pictures");
    }
    // Loads a picture for play in a view of the given size.
    TColorByNumber& LoadStaged(const std::string& id, int32_t viewW, int32_t viewH) {
        mPicture = std::make_unique<TColorByNumber>();
        mPicture->SetViewRect(0, 0, viewW, viewH);
        mPicture->LoadPicture("assets/pictures/" + id + ".xml", "1");
        return *mPicture;
    }
};

}  // namespace

TEST_F(DemoPictureTest, EveryShippedPictureCanBeCompleted) {
    if (!LinkStaged()) FAIL() << "no demo pictures staged in " << StagedPictures() << " yet";
    for (const std::string& id : StagedIds()) {
        SCOPED_TRACE(id);
        TColorByNumber& sized = LoadStaged(id, 1, 1);
        const int32_t w = sized.GetWidth(), h = sized.GetHeight();
        ASSERT_GT(w, 0);
        // A view of the picture's own size shows it at zoom 1 from (0, 0).
        TColorByNumber& p = LoadStaged(id, w, h);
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

TEST_F(DemoPictureTest, TheShippedSetIsReadableInTheBoardsView) {
    if (!LinkStaged()) FAIL() << "no demo pictures staged in " << StagedPictures() << " yet";
    const std::vector<std::string> staged = StagedIds();
    std::vector<double> meanRegions, meanPixels;
    for (size_t stage = 0; stage < kStages.size(); ++stage) {
        size_t regionSum = 0;
        double pixelSum = 0;
        for (const std::string& id : kStages[stage]) {
            SCOPED_TRACE(id);
            if (!std::binary_search(staged.begin(), staged.end(), id)) {
                ADD_FAILURE() << id << " is not shipped";
                continue;
            }
            TColorByNumber& p = LoadStaged(id, kViewW, kViewH);
            ASSERT_GT(p.GetWidth(), 0);
            const auto& regions = p.GetRegions();
            regionSum += regions.size();
            pixelSum += static_cast<double>(p.GetWidth()) * p.GetHeight();
            const float fit = p.GetFitZoom();
            const float largest = p.GetMaxZoom();
            ASSERT_GE(largest, fit);
            const std::vector<int32_t> squares = LargestKeySquares(p);

            std::map<int32_t, size_t> regionsOfColour;
            for (size_t i = 0; i < regions.size(); ++i) {
                const TPictureRegion& r = *regions[i];
                ++regionsOfColour[r.colorIndex];
                EXPECT_GT(squares[i], 0) << "region " << i << " has no key pixel inside its rectangle";
                // The number cell is drawn min(w, h) / 64 times the zoom of a 64-pixel cell.
                const float cell = static_cast<float>(std::min(r.numW, r.numH));
                EXPECT_GE(cell * largest, kMinNumberAtLargest) << "region " << i << " number at the largest zoom";
                EXPECT_GE(static_cast<float>(squares[i]) * largest, kMinTargetAtLargest)
                    << "region " << i << " click target at the largest zoom";
                if (stage == 0) {
                    EXPECT_GE(cell * fit, kMinNumberAtFitFirstStage) << "region " << i << " number at the fit zoom";
                }
                // The number stands on its own region.
                size_t off = 0;
                for (int32_t y = r.numY; y < r.numY + r.numH; ++y) {
                    for (int32_t x = r.numX; x < r.numX + r.numW; ++x) {
                        if ((p.GetIndexValue(x, y) | kPictureAlphaMask) != r.keyColor) ++off;
                    }
                }
                EXPECT_EQ(off, 0u) << "region " << i << " number leaves its region";
            }
            if (regions.size() >= kColourRuleFrom) {
                for (const auto& [colour, count] : regionsOfColour) {
                    EXPECT_GE(count, 2u) << "colour " << colour << " has a single region of " << regions.size();
                }
            }
        }
        meanRegions.push_back(static_cast<double>(regionSum) / kStages[stage].size());
        meanPixels.push_back(pixelSum / kStages[stage].size());
    }
    // Each stage is, on the whole, larger and finer than the one before.
    for (size_t stage = 1; stage < kStages.size(); ++stage) {
        EXPECT_GT(meanRegions[stage], meanRegions[stage - 1]) << "stage " << stage;
        EXPECT_GT(meanPixels[stage], meanPixels[stage - 1]) << "stage " << stage;
    }
}
