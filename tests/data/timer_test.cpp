/*
 * Drives a countdown timer with hand-fed time steps and records its callbacks as letters, so that
 * one string shows both which calls came and in what order. Start arms the timer, Update adds time
 * and answers whether it has finished, and the listener hears of the start and the end. The later
 * tests cover the stored form: SaveState writes the duration and the active flag in five bytes,
 * and LoadState reads them back without touching the elapsed time.
 */
#include "data/timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/buffer.h"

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
    // A timer that was never started answers true, the same as one that has run out, but calls
    // nobody.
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
    // Reaching the duration is enough, it need not be passed: 0.5 + 0.5 is exactly 1.0. E comes
    // before F.
    EXPECT_TRUE(timer.Update(0.5f));
    EXPECT_FALSE(timer.IsActive());
    EXPECT_EQ(listener.mJournal, "SEF");
    // Updates after the expiry answer true and stay silent.
    EXPECT_TRUE(timer.Update(0.5f));
    EXPECT_EQ(listener.mJournal, "SEF");
    // A restart counts from 0 again.
    timer.Start(0.25f);
    EXPECT_EQ(timer.GetElapsed(), 0.0f);
    // Had Start kept the old elapsed time, this first step would already finish the timer.
    EXPECT_FALSE(timer.Update(0.125f));
    EXPECT_TRUE(timer.Update(0.125f));
    EXPECT_EQ(listener.mJournal, "SEFSEF");
}

TEST(Timer, ADurationOfZeroExpiresOnTheFirstUpdate) {
    TTimer timer;
    TJournalListener listener;
    timer.SetListener(&listener);
    timer.Start(0.0f);
    // Start alone does not expire a zero duration; the callbacks wait for the first Update, even
    // one with no time in it.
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
    // The base class can be created itself, so a listener may override just the callbacks it
    // needs.
    TTimerListener neutral;
    TTimer timer;
    timer.SetListener(&neutral);
    timer.Start(0.0f);
    EXPECT_TRUE(timer.Update(0.0f));
}

TEST(Timer, TheStoredFormIsWholeMillisecondsThenTheActiveByte) {
    TTimer timer;
    timer.Start(1.2345f);
    TBaseBuffer buffer;
    timer.SaveState(buffer);
    // 1234 ms, little-endian, then active.
    EXPECT_EQ(buffer.Bytes(), std::vector<uint8_t>({0xD2, 0x04, 0x00, 0x00, 0x01}));

    TTimer idle;
    TBaseBuffer idleBuffer;
    idle.SaveState(idleBuffer);
    EXPECT_EQ(idleBuffer.Bytes(), std::vector<uint8_t>({0x00, 0x00, 0x00, 0x00, 0x00}));
}

TEST(Timer, LoadingKeepsTheElapsedTime) {
    TBaseBuffer buffer;
    for (int b : {0xB8, 0x0B, 0x00, 0x00, 0x01}) buffer.WriteByte(b);  // 3000 ms, active
    TTimer timer;
    TJournalListener listener;
    timer.SetListener(&listener);
    timer.Start(10.0f);
    timer.Update(1.5f);
    EXPECT_TRUE(timer.LoadState(buffer));
    EXPECT_FLOAT_EQ(timer.GetDuration(), 3.0f);
    EXPECT_FLOAT_EQ(timer.GetElapsed(), 1.5f);
    EXPECT_TRUE(timer.IsActive());
    // Loading is silent; the restored timer runs out 1.5 s later.
    EXPECT_EQ(listener.mJournal, "S");
    // 1.5 + 1.0 = 2.5 is below the loaded 3.0; the next 0.5 reaches it.
    EXPECT_FALSE(timer.Update(1.0f));
    EXPECT_TRUE(timer.Update(0.5f));
    EXPECT_EQ(listener.mJournal, "SEF");
}

TEST(Timer, ARoundTripThroughTheBuffer) {
    struct Case {
        float duration;
        bool active;
        float loaded;
    };
    // Whole milliseconds survive; the rest of a millisecond is dropped toward zero.
    const Case cases[] = {{0.7f, true, 0.7f}, {2.0f, false, 2.0f}, {0.0015f, true, 0.001f}, {-0.5f, true, -0.5f}};
    for (const Case& c : cases) {
        TTimer saved;
        saved.Start(c.duration);
        // Running past the end is what clears the active flag here.
        if (!c.active) saved.Update(c.duration + 1.0f);
        TBaseBuffer buffer;
        saved.SaveState(buffer);
        TTimer loaded;
        // The return value is the loaded active flag, not a sign of success.
        EXPECT_EQ(loaded.LoadState(buffer), c.active) << c.duration;
        EXPECT_FLOAT_EQ(loaded.GetDuration(), c.loaded) << c.duration;
        EXPECT_EQ(loaded.GetElapsed(), 0.0f);
    }
}

}  // namespace
