// The board's effects on a fake clock: the caption's fade in, hold and leave; the sparks
// flying to their targets; the hint's rolling rings; the celebration rings' cycles.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/effect_change3_one.h"
#include "game/effect_go.h"
#include "game/effect_hint.h"
#include "game/effect_remover.h"
#include "gfx/video_fixture.h"
#include "support/sandbox.h"

namespace fs = std::filesystem;

namespace {

// Every call in order, as "name" or "name:argument".
struct TRecorder : EffectGoListener, EffectRemoverListener {
    void OnEffectFinished(DrawObject& effect) override {
        calls.push_back("finished");
        last = &effect;
    }
    void OnEffectCyclesDone() override { calls.push_back("cycles"); }
    void OnEffectStarted(DrawObject& effect) override {
        calls.push_back("started");
        last = &effect;
    }
    void OnRemoverFinished(EffectRemover&) override { calls.push_back("remover"); }
    void OnTargetReached(EffectRemover&, int32_t index) override { calls.push_back("target:" + std::to_string(index)); }

    std::vector<std::string> calls;
    DrawObject* last = nullptr;
};

using Calls = std::vector<std::string>;

// Updates in steps of dt until the effect finishes; answers the time taken, or -1.
float RunUntilFinished(DrawObject& effect, float dt, float limit) {
    float t = 0.0f;
    while (t < limit) {
        t += dt;
        if (effect.Update(dt)) return t;
    }
    return -1.0f;
}

class BoardEffectsTest : public testsupport::SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        std::srand(7);
    }
    TRecorder mListener;
};

}  // namespace

TEST_F(BoardEffectsTest, CaptionFadesInHoldsAndLeavesOnTime) {
    EffectGo go("textures/loc/levelcompletetext", 683, 384, 0.0f, &mListener, 1, 0.5f);
    EXPECT_EQ(go.GetKind(), 1);
    EXPECT_FLOAT_EQ(go.GetFadeValue(), 0.0f);
    EXPECT_FALSE(go.Update(0.39f));
    EXPECT_EQ(go.GetState(), 0);
    EXPECT_GT(go.GetFadeValue(), 0.9f);
    // Fully shown at 0.4 s: from here it waits for its leave.
    go.Update(0.02f);
    EXPECT_EQ(go.GetState(), 1);
    EXPECT_FLOAT_EQ(go.GetFadeValue(), 1.0f);
    go.Update(0.58f);
    EXPECT_TRUE(mListener.calls.empty());
    // It begins to leave one second after its creation...
    go.Update(0.02f);
    EXPECT_EQ(go.GetState(), 2);
    EXPECT_EQ(mListener.calls, (Calls{"started"}));
    EXPECT_EQ(mListener.last, &go);
    // ...growing while it fades out over half a second.
    EXPECT_FALSE(go.Update(0.47f));
    EXPECT_GT(go.GetScaleValue(), 1.0f);
    EXPECT_LT(go.GetScaleValue(), 1.1f);
    EXPECT_GT(go.GetFadeValue(), 0.0f);
    EXPECT_TRUE(go.Update(0.04f));
    EXPECT_EQ(mListener.calls, (Calls{"started", "finished"}));
    EXPECT_TRUE(go.Update(0.1f));
    EXPECT_EQ(mListener.calls.size(), 2u);
}

TEST_F(BoardEffectsTest, ACaptionHeldPastOneSecondLeavesRightAfterItsHold) {
    EffectGo go("textures/loc/timebonus", 0, 0, 2.0f, nullptr, 0, 1.5f);
    go.Update(1.0f);
    go.Update(0.99f);
    EXPECT_EQ(go.GetState(), 0);
    go.Update(0.02f);
    EXPECT_EQ(go.GetState(), 1);
    go.Update(0.01f);
    EXPECT_EQ(go.GetState(), 2);
    EXPECT_FLOAT_EQ(RunUntilFinished(go, 0.25f, 5.0f), 1.5f);
}

TEST_F(BoardEffectsTest, SparksWithoutTargetsFinishOnTheFirstUpdate) {
    EffectRemover remover(10, 10, {}, &mListener);
    EXPECT_TRUE(remover.Update(0.016f));
    EXPECT_EQ(mListener.calls, (Calls{"remover"}));
    EXPECT_TRUE(remover.Update(0.016f));
    EXPECT_EQ(mListener.calls.size(), 1u);
}

TEST_F(BoardEffectsTest, SparksReportEachTargetOnceAndFinishWhenTheTrailHasFaded) {
    EffectRemover remover(100, 100, {{400, 100}, {100, 500}, {700, 700}}, &mListener);
    const float dt = 1.0f / 64.0f;
    float t = 0.0f;
    float arrived = -1.0f;
    size_t mostSparks = 0;
    while (t < 10.0f && !remover.Update(dt)) {
        t += dt;
        mostSparks = std::max(mostSparks, remover.GetSparkCount());
        if (arrived < 0.0f && remover.AllArrived()) arrived = t;
    }
    ASSERT_LT(t, 10.0f);
    // Every spark travels its arc at 0.8 path lengths a second.
    EXPECT_GT(arrived, 1.2f);
    EXPECT_LT(arrived, 1.3f);
    EXPECT_EQ(mListener.calls, (Calls{"target:0", "target:1", "target:2", "remover"}));
    // Three new trail sparks each update while flying; each fades in about 34 updates.
    EXPECT_GE(mostSparks, 90u);
    EXPECT_EQ(remover.GetSparkCount(), 0u);
}

TEST_F(BoardEffectsTest, SparksFlyToFiveTargetsAtMostAndReachTheStartPointAtOnce) {
    std::vector<TPoint> targets;
    for (int i = 0; i < 7; ++i) targets.push_back({i * 50, 300});
    targets[0] = {20, 30};  // the start point itself
    EffectRemover remover(20, 30, targets, &mListener);
    ASSERT_EQ(remover.GetTargets().size(), EffectRemover::kMaxTargets);
    remover.Update(0.01f);
    EXPECT_EQ(mListener.calls, (Calls{"target:0"}));
    EXPECT_EQ(remover.GetSparkCount(), 5u);
    ASSERT_GT(RunUntilFinished(remover, 0.05f, 10.0f), 0.0f);
    EXPECT_EQ(mListener.calls, (Calls{"target:0", "target:1", "target:2", "target:3", "target:4", "remover"}));
    const uint32_t colors[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFF00FFu, 0xFF00FFFFu};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(EffectRemover::TargetColor(i), colors[i]);
}

TEST_F(BoardEffectsTest, HintRingsRollOnTheirCircleAndFadeOut) {
    DrawObject target;
    EffectHint hint(300, 200, &target);
    EXPECT_EQ(hint.GetOwner(), &target);
    const float dt = 0.05f;
    hint.Update(dt);
    EXPECT_EQ(hint.GetParticles().Size(), 6u);
    for (int i = 1; i < EffectHint::kRings; ++i) hint.Update(dt);
    EXPECT_EQ(hint.GetRingsLeft(), 0);
    EXPECT_EQ(hint.GetParticles().Size(), 120u);
    // Each particle stays on the circle of radius 50 times the square root of 2.
    const double radius = EffectHint::kRadius * std::sqrt(2.0);
    for (size_t i = 0; i < hint.GetParticles().Size(); ++i) {
        const auto* p = static_cast<const RollingParticle*>(hint.GetParticles().GetItem(i).drawable);
        EXPECT_NEAR(std::hypot(p->GetPositionX() - 300, p->GetPositionY() - 200), radius, 2.0);
        EXPECT_GT(p->GetFade(), 0.0f);
    }
    // The last ring fades out 2.5 s after it was added.
    const float rest = RunUntilFinished(hint, dt, 10.0f);
    EXPECT_GT(rest, 2.4f);
    EXPECT_LT(rest, 2.6f);
    EXPECT_TRUE(hint.GetParticles().IsEmpty());
}

TEST_F(BoardEffectsTest, RingsRunTheirCyclesThenTellTheListener) {
    const struct {
        int32_t repeat;
        float delay;
        float earliest, latest;
    } cases[] = {{1, 0.0f, 0.5f, 0.62f}, {3, 0.0f, 1.5f, 1.83f}, {1, 1.0f, 1.5f, 1.62f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.repeat) + " cycles after " + std::to_string(c.delay));
        TRecorder listener;
        EffectChange3One ring(100.0f, 100.0f, 0.5f, 2.0f, 0.7f, false);
        ring.repeatCount = c.repeat;
        ring.startDelay = c.delay;
        ring.listener = &listener;
        EXPECT_GE(ring.GetScaleValue(), 0.35f);
        EXPECT_LE(ring.GetScaleValue(), 0.4f);
        EXPECT_FLOAT_EQ(ring.GetFadeValue(), 0.7f);
        const float t = RunUntilFinished(ring, 0.01f, 10.0f);
        EXPECT_GE(t, c.earliest);
        EXPECT_LE(t, c.latest);
        EXPECT_EQ(ring.GetCyclesDone(), c.repeat);
        EXPECT_EQ(listener.calls, (Calls{"cycles", "finished"}));
        EXPECT_EQ(listener.last, &ring);
    }

    // A delayed ring stands still; an endless one never ends.
    EffectChange3One delayed(0.0f, 0.0f, 0.5f, 2.0f, 0.7f, true);
    delayed.startDelay = 0.5f;
    const float start = delayed.GetScaleValue();
    EXPECT_FALSE(delayed.Update(0.3f));
    EXPECT_FLOAT_EQ(delayed.GetScaleValue(), start);
    EXPECT_EQ(delayed.GetImage().GetTextureName(), "textures/effect/rings/ringwhite");

    TRecorder none;
    EffectChange3One endless(0.0f, 0.0f, 0.2f, 1.5f, 1.0f, false);
    endless.repeatCount = EffectChange3One::kEndless;
    endless.listener = &none;
    EXPECT_LT(RunUntilFinished(endless, 0.05f, 10.0f), 0.0f);
    EXPECT_TRUE(none.calls.empty());
}

// Every image the effects name is made by the build.
TEST(BoardEffectImages, AreStagedWithTheGame) {
    const fs::path staged = fs::path(LUMOVEX_BINARY_DIR) / "assets";
    for (const char* name : {"textures/effect/adot_alpha", "textures/effect/particles", "textures/effect/rings/ringwhite",
                             "textures/rings/ringyellow", "textures/rings/ringblue", "textures/rings/ringgreen",
                             "textures/rings/ovalyellow", "textures/rings/ovalblue", "textures/rings/ovalgreen",
                             "textures/loc/levelcompletetext", "textures/loc/timebonus", "textures/loc/timeisover"}) {
        EXPECT_TRUE(fs::exists(staged / (std::string(name) + ".png"))) << name;
    }
}

// Drawn, a ring adds its colour at its fade's alpha times the parent's.
class BoardEffectsDrawTest : public VideoTest {};

TEST_F(BoardEffectsDrawTest, ARingDrawsAdditivelyAtItsFadeTimesTheParentAlpha) {
    SavePng("assets/textures/ring.png", 8, 8, [](int, int) { return 0xFF808080u; });
    EffectChange3One ring(16.0f, 16.0f, 1.0f, 1.0f, 1.0f, false);
    ring.SetImage("textures/ring");
    ring.Update(0.5f);  // fade 0.5
    BeginTarget(32, 32, 0xFF202020u);
    ring.Draw(0.5f);
    const std::vector<uint32_t> px = ReadTarget();
    // 0x20 + 0x80 * 0.5 * 0.5 = 0x40 at the centre; untouched far away.
    EXPECT_NEAR(static_cast<int>(px[16 * 32 + 16] & 0xFF), 0x40, 3);
    EXPECT_EQ(px[0] & 0xFFFFFF, 0x202020u);
}
