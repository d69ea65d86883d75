#include "app/frame_pacer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr uint64_t kMs = 1000000;
constexpr uint64_t kSecond = 1000 * kMs;
constexpr uint64_t kFrame = kSecond / 60;

using TPresent = TFramePacer::TPresent;

// A fake clock that only the test, the sleep and a waiting present move; every sleep ends
// `gOversleep` late.
uint64_t gNow = 0;
uint64_t gOversleep = 0;
std::vector<uint64_t> gSlept;
uint64_t FakeNow() { return gNow; }
void FakeSleep(uint64_t ns) {
    gSlept.push_back(ns);
    gNow += ns + gOversleep;
}

class FramePacerTest : public ::testing::Test {
protected:
    void SetUp() override {
        gNow = 5 * kSecond;
        gOversleep = 0;
        gSlept.clear();
        mPacer.SetClock(FakeNow, FakeSleep);
    }
    // One pass whose work takes `work`, then its present: one that waits holds it until the
    // next refresh of a display of that period. Answers the time the pass began.
    uint64_t Pass(uint64_t work, TPresent present = TPresent::kReturnsAtOnce, uint64_t waitsForRefresh = 0) {
        const uint64_t start = gNow;
        mPacer.BeginPass();
        gNow += work;
        if (waitsForRefresh != 0) gNow = (gNow / waitsForRefresh + 1) * waitsForRefresh;
        mPacer.EndPass(present);
        return start;
    }
    // Passes over that much fake time; answers how many began in it.
    int PassesOver(uint64_t span, uint64_t work, TPresent present, uint64_t waitsForRefresh = 0) {
        const uint64_t end = gNow + span;
        int passes = 0;
        while (gNow < end) {
            Pass(work, present, waitsForRefresh);
            ++passes;
        }
        return passes;
    }
    TFramePacer mPacer;
};

}  // namespace

// Sixty passes a second, each ending 0.4 ms late from its sleep: the passes stay on the
// 1/60 s steps of the first one instead of falling 0.4 ms further behind each frame.
TEST_F(FramePacerTest, PassesSleepUntilTheirDeadlineWithoutDrift) {
    gOversleep = 400000;
    const uint64_t first = Pass(3 * kMs);
    ASSERT_EQ(gSlept.size(), 1u);
    EXPECT_EQ(gSlept[0], kFrame - 3 * kMs);  // the rest of the frame
    uint64_t start = first;
    for (uint64_t n = 1; n <= 600; ++n) {
        start = Pass(3 * kMs);
        const uint64_t nominal = first + n * kSecond / 60;
        EXPECT_GE(start, nominal);
        EXPECT_LE(start, nominal + gOversleep);
    }
    // Ten seconds of frames take ten seconds, give or take the last sleep's lateness.
    EXPECT_LE(start + kFrame - first, 10 * kSecond + kFrame + gOversleep);
    EXPECT_EQ(gSlept.size(), 601u);
}

// A pass of 50 ms misses three deadlines: it gets no sleep, and the passes after it do not
// race through the frames it missed; they keep 1/60 s steps from where it ended.
TEST_F(FramePacerTest, ASlowPassStartsANewScheduleInsteadOfHurrying) {
    Pass(2 * kMs);
    Pass(50 * kMs);
    EXPECT_EQ(gSlept.size(), 1u);
    const uint64_t restart = Pass(2 * kMs);
    ASSERT_EQ(gSlept.size(), 2u);
    EXPECT_EQ(gSlept[1], kFrame - 2 * kMs);
    EXPECT_EQ(Pass(2 * kMs), restart + kFrame);
    // The new schedule is counted: the frames it gave up are not lost without a trace.
    EXPECT_EQ(mPacer.GetRestartCount(), 1u);

    // A pass a little over its frame is made up by the next one, which stays on the steps.
    const uint64_t before = Pass(20 * kMs);
    EXPECT_EQ(Pass(2 * kMs), before + 20 * kMs);
    EXPECT_EQ(Pass(2 * kMs), before + 2 * kSecond / 60);
    EXPECT_EQ(mPacer.GetRestartCount(), 1u);
    EXPECT_EQ(mPacer.GetPassCount(), 7u);
}

// The renderer asked for vsync, but its presents return at once (a software rasteriser, a
// compositor, a minimised window): after one short watch the passes sleep to sixty a
// second, and the watches that come back every few seconds cost a burst of at most
// kWatchedPresents unslept passes each.
TEST_F(FramePacerTest, PresentsThatReturnAtOnceAreSleptOutWhateverTheRendererSays) {
    const int passes = PassesOver(60 * kSecond, 1 * kMs, TPresent::kMayWait);
    EXPECT_FALSE(mPacer.IsDisplayPaced());
    const int watches = 1 + static_cast<int>(60 * 60 / TFramePacer::kPassesBetweenWatches);
    EXPECT_GE(passes, 60 * 60);
    EXPECT_LE(passes, 60 * 60 + 1 + watches * static_cast<int>(TFramePacer::kWatchedPresents));
    // Never more unslept passes in a row than one watch takes.
    size_t unslept = 0;
    size_t longest = 0;
    const size_t before = gSlept.size();
    for (int i = 0; i < 3000; ++i) {
        const size_t slept = gSlept.size();
        Pass(1 * kMs, TPresent::kMayWait);
        unslept = gSlept.size() == slept ? unslept + 1 : 0;
        longest = std::max(longest, unslept);
    }
    EXPECT_GT(gSlept.size(), before);
    EXPECT_LE(longest, TFramePacer::kWatchedPresents + 1);
}

// A loop whose frames take 14 ms (or 27 ms) of work, with presents that return at once, is
// held up by the work, not by the display: at 14 ms it still sleeps to sixty a second.
TEST_F(FramePacerTest, FramesSlowedByTheirWorkAreNotTakenForPresentsThatWait) {
    EXPECT_NEAR(PassesOver(10 * kSecond, 14 * kMs, TPresent::kMayWait), 600, 1 + 30);
    EXPECT_FALSE(mPacer.IsDisplayPaced());
    PassesOver(2 * kSecond, 27 * kMs, TPresent::kMayWait);
    EXPECT_FALSE(mPacer.IsDisplayPaced());
    // Slower than a refresh, presents that wait come every other one: the display paces.
    PassesOver(static_cast<uint64_t>(TFramePacer::kPassesBetweenWatches + 60) * 2 * kFrame, 20 * kMs,
               TPresent::kMayWait, kFrame);
    EXPECT_TRUE(mPacer.IsDisplayPaced());
}

// Presents that wait for a 60 Hz or a 144 Hz display keep the pace: after the watch no pass
// sleeps, and the loop runs at the display's rate.
TEST_F(FramePacerTest, PresentsThatWaitForTheDisplayAreNeverFollowedByASleep) {
    for (int hz : {60, 144}) {
        SCOPED_TRACE(hz);
        mPacer.SetClock(FakeNow, FakeSleep);
        mPacer.SetRefreshRate(hz);
        gSlept.clear();
        const uint64_t refresh = kSecond / static_cast<uint64_t>(hz);
        const int passes = PassesOver(20 * kSecond, 2 * kMs, TPresent::kMayWait, refresh);
        EXPECT_TRUE(mPacer.IsDisplayPaced());
        EXPECT_TRUE(gSlept.empty());
        EXPECT_NEAR(passes, 20 * hz, 2);
    }
    mPacer.SetRefreshRate(0);
}

// A display that keeps the pace and then stops (the window minimised, moved to a screen
// without vsync): the pacer notices within one watch and sleeps again; when presents wait
// once more, the next watch finds it and the sleeps stop.
TEST_F(FramePacerTest, ThePacerFollowsPresentsThatStopAndStartWaiting) {
    PassesOver(2 * kSecond, 2 * kMs, TPresent::kMayWait, kFrame);
    ASSERT_TRUE(mPacer.IsDisplayPaced());
    int toNotice = 0;
    gSlept.clear();
    while (gSlept.empty() && toNotice < 1000) {
        Pass(2 * kMs, TPresent::kMayWait);
        ++toNotice;
    }
    EXPECT_FALSE(mPacer.IsDisplayPaced());
    EXPECT_LE(toNotice, static_cast<int>(TFramePacer::kWatchedPresents));
    EXPECT_NEAR(PassesOver(5 * kSecond, 2 * kMs, TPresent::kMayWait), 5 * 60, 1 + 30);

    PassesOver(static_cast<uint64_t>(TFramePacer::kPassesBetweenWatches + 60) * kFrame, 2 * kMs,
               TPresent::kMayWait, kFrame);
    EXPECT_TRUE(mPacer.IsDisplayPaced());
    gSlept.clear();
    PassesOver(2 * kSecond, 2 * kMs, TPresent::kMayWait, kFrame);
    EXPECT_TRUE(gSlept.empty());
}

// A renderer without vsync is never watched, and a pass that presented nothing (a frame
// with nothing new to show) sleeps out its frame even while the display keeps the pace.
TEST_F(FramePacerTest, PassesWithoutAPresentThatMayWaitAlwaysSleep) {
    EXPECT_EQ(PassesOver(10 * kSecond, 1 * kMs, TPresent::kReturnsAtOnce), 600);
    EXPECT_EQ(PassesOver(10 * kSecond, 1 * kMs, TPresent::kNone), 600);

    PassesOver(2 * kSecond, 2 * kMs, TPresent::kMayWait, kFrame);
    ASSERT_TRUE(mPacer.IsDisplayPaced());
    gSlept.clear();
    Pass(2 * kMs, TPresent::kNone);
    ASSERT_EQ(gSlept.size(), 1u);
    EXPECT_EQ(gSlept[0], kFrame - 2 * kMs);
    // The interval across the unpresented pass is not the display's and is not counted.
    PassesOver(1 * kSecond, 2 * kMs, TPresent::kMayWait, kFrame);
    EXPECT_TRUE(mPacer.IsDisplayPaced());
}
