/*
 * Steps the faders and shadows through simulated time and checks their alpha, their state and the
 * order of their listener calls. The recording listeners turn callbacks into event lists, and the
 * fader's listener also stamps them with a clock that Advance moves forward. Most checks need no
 * video because they drive Update directly with a fixed step. The last test runs under the video
 * fixture and reads back a drawn pixel.
 */
#include "gfx/fader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/video_fixture.h"

namespace {

// 1/64 s steps add up exactly in floats.
constexpr float kStep = 1.0f / 64.0f;

// One fader callback with the listener's clock at that moment, in seconds.
struct TEvent {
    std::string what;
    float at;
};

// The listener has no clock of its own: now changes only when Advance moves it, so code that calls
// Update directly leaves the stamps standing still.
class TRecordingFaderListener : public TFaderListener {
public:
    void OnFaderStarted(TFader*) override { events.push_back({"started", now}); }
    void OnFaderMiddle(TFader*) override { events.push_back({"middle", now}); }
    void OnFaderFinished(TFader*) override { events.push_back({"finished", now}); }
    std::vector<TEvent> events;
    float now = 0.0f;
};

class TRecordingShadowListener : public TShadowListener {
public:
    void OnShadowShown() override { events.push_back("shown"); }
    void OnShadowHidden() override { events.push_back("hidden"); }
    std::vector<std::string> events;
};

// Runs the fader in steps until the time has passed.
void Advance(TFaderShadow& fader, TRecordingFaderListener& listener, float seconds) {
    const float end = listener.now + seconds;
    while (listener.now < end) {
        // The clock moves before the update, so an event raised inside a step carries the time at
        // the end of that step.
        listener.now += kStep;
        fader.Update(kStep);
    }
}

class FaderTest : public VideoTest {};

}  // namespace

TEST(FaderShadow, DarkensReportsTheMiddleLightensHoldsAndFinishesAfterOnePointTwoSeconds) {
    TRecordingFaderListener listener;
    TFaderShadow fader(&listener);
    EXPECT_EQ(fader.GetState(), TFaderShadow::kIdle);
    fader.Start();
    Advance(fader, listener, 0.25f);
    // Darkening to full takes 0.5 s, so a quarter of a second, 16 steps, gives half the alpha.
    EXPECT_FLOAT_EQ(fader.GetAlpha(), 0.5f);
    Advance(fader, listener, 2.0f);
    ASSERT_EQ(listener.events.size(), 3u);
    EXPECT_EQ(listener.events[0].what, "started");
    EXPECT_EQ(listener.events[1].what, "middle");
    EXPECT_FLOAT_EQ(listener.events[1].at, 0.5f);
    EXPECT_EQ(listener.events[2].what, "finished");
    // The hold of 0.2 s ends in the first update at or after 1.2 s.
    EXPECT_GE(listener.events[2].at, 1.2f);
    // 1.2 s is 76.8 steps of 1/64 s, so the end falls in step 77, at 1.203125 s. The window of one
    // step allows for that.
    EXPECT_LT(listener.events[2].at, 1.2f + kStep);
    EXPECT_EQ(fader.GetState(), TFaderShadow::kIdle);
    EXPECT_FLOAT_EQ(fader.GetAlpha(), 0.0f);
}

TEST(FaderShadow, WithoutAHoldTheEndComesWithTheLastLighteningStep) {
    TRecordingFaderListener listener;
    TFaderShadow fader(&listener);
    fader.SetHoldTime(0.0f);
    fader.Start();
    Advance(fader, listener, 1.0f);
    ASSERT_EQ(listener.events.size(), 3u);
    EXPECT_FLOAT_EQ(listener.events[2].at, 1.0f);
}

TEST(FaderShadow, StayingDarkEndsAtTheTargetAndNeverReportsTheMiddle) {
    TRecordingFaderListener listener;
    TFaderShadow fader(&listener);
    // Staying dark leaves out the lightening half: neither the middle nor the finish is reported
    // and the state does not return to idle, so a caller cannot wait for those callbacks.
    fader.SetStayDark(true);
    fader.FadeBetween(0.0f, 0.7f, 0.2f);
    Advance(fader, listener, 1.0f);
    EXPECT_FLOAT_EQ(fader.GetAlpha(), 0.7f);
    ASSERT_EQ(listener.events.size(), 1u);
    EXPECT_EQ(listener.events[0].what, "started");
    EXPECT_EQ(fader.GetState(), TFaderShadow::kDarkening);
}

TEST(Shadow, ShowsReportsFadesOutAndReportsHidden) {
    TRecordingShadowListener listener;
    TShadow shadow(&listener);
    shadow.SetTargetAlpha(0.6f);
    shadow.Show();
    int completions = 0;
    // Update returns true once, in the step that completes the whole run, and false in the other
    // 191 steps.
    for (int i = 0; i < 64 * 3; ++i) completions += shadow.Update(kStep) ? 1 : 0;
    EXPECT_EQ(listener.events, (std::vector<std::string>{"shown", "hidden"}));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(shadow.IsHidden());
    EXPECT_FLOAT_EQ(shadow.GetAlpha(), 0.0f);
}

TEST(Shadow, HidingEarlyFadesOutFromTheAlphaReachedAndStayWaitsForHide) {
    TRecordingShadowListener listener;
    TShadow shadow(&listener);
    shadow.Show();
    for (int i = 0; i < 16; ++i) shadow.Update(kStep);  // a quarter of the way
    EXPECT_FLOAT_EQ(shadow.GetAlpha(), 0.25f);
    shadow.Hide();
    shadow.Update(kStep);
    EXPECT_LT(shadow.GetAlpha(), 0.25f);
    // The fade-out gets its own time for whatever alpha is left. At the fade-in's speed of 1/64 a
    // step, the alpha would already be about 0.234, below this bound.
    EXPECT_GT(shadow.GetAlpha(), 0.24f);
    for (int i = 0; i < 64; ++i) shadow.Update(kStep);
    // Hidden before it was fully dark, the shadow never reports that it was shown.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"hidden"}));

    TRecordingShadowListener stayListener;
    TShadow stay(&stayListener);
    stay.SetStay(true);
    stay.Show();
    for (int i = 0; i < 64 * 3; ++i) stay.Update(kStep);
    EXPECT_FLOAT_EQ(stay.GetAlpha(), 1.0f);
    EXPECT_EQ(stayListener.events, (std::vector<std::string>{"shown"}));
    stay.Hide();
    for (int i = 0; i < 64 * 2; ++i) stay.Update(kStep);
    EXPECT_EQ(stayListener.events, (std::vector<std::string>{"shown", "hidden"}));

    TRecordingShadowListener idleListener;
    TShadow idle(&idleListener);
    // A shadow that was never shown must not report completion or call its listener, however often
    // it is updated.
    for (int i = 0; i < 64; ++i) EXPECT_FALSE(idle.Update(kStep));
    EXPECT_FLOAT_EQ(idle.GetAlpha(), 0.0f);
    EXPECT_TRUE(idleListener.events.empty());
}

TEST_F(FaderTest, TheFaderDrawsItsImageAtTheTweensAlpha) {
    SavePng("assets/textures/gui/sh1.png", 8, 8, [](int, int) { return 0xFF000000u; });
    // A null listener is accepted, and Start and Update run without one.
    TFaderShadow fader(nullptr);
    fader.Start();
    fader.Update(0.25f);
    BeginTarget(8, 8, 0xFFFFFFFF);
    fader.Draw();
    const uint32_t half = ReadTarget()[0];
    // Black at alpha 0.5 over white leaves about 255 * 0.5 = 128 in the blue byte. The tolerance
    // of 2 covers rounding in the blend.
    EXPECT_NEAR(static_cast<int>(half & 0xFF), 128, 2);

    fader.ReloadTextures();
    EXPECT_TRUE(fader.GetImage().GetTexture());
}
