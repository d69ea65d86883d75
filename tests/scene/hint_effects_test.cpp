/*
 * Drives hint effects with hand-fed time steps and checks when they report being finished, how
 * many sparkles a field holds and how far the images move or shrink. Start delays are known only
 * as a range, so a test reads the delay from the effect first and measures the lifetime against
 * it, allowing about two steps of error. The help text test instead hangs local objects in the
 * shared engine context, which the fixture empties after the test body.
 */
#include "scene/hint_effects.h"

#include "scene/scene_profile.h"
#include "scene_fixture.h"

namespace {

class HintEffectsTest : public SceneTest {
protected:
    void TearDown() override {
        // The hooked objects are locals of a test body and are gone by the time this runs, so the
        // pointers are cleared before the base class tears down the rest.
        GetEngineContext().helpTextLine = nullptr;
        GetEngineContext().sceneProfile = nullptr;
        SceneTest::TearDown();
    }
};

struct RecordingLine : THelpTextLine {
    int shown = 0;
    void Show(const std::u16string&, float) override { ++shown; }
};

}  // namespace

// The four numbers are two opposite corners. 10,000 square pixels give 15 sparkles, while 400 give
// about 0.6, which counts as 0. Zero width gives none, and so do swapped corners, although -50
// times -50 would be a positive area.
TEST_F(HintEffectsTest, AHintFieldHoldsOneSparklePerSixHundredSixtySevenSquarePixels) {
    const struct {
        int32_t x1, y1, x2, y2;
        int32_t count;
    } cases[] = {{0, 0, 100, 100, 15}, {0, 0, 20, 20, 0}, {10, 10, 10, 200, 0}, {50, 50, 0, 0, 0}, {0, 0, 200, 100, 30}};
    for (const auto& c : cases) EXPECT_EQ(TEffectRoomXoHint(c.x1, c.y1, c.x2, c.y2).GetSparkleCount(), c.count);

    TEffectRoomXoHint field(100, 100, 200, 200);
    // One sparkle joins per update, so ten updates give 10; after 30 the count stands at the limit
    // of 15 for 100 by 100 pixels.
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(field.Update(0.01f));
    EXPECT_EQ(field.GetSparkles().Size(), 10u);
    for (int i = 0; i < 20; ++i) field.Update(0.01f);
    EXPECT_EQ(field.GetSparkles().Size(), 15u);
    // Empty areas never draw a position.
    TEffectRoomXoHint empty(50, 50, 0, 0);
    EXPECT_FALSE(empty.Update(0.1f));
    EXPECT_EQ(empty.GetSparkles().Size(), 0u);
    field.Draw();
}

TEST_F(HintEffectsTest, ASparkleRisesAndPulsesAfterItsDelay) {
    TEffectRoomXoItemHint sparkle(300, 400);
    const float delay = sparkle.GetStartDelay();
    EXPECT_GE(delay, 0.0f);
    EXPECT_LT(delay, 1.0f);
    EXPECT_FLOAT_EQ(sparkle.GetRise().currentY, 400.0f);
    float elapsed = 0.0f;
    bool finished = false;
    // The longest life is just under 3 seconds, so the 5 second bound only stops a sparkle that
    // never finishes.
    while (!finished && elapsed < 5.0f) {
        finished = sparkle.Update(0.05f);
        elapsed += 0.05f;
    }
    EXPECT_TRUE(finished);
    // Two legs of one second after the delay.
    EXPECT_NEAR(elapsed, delay + 2.0f, 0.11f);
    // Y falls as the sparkle rises: it must end at 362.5 or less, three quarters of a 50 pixel
    // rise.
    EXPECT_LE(sparkle.GetRise().currentY, 400.0f - 50.0f * 0.75f);
    EXPECT_FLOAT_EQ(sparkle.GetRise().currentX, 300.0f);
}

TEST_F(HintEffectsTest, ABlinkWaitsThenGrowsFadesAndTurns) {
    EffectBlink blink(20, 30, 2.0f, "textures/effect/single_particle", 5.0f);
    const float delay = blink.GetStartDelay();
    ASSERT_GT(delay, 0.0f);
    ASSERT_LT(delay, 5.0f);
    float elapsed = 0.0f;
    // Stops before the step that would reach the delay, so no update in this loop may report the
    // end.
    while (elapsed + 0.1f < delay) {
        EXPECT_FALSE(blink.Update(0.1f));
        elapsed += 0.1f;
    }
    EXPECT_FALSE(blink.IsFinished());
    int updates = 0;
    while (!blink.Update(0.1f) && updates < 100) ++updates;
    EXPECT_TRUE(blink.IsFinished());
    // Four seconds of pulse after the delay, within one step.
    EXPECT_NEAR(elapsed + 0.1f * static_cast<float>(updates + 1), delay + 4.0f, 0.21f);
    blink.Draw();
}

TEST_F(HintEffectsTest, TheBackArrowLivesItsTimeAndPulses) {
    TEffectBackHint arrow(600, 700, "textures/gui/backarrow", 6.0f);
    float smallest = 1.0f;
    for (int i = 0; i < 59; ++i) {
        EXPECT_FALSE(arrow.Update(0.1f)) << i;
        smallest = std::min(smallest, arrow.GetImage().GetScaleX());
        EXPECT_LE(arrow.GetImage().GetScaleX(), 1.0f);
    }
    EXPECT_NEAR(smallest, 0.9f, 1e-3f);
    // 59 steps make 5.9 seconds; 0.11 instead of 0.1 gets past 6 even if the float sum falls
    // slightly short.
    EXPECT_TRUE(arrow.Update(0.11f));
    EXPECT_TRUE(arrow.IsFinished());
}

TEST_F(HintEffectsTest, TheHelpLineNeedsTheHookAndAProfileThatWantsIt) {
    RecordingLine line;
    ShowHelpText(u"tip", 2.0f);
    GetEngineContext().helpTextLine = &line;
    ShowHelpText(u"tip", 2.0f);
    EXPECT_EQ(line.shown, 0);
    THopaBaseUserInfo profile;
    GetEngineContext().sceneProfile = &profile;
    ShowHelpText(u"tip", 2.0f);
    EXPECT_EQ(line.shown, 0);
    profile.helpTextOn = true;
    ShowHelpText(u"tip", 2.0f);
    EXPECT_EQ(line.shown, 1);
}
