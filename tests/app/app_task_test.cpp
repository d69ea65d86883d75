/*
 * Drives TMyAppTask with a hand-set clock: FakeTicks answers gNow, and the probe records how many
 * updates ran and how many seconds the last one was given. Each test sets gNow before it creates
 * the task, because creation fixes the first due time.
 */
#include "app/app_task.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/message_bus.h"
#include "support/sandbox.h"
#include "app/update_probe.h"
#include "ui/window_manager.h"

namespace {

uint32_t gNow = 0;
uint32_t FakeTicks() { return gNow; }

class AppTaskTest : public testsupport::SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        TMyTask::SetTickSource(&FakeTicks);
        DestroyWindowManager();
        mProbe = ShowUpdateProbe();
    }
    // The tick source is set on the class, not on one task, so it is taken back before the next
    // test.
    void TearDown() override {
        TMyTask::SetTickSource(nullptr);
        DestroyWindowManager();
        DestroyMessageBus();
        SandboxTest::TearDown();
    }
    TUpdateProbe* mProbe = nullptr;
};

TEST_F(AppTaskTest, TheAppTaskStartsTimingAtItsCreation) {
    gNow = 7000;  // start-up took seven seconds
    TMyAppTask task;
    EXPECT_EQ(task.GetPeriod(), 16u);
    EXPECT_TRUE(task.GetResync());
    EXPECT_FALSE(task.GetCatchUp());
    EXPECT_EQ(task.GetNextDue(), 7016u);
    EXPECT_EQ(task.GetLastRun(), 7000u);
    gNow = 7015;
    EXPECT_FALSE(task.IsDue());
    gNow = 7016;
    ASSERT_TRUE(task.IsDue());
    EXPECT_TRUE(task.Run());
    EXPECT_EQ(mProbe->updates, 1);
    EXPECT_FLOAT_EQ(mProbe->lastSeconds, 0.016f);
    EXPECT_EQ(task.GetNextDue(), 7032u);
}

// A frame loop that runs every 5 ms: an update on the first pass at least 16 ms after the
// last due time, never two in one pass, each with the time since the previous update.
TEST_F(AppTaskTest, AFastFrameLoopUpdatesOncePerPeriod) {
    gNow = 1000;
    TMyAppTask task;
    std::vector<uint32_t> runs;
    float total = 0.0f;
    for (gNow = 1005; gNow <= 1100; gNow += 5) {
        const int before = mProbe->updates;
        if (task.IsDue()) task.Run();
        const int updates = mProbe->updates;
        ASSERT_LE(updates - before, 1);
        if (updates > before) {
            const uint32_t previous = runs.empty() ? 1000u : runs.back();
            EXPECT_FLOAT_EQ(mProbe->lastSeconds, (gNow - previous) / 1000.0f);
            total += mProbe->lastSeconds;
            runs.push_back(gNow);
        }
    }
    // The next due time counts from the actual run: the run at 1020 sets it to 1036, and the first
    // 5 ms step to reach that is 1040.
    EXPECT_EQ(runs, std::vector<uint32_t>({1020, 1040, 1060, 1080, 1100}));
    EXPECT_NEAR(total, 0.1f, 1e-5f);
}

// The stall is handed over whole, 6020 - 1016 = 5004 ms, and the missed periods are not made up:
// the next due time is 6020 + 16.
TEST_F(AppTaskTest, AStallGivesOneUpdateAndTheNextRun16MsLater) {
    gNow = 1000;
    TMyAppTask task;
    gNow = 1016;
    task.Run();
    gNow = 6020;  // five seconds without a frame
    ASSERT_TRUE(task.IsDue());
    task.Run();
    EXPECT_EQ(mProbe->updates, 2);
    EXPECT_FLOAT_EQ(mProbe->lastSeconds, 5.004f);
    EXPECT_EQ(task.GetNextDue(), 6036u);
    EXPECT_FALSE(task.IsDue());
}

TEST_F(AppTaskTest, TheAppTaskKeepsItsPaceAcrossTheWrap) {
    // This is 48 ms before the counter wraps, so the twelfth step of 4 ms lands on 0. The 40 steps
    // cover 160 ms, which makes ten periods of 16.
    gNow = 0xFFFFFFD0u;
    TMyAppTask task;
    int updates = 0;
    for (uint32_t step = 0; step < 40; ++step) {
        gNow += 4;  // wraps past 0 halfway
        if (task.IsDue()) {
            task.Run();
            ++updates;
            EXPECT_GE(mProbe->lastSeconds, 0.016f);
            EXPECT_LE(mProbe->lastSeconds, 0.020f);
        }
    }
    EXPECT_EQ(updates, 10);
}

}  // namespace
