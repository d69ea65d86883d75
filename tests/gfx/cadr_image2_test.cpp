/*
 * Checks an animation whose frames each carry their own image, offset and position, and a time
 * counter that reports to a listener. The animation is built from XML, stays idle until Reset,
 * moves on through Update and shows its current frame through Draw, where the drawing test reads
 * the pixels back. The counter tests feed plain numbers to Update or SetValue and compare what the
 * listener recorded or what the getters return.
 */
#include "gfx/cadr_image2.h"

#include <tinyxml.h>

#include <cmath>
#include <string>
#include <vector>

#include "gfx/video_fixture.h"

namespace {

// Owns the parsed document. The element from Root() belongs to it, so the holder must outlive each
// use of that pointer.
struct Xml {
    explicit Xml(const std::string& text) { doc.Parse(text.c_str()); }
    const TiXmlElement* Root() const { return doc.RootElement(); }
    TiXmlDocument doc;
};

// Four children but three frames: the element not called item is skipped, while an item without a
// name still counts.
const char* const kThreeItems = R"(<anim x="100" y="50" scalex="2" scaley="3" a="0.5" angle="90" additive="1">
    <item name="a/one" x="10" y="5"/>
    <other name="ignored"/>
    <item name="a/two"/>
    <item/>
  </anim>)";

}  // namespace

TEST(CadrImage2, XmlBuildsOneFramePerItemAndStaysIdle) {
    Xml xml(kThreeItems);
    TCadrImage2 anim;
    anim.LoadFromXml(xml.Root(), false);
    ASSERT_EQ(anim.GetFrameCount(), 3);
    EXPECT_FLOAT_EQ(anim.GetFrameTime(), 0.2f);  // no "time"
    EXPECT_FLOAT_EQ(anim.GetAlphaFactor(), 0.5f);
    // The XML gives degrees and the getter radians: 90 becomes pi / 2.
    EXPECT_NEAR(anim.GetAngle(), 1.5708f, 1e-4);
    EXPECT_FALSE(anim.IsPlaying());
    // An idle animation answers true; a playing one answers false, as the later tests show.
    EXPECT_TRUE(anim.Update(1.0f));

    TCadrImage2::Frame* first = anim.GetFrame(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->imageName, "a/one");
    EXPECT_EQ(first->image.GetTextureName(), "a/one");
    EXPECT_EQ(first->x, 10);
    EXPECT_EQ(first->y, 5);
    EXPECT_EQ(first->positionX, 100);
    EXPECT_EQ(first->positionY, 50);
    EXPECT_FALSE(first->positionIsCentre);
    EXPECT_FLOAT_EQ(first->image.GetScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(first->image.GetScaleY(), 3.0f);
    EXPECT_EQ(first->image.GetParams().blendMode, kBlendAdd);
    EXPECT_EQ(anim.GetFrame(2)->imageName, "");
    EXPECT_EQ(anim.GetFrame(3), nullptr);

    // Fractions are cut toward zero, so -2.5 gives -2, where rounding down would give -3.
    anim.SetPosition(7.9f, -2.5f, true);
    EXPECT_EQ(anim.GetFrame(1)->positionX, 7);
    EXPECT_EQ(anim.GetFrame(1)->positionY, -2);
    EXPECT_TRUE(anim.GetFrame(1)->positionIsCentre);
}

// Positions and offsets far outside any screen are kept within the coordinate range, so
// that adding them up when drawing cannot overflow.
TEST(CadrImage2, PositionsOutOfRangeAreKeptInIt) {
    // The position does not fit 32 bits at all, while the item offsets sit at the 32-bit limits,
    // so both the reading and the clamping are covered.
    Xml xml(R"(<image x="-20666666666" y="20666666666"><item x="2147483647" y="-2147483648"/></image>)");
    TCadrImage2 anim;
    anim.LoadFromXml(xml.Root(), false);
    TCadrImage2::Frame* item = anim.GetFrame(0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->positionX, -kMaxCoordinate);
    EXPECT_EQ(item->positionY, kMaxCoordinate);
    EXPECT_EQ(item->x, kMaxCoordinate);
    EXPECT_EQ(item->y, -kMaxCoordinate);
    // 3.0e9 lies above the 32-bit maximum and is clamped; a NaN has no nearest coordinate and
    // becomes 0.
    anim.SetPosition(3.0e9f, std::nanf(""), false);
    EXPECT_EQ(item->positionX, kMaxCoordinate);
    EXPECT_EQ(item->positionY, 0);
    // Draw shows nothing while idle, so Reset has to come first for the clamped values to be used.
    anim.Reset();
    anim.Draw(1.0f);
}

TEST(CadrImage2, FramesChangeEveryFrameTimeAndTakeTheAngle) {
    Xml xml(kThreeItems);
    for (bool stay : {false, true}) {
        SCOPED_TRACE(stay);
        TCadrImage2 anim;
        anim.LoadFromXml(xml.Root(), false);
        anim.SetStayOnLast(stay);
        anim.Reset();
        EXPECT_TRUE(anim.IsPlaying());
        std::vector<int32_t> frames;
        for (int i = 0; i < 8; ++i) {
            // Update keeps answering false even while the last frame is being held, so its result
            // does not tell that the end was reached.
            EXPECT_FALSE(anim.Update(0.1f));
            frames.push_back(anim.GetCurrentFrame());
        }
        // 0.1 + 0.1 reaches 0.2 (a frame time not greater than the time moves on).
        if (stay) {
            EXPECT_EQ(frames, (std::vector<int32_t>{0, 1, 1, 2, 2, 2, 2, 2}));
        } else {
            EXPECT_EQ(frames, (std::vector<int32_t>{0, 1, 1, 2, 2, 0, 0, 1}));
        }
        EXPECT_NEAR(anim.GetFrame(anim.GetCurrentFrame())->angle, 1.5708f, 1e-4);
        anim.Reset();
        EXPECT_EQ(anim.GetCurrentFrame(), 0);
    }
}

TEST(CadrImage2, WithoutItemsNothingIsTouched) {
    // A frame time of 0 together with an empty list: Reset still starts the run, yet the current
    // frame has to remain 0.
    Xml xml(R"(<anim time="0"/>)");
    for (bool stay : {false, true}) {
        TCadrImage2 anim;
        anim.LoadFromXml(xml.Root(), true);
        anim.SetStayOnLast(stay);
        anim.Reset();
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(anim.Update(0.5f));
        EXPECT_EQ(anim.GetCurrentFrame(), 0);
        anim.Draw(1.0f);
        anim.SetAdditive(true);
        anim.ReleaseTextures();
    }
    TCadrImage2 none;
    none.LoadFromXml(nullptr, true);
    EXPECT_EQ(none.GetFrameCount(), 0);
}

namespace {

class CadrImage2DrawTest : public VideoTest {};

}  // namespace

TEST_F(CadrImage2DrawTest, DrawsTheCurrentItemAtItsOffsetOnlyWhilePlaying) {
    // The image name "a/one" is looked up as assets/a/one.png, so the files must exist before
    // LoadFromXml is told to load textures.
    SavePng("assets/a/one.png", 2, 2, [](int, int) { return 0xFFFF0000u; });
    SavePng("assets/a/two.png", 2, 2, [](int, int) { return 0xFF0000FFu; });
    Xml xml(R"(<anim x="100" y="50" time="1"><item name="a/one" x="10" y="5"/><item name="a/two"/></anim>)");
    TCadrImage2 anim;
    anim.LoadFromXml(xml.Root(), true);
    ASSERT_TRUE(anim.GetFrame(0)->image.GetTexture());

    BeginTarget(128, 64);
    anim.Draw(1.0f);
    for (uint32_t p : ReadTarget()) ASSERT_EQ(p, 0u) << "idle animations draw nothing";

    anim.Reset();
    BeginTarget(128, 64);
    anim.Draw(1.0f);
    std::vector<uint32_t> pixels = ReadTarget();
    // Pixels are indexed as y * 128 + x. Position (100, 50) plus offset (10, 5) puts the 2 x 2
    // image at columns 110 to 111 and rows 55 to 56.
    EXPECT_EQ(pixels[55 * 128 + 110], 0xFFFF0000u);
    EXPECT_EQ(pixels[56 * 128 + 111], 0xFFFF0000u);
    EXPECT_EQ(pixels[55 * 128 + 109], 0u);
    EXPECT_EQ(pixels[50 * 128 + 100], 0u);

    // One step equal to the frame time of 1 is enough to reach the second item, which has no
    // offset and so lands on (100, 50) itself.
    anim.Update(1.0f);
    BeginTarget(128, 64);
    anim.Draw(1.0f);
    pixels = ReadTarget();
    EXPECT_EQ(pixels[50 * 128 + 100], 0xFF0000FFu);
    EXPECT_EQ(pixels[55 * 128 + 110], 0u);

    // Releasing drops the texture but keeps the frame, so the reload can bring it back without the
    // XML.
    anim.ReleaseTextures();
    EXPECT_FALSE(anim.GetFrame(0)->image.GetTexture());
    anim.ReloadTextures();
    EXPECT_TRUE(anim.GetFrame(0)->image.GetTexture());
}

namespace {

class Recorder : public TTimeCounterListener {
public:
    bool OnTimeChanged(TTimeCounter* counter) override {
        values.push_back(counter->GetValue());
        // The new value is already stored when the size is compared: with a limit of 2 the first
        // call answers true and the second false.
        return static_cast<int>(values.size()) < answerFalseAfter;
    }
    std::vector<float> values;
    int answerFalseAfter = 1000;
};

}  // namespace

TEST(TimeCounter, CountsAndReportsEveryChange) {
    TTimeCounter down;
    Recorder recorder;
    down.SetValue(10.0f);
    down.SetCountingDown(true);
    down.SetListener(&recorder);
    // 10 - 4 - 4 - 4 ends at -2: counting down neither stops nor clamps at zero.
    for (int i = 0; i < 3; ++i) down.Update(4.0f);
    EXPECT_EQ(recorder.values, (std::vector<float>{6.0f, 2.0f, -2.0f}));

    down.SetStopped(true);
    down.Update(4.0f);
    EXPECT_FLOAT_EQ(down.GetValue(), -2.0f);
    EXPECT_EQ(recorder.values.size(), 3u);

    TTimeCounter up;
    Recorder once;
    // A false answer makes the counter drop its listener, but counting goes on: four steps of 1.5
    // reach 6 with two values recorded.
    once.answerFalseAfter = 2;
    up.SetListener(&once);
    for (int i = 0; i < 4; ++i) up.Update(1.5f);
    EXPECT_EQ(once.values, (std::vector<float>{1.5f, 3.0f}));
    EXPECT_EQ(up.GetListener(), nullptr);
    EXPECT_FLOAT_EQ(up.GetValue(), 6.0f);
    up.SetListener(&once);  // set again, called again
    up.Update(1.0f);
    EXPECT_EQ(once.values.size(), 3u);
}

// Minutes are taken within the hour: 3725 s is 1 h 2 min 5 s and gives 2 and 5. The expected 12
// and 0 for 1.0e12 fit a limit of 2147483520, the largest float below 2^31: that is 35791392 full
// minutes, 12 past the hour.
TEST(TimeCounter, MinutesAndSecondsParts) {
    struct Case {
        float value;
        int32_t minutes, seconds;
    } cases[] = {
        {125.7f, 2, 5}, {59.99f, 0, 59}, {3600.0f, 0, 0}, {3725.0f, 2, 5},
        {-65.5f, -1, -5},  // toward zero
        {1.0e12f, 12, 0},  // far beyond the 32-bit range: saturates instead of overflowing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        TTimeCounter counter;
        counter.SetValue(c.value);
        EXPECT_EQ(counter.MinutesPart(), c.minutes);
        EXPECT_EQ(counter.SecondsPart(), c.seconds);
    }
}
