/*
 * Steps a TTimer by hand with fixed amounts of seconds, so no real time passes and the results
 * don't depend on the machine. A listener that writes one letter per callback shows which calls
 * came, how often and in what order.
 */
#include "app/timer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TJournalListener : public TTimerListener {
public:
    void OnTimerStarted() override { mJournal += "S"; }
    void OnTimerExpired() override { mJournal += "E"; }
    void OnTimerFinished() override { mJournal += "F"; }
    std::string mJournal;
};

TEST(Timer, AnIdleTimerIsFinished) {
    TTimer timer;
    TJournalListener listener;
    timer.SetListener(&listener);
    EXPECT_FALSE(timer.IsActive());
    // Update answers true when nothing is left to wait for, which includes a timer that was never
    // started.
    EXPECT_TRUE(timer.Update(1.0f));
    EXPECT_EQ(listener.mJournal, "");
}

TEST(Timer, RunsOutOnceWithBothCallbacks) {
    TTimer timer;
    TJournalListener listener;
    timer.SetListener(&listener);
    timer.Start(1.0f);
    EXPECT_EQ(listener.mJournal, "S");
    EXPECT_TRUE(timer.IsActive());
    EXPECT_FALSE(timer.Update(0.5f));
    EXPECT_FLOAT_EQ(timer.GetElapsed(), 0.5f);
    EXPECT_EQ(listener.mJournal, "S");
    // Two halves add up to exactly 1.0 in binary floating point, so expiry at the limit itself is
    // tested without rounding.
    EXPECT_TRUE(timer.Update(0.5f));
    EXPECT_FALSE(timer.IsActive());
    // Expired comes before finished, both within the same Update.
    EXPECT_EQ(listener.mJournal, "SEF");
    // Updates after the expiry answer true and stay silent.
    EXPECT_TRUE(timer.Update(0.5f));
    EXPECT_EQ(listener.mJournal, "SEF");
    // A restart counts from 0 again.
    timer.Start(0.25f);
    EXPECT_EQ(timer.GetElapsed(), 0.0f);
    EXPECT_FALSE(timer.Update(0.125f));
    EXPECT_TRUE(timer.Update(0.125f));
    EXPECT_EQ(listener.mJournal, "SEFSEF");
}

TEST(Timer, ADurationOfZeroExpiresOnTheFirstUpdate) {
    TTimer timer;
    TJournalListener listener;
    timer.SetListener(&listener);
    timer.Start(0.0f);
    EXPECT_TRUE(timer.Update(0.0f));
    EXPECT_EQ(listener.mJournal, "SEF");
}

TEST(Timer, WorksWithoutAListener) {
    TTimer timer;
    timer.Start(0.1f);
    EXPECT_FALSE(timer.Update(0.05f));
    EXPECT_TRUE(timer.Update(0.05f));
    EXPECT_FALSE(timer.IsActive());
}

TEST(Timer, TheDefaultListenerDoesNothing) {
    // Creating the base class directly compiles only while none of its callbacks is pure virtual.
    TTimerListener neutral;
    TTimer timer;
    timer.SetListener(&neutral);
    timer.Start(0.0f);
    EXPECT_TRUE(timer.Update(0.0f));
}

}  // namespace
