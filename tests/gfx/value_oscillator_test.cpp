/*
 * Steps a TValueOscillator through hand-picked time slices and checks its value, state and answer
 * after them. The settings are assigned before Start, which takes three points and the time one
 * leg lasts; Update then moves the value along the legs and answers true once the run is over. The
 * later tests pass the state through a TBaseBuffer, first as SaveState writes it and then as
 * hand-built records with impossible counters, which LoadState must bring back into range.
 */
#include "gfx/value_oscillator.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/buffer.h"

TEST(ValueOscillator, FourLegsThenFinishedAtTheLoopLimit) {
    TValueOscillator osc;
    EXPECT_TRUE(osc.Update(0.1f));  // never started: finished
    EXPECT_EQ(osc.GetState(), TValueOscillator::kNeverStarted);

    osc.Start(1.0f, 1.2f, 1.0f, 0.25f);
    EXPECT_TRUE(osc.IsActive());
    EXPECT_FLOAT_EQ(osc.GetValue(), 1.0f);
    // Half of the 0.25 leg time covers half the way from 1.0 to 1.2, so the value is 1.1.
    EXPECT_FALSE(osc.Update(0.125f));
    EXPECT_FLOAT_EQ(osc.GetValue(), 1.1f);
    EXPECT_FALSE(osc.Update(0.125f));
    EXPECT_FLOAT_EQ(osc.GetValue(), 1.2f);
    std::vector<float> ends;
    std::vector<bool> answers;
    for (int i = 0; i < 3; ++i) {
        answers.push_back(osc.Update(0.25f));
        ends.push_back(osc.GetValue());
    }
    // The first leg is already done, so these three updates finish legs two to four. Only the one
    // that ends the last leg answers true, and it also raises the loop counter to 1.
    EXPECT_EQ(answers, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(ends, (std::vector<float>{1.0f, 1.2f, 1.0f}));
    EXPECT_FALSE(osc.IsActive());
    EXPECT_EQ(osc.GetLoopCounter(), 1);
    EXPECT_TRUE(osc.Update(0.25f));
}

TEST(ValueOscillator, StopAfterTwoLegsEndsBackAtTheStart) {
    TValueOscillator osc;
    osc.stopAfterTwoLegs = true;
    osc.Start(1.0f, 1.2f, 1.0f, 0.25f);
    EXPECT_FALSE(osc.Update(0.25f));
    EXPECT_TRUE(osc.Update(0.25f));
    EXPECT_FLOAT_EQ(osc.GetValue(), 1.0f);
    // The index has moved past the second leg, so it reads 2 although only legs 0 and 1 were
    // played.
    EXPECT_EQ(osc.GetLegIndex(), 2);
}

TEST(ValueOscillator, PausesBetweenLegs) {
    TValueOscillator osc;
    osc.pauseTime = 0.1f;
    osc.Start(0.0f, 1.0f, 2.0f, 0.25f);
    osc.Update(0.25f);
    EXPECT_EQ(osc.GetState(), TValueOscillator::kPausing);
    // Half of the 0.1 pause; the value holds at the end of the first leg.
    osc.Update(0.05f);
    EXPECT_FLOAT_EQ(osc.GetValue(), 1.0f);
    EXPECT_EQ(osc.GetState(), TValueOscillator::kPausing);
    osc.Update(0.05f);  // the pause is over: the second leg starts, not yet advanced
    EXPECT_EQ(osc.GetState(), TValueOscillator::kRunning);
    EXPECT_FLOAT_EQ(osc.GetValue(), 1.0f);
    osc.Update(0.125f);
    EXPECT_FLOAT_EQ(osc.GetValue(), 1.5f);
}

TEST(ValueOscillator, EndlessDelayedAndEqualPoints) {
    TValueOscillator endless;
    endless.loopLimit = -1;
    endless.Start(0.0f, 1.0f, 0.5f, 0.1f);
    for (int i = 0; i < 1000; ++i) ASSERT_FALSE(endless.Update(0.1f)) << i;

    // The delay counts first; the step that ends it advances the leg by its full length.
    TValueOscillator delayed;
    delayed.startDelay = 0.5f;
    delayed.Start(0.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_FALSE(delayed.Update(0.3f));
    EXPECT_FLOAT_EQ(delayed.GetValue(), 0.0f);
    // 0.3 + 0.3 passes the 0.5 delay. The overshoot of 0.1 is not what counts: the leg gets the
    // whole 0.3.
    EXPECT_FALSE(delayed.Update(0.3f));
    EXPECT_FLOAT_EQ(delayed.GetValue(), 0.3f);

    // a == b: the first leg is over at once and the next one starts on the first update.
    TValueOscillator flat;
    flat.Start(2.0f, 2.0f, 3.0f, 1.0f);
    EXPECT_FALSE(flat.Update(0.5f));
    EXPECT_EQ(flat.GetLegIndex(), 1);
    EXPECT_FLOAT_EQ(flat.GetValue(), 2.0f);
    flat.Update(0.5f);
    EXPECT_FLOAT_EQ(flat.GetValue(), 2.5f);
}

TEST(ValueOscillator, SavedStateResumesWhereItStood) {
    TValueOscillator osc;
    osc.loopLimit = 2;
    osc.pauseTime = 0.25f;
    osc.Start(1.0f, 1.5f, 2.0f, 0.5f);
    // The first update ends the leg at 1.5, the second uses up the pause, and the third covers
    // half of the leg from 1.5 to 2.0.
    osc.Update(0.5f);
    osc.Update(0.25f);
    osc.Update(0.25f);  // second leg at 1.75

    TBaseBuffer buffer;
    osc.SaveState(buffer);
    // 3 ints, 3 floats, 1 int, 3 floats, 2 bytes, tween (5 floats, 4 bytes), count, 4 legs.
    EXPECT_EQ(buffer.Bytes().size(), 12u + 12u + 4u + 12u + 2u + 24u + 4u + 32u);

    TValueOscillator copy;
    copy.LoadState(buffer);
    EXPECT_EQ(buffer.RemainingBytes(), 0u);
    EXPECT_EQ(copy.GetLegIndex(), 1);
    EXPECT_EQ(copy.loopLimit, 2);
    EXPECT_FLOAT_EQ(copy.pauseTime, 0.25f);
    EXPECT_EQ(copy.GetLegs(), osc.GetLegs());
    EXPECT_FLOAT_EQ(copy.GetValue(), 1.75f);
    // Both run side by side for 5 seconds. At most 4.75 remain: six and a half legs of 0.5 and six
    // pauses of 0.25, so both must finish inside the loop.
    for (int i = 0; i < 40; ++i) {
        const bool a = osc.Update(0.125f);
        const bool b = copy.Update(0.125f);
        ASSERT_EQ(a, b) << i;
        ASSERT_NEAR(osc.GetValue(), copy.GetValue(), 2e-3f) << i;
    }
    EXPECT_TRUE(copy.IsFinished());
}

namespace {

// A saved record of a running oscillator with the given counters and legs.
TBaseBuffer OscillatorRecord(int32_t legIndex, int32_t loopCounter, int32_t loopLimit, int32_t legCount,
                             int legsWritten) {
    // The fields must follow the order LoadState reads them in; one left out would shift
    // everything after it.
    TBaseBuffer b;
    b.WriteU32(static_cast<uint32_t>(legIndex));
    b.WriteU32(static_cast<uint32_t>(loopCounter));
    b.WriteU32(static_cast<uint32_t>(loopLimit));
    for (int i = 0; i < 3; ++i) b.WriteFloat(1.0f);
    b.WriteU32(0);  // running
    for (int i = 0; i < 3; ++i) b.WriteFloat(0.5f);
    b.WriteByte(0);
    b.WriteByte(0);
    TTween tween;
    tween.Start(0.0f, 1.0f, 0.5f, true);
    tween.SaveState(b);
    // The count is written as given, apart from the number of legs that really follow, so a record
    // can claim a million legs and hold two.
    b.WriteU32(static_cast<uint32_t>(legCount));
    for (int i = 0; i < legsWritten; ++i) {
        b.WriteFloat(static_cast<float>(i));
        b.WriteFloat(static_cast<float>(i + 1));
    }
    return b;
}

}  // namespace

TEST(ValueOscillator, DamagedSavedStateStaysInsideItsLists) {
    struct Case {
        int32_t index, count;
        int written;
        size_t legs;
        int32_t expectedIndex;
    };
    // An index past the end falls on the last leg (7 of 2 becomes 1) and a negative one on the
    // first. A count is cut to the legs present, and a negative count gives an empty list with
    // index 0.
    for (const Case& c : {Case{7, 1000000, 2, 2, 1}, Case{-3, 2, 2, 2, 0}, Case{2, -5, 0, 0, 0},
                          Case{0, 0x7FFFFFFF, 1, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.index << " " << c.count);
        TBaseBuffer b = OscillatorRecord(c.index, 0, 1, c.count, c.written);
        TValueOscillator osc;
        osc.LoadState(b);
        EXPECT_EQ(osc.GetLegs().size(), c.legs);
        EXPECT_EQ(osc.GetLegIndex(), c.expectedIndex);
        // Running on must stay inside the (short) list.
        for (int i = 0; i < 20; ++i) osc.Update(0.3f);
    }
}

// A counter at the top of the range no longer wraps, and a finite run restored past its
// limit still ends instead of running for ever.
TEST(ValueOscillator, DamagedLoopCountersKeepTheRunFinite) {
    struct Case {
        int32_t counter, limit;
        int32_t restored;
        bool finishes;
    } cases[] = {
        {0x7FFFFFFF, -1, 0x7FFFFFFF, false},
        {5, 2, 1, true},
        {-7, 1, 0, true},
    };
    // A counter of 5 with limit 2 comes back as 1, one below the limit, so the run can still reach
    // its end; -7 comes back as 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.counter << " of " << c.limit);
        // Index 3 is the last of the four legs, so the loop counter is put to the test as soon as
        // that leg ends.
        TBaseBuffer b = OscillatorRecord(3, c.counter, c.limit, 4, 4);
        TValueOscillator osc;
        osc.LoadState(b);
        EXPECT_EQ(osc.GetLoopCounter(), c.restored);
        bool finished = false;
        for (int i = 0; i < 40 && !finished; ++i) finished = osc.Update(0.3f);
        EXPECT_EQ(finished, c.finishes);
        // The endless run goes through the end of its list during these updates, yet the counter
        // stays at the top value.
        if (c.limit == -1) {
            EXPECT_EQ(osc.GetLoopCounter(), 0x7FFFFFFF);
        }
    }
}
