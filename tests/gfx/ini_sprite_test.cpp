/*
 * Checks how AnimObject2 turns the text of an INI file into frames, delays, scales, angles and
 * colours, and what a sprite is left with when keys, frames or the file itself are missing. A test
 * writes the file under assets/ in its sandbox, loads it by the path below that folder and
 * compares the getters with the expected lists. Angles stand in the file in degrees and come back
 * in radians, so Degrees converts them before ExpectNear compares. The first test also follows the
 * loaded sprite through Reset, Finish and CopyFrom.
 */
#include "gfx/ini_sprite.h"

#include <cmath>
#include <string>
#include <vector>

#include "data/ini.h"
#include "support/sandbox.h"

namespace {

// Degrees times this give radians and dividing goes back, so 90 in a file is about 1.5708 in the
// sprite. The rounding on the way is why float lists are compared with a tolerance.
constexpr float kRad = 3.1415927f / 180.0f;

// INI text with CR LF line ends from lines given without them.
std::string Ini(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

class CountingSprite : public AnimObject2 {
public:
    void OnSpritePositionChanged() override { ++positionChanges; }
    // Notes what the loader hands over, then lets the base class do the real parsing, so the
    // checks still cover AnimObject2. It keeps the size of the second section and not the pointer,
    // so nothing here depends on how long that section lives.
    void LoadSpriteSection(const IniSection_t& section, const IniSection_t* second,
                           const std::string& fileName) override {
        sawSecond = second != nullptr;
        if (second != nullptr) secondSize = second->Size();
        AnimObject2::LoadSpriteSection(section, second, fileName);
    }
    int positionChanges = 0;
    bool sawSecond = false;
    size_t secondSize = 0;
};

std::vector<float> Degrees(const std::vector<float>& radians) {
    std::vector<float> out;
    for (float r : radians) out.push_back(r / kRad);
    return out;
}

void ExpectNear(const std::vector<float>& got, const std::vector<float>& want) {
    // The sizes must agree before the loop may index `want`. A failed ASSERT_EQ leaves only this
    // helper, not the calling test, so the later checks of a case still run.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-3) << i;
}

class IniSpriteTest : public testsupport::SandboxTest {};

}  // namespace

TEST_F(IniSpriteTest, ReadsTheMainSection) {
    Box().WriteFile("assets/sprites/star.ini",
                    Ini({"; a sprite", "[Main]", "Sprite=StarFrames", "X=12.5", "Y=-3", "NeverEnding=0",
                         "StayOnLast=1", "Frames=4, 5,6 ,, 7", "FrameDelay=50", "Scales=0.5,2", "Angles=10,20",
                         "DrawAdditive=1", "StartColor=FF00FF00", "EndColor=0x80FFFFFF", "ColorDelay=5",
                         "StartFrame=2", "[StarFrames]", "Frames=1", "X=99"}));
    CountingSprite sprite;
    // A sprite that has loaded nothing already counts as finished and held; it takes Reset,
    // further down, to set it running.
    EXPECT_TRUE(sprite.IsFinished());
    EXPECT_TRUE(sprite.IsHeld());
    EXPECT_FALSE(sprite.IsRunning());
    ASSERT_TRUE(sprite.LoadFromIni("sprites/star.ini"));

    EXPECT_TRUE(sprite.sawSecond);
    // "Sprite=StarFrames" makes the loader pass that section as the second one; its two keys are
    // "Frames" and "X".
    EXPECT_EQ(sprite.secondSize, 2u);
    // "X" and "Y" are both set by the load, yet the hook is called once for the pair.
    EXPECT_EQ(sprite.positionChanges, 1);
    EXPECT_FLOAT_EQ(sprite.GetSpriteX(), 12.5f);  // from "Main", not the named section
    EXPECT_FLOAT_EQ(sprite.GetSpriteY(), -3.0f);
    EXPECT_FALSE(sprite.GetNeverEnding());
    EXPECT_TRUE(sprite.GetStayOnLast());
    // Blanks around a number and the empty item between two commas are dropped, so "4, 5,6 ,, 7"
    // gives four frames.
    EXPECT_EQ(sprite.GetFrames(), (std::vector<int32_t>{4, 5, 6, 7}));
    EXPECT_EQ(sprite.GetFrameCount(), 4);
    EXPECT_EQ(sprite.GetFrameDelays(), (std::vector<int32_t>{50, 50, 50, 50}));
    // Lists shorter than the frames are filled up: scales with 1, angles with 0.
    ExpectNear(sprite.GetScales(), {0.5f, 2.0f, 1.0f, 1.0f});
    ExpectNear(Degrees(sprite.GetAngles()), {10.0f, 20.0f, 0.0f, 0.0f});
    EXPECT_TRUE(sprite.GetDrawAdditive());
    EXPECT_EQ(sprite.GetStartColor(), 0xFF00FF00u);
    EXPECT_EQ(sprite.GetEndColor(), 0x80FFFFFFu);
    // A start and an end colour become a list of three that returns to the start. The colours are
    // read as hexadecimal with or without "0x".
    EXPECT_EQ(sprite.GetColors(), (std::vector<uint32_t>{0xFF00FF00u, 0x80FFFFFFu, 0xFF00FF00u}));
    EXPECT_EQ(sprite.GetColorDelay(), 5);
    EXPECT_EQ(sprite.GetStartFrame(), 2);

    sprite.Reset();
    EXPECT_TRUE(sprite.IsRunning());
    EXPECT_FALSE(sprite.IsHeld());
    EXPECT_EQ(sprite.GetCurrentFrame(), 2);
    EXPECT_FALSE(sprite.SpriteHook());
    sprite.Finish();
    EXPECT_FALSE(sprite.IsRunning());
    EXPECT_TRUE(sprite.SpriteHook());

    CountingSprite copy;
    copy.CopyFrom(sprite);
    EXPECT_EQ(copy.positionChanges, 1);
    EXPECT_EQ(copy.GetFrames(), sprite.GetFrames());
    EXPECT_EQ(copy.GetColors(), sprite.GetColors());
    EXPECT_EQ(copy.GetCurrentFrame(), 2);
    EXPECT_FLOAT_EQ(copy.GetSpriteX(), 12.5f);
    EXPECT_TRUE(copy.IsFinished());
    // Copying a sprite onto itself must not fire the position hook again, so the count stays at 1.
    copy.CopyFrom(copy);
    EXPECT_EQ(copy.positionChanges, 1);
}

TEST_F(IniSpriteTest, ListsAndDefaults) {
    // One row is one file and the lists it must give. With frames, a list is cut or filled to
    // their count: delays 10,20 over three frames become 10,20,0. Without frames, listed scales
    // and angles stay as written while the delays are empty. A "Color" of 0 counts as no colour,
    // so its list stays empty.
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<int32_t> delays;
        std::vector<float> scales;
        std::vector<float> angles;  // degrees
        std::vector<uint32_t> colours;
    } cases[] = {
        {"no keys", {"[Main]"}, {}, {}, {}, {}},
        {"no frames, listed floats", {"[Main]", "FrameDelays=1,2", "Scales=1.5, 2.5", "Angles=10"}, {}, {1.5f, 2.5f},
         {10.0f}, {}},
        {"delays cut to the frames", {"[Main]", "Frames=1,2,3", "FrameDelays=10,20"}, {10, 20, 0},
         {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, {}},
        {"more delays than frames", {"[Main]", "Frames=1,2", "FrameDelays=10,20,30"}, {10, 20}, {1, 1}, {0, 0}, {}},
        {"one values", {"[Main]", "Frames=1,2,3", "FrameDelay=50", "Scale=0.25", "Angle=45"}, {50, 50, 50},
         {0.25f, 0.25f, 0.25f}, {45, 45, 45}, {}},
        {"one colour", {"[Main]", "Frames=1,2", "Color=FF102030"}, {0, 0}, {1, 1}, {0, 0}, {0xFF102030u, 0xFF102030u}},
        {"colour 0", {"[Main]", "Frames=1,2", "Color=0"}, {0, 0}, {1, 1}, {0, 0}, {}},
        {"listed colours", {"[Main]", "Frames=1,2,3", "Colors=FF0000FF,FF00FF00", "Color=FFFFFFFF"}, {0, 0, 0},
         {1, 1, 1}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box().WriteFile("assets/sprites/case.ini", Ini(c.lines));
        // The sprite is new for each row because the file name is reused, and values from the row
        // before must not show through.
        AnimObject2 sprite;
        ASSERT_TRUE(sprite.LoadFromIni("sprites/case.ini"));
        EXPECT_EQ(sprite.GetFrameDelays(), c.delays);
        ExpectNear(sprite.GetScales(), c.scales);
        ExpectNear(Degrees(sprite.GetAngles()), c.angles);
        EXPECT_EQ(sprite.GetColors(), c.colours);
        EXPECT_TRUE(sprite.GetNeverEnding());
    }
}

TEST_F(IniSpriteTest, DeltaAngleSteps) {
    // The step's sign gives the direction and the frame count the size: 360 / 5 frames = 72
    // degrees, so 90 runs 162, 234, 306, then 378 wraps to 18. A step of 5 turns as far as a step
    // of 1. Exactly 360 is kept, as the first row shows.
    struct Case {
        const char* step;
        const char* angle;
        const char* frames;
        std::vector<float> want;  // degrees
    } cases[] = {
        {"1", "90", "1,2,3,4", {90, 180, 270, 360}},
        {"1", "90", "1,2,3,4,5", {90, 162, 234, 306, 18}},  // past 360 wraps back
        {"-1", "0", "1,2,3,4", {0, -90, -180, -270}},
        {"5", "300", "1,2,3", {300, 60, 180}},
        {"0", "45", "1,2,3", {45, 45, 45}},  // no direction: every frame keeps "Angle"
        {"1", "30", "", {}},                 // no frames: no angles
        {"0", "30", "", {}},
        {"", "30", "1,2", {30, 30}},         // a present key without digits is a step of 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << " " << c.angle << " [" << c.frames << "]");
        // "Angles" is in the file for every row to show that its list is ignored once
        // "UseDeltaAngle" is present, even with a step of 0.
        Box().WriteFile("assets/sprites/delta.ini",
                        Ini({"[Main]", std::string("UseDeltaAngle=") + c.step, std::string("Angle=") + c.angle,
                             std::string("Frames=") + c.frames, "Angles=1,2,3,4,5,6"}));
        AnimObject2 sprite;
        ASSERT_TRUE(sprite.LoadFromIni("sprites/delta.ini"));
        ExpectNear(Degrees(sprite.GetAngles()), c.want);
    }
}

TEST_F(IniSpriteTest, RandomAngleAndMissingFile) {
    // "RandomAngle" has neither "=" nor a value here: the test expects a bare key to load, with
    // the angle in radians within one turn.
    Box().WriteFile("assets/sprites/random.ini", Ini({"[Main]", "RandomAngle", "Frames=1"}));
    AnimObject2 sprite;
    ASSERT_TRUE(sprite.LoadFromIni("sprites/random.ini"));
    EXPECT_GE(sprite.GetAngle(), 0.0f);
    EXPECT_LT(sprite.GetAngle(), 6.28f);

    AnimObject2 missing;
    // A failed load returns false and leaves the sprite as it was constructed: finished, held and
    // without frames.
    EXPECT_FALSE(missing.LoadFromIni("sprites/none.ini"));
    EXPECT_TRUE(missing.IsFinished());
    EXPECT_TRUE(missing.IsHeld());
    EXPECT_EQ(missing.GetFrameCount(), 0);

    // Lines ended by a lone LF are one line: the keys after "[Main]" are not keys.
    Box().WriteFile("assets/sprites/lf.ini", "[Main]\r\nFrames=1,2\nX=5\r\n");
    AnimObject2 lf;
    ASSERT_TRUE(lf.LoadFromIni("sprites/lf.ini"));
    // The load succeeds because "[Main]" ends in CR LF, but "X=5" is swallowed by the line of
    // "Frames", so x keeps its default.
    EXPECT_FLOAT_EQ(lf.GetSpriteX(), 0.0f);
}
