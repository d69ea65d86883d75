/*
 * Checks an animation that steps through cells of one sheet, and a variant that gives each step
 * its own time. Setup or LoadFromXml lays out the cells, Play starts a number of loops, and Update
 * moves on and answers true once nothing is playing. Most checks compare the stored cell list with
 * the source rectangle prepared for drawing. Others save and restore the state through a byte
 * buffer, feed in values far out of range, or draw to a small target and read its pixels.
 */
#include "gfx/cadr_image.h"

#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "data/buffer.h"
#include "gfx/video_fixture.h"

namespace {

// Parses one element; the document lives as long as the holder.
struct Xml {
    explicit Xml(const std::string& text) { doc.Parse(text.c_str()); }
    const TiXmlElement* Root() const { return doc.RootElement(); }
    TiXmlDocument doc;
};

// Counts the loop ends an animation reports, so that a test can compare them with the number of
// loops it asked for.
class LoopCounter : public TCadrImageListener {
public:
    void OnAnimationLoop(TCadrImage* animation) override {
        ++loops;
        frameAtLoop.push_back(animation->GetCurrentFrame());
    }
    int loops = 0;
    std::vector<int32_t> frameAtLoop;
};

// An animation of `frames` 10 x 10 cells on a sheet 30 wide, no texture.
void SetupSheet(TCadrImage& image, int32_t frames, float delay) {
    // The sheet size has to be known before Setup cuts the cells. A width of 30 gives three
    // columns, so frame 3 starts a new row at x 0; a height of 0 sets no limit on the rows.
    image.SetSheetSize(30, 0);
    image.Setup(delay, "none", frames, 10, 10, false);
}

// Returns the rectangle the image would be drawn from, not the stored cell. The two can differ,
// since a cell reaching past its sheet is cut for drawing only.
TFrameRect Source(const TCadrImage& image) {
    const TDrawParams& p = image.GetImage().GetParams();
    return TFrameRect{static_cast<int32_t>(p.srcX), static_cast<int32_t>(p.srcY), static_cast<int32_t>(p.srcW),
                      static_cast<int32_t>(p.srcH)};
}

}  // namespace

TEST(CadrImage, XmlLaysOutCellsLeftToRightThenDown) {
    Xml xml(R"(<anim filename="sheet" x="12" y="34" frames="8" speed="0.1" cadrw="64" cadrh="64"
                     tw="256" th="128" startcadr="5"/>)");
    TCadrImage image;
    image.LoadFromXml(xml.Root(), false, "anim/");
    EXPECT_EQ(image.GetFileName(), "anim/sheet");
    ASSERT_EQ(image.GetFrames().size(), 8u);
    EXPECT_EQ(image.GetFrameCount(), 8);
    EXPECT_FLOAT_EQ(image.GetFrameDelay(), 0.1f);
    // The sheet has 256 / 64 = 4 columns, so frame 5 is column 1 of row 1, at (64, 64).
    const TFrameRect five = image.GetFrames()[5];
    EXPECT_EQ(five.x, 64);
    EXPECT_EQ(five.y, 64);
    const TFrameRect shown = Source(image);  // the start frame is shown at once
    EXPECT_EQ(shown.x, 64);
    EXPECT_EQ(shown.y, 64);
    EXPECT_EQ(shown.w, 64);
    EXPECT_FLOAT_EQ(image.GetImage().GetX(), 12.0f);
    EXPECT_FLOAT_EQ(image.GetImage().GetY(), 34.0f);
    EXPECT_FALSE(image.GetImage().IsPositionCentre());
    EXPECT_FALSE(image.IsPlaying());

    // A cell wider than the sheet (and no sheet width at all) stacks the frames in one column.
    for (const char* text :
         {R"(<a frames="3" cadrw="64" cadrh="20" tw="32"/>)", R"(<a frames="3" cadrw="64" cadrh="20"/>)"}) {
        SCOPED_TRACE(text);
        Xml narrow(text);
        TCadrImage column;
        column.LoadFromXml(narrow.Root(), false, "");
        ASSERT_EQ(column.GetFrames().size(), 3u);
        EXPECT_EQ(column.GetFrames()[2].x, 0);
        // Frame 2 lies below two cells of height 20.
        EXPECT_EQ(column.GetFrames()[2].y, 40);
    }
}

TEST(CadrImage, AFrameCountBeyondTheSheetIsCutToWhatItHolds) {
    struct Case {
        const char* xml;
        size_t frames;
    };
    // The first sheet holds 4 x 2 = 8 cells, which cuts the huge count but leaves 6 alone. Without
    // a sheet size, cells of 1024 fit 16 x 16 = 256 times on the largest sheet.
    const Case cases[] = {
        {R"(<a frames="2000000000" cadrw="64" cadrh="64" tw="256" th="128"/>)", 8},
        {R"(<a frames="6" cadrw="64" cadrh="64" tw="256" th="128"/>)", 6},
        // No sheet size: the largest sheet the engine makes bounds it, then the frame cap.
        {R"(<a frames="2000000000" cadrw="1024" cadrh="1024"/>)", 256},
        {R"(<a frames="2000000000" cadrw="1" cadrh="1"/>)", static_cast<size_t>(TCadrImage::kMaxFrames)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        Xml xml(c.xml);
        TCadrImage image;
        image.LoadFromXml(xml.Root(), false, "");
        EXPECT_EQ(image.GetFrames().size(), c.frames);
        EXPECT_EQ(image.GetFrameCount(), static_cast<int32_t>(c.frames));
    }
}

// Sizes and positions out of any range are brought into it before the sheet is cut.
TEST(CadrImage, HostileSizesAndPositionsAreKeptInRange) {
    // Negative sizes and counts become 0, and a huge cell height becomes kMaxSheetSide. Cells
    // without any size cannot be counted against a sheet, so only kMaxFrames limits them. Without
    // a sheet width the cells are stacked, which puts the third of the tallest cells at twice
    // kMaxSheetSide.
    struct Case {
        const char* xml;
        int32_t cellW, cellH, frames;
        int32_t lastY;
    } cases[] = {
        {R"(<image cadrw="-1" cadrh="1" tw="-2147483648" frames="2"/>)", 0, 1, 2, 0},
        {R"(<e frames="3" cadrw="1" cadrh="2147483647"/>)", 1, kMaxSheetSide, 3, 2 * kMaxSheetSide},
        {R"(<e frames="-2147483648" cadrw="8" cadrh="8"/>)", 8, 8, 0, 0},
        {R"(<e frames="99999999"/>)", 0, 0, TCadrImage::kMaxFrames, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        Xml xml(c.xml);
        TCadrImage image;
        image.LoadFromXml(xml.Root(), false, "");
        ASSERT_EQ(image.GetFrames().size(), static_cast<size_t>(c.frames));
        EXPECT_EQ(image.GetFrameCount(), c.frames);
        if (c.frames > 0) {
            EXPECT_EQ(image.GetFrames().back().w, c.cellW);
            EXPECT_EQ(image.GetFrames().back().h, c.cellH);
            EXPECT_EQ(image.GetFrames().back().y, c.lastY);
        }
        // There is no expectation on this run: playing to the end and holding the last frame has
        // to work for each list, the empty one included.
        image.SetStayOnLast(true);
        image.Play(1);
        for (int i = 0; i < 5; ++i) image.Update(1.0f);
    }
    Xml far(R"(<e x="20666666666" y="-20666666666" centerx="2147483647" startcadr="2147483647" frames="2"
                   cadrw="4" cadrh="4"/>)");
    TCadrImage image;
    image.LoadFromXml(far.Root(), false, "");
    EXPECT_FLOAT_EQ(image.GetImage().GetX(), static_cast<float>(kMaxCoordinate));
    EXPECT_FLOAT_EQ(image.GetImage().GetY(), static_cast<float>(-kMaxCoordinate));
    EXPECT_FLOAT_EQ(image.GetImage().GetParams().centerX, static_cast<float>(kMaxCoordinate));
    // The start frame is limited by kMaxFrames and not by the two frames present, so it can still
    // point past the list when playing begins.
    EXPECT_EQ(image.GetStartFrame(), TCadrImage::kMaxFrames);
    image.Play(-1);
    for (int i = 0; i < 5; ++i) image.Update(1.0f);  // the start frame lies past the list: back to 0
    EXPECT_LT(image.GetCurrentFrame(), 2);
}

TEST(CadrImage, XmlScaleAngleBlendAndCentre) {
    // A scale other than 0 wins over both axis values: 2 with 3 and 0.5 gives 2 and 2. A scale of
    // 0 lets scalex and scaley through, and with no attributes both are 1.
    struct Case {
        const char* xml;
        float sx, sy;
    } cases[] = {
        {R"(<a scale="0" scalex="2" scaley="0.5"/>)", 2.0f, 0.5f},
        {R"(<a scale="2" scalex="3" scaley="0.5"/>)", 2.0f, 2.0f},
        {R"(<a/>)", 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        Xml xml(c.xml);
        TCadrImage image;
        image.LoadFromXml(xml.Root(), false, "");
        EXPECT_FLOAT_EQ(image.GetImage().GetScaleX(), c.sx);
        EXPECT_FLOAT_EQ(image.GetImage().GetScaleY(), c.sy);
    }
    Xml xml(R"(<a frames="2" cadrw="8" cadrh="8" tw="16" angle="90" additive="1" centerx="3"/>)");
    TCadrImage image;
    image.LoadFromXml(xml.Root(), false, "");
    EXPECT_NEAR(image.GetAngle(), 1.5707963f, 1e-6);
    EXPECT_EQ(image.GetImage().GetParams().blendMode, kBlendAdd);
    // Giving centerx alone is enough to mark the centre as custom.
    EXPECT_TRUE(image.GetImage().HasCustomCenter());
    EXPECT_FLOAT_EQ(image.GetImage().GetParams().centerX, 3.0f);

    // Turning later centres the rotation on the cell shown.
    image.SetFrame(1);
    // SetAngle replaces the centre from the XML. It is measured on the sheet: the cell of frame 1
    // starts at x 8 and is 8 wide, so its middle is 8 + 4 = 12.
    image.SetAngle(0.5f);
    EXPECT_FLOAT_EQ(image.GetImage().GetParams().centerX, 12.0f);
    EXPECT_FLOAT_EQ(image.GetImage().GetParams().centerY, 4.0f);
}

TEST(CadrImage, AdvancesAtMostOneFramePerUpdate) {
    // With a delay of 0.1, steps of 0.04 change the frame on every third update, at 0.12. The
    // extra 0.02 is not carried over, so the next change again takes three updates.
    struct Case {
        float delay;
        float step;
        std::vector<int32_t> frames;  // after each update
    } cases[] = {
        {0.0f, 0.0f, {1, 2, 0, 1}},      // no delay: every update moves on
        {0.1f, 0.25f, {1, 2, 0, 1}},     // the remainder is dropped
        {0.1f, 0.04f, {0, 0, 1, 1, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        TCadrImage image;
        SetupSheet(image, 3, c.delay);
        image.Play(-1);
        std::vector<int32_t> seen;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            EXPECT_FALSE(image.Update(c.step));
            seen.push_back(image.GetCurrentFrame());
        }
        EXPECT_EQ(seen, c.frames);
        // All three cells lie in the first row, so the frame number times the cell width gives the
        // source x.
        EXPECT_EQ(Source(image).x, 10 * image.GetCurrentFrame());
    }
}

TEST(CadrImage, LoopsReportEachEndAndFinishOnTheRightFrame) {
    for (bool stay : {false, true}) {
        SCOPED_TRACE(stay);
        TCadrImage image;
        LoopCounter counter;
        SetupSheet(image, 3, 0.0f);
        image.SetListener(&counter);
        image.SetStayOnLast(stay);
        image.Play(2);
        EXPECT_TRUE(image.IsPlaying());
        // The limit of 100 only ends the test if the animation never finishes; two loops of three
        // frames need far fewer updates.
        int updates = 0;
        while (!image.Update(0.01f) && updates < 100) ++updates;
        EXPECT_EQ(counter.loops, 2);
        EXPECT_TRUE(image.IsFinished());
        EXPECT_FALSE(image.IsPlaying());
        EXPECT_EQ(image.GetCurrentFrame(), stay ? 2 : 0);
        // The animation's own count is back at 0 once it has finished, so the total is taken from
        // the listener.
        EXPECT_EQ(image.GetLoopsDone(), 0);
        EXPECT_TRUE(image.Update(0.01f));  // finished: nothing moves any more
        EXPECT_EQ(counter.loops, 2);
    }

    TCadrImage endless;
    LoopCounter counter;
    SetupSheet(endless, 2, 0.0f);
    endless.SetListener(&counter);
    endless.SetStayOnLast(true);  // no effect on an endless run
    endless.Play(-1);
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(endless.Update(0.01f));
    // With no delay each update moves one frame, so 20 updates over 2 frames pass the end 10 times
    // and stop on frame 0.
    EXPECT_EQ(counter.loops, 10);
    EXPECT_FALSE(endless.IsFinished());
    EXPECT_EQ(endless.GetCurrentFrame(), 0);
}

TEST(CadrImage, PlayNeedsFrames) {
    TCadrImage image;
    image.Setup(0.1f, "none", 0, 10, 10, false);
    // With an empty list Play does not start, and Update answers true as it does for a finished
    // animation.
    image.Play(1);
    EXPECT_FALSE(image.IsPlaying());
    EXPECT_TRUE(image.Update(1.0f));
    image.SetFrame(3);  // nothing to show, nothing read
    EXPECT_EQ(Source(image).w, 0);
}

TEST(CadrImage, StateRoundTripsAndHostileValuesAreClamped) {
    TCadrImage image;
    SetupSheet(image, 4, 0.5f);
    image.Play(3);
    for (int i = 0; i < 6; ++i) image.Update(0.35f);  // frames 0 1 1 2 2 3 .. with remainders dropped
    image.Update(0.1234f);
    TBaseBuffer buffer;
    image.SaveState(buffer);
    // The record is one byte for playing, then four bytes each for the time in the frame, the
    // frame, the loops done and the loop count: 1 + 4 * 4 = 17.
    EXPECT_EQ(buffer.Bytes().size(), 17u);

    TCadrImage restored;
    // The record holds neither the delay nor the cells, so the receiver must be set up the same
    // way before LoadState.
    SetupSheet(restored, 4, 0.5f);
    restored.LoadState(buffer);
    EXPECT_TRUE(restored.IsPlaying());
    EXPECT_EQ(restored.GetCurrentFrame(), image.GetCurrentFrame());
    EXPECT_NEAR(restored.GetTimeInFrame(), image.GetTimeInFrame(), 0.001f);
    EXPECT_EQ(restored.GetLoopsDone(), image.GetLoopsDone());
    EXPECT_EQ(restored.GetLoopCount(), 3);
    // Loading also selects the source cell, so the right picture is ready before the next Update.
    EXPECT_EQ(Source(restored).x, Source(image).x);
    // Both go on alike.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(restored.Update(0.3f), image.Update(0.3f));
        EXPECT_EQ(restored.GetCurrentFrame(), image.GetCurrentFrame());
    }

    // Each case is written field by field in the order SaveState uses. The loops done are kept
    // below a finite loop count, so a restored run still has a loop to finish; in an endless run a
    // negative count becomes 0.
    struct Case {
        uint32_t frame, loopsDone, loopCount;
        int32_t wantFrame, wantDone;
    } cases[] = {
        {1000, 1, 3, 3, 1},          // past the list: the last frame
        {0x80000000u, 0, 2, 0, 0},   // negative: the first
        {2, 99, 2, 2, 1},            // more loops done than there are: one left
        {2, 0xFFFFFFF0u, -1u, 2, 0},  // endless with a negative count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        TBaseBuffer hostile;
        hostile.WriteByte(1);
        hostile.WriteFloat(0.25f);
        hostile.WriteU32(c.frame);
        hostile.WriteU32(c.loopsDone);
        hostile.WriteU32(c.loopCount);
        TCadrImage target;
        SetupSheet(target, 4, 0.0f);
        target.LoadState(hostile);
        EXPECT_EQ(target.GetCurrentFrame(), c.wantFrame);
        EXPECT_EQ(target.GetLoopsDone(), c.wantDone);
        // Four frames on three columns: frame 3 wraps to x 0, hence the remainder.
        EXPECT_EQ(Source(target).x, 10 * (c.wantFrame % 3));
        for (int i = 0; i < 10; ++i) target.Update(0.01f);  // runs on within its frames
        EXPECT_GE(target.GetCurrentFrame(), 0);
        EXPECT_LT(target.GetCurrentFrame(), 4);
    }

    // A record cut short reads as zeros past its end.
    TBaseBuffer cut;
    // Only the playing flag is present. Time, frame and both loop counts are read as 0, and the
    // animation still counts as playing.
    cut.WriteByte(1);
    TCadrImage shortened;
    SetupSheet(shortened, 4, 0.0f);
    shortened.LoadState(cut);
    EXPECT_TRUE(shortened.IsPlaying());
    EXPECT_EQ(shortened.GetCurrentFrame(), 0);
}

TEST(TimeCadrImage, EachFrameShowsForItsOwnTime) {
    // Spaces around the numbers are ignored, and an entry that is no number counts as 0. This
    // makes four times for three frames, so times and frames do not wrap together.
    Xml xml(R"(<a ctime="0.5, 0,1, x"/>)");
    TTimeCadrImage image;
    SetupSheet(image, 3, 0.0f);
    image.LoadTimes(xml.Root());
    ASSERT_EQ(image.GetFrameTimes(), (std::vector<float>{0.5f, 0.0f, 1.0f, 0.0f}));
    // One loop is one pass over the list of times, not over the frames: the run here ends after
    // the fourth time, while frame 0 is showing again.
    image.Play(1);
    EXPECT_TRUE(image.IsTimedPlaying());
    EXPECT_TRUE(image.GetTimer().IsActive());
    std::vector<int32_t> frames;
    bool done = false;
    // The bound of 12 only guards against a run that never ends; the expected one takes 8 updates.
    for (int i = 0; i < 12 && !done; ++i) {
        done = image.Update(0.25f);
        frames.push_back(image.GetFrameIndex());
    }
    // 0.5 s of frame 0, one update of frame 1, 1 s of frame 2, one update of frame 0
    // (the fourth time, 0, wrapping over the three frames), then the single loop is over.
    EXPECT_EQ(frames, (std::vector<int32_t>{0, 1, 2, 2, 2, 2, 0, 0}));
    EXPECT_TRUE(done);
    EXPECT_FALSE(image.IsTimedPlaying());
    EXPECT_TRUE(image.Update(0.25f));
    EXPECT_EQ(Source(image).x, 0);
}

TEST(TimeCadrImage, LoopCountsZeroAndEndlessAndNoTimes) {
    // Two frames of 0.1 s make a pass of two updates, so four updates are two passes. A count of 0
    // runs endlessly, just like -1, and both read back as -1. A finished run of 2 still reads 1
    // loop left, so IsTimedPlaying and not the count tells that it is over.
    struct Case {
        int32_t loops;
        bool stopsAfterTwoPasses;
        int32_t loopsLeftAfter;
    } cases[] = {{2, true, 1}, {0, false, -1}, {-1, false, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loops);
        TTimeCadrImage image;
        SetupSheet(image, 2, 0.0f);
        image.AddFrameTime(0.1f);
        image.AddFrameTime(0.1f);
        image.Play(c.loops);
        bool stopped = false;
        for (int i = 0; i < 4 && !stopped; ++i) stopped = image.Update(0.1f);
        EXPECT_EQ(stopped, c.stopsAfterTwoPasses);
        EXPECT_EQ(image.GetLoopsLeft(), c.loopsLeftAfter);
        // Many more passes show that the endless runs go on and that the finished one does not
        // start again.
        for (int i = 0; i < 40; ++i) image.Update(0.1f);
        EXPECT_EQ(image.IsTimedPlaying(), !c.stopsAfterTwoPasses);
    }

    // Without times every update moves on, without ever reading a time.
    TTimeCadrImage bare;
    SetupSheet(bare, 3, 0.0f);
    bare.Play(-1);
    // With no times there is nothing to wait for, so the timer is not started. Seven updates over
    // three frames then end on 7 % 3 = 1.
    EXPECT_FALSE(bare.GetTimer().IsActive());
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(bare.Update(0.01f));
    EXPECT_EQ(bare.GetFrameIndex(), 1);
}

TEST(TimeCadrImage, StateRoundTripsAndHostileIndicesAreClamped) {
    TTimeCadrImage image;
    SetupSheet(image, 3, 0.0f);
    for (float t : {0.2f, 0.3f, 0.4f}) image.AddFrameTime(t);
    image.Play(-1);
    image.Update(0.2f);
    TBaseBuffer buffer;
    image.SaveState(buffer);
    // The 17 bytes of the plain animation come first, followed by 13 more: frame index, loops left
    // and time cursor with four bytes each, and one byte for playing.
    EXPECT_EQ(buffer.Bytes().size(), 17u + 13u);

    TTimeCadrImage restored;
    SetupSheet(restored, 3, 0.0f);
    // The times are not part of the record. They must be added before LoadState, which uses the
    // stored cursor to pick the timer's duration: cursor 1 gives 0.3.
    for (float t : {0.2f, 0.3f, 0.4f}) restored.AddFrameTime(t);
    restored.LoadState(buffer);
    EXPECT_TRUE(restored.IsTimedPlaying());
    EXPECT_EQ(restored.GetFrameIndex(), 1);
    EXPECT_EQ(restored.GetTimeCursor(), 1u);
    EXPECT_EQ(restored.GetLoopsLeft(), -1);
    EXPECT_TRUE(restored.GetTimer().IsActive());
    EXPECT_FLOAT_EQ(restored.GetTimer().GetDuration(), 0.3f);
    EXPECT_EQ(Source(restored).x, 10);

    TBaseBuffer hostile;
    TCadrImage base;
    SetupSheet(base, 3, 0.0f);
    // The idle plain animation supplies a valid first part, so only the fields written after it
    // are out of range.
    base.SaveState(hostile);
    hostile.WriteU32(5000);         // frame index
    hostile.WriteU32(7);            // loops left
    hostile.WriteByte(1);           // playing
    hostile.WriteU32(0xFFFFFFFFu);  // time cursor
    TTimeCadrImage target;
    SetupSheet(target, 3, 0.0f);
    for (float t : {0.2f, 0.3f}) target.AddFrameTime(t);
    target.LoadState(hostile);
    // Frame and cursor are limited by different lists: 5000 becomes the last of three frames, 2,
    // and the huge cursor the last of two times, 1.
    EXPECT_EQ(target.GetFrameIndex(), 2);
    EXPECT_EQ(target.GetTimeCursor(), 1u);
    EXPECT_FLOAT_EQ(target.GetTimer().GetDuration(), 0.3f);
    for (int i = 0; i < 10; ++i) target.Update(0.3f);
    EXPECT_LT(target.GetFrameIndex(), 3);
    EXPECT_LT(target.GetTimeCursor(), 2u);

    // Without any times a stored cursor has nothing to point at.
    hostile = TBaseBuffer();
    base.SaveState(hostile);
    hostile.WriteU32(1);
    hostile.WriteU32(-1u);
    hostile.WriteByte(1);
    hostile.WriteU32(9);
    TTimeCadrImage timeless;
    SetupSheet(timeless, 3, 0.0f);
    timeless.LoadState(hostile);
    EXPECT_EQ(timeless.GetTimeCursor(), 0u);
    // The restored run is endless and playing, so Update goes on without a time to read.
    EXPECT_FALSE(timeless.Update(0.1f));
}

namespace {

class CadrDrawTest : public VideoTest {};

}  // namespace

TEST_F(CadrDrawTest, DrawsTheCurrentCellOfTheSheet) {
    // Four 2 x 2 cells in a row: red, green, blue, white.
    const uint32_t colours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    // Dividing x by the cell width of 2 picks the colour, so each cell has a single colour that
    // identifies its frame.
    SavePng("assets/anim/cells.png", 8, 2, [&](int x, int) { return colours[x / 2]; });
    Xml xml(R"(<a filename="cells" frames="4" speed="0" cadrw="2" cadrh="2" x="3" y="1"/>)");
    TCadrImage image;
    image.LoadFromXml(xml.Root(), true, "anim/");
    ASSERT_TRUE(image.GetImage().GetTexture());
    ASSERT_EQ(image.GetFrames().size(), 4u);
    EXPECT_EQ(image.GetFrames()[3].x, 6);  // the loaded width lays out the cells
    image.Play(-1);
    // The fifth round shows that the animation wraps to the first cell. Drawing comes before
    // Update, so round 0 sees frame 0.
    for (int frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE(frame);
        BeginTarget(8, 4);
        image.Draw(1.0f);
        const std::vector<uint32_t> pixels = ReadTarget();
        // Pixels are indexed as y * 8 + x. The cell at (3, 1) covers columns 3 to 4 and rows 1 to
        // 2, so column 5 must stay empty.
        EXPECT_EQ(pixels[1 * 8 + 3], colours[frame % 4]);
        EXPECT_EQ(pixels[2 * 8 + 4], colours[frame % 4]);
        EXPECT_EQ(pixels[1 * 8 + 5], 0u);  // one cell wide only
        image.Update(0.01f);
    }
}

// A cell larger than its sheet is shown as the part that lies on the sheet: the software
// renderer would otherwise make a surface of the whole cell for every draw.
TEST_F(CadrDrawTest, ACellLargerThanTheSheetIsCutToIt) {
    SavePng("assets/anim/small.png", 8, 2, [](int, int) { return 0xFF336699u; });
    Xml xml(R"(<a filename="small" frames="2" cadrw="16384" cadrh="16384"/>)");
    TCadrImage image;
    image.LoadFromXml(xml.Root(), true, "anim/");
    ASSERT_TRUE(image.GetImage().GetTexture());
    ASSERT_EQ(image.GetFrames().size(), 1u);  // the sheet holds one such cell at most
    EXPECT_EQ(image.GetFrames()[0].w, kMaxSheetSide);  // the stored cell stays as read
    // Only the rectangle used for drawing is cut, to the 8 x 2 pixels of the sheet.
    EXPECT_EQ(Source(image).w, 8);
    EXPECT_EQ(Source(image).h, 2);
    BeginTarget(8, 4);
    image.Draw(1.0f);
}

TEST_F(CadrDrawTest, AnImageWithoutCellsIsOneFrameOfOneSecond) {
    SavePng("assets/anim/whole.png", 6, 3, [](int, int) { return 0xFF336699u; });
    TCadrImage image;
    // Without frames and without loading, the list stays empty. LoadTexture then adds a single
    // cell of the picture's size and replaces the delay of 0.2 with 1.
    image.Setup(0.2f, "anim/whole", 0, 0, 0, false);
    EXPECT_TRUE(image.GetFrames().empty());
    image.LoadTexture();
    ASSERT_EQ(image.GetFrames().size(), 1u);
    EXPECT_EQ(image.GetFrames()[0].w, 6);
    EXPECT_EQ(image.GetFrames()[0].h, 3);
    EXPECT_FLOAT_EQ(image.GetFrameDelay(), 1.0f);
    EXPECT_EQ(image.GetFrameCount(), 1);

    // A sheet that does not load leaves the animation running, drawing nothing.
    TCadrImage missing;
    // The last argument asks for the texture at once. The two cells come from the given sizes, not
    // from the picture, so Play still has frames to run through when no picture is found.
    missing.Setup(0.0f, "anim/nothing", 2, 4, 4, true);
    missing.Play(-1);
    EXPECT_TRUE(missing.IsPlaying());
    BeginTarget(4, 4);
    missing.Draw(1.0f);
    EXPECT_FALSE(missing.Update(0.1f));
    for (uint32_t p : ReadTarget()) EXPECT_EQ(p, 0u);
}
