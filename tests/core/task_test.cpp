/*
 * Checks when a task is due and how Run moves its next due time, against a fake clock that the
 * tests set by hand. They call Run directly, without a scheduler, and then compare the number of
 * Execute calls and the new due time. The clock value is a global that keeps its value between
 * tests, so a test that relies on a new task's first due time sets it before making the task.
 */
#include "core/task.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/sandbox.h"

namespace {

uint32_t gNow = 0;
uint32_t FakeTicks() { return gNow; }

class TaskTest : public testsupport::SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        TMyTask::SetTickSource(&FakeTicks);
    }
    void TearDown() override {
        // The tick source is shared by all tasks, so the fake must not stay in place for later
        // tests.
        TMyTask::SetTickSource(nullptr);
        SandboxTest::TearDown();
    }
};

// Counts its runs; answers false once it has run the given number of times.
class TCountingTask : public TMyTask {
public:
    bool Execute() override {
        ++mRuns;
        // A negative limit never stops. With 2, the first run answers true (1 < 2) and the second
        // false.
        return mStopAfter < 0 || mRuns < mStopAfter;
    }
    int mRuns = 0;
    int mStopAfter = -1;
};

TEST_F(TaskTest, AFreshTaskIsDueAtOnce) {
    gNow = 5000;
    TCountingTask task;
    EXPECT_EQ(task.GetNextDue(), 5000u);
    EXPECT_EQ(task.GetPeriod(), 0u);
    EXPECT_FALSE(task.GetResync());
    EXPECT_FALSE(task.GetCatchUp());
    EXPECT_TRUE(task.IsDue());
    EXPECT_TRUE(task.Run());
    EXPECT_EQ(task.mRuns, 1);
}

TEST_F(TaskTest, IsDueAcrossTheWrapOfTheTickCounter) {
    struct Case {
        uint32_t nextDue;
        uint32_t now;
        bool due;
    };
    // Times are compared by their wrapped difference: 0x00000005 - 0xFFFFFFF0 is 21, so that task
    // is due although the number is smaller. kNever needs a check of its own, as at tick 0 the
    // difference alone would make it due.
    const Case cases[] = {
        {0xFFFFFFF0u, 0xFFFFFFF0u, true},  {0xFFFFFFF0u, 0xFFFFFFEFu, false},
        {0xFFFFFFF0u, 0x00000005u, true},  {0x00000008u, 0xFFFFFFF8u, false},
        {0x00000008u, 0x00000008u, true},  {TMyTask::kNever, 0x00000000u, false},
        {TMyTask::kNever, 0x7FFFFFFFu, false},
    };
    TCountingTask task;
    for (const Case& c : cases) {
        task.SetNextDue(c.nextDue);
        gNow = c.now;
        EXPECT_EQ(task.IsDue(), c.due) << std::hex << c.nextDue << " at " << c.now;
    }
}

TEST_F(TaskTest, SchedulingStrictlyPeriodicAndResynchronised) {
    gNow = 1000;
    TCountingTask task;
    task.SetPeriod(10);
    gNow = 1004;
    task.Run();
    EXPECT_EQ(task.GetNextDue(), 1010u);  // from the previous due time
    task.SetResync(true);
    gNow = 1013;
    task.Run();
    // Without resync it would be 1020, ten after the previous due time.
    EXPECT_EQ(task.GetNextDue(), 1023u);  // from the moment of the run
}

TEST_F(TaskTest, CatchUpRunsUntilTheTaskIsNoLongerBehind) {
    gNow = 100;
    TCountingTask task;
    task.SetPeriod(10);
    task.SetCatchUp(true);
    gNow = 135;
    EXPECT_TRUE(task.Run());
    EXPECT_EQ(task.mRuns, 4);  // due times 110, 120, 130 are behind; 140 is not
    EXPECT_EQ(task.GetNextDue(), 140u);

    // An Execute that answers false ends the catching up.
    TCountingTask stopping;
    stopping.SetPeriod(10);
    stopping.SetCatchUp(true);
    stopping.SetNextDue(100);
    stopping.mStopAfter = 2;
    // Four runs are owed at 135, but the second answers false, and Run passes that answer on.
    EXPECT_FALSE(stopping.Run());
    EXPECT_EQ(stopping.mRuns, 2);
}

TEST_F(TaskTest, ABacklogOfMoreThanASecondIsDropped) {
    gNow = 100;
    TCountingTask task;
    task.SetPeriod(10);
    task.SetCatchUp(true);
    gNow = 1100;  // exactly 1000 ms behind: still caught up
    task.Run();
    // After 100 runs the due time is 1100, equal to now. That no longer counts as behind, so there
    // is no 101st run.
    EXPECT_EQ(task.mRuns, 100);
    task.mRuns = 0;
    task.SetNextDue(1110);
    gNow = 2111;  // 1001 ms behind: one run, scheduled from now
    task.Run();
    EXPECT_EQ(task.mRuns, 1);
    EXPECT_EQ(task.GetNextDue(), 2121u);
}

TEST_F(TaskTest, CatchingUpAcrossTheWrapRunsOnlyTheMissedPeriods) {
    TCountingTask task;
    task.SetPeriod(16);
    task.SetCatchUp(true);
    task.SetNextDue(0xFFFFFFF0u);
    gNow = 0xFFFFFFF5u;
    task.Run();
    EXPECT_EQ(task.mRuns, 1);
    // 0xFFFFFFF0 + 16 wraps to 0, which lies 11 ticks ahead of now; a plain unsigned comparison
    // would take it for long past.
    EXPECT_EQ(task.GetNextDue(), 0u);
    gNow = 0x00000025u;  // 0, 16 and 32 were missed
    task.Run();
    EXPECT_EQ(task.mRuns, 4);
    EXPECT_EQ(task.GetNextDue(), 48u);
}

TEST_F(TaskTest, AScheduledTimeNeverBecomesTheNeverValue) {
    TCountingTask task;
    task.SetPeriod(16);
    task.SetResync(true);
    gNow = 0xFFFFFFEFu;  // now + period would be 0xFFFFFFFF
    task.Run();
    EXPECT_NE(task.GetNextDue(), TMyTask::kNever);
    gNow = 0x00000000u;
    // The replacement time must also stay close to the intended one: one tick after 0xFFFFFFFF the
    // task is already due.
    EXPECT_TRUE(task.IsDue());
}

}  // namespace
