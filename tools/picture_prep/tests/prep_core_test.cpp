#include "prep_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "game/picture_format.h"
#include "prep_io.h"
#include "prep_test_util.h"

namespace {

// Region label at a pixel, by the letter grid the map was made from.
int32_t LabelAt(const TRegionMap& map, int x, int y) { return map.At(x, y); }

TRegionMap MergedFromRows(const std::vector<std::string>& rows, int minArea, int minThickness) {
    TRegionMap map = FindRegions(PaletteFromRows(rows));
    MergeSmallRegions(map, minArea, minThickness);
    return map;
}

}  // namespace

TEST(ReducePalette, FlatArtKeepsItsExactColoursDespiteBlendedSeams) {
    const uint32_t red = PackPrepColor(220, 40, 40), green = PackPrepColor(40, 180, 60), blue = PackPrepColor(40, 60, 200);
    TPrepImage image(60, 20);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 60; ++x) {
            image.At(x, y) = x < 20 ? red : x < 40 ? green : blue;
        }
        // Anti-aliased seams: halfway colours between the blocks.
        image.At(19, y) = PackPrepColor(130, 110, 50);
        image.At(39, y) = PackPrepColor(40, 120, 130);
    }
    const TPaletteImage reduced = ReducePalette(image, 3);
    ASSERT_EQ(reduced.palette.size(), 3u);
    const std::set<uint32_t> palette(reduced.palette.begin(), reduced.palette.end());
    EXPECT_EQ(palette, (std::set<uint32_t>{red, green, blue}));
    for (int y = 0; y < 20; ++y) {
        EXPECT_EQ(reduced.palette[reduced.pixels[y * 60 + 5]], red);
        EXPECT_EQ(reduced.palette[reduced.pixels[y * 60 + 30]], green);
        EXPECT_EQ(reduced.palette[reduced.pixels[y * 60 + 50]], blue);
    }
}

TEST(ReducePalette, GivesAtMostTheAskedSizeAndTheSameAnswerTwice) {
    TPrepImage image(256, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 256; ++x) {
            image.At(x, y) = PackPrepColor(x, (x * 3 + y * 20) & 0xFF, 255 - x);
        }
    }
    for (int colors : {2, 5, 16, 100}) {
        const TPaletteImage a = ReducePalette(image, colors);
        const TPaletteImage b = ReducePalette(image, colors);
        EXPECT_LE(a.palette.size(), static_cast<size_t>(colors)) << colors;
        EXPECT_GE(a.palette.size(), 2u) << colors;
        EXPECT_EQ(a.palette, b.palette) << colors;
        EXPECT_EQ(a.pixels, b.pixels) << colors;
        for (uint32_t c : a.palette) {
            EXPECT_EQ(PrepAlpha(c), 255u);
        }
    }
}

TEST(ReducePalette, SeeThroughPixelsAreOutsideThePicture) {
    TPrepImage image(4, 1);
    image.At(0, 0) = PackPrepColor(10, 200, 10, 0);
    image.At(1, 0) = PackPrepColor(10, 200, 10, kPrepOpaqueThreshold - 1);
    image.At(2, 0) = PackPrepColor(10, 200, 10, kPrepOpaqueThreshold);
    image.At(3, 0) = PackPrepColor(10, 200, 10, 255);
    const TPaletteImage reduced = ReducePalette(image, 4);
    EXPECT_EQ(reduced.pixels, (std::vector<int32_t>{-1, -1, 0, 0}));
}

TEST(FindRegions, AreasAreFourConnected) {
    // Diagonal neighbours of one colour are separate regions; an L of one colour is one.
    const TRegionMap checker = FindRegions(PaletteFromRows({"AB", "BA"}));
    EXPECT_EQ(checker.Count(), 4);

    const TRegionMap shape = FindRegions(PaletteFromRows({"AAB", "ABB", "AAB", "..B"}));
    EXPECT_EQ(shape.Count(), 2);
    EXPECT_EQ(LabelAt(shape, 0, 0), LabelAt(shape, 1, 2));
    EXPECT_EQ(LabelAt(shape, 2, 0), LabelAt(shape, 2, 3));
    EXPECT_EQ(LabelAt(shape, 0, 3), -1);
    EXPECT_EQ(shape.colors[LabelAt(shape, 0, 0)], RowColor('A'));
}

TEST(MergeSmallRegions, SmallAreaJoinsTheNeighbourWithTheLongestBorder) {
    // S (2 pixels) shares 1 pixel edge with A and 5 with B, though A is the larger.
    const TRegionMap map = MergedFromRows({"AAAAAABBBB",
                                           "AAAAAASSBB",
                                           "AAAAAABBBB"},
                                          3, 0);
    ASSERT_EQ(map.Count(), 2);
    EXPECT_EQ(LabelAt(map, 6, 1), LabelAt(map, 9, 1));
    EXPECT_EQ(map.colors[LabelAt(map, 6, 1)], RowColor('B'));
    EXPECT_NE(LabelAt(map, 0, 0), LabelAt(map, 6, 1));
}

TEST(MergeSmallRegions, BorderTieGoesToTheLargerNeighbour) {
    // S touches A and B along one edge each; B has more pixels.
    const TRegionMap map = MergedFromRows({"AAASBBBBB"}, 2, 0);
    ASSERT_EQ(map.Count(), 2);
    EXPECT_EQ(map.colors[LabelAt(map, 3, 0)], RowColor('B'));
}

TEST(MergeSmallRegions, ASmallAreaThatTakesInAnotherIsMergedInItsTurn) {
    // X joins the ring Y around it; Y, still below the minimum, then joins A.
    const TRegionMap map = MergedFromRows({"AAAAA",
                                           "AYYYA",
                                           "AYXYA",
                                           "AYYYA",
                                           "AAAAA"},
                                          10, 0);
    ASSERT_EQ(map.Count(), 1);
    EXPECT_EQ(map.colors[0], RowColor('A'));
}

TEST(MergeSmallRegions, RegionsOfOneColourThatNowTouchBecomeOne) {
    // S joins the upper A (tie on borders and on size: the earlier label); the two A
    // rows then touch through it and are one region, the two B halves stay apart.
    const TRegionMap map = MergedFromRows({"AAAAAAA",
                                           "BBBSBBB",
                                           "AAAAAAA"},
                                          2, 0);
    ASSERT_EQ(map.Count(), 3);
    EXPECT_EQ(LabelAt(map, 0, 0), LabelAt(map, 0, 2));
    EXPECT_EQ(LabelAt(map, 3, 1), LabelAt(map, 0, 0));
    EXPECT_NE(LabelAt(map, 0, 1), LabelAt(map, 6, 1));
}

TEST(MergeSmallRegions, ThinAreasMergeOnlyWhenThicknessCounts) {
    // A one-pixel line of 12 pixels is large enough by area but too narrow to paint.
    const std::vector<std::string> rows = {"AAAAAAAAAAAA",
                                           "AAAAAAAAAAAA",
                                           "LLLLLLLLLLLL",
                                           "AAAAAAAAAAAA",
                                           "AAAAAAAAAAAA"};
    EXPECT_EQ(MergedFromRows(rows, 4, 0).Count(), 3);
    EXPECT_EQ(MergedFromRows(rows, 4, 1).Count(), 3);
    EXPECT_EQ(MergedFromRows(rows, 4, 2).Count(), 1);
}

TEST(MergeSmallRegions, AnAreaWithNoNeighbourStays) {
    const TRegionMap map = MergedFromRows({".....", ".SS..", ".....", "...T."}, 10, 3);
    EXPECT_EQ(map.Count(), 2);
}

TEST(PlanPicture, ColoursComeInIndexOrderMostAreaFirst) {
    // C covers most pixels (20), then B (12), then A (8); B and C each come in two
    // regions that touch only at a corner.
    const TRegionMap map = FindRegions(PaletteFromRows({"AAAABBCCCC",
                                                        "AAAABBCCCC",
                                                        "CCCCCCBBBB",
                                                        "CCCCCCBBBB"}));
    const TPicturePlan plan = PlanPicture(map, TPrepLayout{});
    ASSERT_EQ(plan.colorList, (std::vector<uint32_t>{RowColor('C'), RowColor('B'), RowColor('A')}));
    // Reading the regions in file order builds the colour list in that same order, and
    // every region's index is its colour's position in it.
    std::vector<uint32_t> firstSeen;
    for (const TPrepRegion& r : plan.regions) {
        if (std::find(firstSeen.begin(), firstSeen.end(), r.color) == firstSeen.end()) {
            firstSeen.push_back(r.color);
        }
        EXPECT_EQ(firstSeen[r.colorIndex], r.color);
    }
    EXPECT_EQ(firstSeen, plan.colorList);
    EXPECT_EQ(plan.regions.size(), 5u);
}

TEST(PlanPicture, KeysAreDistinctOpaqueAndNeverBlackOrWhite) {
    const TRegionMap map = FindRegions(PaletteFromRows({"ABABABAB", "BABABABA", "ABABABAB"}));
    const TPicturePlan plan = PlanPicture(map, TPrepLayout{});
    std::set<uint32_t> keys;
    for (const TPrepRegion& r : plan.regions) {
        EXPECT_TRUE(IsPictureRegionPixel(r.key));
        keys.insert(r.key);
    }
    EXPECT_EQ(keys.size(), plan.regions.size());
}

TEST(PrepKeyColor, EveryPositionGetsItsOwnKey) {
    // All positions a 24-bit key can number: none black or white, none twice.
    constexpr int kPositions = 0xFFFFFF - 2;
    std::vector<uint8_t> used(1u << 24, 0);
    int firstBad = -1;
    for (int p = 0; p < kPositions && firstBad < 0; ++p) {
        const uint32_t key = PrepKeyColor(p);
        const uint32_t rgb = key & kPictureColorMask;
        if (!IsPictureRegionPixel(key) || used[rgb]) {
            firstBad = p;
        }
        used[rgb] = 1;
    }
    EXPECT_EQ(firstBad, -1);
}

TEST(PlanPicture, NumberRectLiesInsideItsRegionWhereItIsWidest) {
    // A long bar two pixels high leads into a 9 by 9 block: the number goes in the block.
    std::vector<std::string> rows(11, std::string(40, 'A'));
    for (int x = 1; x < 30; ++x) {
        rows[5][x] = 'R';
        rows[6][x] = 'R';
    }
    for (int y = 1; y < 10; ++y) {
        for (int x = 30; x < 39; ++x) {
            rows[y][x] = 'R';
        }
    }
    const TRegionMap map = FindRegions(PaletteFromRows(rows));
    TPrepLayout layout;
    layout.maxNumberSide = 100;
    const TPicturePlan plan = PlanPicture(map, layout);
    for (const TPrepRegion& r : plan.regions) {
        for (int y = r.numberRect.y; y < r.numberRect.y + r.numberRect.h; ++y) {
            for (int x = r.numberRect.x; x < r.numberRect.x + r.numberRect.w; ++x) {
                ASSERT_EQ(map.At(x, y), r.label) << x << "," << y;
            }
        }
        EXPECT_GT(r.numberRect.w, 0);
        EXPECT_EQ(r.numberRect.w, r.numberRect.h);
    }
    const auto bar = std::find_if(plan.regions.begin(), plan.regions.end(),
                                  [](const TPrepRegion& r) { return r.color == RowColor('R'); });
    ASSERT_NE(bar, plan.regions.end());
    EXPECT_GE(bar->numberRect.x, 30);
    EXPECT_EQ(bar->numberRect.w, 9 - 2 * (9 / 10));
}

TEST(PlanPicture, NumberRectIsCappedAndCentredInALargeRegion) {
    const TRegionMap map = FindRegions(PaletteFromRows(std::vector<std::string>(100, std::string(100, 'A'))));
    TPrepLayout layout;
    layout.maxNumberSide = 20;
    const TPicturePlan plan = PlanPicture(map, layout);
    ASSERT_EQ(plan.regions.size(), 1u);
    const TPrepRect& n = plan.regions[0].numberRect;
    EXPECT_EQ(n.w, 20);
    EXPECT_EQ(n.h, 20);
    EXPECT_EQ(n.x, 40);
    EXPECT_EQ(n.y, 40);
}

TEST(MakeStrokeImage, BothSidesOfEveryBorderAndTheOutsideEdge) {
    const TRegionMap map = FindRegions(PaletteFromRows({"AAAAB",
                                                        "AAAAB",
                                                        "AAAAB",
                                                        "AAAA."}));
    const TPicturePlan plan = PlanPicture(map, TPrepLayout{});
    const TPrepImage index = MakeIndexImage(map, plan);
    const TPrepImage stroke = MakeStrokeImage(index);
    const std::vector<std::string> expected = {"...##",
                                               "...##",
                                               "...##",
                                               "...#."};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(stroke.At(x, y), expected[y][x] == '#' ? 0xFF000000u : 0u) << x << "," << y;
        }
    }
}

TEST(MakeIndexImage, OnlyKeyColoursAndTransparency) {
    const TRegionMap map = FindRegions(PaletteFromRows({"AB.", "BA."}));
    const TPicturePlan plan = PlanPicture(map, TPrepLayout{});
    const TPrepImage index = MakeIndexImage(map, plan);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            const int32_t l = map.At(x, y);
            if (l < 0) {
                EXPECT_EQ(index.At(x, y), 0u);
                continue;
            }
            const auto it = std::find_if(plan.regions.begin(), plan.regions.end(),
                                         [l](const TPrepRegion& r) { return r.label == l; });
            ASSERT_NE(it, plan.regions.end());
            EXPECT_EQ(index.At(x, y), it->key);
            EXPECT_TRUE(it->rect.Contains(x, y));
        }
    }
}

TEST(FinishedImage, ScrambledValuesSurviveAPngExactly) {
    // Scrambling moves a colour byte into the alpha byte, so transparent stored pixels
    // with colour in them must come back unchanged.
    TPrepImage finished(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            finished.At(x, y) = PackPrepColor(x * 16, y * 16, (x * y) & 0xFF, (x + y) % 3 == 0 ? 255 : x * 7);
        }
    }
    finished.At(0, 0) = PackPrepColor(0, 200, 100, 255);  // stored alpha 0 (red byte), colour kept
    const TPrepImage stored = ScrambleFinishedImage(finished);
    TTempFolder folder;
    std::string error;
    ASSERT_TRUE(SavePrepImage(folder.File("f.png"), stored, error)) << error;
    TPrepImage back;
    ASSERT_TRUE(LoadPrepImage(folder.File("f.png"), back, error)) << error;
    ASSERT_EQ(back.width, 16);
    ASSERT_EQ(back.height, 16);
    for (size_t i = 0; i < back.pixels.size(); ++i) {
        ASSERT_EQ(back.pixels[i], stored.pixels[i]) << i;
        ASSERT_EQ(UnscramblePictureResultPixel(back.pixels[i]), finished.pixels[i]) << i;
    }
    EXPECT_EQ(PrepAlpha(stored.At(0, 0)), 0u);
}

TEST(Preview, FitsTheTileKeepingTheShape) {
    struct Case {
        int w, h, pw, ph;
    };
    const Case cases[] = {{800, 600, 200, 150}, {600, 800, 150, 200}, {100, 50, 200, 100},
                          {8192, 1, 200, 1},    {1, 1, 200, 200},     {333, 333, 200, 200}};
    for (const Case& c : cases) {
        int pw = 0, ph = 0;
        PreviewSize(c.w, c.h, 200, pw, ph);
        EXPECT_EQ(pw, c.pw) << c.w << "x" << c.h;
        EXPECT_EQ(ph, c.ph) << c.w << "x" << c.h;
    }
    // Nearest-neighbour sampling takes pixel centres and stays inside the image.
    EXPECT_EQ(PreviewSource(0, 200, 800), 2);
    EXPECT_EQ(PreviewSource(199, 200, 800), 798);
    EXPECT_EQ(PreviewSource(199, 200, 50), 49);
}

TEST(Preview, RectsBoundTheKeysOfThePreviewIndexMap) {
    std::vector<std::string> rows(40, std::string(40, 'A'));
    for (int y = 8; y < 24; ++y) {
        for (int x = 20; x < 36; ++x) {
            rows[y][x] = 'B';
        }
    }
    rows[0][0] = 'C';  // lost at a quarter of the size
    const TRegionMap map = FindRegions(PaletteFromRows(rows));
    TPrepLayout layout;
    layout.previewTileSize = 10;
    TPicturePlan plan = PlanPicture(map, layout);
    ASSERT_EQ(plan.previewWidth, 10);
    const TPrepImage preview = ResampleNearest(MakeIndexImage(map, plan), 10, 10);
    SetPreviewRects(plan, preview);
    for (const TPrepRegion& r : plan.regions) {
        EXPECT_GT(r.previewRect.w, 0);
        EXPECT_GT(r.previewRect.h, 0);
        EXPECT_LE(r.previewRect.x + r.previewRect.w, 10);
        EXPECT_LE(r.previewRect.y + r.previewRect.h, 10);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                if (preview.At(x, y) == r.key) {
                    EXPECT_TRUE(r.previewRect.Contains(x, y));
                }
            }
        }
        if (r.color == RowColor('B')) {
            EXPECT_EQ(r.previewRect.x, 5);
            EXPECT_EQ(r.previewRect.y, 2);
            EXPECT_EQ(r.previewRect.w, 4);
            EXPECT_EQ(r.previewRect.h, 4);
        }
    }
}

TEST(PictureXml, ReadsBackAsTheGameReadsIt) {
    const TRegionMap map = FindRegions(PaletteFromRows({"AAB", "ACB"}));
    TPicturePlan plan = PlanPicture(map, TPrepLayout{});
    SetPreviewRects(plan, ResampleNearest(MakeIndexImage(map, plan), plan.previewWidth, plan.previewHeight));
    TTempFolder folder;
    const std::string path = folder.File("p.xml");
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const std::string xml = PictureXml(plan, "assets/pictures/a&b/p", "assets/pictures/a&b/pstroke");
        std::fwrite(xml.data(), 1, xml.size(), f);
        std::fclose(f);
    }
    const TXmlPicture read = ReadPictureXml(path);
    ASSERT_TRUE(read.loaded);
    EXPECT_EQ(read.name, "assets/pictures/a&b/p");
    EXPECT_EQ(read.strokeName, "assets/pictures/a&b/pstroke");
    ASSERT_EQ(read.regions.size(), plan.regions.size());
    for (size_t i = 0; i < plan.regions.size(); ++i) {
        const TXmlRegion& x = read.regions[i];
        const TPrepRegion& r = plan.regions[i];
        ASSERT_TRUE(x.complete) << i;
        EXPECT_EQ(x.color, r.color);
        EXPECT_EQ(x.key, r.key);
        EXPECT_EQ(x.colorIndex, r.colorIndex);
        EXPECT_EQ(x.rect.x, r.rect.x);
        EXPECT_EQ(x.rect.w, r.rect.w);
        EXPECT_EQ(x.numberRect.y, r.numberRect.y);
        EXPECT_EQ(x.previewRect.h, r.previewRect.h);
    }
}

TEST(Readability, ZoomsAreTheGamesFitAndLargestZoom) {
    struct Case {
        int w, h, vw, vh;
        float fit, largest;
    };
    const Case cases[] = {
        {800, 600, 1080, 620, 620.0f / 600.0f, 5.0f},   // fitted by the height
        {1600, 600, 1080, 620, 1080.0f / 1600.0f, 5.0f},  // by the width
        {100, 100, 1080, 620, 6.2f, 6.2f},                // small: the fit is the largest zoom
    };
    for (const Case& c : cases) {
        const TPrepZooms z = ViewZooms(c.w, c.h, c.vw, c.vh);
        EXPECT_FLOAT_EQ(z.fit, c.fit) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(z.largest, c.largest) << c.w << "x" << c.h;
    }
    const TPrepZooms none = ViewZooms(800, 600, 0, 0);
    EXPECT_FLOAT_EQ(none.largest, kPrepLargestZoom);
}

TEST(Readability, SquareSideIsTheOneFromWhichEveryWiderSquarePasses) {
    // 12 px at 620/600: a cell of 12 picture pixels (11 give 11.37), which a square of 14
    // gives (13 gives 11) and every wider square too.
    EXPECT_EQ(SquareSideForNumber(12.0f, 620.0f / 600.0f, 48), 14);
    // 9 px at zoom 1: a square of 9 gives a cell of 9, but 10 gives 8 (the margin grows
    // in steps), so only 11 and on are sure.
    EXPECT_EQ(SquareSideForNumber(9.0f, 1.0f, 48), 11);
    EXPECT_EQ(SquareSideForNumber(14.0f, 5.0f, 48), 3);
    EXPECT_EQ(SquareSideForNumber(0.0f, 1.0f, 48), 1);
    // The cap keeps every cell at 48: 49 px at zoom 1 cannot be had, 48 can.
    EXPECT_EQ(SquareSideForNumber(49.0f, 1.0f, 48), 0);
    EXPECT_GT(SquareSideForNumber(48.0f, 1.0f, 48), 0);
    EXPECT_EQ(SquareSideForTarget(12.0f, 5.0f), 3);
    EXPECT_EQ(SquareSideForTarget(12.0f, 0.5f), 24);

    for (float zoom : {0.37f, 0.8f, 1.0f, 1.0333f, 2.5f, 5.0f}) {
        for (int pixels = 1; pixels <= 40; ++pixels) {
            const int side = SquareSideForNumber(static_cast<float>(pixels), zoom, 48);
            if (side == 0) {
                EXPECT_LT(48.0f * zoom, static_cast<float>(pixels));
                continue;
            }
            for (int s = side; s < side + 300; ++s) {
                ASSERT_GE(static_cast<float>(NumberSideForSquare(s, 48)) * zoom, static_cast<float>(pixels))
                    << pixels << " px at " << zoom << ", square " << s;
            }
            if (side > 1) {
                EXPECT_LT(static_cast<float>(NumberSideForSquare(side - 1, 48)) * zoom, static_cast<float>(pixels));
            }
        }
    }
}

TEST(Readability, FaultsNameEveryCellTargetAndColourThatFallsShort) {
    // A: the field; B: two blocks of 6; C: one block of 4; D: a bar one pixel high.
    std::vector<std::string> rows(16, std::string(24, 'A'));
    for (int y = 2; y < 8; ++y) {
        for (int x = 2; x < 8; ++x) {
            rows[y][x] = 'B';
            rows[y][x + 12] = 'B';
        }
    }
    for (int y = 10; y < 14; ++y) {
        for (int x = 2; x < 6; ++x) {
            rows[y][x] = 'C';
        }
    }
    for (int x = 10; x < 22; ++x) {
        rows[12][x] = 'D';
    }
    const TRegionMap map = FindRegions(PaletteFromRows(rows));
    const TPicturePlan plan = PlanPicture(map, TPrepLayout{});
    ASSERT_EQ(plan.regions.size(), 5u);

    TPrepReadability figures;
    figures.zooms.largest = 2.0f;
    figures.minTarget = 4;  // 2 picture pixels: only D's bar is narrower
    std::vector<std::string> faults = ReadabilityFaults(plan, figures);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("click target"), std::string::npos) << faults[0];
    EXPECT_NE(faults[0].find("at 10,12"), std::string::npos) << faults[0];

    figures.minTarget = 0;
    figures.minNumber = 10;  // cells of 5 needed: A's and B's are 6, C's 4 and D's 1
    faults = ReadabilityFaults(plan, figures);
    EXPECT_EQ(faults.size(), 2u);
    figures.hasView = true;
    figures.zooms.fit = 1.0f;
    figures.minNumber = 0;
    figures.minNumberAtFit = 5;
    faults = ReadabilityFaults(plan, figures);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_NE(faults[0].find("at the fit zoom"), std::string::npos) << faults[0];

    figures.minNumberAtFit = 0;
    figures.minColorRegions = 2;
    figures.colorRuleFrom = 5;  // A, C and D have one region each
    faults = ReadabilityFaults(plan, figures);
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_NE(faults[0].find("has 1 region"), std::string::npos) << faults[0];
    figures.colorRuleFrom = 6;  // a picture of five regions is exempt
    EXPECT_TRUE(ReadabilityFaults(plan, figures).empty());
}

TEST(Readability, ALoneColourTakesTheNearestColourAndJoinsItsNeighbours) {
    // G and g are two greens, R a red; g's one region touches the G field, so it joins it,
    // and the picture is then below the rule's region count (G's one region stays).
    const uint32_t darkGreen = PackPrepColor(40, 140, 50), lightGreen = PackPrepColor(60, 170, 70),
                   red = PackPrepColor(210, 40, 40);
    TPaletteImage image;
    image.width = 12;
    image.height = 4;
    image.palette = {darkGreen, lightGreen, red};
    const std::vector<std::string> rows = {"GGGGGGGGGGGG",
                                           "GRRGGggGGRRG",
                                           "GRRGGggGGRRG",
                                           "GGGGGGGGGGGG"};
    for (const std::string& row : rows) {
        for (char c : row) {
            image.pixels.push_back(c == 'G' ? 0 : c == 'g' ? 1 : 2);
        }
    }
    TRegionMap map = FindRegions(image);
    ASSERT_EQ(map.Count(), 4);
    TPrepReadability figures;
    figures.minColorRegions = 2;
    figures.colorRuleFrom = 4;
    EXPECT_EQ(RecolorLoneColors(map, figures), 1);
    ASSERT_EQ(map.Count(), 3);
    EXPECT_EQ(map.colors[map.At(6, 1)], darkGreen);
    EXPECT_EQ(map.At(6, 1), map.At(0, 0));
    EXPECT_EQ(map.colors[map.At(1, 1)], red);

    // Below the rule's region count nothing changes.
    TRegionMap exempt = FindRegions(image);
    figures.colorRuleFrom = 5;
    EXPECT_EQ(RecolorLoneColors(exempt, figures), 0);
    EXPECT_EQ(exempt.Count(), 4);
}
