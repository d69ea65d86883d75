#include "game/color_by_number.h"

#include <filesystem>
#include <functional>
#include <thread>

#include "core/display.h"
#include "game/picture_format.h"
#include "picture_fixture.h"

using namespace picturetest;

namespace {

class ColorByNumberTest : public PictureTest {};

struct TCountingListener : TColorByNumberListener {
    std::vector<TPictureRegion*> filled;
    void OnRegionFilled(TPictureRegion* region) override { filled.push_back(region); }
};

// The display value a pixel has right after a load with colour 0 selected and nothing
// filled: region pixels opaque white, those of A see-through, stroke pixels see-through,
// everything else transparent.
uint32_t FreshDisplay(int x, int y) {
    const uint32_t index = IndexAt(x, y);
    if (!IsPictureRegionPixel(index)) return 0;
    if (IsStroke(x, y)) return kSeeThroughWhite;
    if (index == kKeyA && x < 5 && y < 3) return kSeeThroughWhite;
    return kOpaqueWhite;
}

}  // namespace

TEST_F(ColorByNumberTest, LoadReadsRegionsColoursAndImages) {
    WritePicture();
    TColorByNumber& p = Load();
    ASSERT_EQ(p.GetWidth(), kW);
    ASSERT_EQ(p.GetHeight(), kH);
    ASSERT_EQ(p.GetRegions().size(), 3u);
    const TPictureRegion& b = *p.GetRegions()[1];
    EXPECT_EQ((std::vector<int32_t>{b.x, b.y, b.w, b.h}), (std::vector<int32_t>{4, 0, 4, 4}));
    EXPECT_EQ((std::vector<int32_t>{b.numX, b.numY, b.numW, b.numH}), (std::vector<int32_t>{1, 1, 2, 2}));
    EXPECT_EQ(b.keyColor, kKeyB);
    EXPECT_EQ(b.color, Abgr(30, 60, 90));
    EXPECT_EQ(b.colorIndex, 1);
    EXPECT_EQ(p.GetColors(), (std::vector<uint32_t>{Abgr(100, 150, 200), Abgr(30, 60, 90), Abgr(0, 0, 255, 128)}));
    EXPECT_FLOAT_EQ(p.GetColorFloats()[2].a, 128.0f / 255.0f);
    EXPECT_EQ(p.GetResultName(), std::string(kName) + "result2.png");
    EXPECT_EQ(p.GetProgressFileName(), "user:1/test.dat");
    EXPECT_TRUE(p.HasResultRows());
    EXPECT_TRUE(p.HasStrokeMask());
    EXPECT_EQ(p.GetResultValue(3, 4), ResultAt(3, 4));
    EXPECT_FLOAT_EQ(p.GetZoom(), 1.0f);
    EXPECT_EQ(p.GetSelectedColor(), 0);
    EXPECT_FALSE(p.IsComplete());
    EXPECT_EQ(p.CountCompletedColors(), 0);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) EXPECT_EQ(Display(x, y), FreshDisplay(x, y)) << x << "," << y;
    }
    ASSERT_TRUE(p.GetPictureImage().GetTexture());
    EXPECT_EQ(p.GetPictureImage().GetWidth(), kW);
    EXPECT_EQ(p.GetStrokeImage().GetWidth(), kW);
}

TEST_F(ColorByNumberTest, HitsGoToTheFirstRegionWhoseRectangleAndKeyMatch) {
    WritePicture();
    TColorByNumber& p = Load();
    const auto& r = p.GetRegions();
    struct Case {
        int x, y;
        const TPictureRegion* expected;
    } cases[] = {
        {1, 1, r[0].get()},  // A
        {4, 1, r[1].get()},  // inside A's rectangle, but B's key: A is skipped
        {4, 3, r[2].get()},  // inside B's rectangle, but C's key
        {7, 0, nullptr},     // C's key outside C's rectangle
        {2, 2, nullptr},     // black
        {6, 3, nullptr},     // white
        {6, 4, nullptr},     // B's key, not opaque, outside B's rectangle
        {-1, 0, nullptr},    // outside the picture
        {8, 0, nullptr},
        {0, 6, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(p.HitRegion(At(c.x, c.y)), c.expected);
    }

    // Two regions of one key: the first in list order whose rectangle holds the point.
    WritePicture({{"6.0.2.3", "1.1.1.255", 0, "10.200.10.255"}, {"4.0.4.4", "2.2.2.255", 0, "10.200.10.255"}});
    TColorByNumber& q = Load();
    EXPECT_EQ(q.HitRegion(At(6, 1)), q.GetRegions()[0].get());
    EXPECT_EQ(q.HitRegion(At(4, 1)), q.GetRegions()[1].get());
}

TEST_F(ColorByNumberTest, HitsFollowZoomAndACommittedDragThatFillsNothing) {
    WritePicture();
    mPicture = std::make_unique<TColorByNumber>();
    TColorByNumber& p = *mPicture;
    p.SetViewRect(0, 0, 2 * kW, 2 * kH);
    p.LoadPicture(kXml, "1");
    ASSERT_FLOAT_EQ(p.GetZoom(), 2.0f);
    EXPECT_FLOAT_EQ(p.GetFitZoom(), 2.0f);
    EXPECT_FLOAT_EQ(p.GetMaxZoom(), 5.0f);
    EXPECT_FLOAT_EQ(p.GetMinZoom(), 1.0f);
    TWindowMouseEvent e;
    e.x = 2 * 4 + 1;
    e.y = 2 * 1 + 1;
    EXPECT_EQ(p.HitRegion(e), p.GetRegions()[1].get());
    // Half a picture pixel left of or above the picture is outside it.
    const struct {
        int x, y;
        const TPictureRegion* expected;
    } edges[] = {{-1, 1, nullptr}, {1, -1, nullptr}, {0, 0, p.GetRegions()[0].get()}};
    for (const auto& c : edges) {
        TWindowMouseEvent beside;
        beside.x = c.x;
        beside.y = c.y;
        EXPECT_EQ(p.HitRegion(beside), c.expected) << c.x << "," << c.y;
    }

    // A right drag by (4, 2) screen pixels pans by (2, 1) picture pixels.
    TWindowMouseEvent down;
    down.buttons = kMouseButtonRight;
    p.OnMouseDown(down);
    TWindowMouseEvent move = down;
    move.x = 4;
    move.y = 2;
    p.OnMouseMove(move);
    EXPECT_TRUE(p.IsDragActive());
    EXPECT_EQ(p.GetPanDeltaX(), 2);
    EXPECT_EQ(p.GetPanDeltaY(), 1);
    // Leaving the view stops the delta at its last value.
    TWindowMouseEvent outside = move;
    outside.x = 100;
    p.OnMouseMove(outside);
    EXPECT_EQ(p.GetPanDeltaX(), 2);
    Choose(1);
    // The release over B ends the drag: nothing is filled.
    TWindowMouseEvent up = move;
    up.x = 2 * 4 + 1 + 4;
    up.y = 2 * 1 + 1 + 2;
    p.OnMouseUp(up);
    EXPECT_FALSE(p.IsDragActive());
    EXPECT_EQ(p.GetPanX(), 2);
    EXPECT_EQ(p.GetPanY(), 1);
    EXPECT_FALSE(p.GetRegions()[1]->filled);
    // The same point now finds B through the pan.
    EXPECT_EQ(p.HitRegion(up), p.GetRegions()[1].get());

    p.ResetView();
    EXPECT_EQ(p.GetPanX(), 0);
    EXPECT_FLOAT_EQ(p.GetZoom(), 2.0f);
    p.SetZoom(50.0f);
    EXPECT_FLOAT_EQ(p.GetZoom(), 5.0f);
}

TEST_F(ColorByNumberTest, AFillCopiesFinishedPixelsOnlyWhereTheKeyMatches) {
    WritePicture();
    TColorByNumber& p = Load();
    TCountingListener listener;
    p.SetListener(&listener);
    Choose(1);
    const TTexture* texture = p.GetPictureImage().GetTexture().Get();
    const std::vector<uint32_t> before = DisplayPixels();
    Click(5, 1);
    const TPictureRegion* b = p.GetRegions()[1].get();
    ASSERT_TRUE(b->filled);
    ASSERT_EQ(listener.filled.size(), 1u);
    EXPECT_EQ(listener.filled[0], b);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const bool inRect = x >= 4 && y < 4;
            const uint32_t expected = inRect && IndexAt(x, y) == kKeyB ? ResultAt(x, y) : before[y * kW + x];
            EXPECT_EQ(Display(x, y), expected) << x << "," << y;
        }
    }
    EXPECT_TRUE(p.IsColorCompleted(1));
    EXPECT_EQ(p.CountCompletedColors(), 1);
    // The fill changed the existing texture in place; what it shows is the display surface.
    EXPECT_EQ(p.GetPictureImage().GetTexture().Get(), texture);
    BeginTarget(kW, kH);
    p.GetPictureImage().SetPosition(0, 0, false);
    p.GetPictureImage().SetScale(1.0f);
    p.GetPictureImage().Draw(1.0f);
    const std::vector<uint32_t> shown = ReadTarget();
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const uint32_t d = Display(x, y);
            EXPECT_EQ(shown[y * kW + x], (d >> 24) == 0xFF ? AbgrToArgb(d) : 0u) << x << "," << y;
        }
    }
    // A second click on the filled region changes nothing and tells nobody.
    const std::vector<uint32_t> filled = DisplayPixels();
    Click(5, 1);
    EXPECT_EQ(DisplayPixels(), filled);
    EXPECT_EQ(listener.filled.size(), 1u);
}

TEST_F(ColorByNumberTest, AWrongColourAndAMissChangeNothingAndWriteNothing) {
    WritePicture();
    MakePlayerFolder();
    TColorByNumber& p = Load();
    TCountingListener listener;
    p.SetListener(&listener);
    const std::vector<uint32_t> before = DisplayPixels();

    Click(2, 2);  // a miss
    EXPECT_EQ(DisplayPixels(), before);
    EXPECT_FALSE(std::filesystem::exists(ProgressPath()));
    EXPECT_FALSE(SoundManagerExists());  // a miss plays no sound

    Click(5, 1);  // B with colour 0 selected
    EXPECT_EQ(DisplayPixels(), before);
    EXPECT_FALSE(p.GetRegions()[1]->filled);
    EXPECT_TRUE(listener.filled.empty());
    EXPECT_TRUE(SoundManagerExists());  // "wrongcolor" went to the sound manager
    EXPECT_FALSE(std::filesystem::exists(ProgressPath()));

    // A file that reads as this picture's state is left as it is, extra bytes and all.
    const std::string stored("\0\0\0\0\0\0\0\x09", 8);
    Box().WriteFile("Quorvane/Lumovex1/1/test.dat", stored);
    Load();
    Click(2, 2);
    Click(5, 1);
    EXPECT_EQ(testsupport::ReadWholeFile(ProgressPath()), stored);

    // A click outside the view rectangle fills nothing, though the picture lies under it.
    mPicture->SetViewRect(10, 20, 1, 1);
    Click(1, 1);
    EXPECT_FALSE(mPicture->GetRegions()[0]->filled);
}

TEST_F(ColorByNumberTest, SelectingAColourOpensItsRegionsAndClosesThePreviousOnes) {
    WritePicture();
    TColorByNumber& p = Load();
    Choose(2);
    Click(1, 5);  // fill C
    ASSERT_TRUE(p.GetRegions()[2]->filled);
    const uint32_t filledC = Display(1, 5);
    Choose(0);
    Choose(1);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const uint32_t index = IndexAt(x, y);
            const bool aPixel = index == kKeyA && x < 5 && y < 3;
            const bool bPixel = index == kKeyB && x >= 4 && y < 4;
            if (aPixel) {
                // Back to opaque white, but a stroke pixel stays see-through.
                EXPECT_EQ(Display(x, y), IsStroke(x, y) ? kSeeThroughWhite : kOpaqueWhite);
            } else if (bPixel) {
                EXPECT_EQ(Display(x, y), kSeeThroughWhite);
            } else if (index == kKeyC && y >= 3) {
                EXPECT_EQ(Display(x, y), ResultAt(x, y));  // filled: never touched
            } else {
                EXPECT_EQ(Display(x, y), FreshDisplay(x, y));
            }
        }
    }
    EXPECT_EQ(Display(1, 5), filledC);
}

TEST_F(ColorByNumberTest, CompletedColoursHintsAndAnUnusedColourIndex) {
    // Three colours, but the indices 0, 2, 2: index 1 is never used, so it counts as done.
    WritePicture({{"0.0.5.3", "100.150.200.255", 0, "200.10.10.255"},
                  {"4.0.4.4", "30.60.90.255", 2, "10.200.10.255"},
                  {"0.3.8.3", "0.0.255.128", 2, "10.10.200.255"}});
    TColorByNumber& p = Load();
    ASSERT_EQ(p.GetColorCount(), 3);
    EXPECT_TRUE(p.IsColorCompleted(1));
    EXPECT_EQ(p.CountCompletedColors(), 1);

    std::vector<TPictureRegion*> hints;
    ASSERT_TRUE(p.CollectHintRegions(hints));
    EXPECT_EQ(hints, (std::vector<TPictureRegion*>{p.GetRegions()[0].get()}));
    Click(1, 1);
    hints.clear();
    ASSERT_TRUE(p.CollectHintRegions(hints));  // none of colour 0 left: every unfilled one
    EXPECT_EQ(hints.size(), 2u);
    Choose(2);
    Click(5, 1);
    Click(1, 5);
    EXPECT_TRUE(p.IsComplete());
    EXPECT_EQ(p.CountCompletedColors(), 3);
    hints.clear();
    EXPECT_FALSE(p.CollectHintRegions(hints));
}

TEST_F(ColorByNumberTest, ThePlayFinishedImagePrefersTheJpegName) {
    for (bool withJpeg : {true, false}) {
        SCOPED_TRACE(withJpeg);
        WritePicture();
        const std::string jpeg = std::string(kName) + "result2.jpg";
        std::filesystem::remove(Box().Path(jpeg));
        // A flat grey JPEG: opaque, so its unscrambled value has 0xFF in the low byte.
        if (withJpeg) SaveGreyJpeg(jpeg, 0x80);
        TColorByNumber& p = Load();
        EXPECT_EQ(p.GetResultName(), withJpeg ? jpeg : std::string(kName) + "result2.png");
        Choose(1);
        Click(5, 1);
        if (withJpeg) {
            const uint32_t shown = Display(5, 1);
            EXPECT_EQ(shown & 0xFFu, 0xFFu);
            for (int shift : {8, 16, 24}) EXPECT_NEAR(static_cast<int>((shown >> shift) & 0xFF), 0x80, 2) << shift;
        } else {
            EXPECT_EQ(Display(5, 1), ResultAt(5, 1));
        }
    }
}

// The images are decoded as the format their names give, never by what the bytes look
// like: an index map that holds a drawing or a JPEG is no index map.
TEST_F(ColorByNumberTest, ImagesAreReadAsTheFormatTheirNamesGive) {
    const std::string index = std::string(kName) + ".png";
    const std::string result = std::string(kName) + "result2.png";
    struct Case {
        const char* what;
        std::function<void()> damage;
        int width;
        bool resultRows;
    } cases[] = {
        {"an SVG drawing as the index map",
         [&] { Box().WriteFile(index, "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='6'/>"); }, 0, false},
        {"a JPEG as the index map", [&] { SaveGreyJpeg(index, 0x40); }, 0, false},
        {"a JPEG as the PNG finished image", [&] { SaveGreyJpeg(result, 0x40); }, kW, false},
        {"a PNG as the JPEG finished image",
         [&] { SaveAbgrPng(std::string(kName) + "result2.jpg", kW, kH, StoredResult); }, kW, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WritePicture();
        std::filesystem::remove(Box().Path(std::string(kName) + "result2.jpg"));
        c.damage();
        TColorByNumber& p = Load();
        EXPECT_EQ(p.GetWidth(), c.width);
        EXPECT_EQ(p.HasResultRows(), c.resultRows);
    }
}

TEST_F(ColorByNumberTest, RectanglesAreClippedToTheIndexMap) {
    WritePicture({{"-3.-2.100.100", "100.150.200.255", 0, "200.10.10.255"},
                  {"50.50.4.4", "30.60.90.255", 1, "10.200.10.255"},
                  {"2.1.-5.3", "0.0.255.128", 2, "10.10.200.255"},
                  {"1.2", "0.0.255.128", 2, "10.10.200.255"}});
    TColorByNumber& p = Load();
    auto rect = [&](size_t i) {
        const TPictureRegion& r = *p.GetRegions()[i];
        return std::vector<int32_t>{r.x, r.y, r.w, r.h};
    };
    EXPECT_EQ(rect(0), (std::vector<int32_t>{0, 0, kW, kH}));
    EXPECT_EQ(rect(1), (std::vector<int32_t>{kW, kH, 0, 0}));
    EXPECT_EQ(rect(2), (std::vector<int32_t>{2, 1, 0, 3}));
    EXPECT_EQ(rect(3), (std::vector<int32_t>{0, 0, 0, 0}));  // not four integers
    Click(1, 1);
    ASSERT_TRUE(p.GetRegions()[0]->filled);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            if (IndexAt(x, y) == kKeyA) {
                EXPECT_EQ(Display(x, y), ResultAt(x, y)) << x << "," << y;
            }
        }
    }
    Choose(1);
    Click(5, 1);
    EXPECT_FALSE(p.GetRegions()[1]->filled);  // an empty rectangle holds no point
    // Restoring and selecting walk the clipped rectangles too.
    p.GetRegions()[1]->filled = true;
    p.RestoreFilledRegions();
    Choose(2);
}

// A colour index that names no colour of the list becomes its colour's own position: the
// region can be filled and its number comes from the sheet. Number rectangles far outside
// any picture are kept within the largest picture's sides, so zooming them cannot overflow.
TEST_F(ColorByNumberTest, ColourIndicesStayInTheListAndNumberRectanglesInRange) {
    std::vector<TRegionSpec> regions = DefaultRegions();
    regions[1].colorIndex = 2147483647;
    regions[2].colorIndex = -5;
    regions[2].numrect = "2147483647.-2147483648.48.2000000000";
    WritePicture(regions);
    TColorByNumber& p = Load();
    EXPECT_EQ(p.GetRegions()[0]->colorIndex, 0);
    EXPECT_EQ(p.GetRegions()[1]->colorIndex, 1);
    EXPECT_EQ(p.GetRegions()[2]->colorIndex, 2);
    EXPECT_TRUE(Logged("region 1 has colour index 1048576 of 3 colours; 1 used"));
    EXPECT_TRUE(Logged("region 2 has colour index -5 of 3 colours; 2 used"));
    const TPictureRegion& c = *p.GetRegions()[2];
    EXPECT_EQ((std::vector<int32_t>{c.numX, c.numY, c.numW, c.numH}),
              (std::vector<int32_t>{kPictureMaxTextureSide, -kPictureMaxTextureSide, 48, kPictureMaxTextureSide}));
    Choose(1);
    Click(5, 1);
    EXPECT_TRUE(p.GetRegions()[1]->filled);
    p.SetZoom(p.GetMaxZoom());
    for (const auto& region : p.GetRegions()) {
        region->DrawNumber(p.GetDrawOriginX(), p.GetDrawOriginY(), p.GetZoom(), false);
        p.GetNumberScreenRect(region.get());
    }
}

TEST_F(ColorByNumberTest, AFinishedOrStrokeImageOfAnotherSizeIsNotUsed) {
    for (bool strokeWrong : {false, true}) {
        SCOPED_TRACE(strokeWrong);
        mLines.clear();
        WritePicture();
        if (strokeWrong) {
            SaveAbgrPng(std::string(kStroke) + ".png", kW - 3, kH, StrokePixel);
        } else {
            SaveAbgrPng(std::string(kName) + "result2.png", kW, kH - 2, StoredResult);
        }
        TColorByNumber& p = Load();
        EXPECT_TRUE(Logged("not used"));
        EXPECT_EQ(p.HasResultRows(), strokeWrong);
        EXPECT_EQ(p.HasStrokeMask(), !strokeWrong);
        EXPECT_EQ(static_cast<bool>(p.GetStrokeImage().GetTexture()), !strokeWrong);
        Choose(1);
        Click(5, 1);
        EXPECT_TRUE(p.GetRegions()[1]->filled);
        EXPECT_EQ(Display(5, 1), strokeWrong ? ResultAt(5, 1) : kSeeThroughWhite);
        // Without a stroke mask the stroke pixels are region pixels like any other.
        if (strokeWrong) {
            EXPECT_EQ(Display(5, 5), kOpaqueWhite);
        }
    }
}

TEST_F(ColorByNumberTest, APictureWithoutSizeKeepsASafeZoomAndRendersNothing) {
    for (const char* name : {"assets/pic/img/missing", ""}) {
        SCOPED_TRACE(name);
        WritePicture();
        WriteXml(DefaultRegions(), name);
        TColorByNumber& p = Load();
        EXPECT_EQ(p.GetWidth(), 0);
        EXPECT_FLOAT_EQ(p.GetZoom(), 1.0f);
        EXPECT_FLOAT_EQ(p.GetMinZoom(), 0.1f);
        EXPECT_FLOAT_EQ(p.GetMaxZoom(), 5.0f);
        EXPECT_EQ(p.HitRegion(At(1, 1)), nullptr);
        for (const auto& region : p.GetRegions()) EXPECT_EQ(region->w * region->h, 0);
        StaticImage target;
        p.RenderToTexture(&target, 16, 16);
        EXPECT_FALSE(target.GetTexture());
        p.Draw();
        Click(1, 1);
        EXPECT_FALSE(p.GetRegions()[0]->filled);
    }
    // A loaded picture in a view without size.
    WritePicture();
    mPicture = std::make_unique<TColorByNumber>();
    mPicture->LoadPicture(kXml, "1");
    EXPECT_EQ(mPicture->GetWidth(), kW);
    EXPECT_FLOAT_EQ(mPicture->GetZoom(), 1.0f);

    // A missing description: no regions, every click a miss.
    TColorByNumber& p = Load();
    mPicture->LoadPicture("assets/pic/none.xml", "1");
    EXPECT_TRUE(p.GetRegions().empty());
}

// A picture with nothing to paint is not a finished one: whatever did not load, it is never
// complete, for play or preview, and no click or save writes progress for it.
TEST_F(ColorByNumberTest, APictureThatDidNotLoadIsNeverCompleteAndSavesNoProgress) {
    const struct {
        const char* what;
        std::function<void()> write;
    } cases[] = {
        {"no description", [] {}},
        {"a description that does not parse", [this] { Box().WriteFile(kXml, "<picture"); }},
        {"no regions", [this] { WritePicture({}); }},
        {"no index map", [this] { WriteXml(DefaultRegions(), "pic/img/missing"); }},
    };
    for (const auto& c : cases) {
        for (const bool preview : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (preview ? ", preview" : ", play"));
            std::filesystem::remove_all(Box().Path("assets/pic"));
            MakePlayerFolder();
            c.write();
            TColorByNumber& p = Load(preview);
            EXPECT_FALSE(p.IsLoaded());
            p.UpdateCompletedColors();
            EXPECT_FALSE(p.IsComplete());
            for (const auto& region : p.GetRegions()) region->filled = true;
            p.UpdateCompletedColors();
            EXPECT_FALSE(p.IsComplete());
            Click(1, 1);
            p.SaveProgressIfChanged();
            p.SaveProgress(p.GetProgressFileName());
            EXPECT_FALSE(std::filesystem::exists(ProgressPath()));
        }
    }
    // The whole picture is what counts as loaded.
    WritePicture();
    EXPECT_TRUE(Load().IsLoaded());
    EXPECT_TRUE(Load(true).IsLoaded());
}

TEST_F(ColorByNumberTest, APreviewPaintsGreyOnAWorkerAndRendersOnTheMainThread) {
    WritePicture();
    MakePlayerFolder();
    // B filled, colour 2 selected.
    Box().WriteFile("Quorvane/Lumovex1/1/test.dat", std::string("\x02\0\0\0\0\x01\0", 7));
    mPicture = std::make_unique<TColorByNumber>();
    mPicture->SetViewRect(10, 20, kW, kH);
    std::thread worker([this] { mPicture->LoadPreview(kXml, "1"); });
    worker.join();
    TColorByNumber& p = *mPicture;
    EXPECT_EQ(p.GetIndexMapName(), std::string(kName) + "prev.png");
    EXPECT_EQ(p.GetResultName(), std::string(kName) + "prevresult2.png");
    EXPECT_FALSE(p.GetPictureImage().GetTexture());
    ASSERT_NE(p.GetPreviewStrokeSurface(), nullptr);
    EXPECT_EQ(p.GetSelectedColor(), 2);
    EXPECT_TRUE(p.IsColorCompleted(1));
    EXPECT_FALSE(p.IsColorCompleted(0));

    const uint32_t greyA = Abgr(140, 140, 140);          // 100 * 0.3 + 150 * 0.59 + 200 * 0.11 = 140.5
    const uint32_t greyC = Abgr(28, 28, 28, 128);        // 255 * 0.11 = 28.05, the colour's alpha
    struct Case {
        int x, y;
        uint32_t expected;
    } cases[] = {
        {0, 0, greyA}, {3, 1, greyA}, {5, 1, ResultAt(5, 1)}, {4, 0, ResultAt(4, 0)},  // B is filled
        {7, 0, greyC},                                                                   // C's key anywhere
        {2, 2, greyA},  // black: no region has it, the previous pixel's region stays
        {6, 3, greyC},  // white, likewise
        {6, 4, 0u},     // not opaque
        {5, 5, greyC},
    };
    for (const Case& c : cases) EXPECT_EQ(Display(c.x, c.y), c.expected) << c.x << "," << c.y;

    // The map's main-thread part: textures of the prepared surfaces, then the render.
    ASSERT_TRUE(p.GetPictureImage().SetTextureFromSurface(p.GetDisplaySurface()));
    ASSERT_TRUE(p.GetStrokeImage().SetTextureFromSurface(p.GetPreviewStrokeSurface()));
    gDisplay.scaleX = 1.5f;
    gDisplay.scaleY = 1.25f;
    SDL_RenderSetScale(Sdl(), 1.5f, 1.25f);
    StaticImage target;
    p.RenderToTexture(&target, 16, 16);
    ASSERT_TRUE(target.GetTexture());
    EXPECT_EQ(SDL_GetRenderTarget(Sdl()), nullptr);
    EXPECT_FLOAT_EQ(gDisplay.scaleX, 1.5f);
    EXPECT_FLOAT_EQ(gDisplay.scaleY, 1.25f);
    float sx = 0, sy = 0;
    SDL_RenderGetScale(Sdl(), &sx, &sy);
    EXPECT_FLOAT_EQ(sx, 1.5f);
    EXPECT_FLOAT_EQ(sy, 1.25f);
    EXPECT_EQ(gGlobalContext.drawOffsetX, 0);
    EXPECT_EQ(gGlobalContext.drawOffsetY, 0);

    // Scale 2 (16 / 8), the 12 rows high picture centred: 2 rows of border above and below.
    ASSERT_EQ(SDL_SetRenderTarget(Sdl(), target.GetTexture()->GetSdlTexture()), 0);
    std::vector<uint32_t> pixels(16 * 16);
    ASSERT_EQ(SDL_RenderReadPixels(Sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 16 * 4), 0);
    SDL_SetRenderTarget(Sdl(), nullptr);
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * 16 + x)] | 0xFF000000u; };
    EXPECT_EQ(at(0, 0), 0xFF000000u);
    EXPECT_EQ(at(15, 1), 0xFF000000u);
    EXPECT_EQ(at(1, 2), AbgrToArgb(greyA));
    EXPECT_EQ(at(11, 3), AbgrToArgb(ResultAt(5, 0)));
    EXPECT_EQ(at(15, 11), 0xFF000000u);  // transparent (6..7, 4): the black clear shows
    EXPECT_EQ(at(0, 14), 0xFF000000u);
}

TEST_F(ColorByNumberTest, NumbersMarkerAndScreenRects) {
    WritePicture();
    TColorByNumber& p = Load();
    p.SetNumberBrightness(0.2f);
    EXPECT_FLOAT_EQ(p.GetRegions()[0]->numberBrightness, 0.6f);
    p.SetNumberBrightness(0.5f);
    EXPECT_FLOAT_EQ(p.GetRegions()[0]->numberBrightness, 0.0f);

    BeginTarget(64, 64);
    p.Draw();
    const TPictureRegion& a = *p.GetRegions()[0];
    // numrect 1.1.2.2 at zoom 1 from the origin (10, 20).
    EXPECT_FLOAT_EQ(a.drawnX, 11.0f);
    EXPECT_FLOAT_EQ(a.drawnY, 21.0f);
    EXPECT_FLOAT_EQ(a.drawnW, 2.0f);
    const SDL_Rect r = p.GetNumberScreenRect(&a);
    EXPECT_EQ((std::vector<int>{r.x, r.y, r.w, r.h}), (std::vector<int>{11, 21, 2, 2}));
    EXPECT_EQ(gGlobalContext.drawOffsetX, 0);

    // Small numbers get the marker over an unfilled region inside the view.
    p.OnMouseMove(At(1, 1, 0));
    EXPECT_TRUE(p.IsMarkerShown());
    EXPECT_EQ(p.GetMarkerRegion(), &a);
    EXPECT_EQ(p.GetMarkerX(), 11);
    EXPECT_EQ(p.GetMarkerY(), 21 - 10);  // no marker texture: height 0
    p.OnMouseMove(At(2, 2, 0));
    EXPECT_FALSE(p.IsMarkerShown());
    EXPECT_EQ(p.GetMarkerRegion(), nullptr);
    p.OnMouseMove(At(1, 1, 0));
    Click(1, 1);
    EXPECT_FALSE(p.IsMarkerShown());  // a fill hides it
    p.DrawMarker();
}

TEST_F(ColorByNumberTest, NumbersComeFromTheirCellInTheSheet) {
    // Cell n of the sheet is filled with its own colour.
    SaveAbgrPng("assets/textures/gui/gamescreen/numbers.png", 640, 640, [](int x, int y) {
        const uint32_t n = static_cast<uint32_t>((y / 64) * 10 + x / 64);
        return Abgr(n * 2, 255 - n * 2, 128);
    });
    WritePicture({{"0.0.8.3", "100.150.200.255", 13, "200.10.10.255"},
                  {"0.3.8.3", "0.0.255.128", 3, "10.10.200.255", "1.4.2.2"}});
    TColorByNumber& p = Load();
    // The loader keeps colour indices in the list of two colours: cells 13 and 3 are asked
    // for by hand, with no region's colour opened.
    p.SelectColor(0, -1);
    p.GetRegions()[0]->colorIndex = 13;
    p.GetRegions()[1]->colorIndex = 3;
    p.SetSelectedColor(13);
    p.SetNumberBrightness(0.0f);  // selected numbers white
    BeginTarget(64, 64);
    p.Draw();
    const std::vector<uint32_t> shown = ReadTarget();
    EXPECT_EQ(shown[21 * 64 + 11], AbgrToArgb(Abgr(26, 229, 128)));  // cell 13 at (192, 64)
    EXPECT_EQ(shown[24 * 64 + 11], 0xFF000000u);                     // not selected: black
    EXPECT_EQ(shown[20 * 64 + 12], AbgrToArgb(kOpaqueWhite));         // the picture around them
    EXPECT_EQ(shown[20 * 64 + 10], 0xFF000000u);  // the black stroke under a see-through stroke pixel
    EXPECT_EQ(shown[22 * 64 + 13], 0u);           // black in the index map: nothing drawn
}

TEST_F(ColorByNumberTest, LoadSurfaceConvertsOtherFormatsAndLogsBoth) {
    SaveRgbPng("assets/pic/rgb.png", 3, 2, [](int, int) { return 0x336699u; });
    TColorByNumber p;
    StaticImage image;
    SDL_Surface* s = p.LoadSurface(&image, false, false, true, "assets/pic/rgb.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->format->format, static_cast<uint32_t>(SDL_PIXELFORMAT_ABGR8888));
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(s->pixels)[0], Abgr(0x33, 0x66, 0x99));
    SDL_FreeSurface(s);
    EXPECT_TRUE(Logged("format SDL_PIXELFORMAT_RGB24"));
    EXPECT_TRUE(Logged("CONVERT TO format SDL_PIXELFORMAT_ABGR8888"));
    EXPECT_EQ(image.GetWidth(), 3);
    EXPECT_EQ(p.LoadSurface(&image, true, false, false, "assets/pic/rgb.png"), nullptr);
    EXPECT_EQ(p.LoadSurface(nullptr, false, false, false, "assets/pic/none.png"), nullptr);
}
