#include "app/frame_pacer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr uint64_t kMs = 1000000;
constexpr uint64_t kSecond = 1000 * kMs;

// A fake clock that only the test and the sleep move; every sleep ends `gOversleep` late.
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
    // One pass whose work takes `work`; answers the time it began.
    uint64_t Pass(uint64_t work, bool presentWaits = false) {
        const uint64_t start = gNow;
        mPacer.BeginPass();
        gNow += work;
        mPacer.EndPass(presentWaits);
        return start;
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
    EXPECT_EQ(gSlept[0], kSecond / 60 - 3 * kMs);  // the rest of the frame
    uint64_t start = first;
    for (uint64_t n = 1; n <= 600; ++n) {
        start = Pass(3 * kMs);
        const uint64_t nominal = first + n * kSecond / 60;
        EXPECT_GE(start, nominal);
        EXPECT_LE(start, nominal + gOversleep);
    }
    // Ten seconds of frames take ten seconds, give or take the last sleep's lateness.
    EXPECT_LE(start + kSecond / 60 - first, 10 * kSecond + kSecond / 60 + gOversleep);
    EXPECT_EQ(gSlept.size(), 601u);
}

TEST_F(FramePacerTest, APresentThatWaitsForTheDisplayIsNeverFollowedByASleep) {
    for (int i = 0; i < 10; ++i) Pass(2 * kMs, true);
    EXPECT_TRUE(gSlept.empty());
    // Once the display stops waiting the schedule starts from that pass.
    Pass(2 * kMs);
    ASSERT_EQ(gSlept.size(), 1u);
    EXPECT_EQ(gSlept[0], kSecond / 60 - 2 * kMs);
}

// A pass of 50 ms misses three deadlines: it gets no sleep, and the passes after it do not
// race through the frames it missed; they keep 1/60 s steps from where it ended.
TEST_F(FramePacerTest, ASlowPassStartsANewScheduleInsteadOfHurrying) {
    Pass(2 * kMs);
    Pass(50 * kMs);
    EXPECT_EQ(gSlept.size(), 1u);
    const uint64_t restart = Pass(2 * kMs);
    ASSERT_EQ(gSlept.size(), 2u);
    EXPECT_EQ(gSlept[1], kSecond / 60 - 2 * kMs);
    EXPECT_EQ(Pass(2 * kMs), restart + kSecond / 60);

    // A pass a little over its frame is made up by the next one, which stays on the steps.
    const uint64_t before = Pass(20 * kMs);
    EXPECT_EQ(Pass(2 * kMs), before + 20 * kMs);
    EXPECT_EQ(Pass(2 * kMs), before + 2 * kSecond / 60);
}
