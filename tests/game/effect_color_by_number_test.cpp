// The picture that paints itself: its items hold each region's finished pixels, they fade
// in one region after another in each of the five orders on a clock the test drives, the
// decoration waits and starts again, and the items drawn from the cached view look like
// the items drawn one by one as images.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "game/color_by_number.h"
#include "game/effect_color_by_number2.h"
#include "gfx/static_image.h"
#include "picture_fixture.h"

using namespace picturetest;

namespace fs = std::filesystem;

namespace {

// A 60 x 50 picture of thirty 10 x 10 regions in six columns and five rows.
constexpr int kGridW = 60;
constexpr int kGridH = 50;
constexpr int kCell = 10;
constexpr int kCells = 30;
constexpr float kStep = 0.05f;

uint32_t CellKey(int cell) {
    return Abgr(20 + static_cast<uint32_t>(cell) * 7, 230 - static_cast<uint32_t>(cell) * 5, 90);
}
int CellAt(int x, int y) { return (y / kCell) * (kGridW / kCell) + x / kCell; }
uint32_t GridIndex(int x, int y) { return CellKey(CellAt(x, y)); }
// Half-transparent on the cells' first column, as a soft edge would be.
uint32_t GridFinished(int x, int y) {
    return Abgr(static_cast<uint32_t>(x) * 4, static_cast<uint32_t>(y) * 5, 200 - static_cast<uint32_t>(CellAt(x, y)),
                x % kCell == 0 ? 140 : 255);
}
uint32_t StoredGridFinished(int x, int y) { return ScramblePictureResultPixel(GridFinished(x, y)); }

std::string Color(uint32_t abgr) {
    return std::to_string(abgr & 0xFF) + "." + std::to_string((abgr >> 8) & 0xFF) + "." +
           std::to_string((abgr >> 16) & 0xFF) + "." + std::to_string(abgr >> 24);
}

class EffectPictureTest : public PictureTest {
protected:
    void TearDown() override {
        mEffect.reset();
        SDL_ResetHint(SDL_HINT_RENDER_SCALE_QUALITY);
        PictureTest::TearDown();
    }

    void WriteGrid() {
        std::vector<TRegionSpec> regions;
        for (int i = 0; i < kCells; ++i) {
            const int x = (i % (kGridW / kCell)) * kCell;
            const int y = (i / (kGridW / kCell)) * kCell;
            const std::string rect =
                std::to_string(x) + "." + std::to_string(y) + "." + std::to_string(kCell) + "." + std::to_string(kCell);
            regions.push_back({rect, std::to_string(60 * (i % 3)) + ".120.180.255", i % 3, Color(CellKey(i))});
        }
        WriteXml(regions);
        SaveAbgrPng(std::string(kName) + ".png", kGridW, kGridH, GridIndex);
        SaveAbgrPng(std::string(kName) + "result2.png", kGridW, kGridH, StoredGridFinished);
    }

    // The decoration of the grid, read from its element, at (ox, oy).
    EffectColorByNumber2& LoadGrid(int ox = 0, int oy = 0) {
        WriteGrid();
        return LoadElement("<colorbynumber x='" + std::to_string(ox) + "' y='" + std::to_string(oy) +
                           "' name='pic/test.xml'/>");
    }
    EffectColorByNumber2& LoadElement(const std::string& xml) {
        TiXmlDocument document;
        document.Parse(xml.c_str());
        mEffect = std::make_unique<EffectColorByNumber2>();
        mEffect->Load(document.RootElement());
        return *mEffect;
    }

    // Advances the decoration by whole steps until the time; answers the time reached.
    float RunUntil(float until) {
        while (mClock + kStep * 0.5f < until) {
            mEffect->Update(kStep);
            mClock += kStep;
        }
        return mClock;
    }
    // Advances until the state changes (at most the limit); answers the time it changed.
    float RunUntilStateLeaves(int32_t state, float limit) {
        while (mEffect->GetState() == state && mClock < limit) {
            mEffect->Update(kStep);
            mClock += kStep;
        }
        return mClock;
    }

    const std::vector<std::unique_ptr<TColorByNumberEffectItem>>& Items() const {
        return mEffect->GetPicture().GetEffectItems();
    }
    // The indices of the items that show something, in list order.
    std::vector<int32_t> Shown() const {
        std::vector<int32_t> shown;
        for (size_t i = 0; i < Items().size(); ++i) {
            if (Items()[i]->GetFade() > 0.0f) shown.push_back(static_cast<int32_t>(i));
        }
        return shown;
    }

    std::unique_ptr<EffectColorByNumber2> mEffect;
    float mClock = 0.0f;
};

uint32_t ItemPixel(const TColorByNumberEffectItem& item, int x, int y) {
    return item.GetPixels()[static_cast<size_t>(y) * static_cast<size_t>(item.GetWidth()) + static_cast<size_t>(x)];
}

}  // namespace

TEST_F(EffectPictureTest, EachItemHoldsItsRegionsFinishedPixelsWhereTheIndexMapHoldsItsKeyExactly) {
    WritePicture();
    TColorByNumber picture;
    picture.LoadEffectPicture(kXml);
    EXPECT_EQ(picture.GetWidth(), kW);
    EXPECT_EQ(picture.GetHeight(), kH);
    // Loaded as items only: nothing to paint and nothing to click.
    EXPECT_EQ(picture.GetDisplaySurface(), nullptr);
    EXPECT_EQ(picture.HitRegion(At(1, 1)), nullptr);
    const auto& items = picture.GetEffectItems();
    ASSERT_EQ(items.size(), 3u);

    const auto& regions = picture.GetRegions();
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        const TColorByNumberEffectItem& item = *items[i];
        const TPictureRegion& region = *regions[i];
        ASSERT_EQ(item.GetX(), static_cast<float>(region.x));
        ASSERT_EQ(item.GetY(), static_cast<float>(region.y));
        ASSERT_EQ(item.GetWidth(), region.w);
        ASSERT_EQ(item.GetHeight(), region.h);
        EXPECT_EQ(item.GetColor(), region.color);
        EXPECT_EQ(item.GetKeyColor(), region.keyColor);
        EXPECT_EQ(item.GetFade(), 0.0f);
        for (int y = 0; y < region.h; ++y) {
            for (int x = 0; x < region.w; ++x) {
                const int px = region.x + x;
                const int py = region.y + y;
                // B's key pixels in A's rectangle, C's in B's, black, white, B's key at
                // alpha 128 and the stray C pixel: all transparent in the item.
                const uint32_t want = IndexAt(px, py) == region.keyColor ? ResultAt(px, py) : 0u;
                ASSERT_EQ(ItemPixel(item, x, y), want) << px << "," << py;
            }
        }
    }
}

TEST_F(EffectPictureTest, WithoutAUsableFinishedImageTheItemsAreTransparent) {
    struct TCase {
        const char* what;
        int resultW;  // 0: no finished image
        const char* logged;
    };
    const TCase cases[] = {{"missing", 0, "no finished image"}, {"of another size", 4, "not used"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        WritePicture();
        fs::remove(Box().Path(std::string(kName) + "result2.png"));
        if (c.resultW > 0) SaveAbgrPng(std::string(kName) + "result2.png", c.resultW, c.resultW, StoredResult);
        mLines.clear();
        TColorByNumber picture;
        picture.LoadEffectPicture(kXml);
        ASSERT_EQ(picture.GetEffectItems().size(), 3u);
        for (const auto& item : picture.GetEffectItems()) {
            EXPECT_TRUE(std::all_of(item->GetPixels().begin(), item->GetPixels().end(), [](uint32_t v) { return v == 0; }));
        }
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_TRUE(Logged("no finished image"));
    }
}

TEST_F(EffectPictureTest, ARegionReachingOutOfTheIndexMapGivesAnItemCutToIt) {
    WritePicture();
    WriteXml({{"6.4.10.10", "1.2.3.255", 0, "10.10.200.255"}, {"-5.-5.3.3", "1.2.3.255", 0, "200.10.10.255"}});
    TColorByNumber picture;
    picture.LoadEffectPicture(kXml);
    const auto& items = picture.GetEffectItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->GetWidth(), 2);
    EXPECT_EQ(items[0]->GetHeight(), 2);
    EXPECT_EQ(ItemPixel(*items[0], 0, 1), ResultAt(6, 5));
    EXPECT_EQ(items[1]->GetWidth(), 0);
    EXPECT_TRUE(items[1]->GetPixels().empty());
}

TEST_F(EffectPictureTest, TheElementPlacesThePictureAndANameOutsideTheAssetsLoadsNothing) {
    EffectColorByNumber2& effect = LoadGrid(-3, 40);
    EXPECT_EQ(effect.GetState(), 0);
    ASSERT_EQ(Items().size(), static_cast<size_t>(kCells));
    EXPECT_EQ(Items()[7]->GetOffsetX(), -3.0f);
    EXPECT_EQ(Items()[7]->GetOffsetY(), 40.0f);
    EXPECT_EQ(effect.GetPicture().GetDrawOriginX(), -3);

    for (const char* name : {"../assets/pic/test.xml", "/etc/test.xml", "user:test.xml"}) {
        SCOPED_TRACE(name);
        mLines.clear();
        LoadElement(std::string("<colorbynumber name='") + name + "'/>");
        EXPECT_TRUE(Items().empty());
        EXPECT_TRUE(Logged("leaves the asset tree"));
    }
}

TEST_F(EffectPictureTest, EachOrderFadesTheRegionsInOneAfterAnother) {
    LoadGrid();
    const int32_t perRow = kGridW / kCell;
    const auto distance = [&](int32_t i) {
        const float dx = static_cast<float>((i % perRow) * kCell + kCell / 2 - kGridW / 2);
        const float dy = static_cast<float>((i / perRow) * kCell + kCell / 2 - kGridH / 2);
        return std::sqrt(dx * dx + dy * dy);
    };
    std::vector<int32_t> listOrder(kCells);
    std::iota(listOrder.begin(), listOrder.end(), 0);
    std::vector<int32_t> reversed(listOrder.rbegin(), listOrder.rend());

    for (int32_t order = 0; order < kFillOrderCount; ++order) {
        SCOPED_TRACE(order);
        mEffect->StartOrder(order);
        const std::vector<int32_t> fill = mEffect->GetFillOrder();
        ASSERT_EQ(fill.size(), static_cast<size_t>(kCells));
        if (order == kFillLastFirst) {
            EXPECT_EQ(fill, reversed);
        }
        if (order == kFillListOrder) {
            EXPECT_EQ(fill, listOrder);
        }
        std::vector<int32_t> sorted = fill;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, listOrder);  // every region once
        for (size_t k = 1; k < fill.size(); ++k) {
            if (order == kFillCentreOut) {
                EXPECT_LE(distance(fill[k - 1]), distance(fill[k])) << k;
            }
            if (order == kFillOutsideIn) {
                EXPECT_GE(distance(fill[k - 1]), distance(fill[k])) << k;
            }
        }

        // A restart hides every region; then the first of the order shows alone, and at any
        // time the shown regions are a prefix of the order.
        EXPECT_TRUE(Shown().empty());
        mEffect->Update(kStep);
        EXPECT_EQ(Shown(), std::vector<int32_t>{fill[0]});
        for (int step = 0; step < 30; ++step) {
            mEffect->Update(kStep);
            const std::vector<int32_t> shown = Shown();
            std::vector<int32_t> prefix(fill.begin(), fill.begin() + static_cast<ptrdiff_t>(shown.size()));
            std::sort(prefix.begin(), prefix.end());
            ASSERT_EQ(shown, prefix) << step;
        }
    }

    // An order outside the table starts no region and leaves them as they were.
    const std::vector<int32_t> before = Shown();
    mEffect->StartOrder(kFillOrderCount);
    EXPECT_EQ(mEffect->GetState(), 1);
    EXPECT_TRUE(mEffect->GetFillOrder().empty());
    EXPECT_EQ(Shown(), before);
}

TEST_F(EffectPictureTest, ThirtyRegionsFillInThreeSecondsWaitTwoThenEmptyAndFillAgain) {
    std::srand(7);
    LoadGrid();
    mEffect->StartOrder(kFillListOrder);
    // 0.1 s x 29 for the starts and 0.1 s for the last fade: 3.0 s, within a step.
    RunUntil(2.9f);
    EXPECT_EQ(mEffect->GetState(), 1);
    EXPECT_LT(Items().back()->GetFade(), 1.0f);
    const float filled = RunUntilStateLeaves(1, 10.0f);
    EXPECT_GE(filled, 2.9f + kStep * 0.5f);
    EXPECT_LE(filled, 3.0f + kStep * 1.5f);
    ASSERT_EQ(mEffect->GetState(), 2);
    EXPECT_EQ(Shown().size(), static_cast<size_t>(kCells));

    // The pause keeps the picture whole for 2.0 s; then every region is hidden again and
    // the picture fills once more, in whatever order was picked, in the same time.
    RunUntil(filled + 1.9f);
    EXPECT_EQ(mEffect->GetState(), 2);
    const float restarted = RunUntilStateLeaves(2, 20.0f);
    EXPECT_NEAR(restarted - filled, 2.0f, kStep * 1.5f);
    EXPECT_EQ(mEffect->GetState(), 1);
    EXPECT_TRUE(Shown().empty());
    const float refilled = RunUntilStateLeaves(1, 30.0f);
    EXPECT_NEAR(refilled - restarted, 3.0f, kStep * 1.5f);
    EXPECT_EQ(mEffect->GetState(), 2);
    EXPECT_EQ(Shown().size(), static_cast<size_t>(kCells));
    EXPECT_TRUE(mEffect->Update(kStep));
}

TEST_F(EffectPictureTest, APictureThatDoesNotLoadHasNoItemsAndRestartsAfterEachPause) {
    EffectColorByNumber2& effect = LoadElement("<colorbynumber name='pic/missing.xml'/>");
    EXPECT_TRUE(effect.GetPicture().GetEffectItems().empty());
    effect.StartOrder(0);
    EXPECT_TRUE(effect.Update(kStep));
    EXPECT_EQ(effect.GetState(), 2);  // every one of no items is finished
    const float restarted = RunUntilStateLeaves(2, 5.0f);
    EXPECT_NEAR(restarted, EffectColorByNumber2::kPause, kStep * 1.5f);
    effect.Update(kStep);
    EXPECT_EQ(effect.GetState(), 2);
    BeginTarget(16, 16);
    effect.Draw(1.0f);  // nothing to draw, and no harm in trying
}

namespace {

class EffectPictureDrawTest : public EffectPictureTest {
protected:
    // The shown items drawn as images, each at its position plus the origin, its alpha the
    // fade's, under the parent's alpha: the decoration drawn without its cached view.
    std::vector<uint32_t> DrawItems(int w, int h, float scale, float alpha) {
        BeginFrame(w, h, scale);
        for (const auto& item : Items()) {
            if (item->GetFade() <= 0.0f || item->GetPixels().empty()) continue;
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
                const_cast<uint32_t*>(item->GetPixels().data()), item->GetWidth(), item->GetHeight(), 32,
                item->GetWidth() * 4, SDL_PIXELFORMAT_ABGR8888);
            StaticImage image;
            image.SetTextureFromSurface(surface);
            SDL_FreeSurface(surface);
            image.SetPosition(item->GetX() + item->GetOffsetX(), item->GetY() + item->GetOffsetY(), false);
            image.SetAlphaValue(item->GetFade());
            image.Draw(alpha);
        }
        return ReadTarget();
    }
    std::vector<uint32_t> DrawComposed(int w, int h, float scale, float alpha) {
        BeginFrame(w, h, scale);
        mEffect->Draw(alpha);
        return ReadTarget();
    }
    void BeginFrame(int w, int h, float scale) {
        BeginTarget(static_cast<int>(std::floor(static_cast<float>(w) * scale)),
                    static_cast<int>(std::floor(static_cast<float>(h) * scale)), 0xFF506070u);
        SDL_RenderSetScale(Sdl(), scale, scale);
    }
};

int LargestDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int largest = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            largest = std::max(largest, std::abs(static_cast<int>((a[i] >> shift) & 0xFF) -
                                                 static_cast<int>((b[i] >> shift) & 0xFF)));
        }
    }
    return largest;
}

}  // namespace

TEST_F(EffectPictureDrawTest, TheCachedViewLooksLikeTheItemsDrawnOneByOne) {
    for (const char* quality : {"0", "2"}) {
        for (float scale : {1.0f, 1920.0f / 1366.0f}) {
            SCOPED_TRACE(std::string("quality ") + quality + ", scale " + std::to_string(scale));
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, quality);
            mClock = 0.0f;
            LoadGrid(7, 5);
            mEffect->StartOrder(kFillCentreOut);
            // Some regions whole, one fading in, the rest hidden.
            RunUntil(0.75f);
            ASSERT_GT(Shown().size(), 3u);
            ASSERT_LT(Shown().size(), static_cast<size_t>(kCells));
            const std::vector<uint32_t> items = DrawItems(80, 70, scale, 0.8f);
            const std::vector<uint32_t> composed = DrawComposed(80, 70, scale, 0.8f);
            // Rounding apart (straight alpha in floats against SDL's bytes).
            EXPECT_LE(LargestDifference(items, composed), 4);
        }
    }
}

TEST_F(EffectPictureDrawTest, AFadingRegionRecomposesOnlyItsOwnRectangle) {
    LoadGrid(7, 5);
    mEffect->StartOrder(kFillListOrder);
    RunUntil(1.0f);
    const TComposedView& view = mEffect->GetPicture().GetComposedView();
    DrawComposed(80, 70, 1.0f, 1.0f);
    const int32_t wholes = view.WholeCompositions();
    const int64_t before = view.ComposedPixels();
    DrawComposed(80, 70, 1.0f, 1.0f);
    EXPECT_EQ(view.ComposedPixels(), before);  // nothing moved, nothing composed

    // One step moves the fade of one or two regions: their rectangles and the filter's
    // reach around them.
    mEffect->Update(kStep);
    const std::vector<uint32_t> patched = DrawComposed(80, 70, 1.0f, 1.0f);
    EXPECT_EQ(view.WholeCompositions(), wholes);
    const int64_t patch = view.ComposedPixels() - before;
    EXPECT_GT(patch, 0);
    EXPECT_LE(patch, 2 * (kCell + 4) * (kCell + 4));
    EXPECT_LE(LargestDifference(patched, DrawItems(80, 70, 1.0f, 1.0f)), 4);
}

TEST_F(EffectPictureTest, TheMainMenuPicturesLoadAndShowOnTheScreen) {
    const fs::path staged = fs::path(LUMOVEX_BINARY_DIR) / "assets" / "pictures";
    if (!fs::exists(staged)) FAIL() << "no demo pictures staged in " << staged << " yet";
    ASSERT_TRUE(Box().Link(staged.string(), "assets/pictures"));
    for (const char* file : {"mainleft.xml", "mainright.xml"}) {
        SCOPED_TRACE(file);
        Box().WriteFile(std::string("assets/") + file,
                        testsupport::ReadWholeFile(std::string(LUMOVEX_SOURCE_DIR) + "/assets/" + file));
        TiXmlDocument* document = nullptr;
        TiXmlElement* root = LoadXmlRoot(file, document);
        ASSERT_NE(root, nullptr);
        mEffect = std::make_unique<EffectColorByNumber2>();
        mEffect->Load(root);
        delete document;
        const TColorByNumber& picture = mEffect->GetPicture();
        ASSERT_GE(Items().size(), 20u);
        // A good part of the picture lies on the 1366 x 768 screen, beside its middle.
        const int32_t x0 = std::max(0, picture.GetDrawOriginX());
        const int32_t x1 = std::min(1366, picture.GetDrawOriginX() + picture.GetWidth());
        const int32_t y0 = std::max(0, picture.GetDrawOriginY());
        const int32_t y1 = std::min(768, picture.GetDrawOriginY() + picture.GetHeight());
        EXPECT_GE(x1 - x0, 500);
        EXPECT_GE(y1 - y0, 500);
        EXPECT_TRUE(x1 <= 1366 / 2 || x0 >= 1366 / 2) << x0 << ".." << x1;
        // Every region shows something once it has faded in.
        for (const auto& item : Items()) {
            EXPECT_TRUE(std::any_of(item->GetPixels().begin(), item->GetPixels().end(),
                                    [](uint32_t v) { return (v >> 24) != 0; }));
        }
    }
}
