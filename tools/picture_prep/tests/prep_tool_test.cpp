/*
 * Runs the picture tool on small drawings made in memory and checks the files it leaves behind,
 * not its internal data. Most tests write a drawing into a temporary folder, run the tool, read
 * the XML back and hand it to CheckPreparedPicture, which compares the XML with the six images it
 * names. RunPicturePrep runs inside the test process and gives just an exit code; RunCommand
 * starts the built program where the text on stderr matters too. The last test runs no tool: it
 * reads pictures that must have been prepared before the tests start.
 */
#include "prep_tool.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/picture_format.h"
#include "prep_core.h"
#include "prep_io.h"
#include "prep_test_util.h"

namespace {

// The error code overload keeps a path that cannot be examined from throwing; such a path counts
// as not there, and so does a folder.
bool FileThere(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

void WriteTextFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A small flat drawing: sky, a hill, a house with a window and a door, a speck of
// noise, and a see-through corner.
TPrepImage SampleDrawing() {
    // The shapes are painted back to front, so later ones overwrite earlier ones and the order of
    // the loops matters. What stays visible is a wall of 40 x 40 less the window's 144 and the
    // door's 200 pixels, that is 1256, and a hill of 120 x 30 less the 400 under the house, that
    // is 3200. The tests rely on these sizes, so a moved edge can change their region counts.
    TPrepImage image(120, 90, PackPrepColor(150, 210, 240));
    for (int y = 60; y < 90; ++y) {
        for (int x = 0; x < 120; ++x) {
            image.At(x, y) = PackPrepColor(90, 170, 70);
        }
    }
    for (int y = 30; y < 70; ++y) {
        for (int x = 40; x < 80; ++x) {
            image.At(x, y) = PackPrepColor(240, 220, 170);
        }
    }
    for (int y = 38; y < 50; ++y) {
        for (int x = 46; x < 58; ++x) {
            image.At(x, y) = PackPrepColor(150, 210, 240);  // window: sky colour, not the sky
        }
    }
    // The door ends at row 69, the last row of the house, so it touches the hill that shows again
    // from row 70. The recolouring test needs that contact: a door turned green can join the hill
    // only as its neighbour.
    for (int y = 50; y < 70; ++y) {
        for (int x = 64; x < 74; ++x) {
            image.At(x, y) = PackPrepColor(120, 70, 40);
        }
    }
    image.At(10, 10) = PackPrepColor(120, 70, 40);  // a lone brown pixel in the sky
    // An 8 x 8 corner of zero pixels, whose alpha is 0 as well. It gives the checks some ground
    // outside the picture, where index, finish and outline must be empty.
    for (int y = 0; y < 8; ++y) {
        for (int x = 112; x < 120; ++x) {
            image.At(x, y) = 0;
        }
    }
    return image;
}

// Everything the game expects of a prepared picture, checked on the files themselves.
void CheckPreparedPicture(const std::string& root, const std::string& xmlPath, const TXmlPicture& xml) {
    // A failed ASSERT leaves this function but not the test that called it, so the caller goes on
    // with its own checks. The early asserts stand in front of work that would make no sense
    // without them, such as reading pixels from an image that did not load.
    ASSERT_TRUE(xml.loaded) << xmlPath;
    ASSERT_FALSE(xml.regions.empty()) << xmlPath;
    const std::string base = root + "/" + xml.name;
    // The outline images have a base name of their own in the XML, so their paths are built from
    // strokeName and the other four from name.
    const std::string strokeBase = root + "/" + xml.strokeName;
    EXPECT_FALSE(FileThere(base + kPictureResultJpegSuffix)) << "a JPEG would be taken instead of the PNG";

    TPrepImage index, result, stroke, previewIndex, previewResult, previewStroke;
    std::string error;
    ASSERT_TRUE(LoadPrepImage(base + kPictureIndexSuffix, index, error)) << error;
    ASSERT_TRUE(LoadPrepImage(base + kPictureResultSuffix, result, error)) << error;
    ASSERT_TRUE(LoadPrepImage(strokeBase + kPictureStrokeSuffix, stroke, error)) << error;
    ASSERT_TRUE(LoadPrepImage(base + kPicturePreviewIndexSuffix, previewIndex, error)) << error;
    ASSERT_TRUE(LoadPrepImage(base + kPicturePreviewResultSuffix, previewResult, error)) << error;
    ASSERT_TRUE(LoadPrepImage(strokeBase + kPicturePreviewStrokeSuffix, previewStroke, error)) << error;
    // The pixel loop below reads the three full images at the same x and y, so their sizes must
    // agree before it starts.
    for (const TPrepImage* same : {&result, &stroke}) {
        ASSERT_EQ(same->width, index.width);
        ASSERT_EQ(same->height, index.height);
    }
    int pw = 0, ph = 0;
    // The expected preview size comes from the same function the tool's library offers, so this
    // checks that the three files agree with PreviewSize, not that its rounding is a particular
    // one.
    PreviewSize(index.width, index.height, kPicturePreviewTileSize, pw, ph);
    for (const TPrepImage* same : {&previewIndex, &previewResult, &previewStroke}) {
        ASSERT_EQ(same->width, pw);
        ASSERT_EQ(same->height, ph);
    }

    // Keys: distinct, opaque, never black or white. Colours: first seen in index order.
    std::map<uint32_t, size_t> byKey;
    std::vector<uint32_t> colorList;
    for (size_t i = 0; i < xml.regions.size(); ++i) {
        const TXmlRegion& r = xml.regions[i];
        ASSERT_TRUE(r.complete) << "region " << i;
        ASSERT_TRUE(IsPictureRegionPixel(r.key)) << "region " << i;
        ASSERT_TRUE(byKey.emplace(r.key, i).second) << "key used twice, region " << i;
        // The list grows before the index is tested, so a colour seen for the first time must
        // carry the number of the entry just added. In the sample drawing the sky comes first and
        // gets 0; the window has the same colour, adds nothing, and must carry 0 too.
        if (std::find(colorList.begin(), colorList.end(), r.color) == colorList.end()) {
            colorList.push_back(r.color);
        }
        ASSERT_GE(r.colorIndex, 0);
        ASSERT_LT(r.colorIndex, static_cast<int>(colorList.size()));
        EXPECT_EQ(colorList[r.colorIndex], r.color) << "region " << i;
    }
    EXPECT_LE(colorList.size(), static_cast<size_t>(kPictureMaxColors));

    // Index map: keys and transparency only; each key inside its rectangle, each
    // rectangle the bounding box of its key.
    std::vector<TPrepRect> bounds(xml.regions.size(), TPrepRect{index.width, index.height, -1, -1});
    for (int y = 0; y < index.height; ++y) {
        for (int x = 0; x < index.width; ++x) {
            const uint32_t v = index.At(x, y);
            // Finished pixels are stored scrambled, so they must be converted back before they can
            // be compared with a colour or tested for transparency.
            const uint32_t finished = UnscramblePictureResultPixel(result.At(x, y));
            const uint32_t line = stroke.At(x, y);
            // An outline pixel is either fully clear or opaque black; smoothed, half-transparent
            // lines would fail here.
            ASSERT_TRUE(line == 0u || line == 0xFF000000u) << x << "," << y;
            // Outside the picture the three images must agree that there is nothing, and the pixel
            // belongs to no region's bounds.
            if (v == 0) {
                ASSERT_EQ(finished, 0u) << x << "," << y;
                ASSERT_EQ(line, 0u) << x << "," << y;
                continue;
            }
            const auto it = byKey.find(v);
            ASSERT_NE(it, byKey.end()) << "stray index colour at " << x << "," << y;
            ASSERT_EQ(PrepAlpha(finished), 255u) << x << "," << y;
            TPrepRect& b = bounds[it->second];
            b.x = std::min(b.x, x);
            b.y = std::min(b.y, y);
            b.w = std::max(b.w, x);
            b.h = std::max(b.h, y);
            // Outlines: exactly the region pixels with a 4-neighbour of another value.
            const bool edge = (x > 0 && index.At(x - 1, y) != v) || (y > 0 && index.At(x, y - 1) != v) ||
                              (x + 1 < index.width && index.At(x + 1, y) != v) ||
                              (y + 1 < index.height && index.At(x, y + 1) != v);
            ASSERT_EQ(line != 0u, edge) << x << "," << y;
        }
    }
    for (size_t i = 0; i < xml.regions.size(); ++i) {
        const TXmlRegion& r = xml.regions[i];
        const TPrepRect& b = bounds[i];
        // Without this stop the size sums below would work on the untouched start values of an
        // empty box.
        ASSERT_GE(b.w, 0) << "region " << i << " has no pixel in the index map";
        EXPECT_EQ(r.rect.x, b.x);
        EXPECT_EQ(r.rect.y, b.y);
        // The collected limits are inclusive, hence the added 1: the sample window spans columns
        // 46 to 57, and 57 - 46 + 1 gives its 12 pixels.
        EXPECT_EQ(r.rect.w, b.w - b.x + 1);
        EXPECT_EQ(r.rect.h, b.h - b.y + 1);
        ASSERT_GT(r.numberRect.w, 0);
        ASSERT_GT(r.numberRect.h, 0);
        // The whole number cell must lie on pixels of its own region, not just its centre, so a
        // digit drawn inside it cannot touch a neighbour. The range test goes before the read, as
        // the rectangle comes from the XML and may hold anything.
        for (int y = r.numberRect.y; y < r.numberRect.y + r.numberRect.h; ++y) {
            for (int x = r.numberRect.x; x < r.numberRect.x + r.numberRect.w; ++x) {
                ASSERT_TRUE(x >= 0 && y >= 0 && x < index.width && y < index.height);
                ASSERT_EQ(index.At(x, y), r.key) << "number of region " << i << " leaves it at " << x << "," << y;
            }
        }
        const TPrepRect& p = r.previewRect;
        EXPECT_TRUE(p.w > 0 && p.h > 0 && p.x >= 0 && p.y >= 0 && p.x + p.w <= pw && p.y + p.h <= ph)
            << "region " << i;
    }
    // The preview is checked more loosely than the full map: a pixel must lie in its region's
    // rectangle, but the rectangle need not be tight, and a region may have no pixel left after
    // scaling down.
    for (int y = 0; y < ph; ++y) {
        for (int x = 0; x < pw; ++x) {
            const uint32_t v = previewIndex.At(x, y);
            if (v == 0) {
                continue;
            }
            const auto it = byKey.find(v);
            ASSERT_NE(it, byKey.end()) << "stray preview colour at " << x << "," << y;
            ASSERT_TRUE(xml.regions[it->second].previewRect.Contains(x, y)) << x << "," << y;
        }
    }
}

// Gives a test its own folder with the sample drawing in it. GoogleTest builds a new fixture
// object for each test, so output from one test cannot satisfy another.
class PicturePrepRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(mFolder.Path().empty());
        std::string error;
        ASSERT_TRUE(SavePrepImage(mFolder.File("drawing.png"), SampleDrawing(), error)) << error;
    }
    std::string Root() const { return mFolder.Path(); }
    std::string Xml() const { return mFolder.File("out/drawing.xml"); }
    // Puts the extra options after the common ones and the input and output paths last. The images
    // go under the root by the given name, while the XML goes to the separate path in "out", a
    // folder the fixture does not make.
    int Run(std::vector<std::string> extra) {
        std::vector<std::string> args = {"--quiet", "--colors", "6", "--min-region", "20", "--root", Root(),
                                         "--name", "assets/pics/drawing/drawing"};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(mFolder.File("drawing.png"));
        args.push_back(Xml());
        return RunPicturePrep(args);
    }

    TTempFolder mFolder;
};

}  // namespace

TEST_F(PicturePrepRun, WritesAPictureTheGameCanPlay) {
    ASSERT_EQ(Run({}), 0);
    const TXmlPicture xml = ReadPictureXml(Xml());
    EXPECT_EQ(xml.name, "assets/pics/drawing/drawing");
    EXPECT_EQ(xml.strokeName, "assets/pics/drawing/drawingstroke");
    CheckPreparedPicture(Root(), Xml(), xml);
    // Sky, hill, wall, window, door: the lone pixel joined the sky, the window kept its
    // own region though it has the sky's colour.
    ASSERT_EQ(xml.regions.size(), 5u);
    EXPECT_EQ(xml.regions[0].color, PackPrepColor(150, 210, 240));
    EXPECT_EQ(xml.regions[0].colorIndex, 0);

    // The flat finish holds each region's colour.
    TPrepImage result;
    std::string error;
    ASSERT_TRUE(LoadPrepImage(Root() + "/assets/pics/drawing/drawingresult2.png", result, error));
    // Pixel (10, 10) is the brown speck, now painted as sky, and (70, 60) lies in the door, so one
    // shows the merge and the other a region that kept its own colour.
    EXPECT_EQ(UnscramblePictureResultPixel(result.At(10, 10)), PackPrepColor(150, 210, 240));
    EXPECT_EQ(UnscramblePictureResultPixel(result.At(70, 60)), PackPrepColor(120, 70, 40));
}

TEST_F(PicturePrepRun, SourceFinishKeepsTheImagesOwnPixels) {
    ASSERT_EQ(Run({"--finish", "source"}), 0);
    TPrepImage result;
    std::string error;
    ASSERT_TRUE(LoadPrepImage(Root() + "/assets/pics/drawing/drawingresult2.png", result, error));
    // The merged speck keeps its own colour in the finished picture.
    EXPECT_EQ(UnscramblePictureResultPixel(result.At(10, 10)), PackPrepColor(120, 70, 40));
    // The point (118, 2) is in the see-through corner; taking pixels from the source must not fill
    // it.
    EXPECT_EQ(UnscramblePictureResultPixel(result.At(118, 2)), 0u);
}

TEST_F(PicturePrepRun, TakesAJpegWithItsCompressionNoise) {
    const TPrepImage drawing = SampleDrawing();
    // SDL does not copy the pixels here: the surface points into the drawing, which must stay
    // alive and unchanged until the surface is freed. SDL asks for a writable pointer, hence the
    // cast. A row takes 120 x 4 = 480 bytes.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(drawing.pixels.data()),
                                                              drawing.width, drawing.height, 32, drawing.width * 4,
                                                              SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(surface, nullptr);
    const std::string jpeg = mFolder.File("drawing.jpg");
    ASSERT_EQ(IMG_SaveJPG(surface, jpeg.c_str(), 80), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
    const std::vector<std::string> args = {"--quiet", "--colors", "5", "--min-region", "20", "--root", Root(),
                                           "--name", "assets/pics/j/j", jpeg, mFolder.File("j.xml")};
    ASSERT_EQ(RunPicturePrep(args), 0);
    const TXmlPicture xml = ReadPictureXml(mFolder.File("j.xml"));
    CheckPreparedPicture(Root(), mFolder.File("j.xml"), xml);
    // Compression blurs the edges and shifts colours, so the count may vary within a range, while
    // the checks on the files stay as strict as for the PNG. JPEG has no alpha, so the clear
    // corner is not expected back.
    EXPECT_GE(xml.regions.size(), 4u);
    EXPECT_LE(xml.regions.size(), 8u);
}

TEST_F(PicturePrepRun, AStaleFinishedJpegIsRemoved) {
    // The tool has not run yet, so its output folder must be made by hand to hold the old file.
    // The text in it need not be an image, since the test asks only that the file is gone.
    std::filesystem::create_directories(Root() + "/assets/pics/drawing");
    const std::string jpeg = Root() + "/assets/pics/drawing/drawingresult2.jpg";
    WriteTextFile(jpeg, "old");
    ASSERT_EQ(Run({}), 0);
    EXPECT_FALSE(FileThere(jpeg));
}

TEST_F(PicturePrepRun, SizeFiguresMergeWhatCannotMeetThemAndTheResultDoes) {
    // Fitted 1:1 into its view, 12 px cells need 14 px squares: the 12 px window and the
    // 10 px door join the wall.
    ASSERT_EQ(Run({"--view", "120x90", "--min-number-fit", "12", "--min-number", "14", "--min-target", "12"}), 0);
    const TXmlPicture xml = ReadPictureXml(Xml());
    CheckPreparedPicture(Root(), Xml(), xml);
    ASSERT_EQ(xml.regions.size(), 3u);
    for (const TXmlRegion& r : xml.regions) {
        EXPECT_GE(r.numberRect.h, 12);
    }
    // At twice the size the same cells are 24 px and every region stays.
    ASSERT_EQ(Run({"--view", "240x180", "--min-number-fit", "12"}), 0);
    EXPECT_EQ(ReadPictureXml(Xml()).regions.size(), 5u);
}

TEST_F(PicturePrepRun, ALoneColourIsRefusedOrRecolouredAndSmallPicturesAreExempt) {
    // Sky and window share a colour; hill, wall and door have one region each.
    std::string text;
    // The paths stand before the last option, which is added at the end of the command, so this
    // also relies on options being accepted after the file names.
    const std::string command = std::string(PICTURE_PREP_EXE) + " --quiet --colors 6 --min-region 20 --root " +
                                Root() + " --name d --min-color-regions 2 " + mFolder.File("drawing.png") + " " +
                                Xml();
    // The sample has five regions, so a rule that starts at 5 applies and one that starts at 6
    // leaves it alone. The refusal must come first: it has to leave no XML, which could not be
    // seen once the accepted run had written one.
    EXPECT_EQ(RunCommand(command + " --min-color-regions-from 5", text), 6);
    EXPECT_NE(text.find("has 1 region"), std::string::npos) << text;
    EXPECT_FALSE(FileThere(Xml()));
    EXPECT_EQ(RunCommand(command + " --min-color-regions-from 6", text), 0) << text;

    // Recoloured: the door, the smallest, takes the hill's green and joins the hill; four
    // regions are below the rule's count, so the wall keeps its colour.
    std::filesystem::remove(Xml());
    ASSERT_EQ(Run({"--min-color-regions", "2", "--min-color-regions-from", "5", "--lone-colors", "recolor"}), 0);
    const TXmlPicture xml = ReadPictureXml(Xml());
    CheckPreparedPicture(Root(), Xml(), xml);
    EXPECT_EQ(xml.regions.size(), 4u);
    TPrepImage result;
    std::string error;
    ASSERT_TRUE(LoadPrepImage(Root() + "/assets/pics/drawing/drawingresult2.png", result, error));
    // The point (70, 60) was door brown and must now be hill green, which shows that the finished
    // image follows the new colour and not just the XML.
    EXPECT_EQ(UnscramblePictureResultPixel(result.At(70, 60)), PackPrepColor(90, 170, 70));
}

TEST(PicturePrepCommand, RefusesBadInputWithAMessageAndAnExitCode) {
    TTempFolder folder;
    std::string error;
    ASSERT_TRUE(SavePrepImage(folder.File("ok.png"), SampleDrawing(), error)) << error;
    // One pixel over the limit here, exactly at the limit in the next image. Both are two pixels
    // thin, which keeps the files small, and between them they try the width and the height.
    ASSERT_TRUE(SavePrepImage(folder.File("wide.png"), TPrepImage(kPictureMaxTextureSide + 1, 2, PackPrepColor(1, 2, 3)),
                              error))
        << error;
    ASSERT_TRUE(SavePrepImage(folder.File("edge.png"), TPrepImage(2, kPictureMaxTextureSide, PackPrepColor(1, 2, 3)),
                              error))
        << error;
    WriteTextFile(folder.File("text.png"), "this is not an image");
    // A big block and, apart from it on the see-through ground, a speck with no
    // neighbour to merge into.
    TPrepImage island(60, 60);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            island.At(x, y) = PackPrepColor(200, 60, 60);
        }
    }
    for (int y = 50; y < 58; ++y) {
        for (int x = 50; x < 58; ++x) {
            island.At(x, y) = PackPrepColor(60, 60, 200);
        }
    }
    ASSERT_TRUE(SavePrepImage(folder.File("island.png"), island, error)) << error;

    // One refused command: its options and input, the exit code, and a part of the message. As
    // used below, 1 is a bad command line, 2 an unreadable image, 3 an image too large, 5 a region
    // count outside the expected range and 6 a size or colour rule that the picture cannot meet.
    // Scripts that call the tool may depend on these numbers.
    struct Case {
        std::string args;
        int exitCode;
        const char* message;
    };
    const std::string dir = folder.Path();
    const Case cases[] = {
        {dir + "/missing.png", 2, "cannot read image"},
        {dir + "/text.png", 2, "cannot read image"},
        {"--colors 1 " + dir + "/ok.png", 1, "out of range"},
        {"--colors 101 " + dir + "/ok.png", 1, "out of range"},
        {"--colors many " + dir + "/ok.png", 1, "out of range"},
        {"--min-region 0 " + dir + "/ok.png", 1, "out of range"},
        {"--finish glossy " + dir + "/ok.png", 1, "--finish"},
        {"--bogus " + dir + "/ok.png", 1, "unknown option"},
        {dir + "/wide.png", 3, "texture limit"},
        {"--expect-regions 50-60 " + dir + "/ok.png", 5, "expected 50 to 60"},
        {"--min-number-fit 12 " + dir + "/ok.png", 1, "needs --view"},
        {"--view 120 " + dir + "/ok.png", 1, "--view takes WxH"},
        {"--view 0x90 " + dir + "/ok.png", 1, "--view takes WxH"},
        {"--view 120x90 --min-number-fit 12 --max-number 8 " + dir + "/ok.png", 1, "--max-number 8"},
        {"--lone-colors maybe " + dir + "/ok.png", 1, "--lone-colors"},
        {"--view 60x60 --min-number-fit 12 " + dir + "/island.png", 6, "number cell"},
        {"--min-target 41 " + dir + "/island.png", 6, "click target"},  // 8 px at zoom 5 is 40
    };
    for (const Case& c : cases) {
        // An XML left by an earlier case would make the last check of this one fail for the wrong
        // reason.
        std::filesystem::remove(dir + "/out.xml");
        const std::string command =
            std::string(PICTURE_PREP_EXE) + " --root " + dir + " --name p " + c.args + " " + dir + "/out.xml";
        std::string text;
        EXPECT_EQ(RunCommand(command, text), c.exitCode) << c.args;
        EXPECT_NE(text.find(c.message), std::string::npos) << c.args << ": " << text;
        EXPECT_FALSE(FileThere(dir + "/out.xml")) << c.args;
    }
    // One input and no output path is a usage error too.
    std::string text;
    // The case table cannot express this one, as its loop adds an output path to each command.
    EXPECT_EQ(RunCommand(std::string(PICTURE_PREP_EXE) + " " + dir + "/ok.png", text), 1);

    // The limit itself is accepted.
    EXPECT_EQ(RunCommand(std::string(PICTURE_PREP_EXE) + " --quiet --root " + dir + " --name e " + dir +
                             "/edge.png " + dir + "/edge.xml",
                         text),
              0)
        << text;
}

TEST(DemoPictures, EveryDrawingIsPreparedIntoAPlayablePicture) {
    std::vector<std::string> ids;
    for (const auto& entry : std::filesystem::directory_iterator(PICTURE_PREP_ART)) {
        if (entry.path().extension() == ".svg") {
            ids.push_back(entry.path().stem().string());
        }
    }
    // Directory order is unspecified; sorting makes the trace and any failures appear in the same
    // order on each run.
    std::sort(ids.begin(), ids.end());
    // An empty or wrong folder would let the loop pass without checking anything, so a minimum
    // count is required.
    EXPECT_GE(ids.size(), 6u);
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        const std::string xmlPath = std::string(PICTURE_PREP_ROOT) + "/assets/pictures/" + id + ".xml";
        const TXmlPicture xml = ReadPictureXml(xmlPath);
        ASSERT_TRUE(xml.loaded) << xmlPath;
        EXPECT_EQ(xml.name, "assets/pictures/" + id + "/" + id);
        EXPECT_GE(xml.regions.size(), 20u);
        EXPECT_LE(xml.regions.size(), 200u);
        CheckPreparedPicture(PICTURE_PREP_ROOT, xmlPath, xml);
    }
}
