/*
 * Checks the value tween and the point tween by stepping them with fixed times and comparing
 * values, flags and listener calls. The point tween moves along one segment or a list of segments
 * with pauses, and keeps its progress in a value tween of its own. Both save to a buffer as
 * integers in thousandths plus flag bytes. The tests compare those bytes literally, so a change in
 * field order or rounding shows up, and then reload the record and go on stepping.
 */
#include "gfx/tween.h"

#include <gtest/gtest.h>

#include "data/buffer.h"

namespace {

struct CountingTweenListener : IncValueListener {
    int calls = 0;
    void OnTweenFinished(TTween&) override { ++calls; }
};

struct CountingPointListener : TPointTweenListener {
    int calls = 0;
    void OnPointTweenFinished(TPointTween&) override { ++calls; }
};

std::vector<uint8_t> Le32(int32_t v) {
    // The value is shifted as unsigned so that negative numbers give their two's complement bytes.
    const uint32_t u = static_cast<uint32_t>(v);
    return {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace

TEST(Tween, RunsLinearlyAndFinishesOnTheLastStep) {
    TTween t;
    EXPECT_TRUE(t.finished);  // built finished at 0
    EXPECT_EQ(t.value, 0.0f);
    CountingTweenListener listener;
    t.listener = &listener;
    t.Start(0, 10, -2, true);  // the duration is stored as its absolute value
    EXPECT_EQ(t.duration, 2.0f);
    const struct {
        // Half a second of two covers a quarter of the way from 0 to 10, so each update adds 2.5.
        // The fifth update finds the tween finished and leaves the value alone.
        float value;
        bool finished;
    } steps[] = {{2.5f, false}, {5.0f, false}, {7.5f, false}, {10.0f, true}, {10.0f, true}};
    for (const auto& s : steps) {
        EXPECT_EQ(t.Update(0.5f), s.finished);
        EXPECT_EQ(t.value, s.value);
    }
    // The listener is told once, by the update that reaches the end, and not again by the one
    // after it.
    EXPECT_EQ(listener.calls, 1);
    EXPECT_FALSE(t.running);

    t.Start(3, 3, 1, true);  // equal ends finish at once, without the listener
    EXPECT_TRUE(t.finished);
    EXPECT_FALSE(t.running);
    EXPECT_TRUE(t.Update(0.5f));
    EXPECT_EQ(listener.calls, 1);

    t.finishAtOnce = false;  // then equal ends run their time
    t.Start(3, 3, 1, true);
    EXPECT_FALSE(t.Update(0.5f));
    EXPECT_TRUE(t.Update(0.5f));
    EXPECT_EQ(listener.calls, 2);

    // With a duration of 0 the end value must be set directly, since elapsed divided by duration
    // would be 0 / 0.
    t.Start(0, 4, 0, true);  // no duration: the end at the first update
    EXPECT_TRUE(t.Update(0.0f));
    EXPECT_EQ(t.value, 4.0f);
}

TEST(Tween, DelayPauseAndStartWithoutRun) {
    TTween t;
    t.Start(0, 10, 2, true);
    t.delay = 1.0f;
    EXPECT_FALSE(t.Update(0.6f));
    EXPECT_EQ(t.value, 0.0f);
    EXPECT_FALSE(t.Update(0.6f));  // the delay ends and the full 0.6 s counts
    // The part of the step that belonged to the delay is not taken off: 0.6 / 2 * 10 = 3.
    EXPECT_FLOAT_EQ(t.value, 3.0f);
    EXPECT_EQ(t.delay, 0.0f);

    t.paused = true;
    // While paused, neither the value nor the elapsed time moves, and the answer stays false.
    EXPECT_FALSE(t.Update(1.0f));
    EXPECT_FLOAT_EQ(t.value, 3.0f);
    EXPECT_FLOAT_EQ(t.elapsed, 0.6f);

    TTween idle;  // finished: a start without run keeps the flags
    idle.Start(1, 5, 1, false);
    EXPECT_EQ(idle.value, 1.0f);
    EXPECT_TRUE(idle.finished);
    EXPECT_TRUE(idle.Update(0.5f));
    EXPECT_EQ(idle.value, 1.0f);

    idle.StartInt(2, 6, 2);
    EXPECT_TRUE(idle.running);
    idle.Update(1.0f);
    // StartInt runs at once, from 2 to 6 in 2 seconds, so it is at 4 after one second.
    EXPECT_EQ(idle.value, 4.0f);
    idle.StartUnit(4);
    idle.Update(1.0f);
    // StartUnit goes from 0 to 1 in the given time, here a quarter of the way in one of 4 seconds.
    EXPECT_EQ(idle.value, 0.25f);
    idle.SetValue(7);
    EXPECT_TRUE(idle.finished);
    EXPECT_FALSE(idle.running);
    // SetValue moves both ends to the value, so nothing of the earlier move is left.
    EXPECT_EQ(idle.from, 7.0f);
    EXPECT_EQ(idle.to, 7.0f);
}

TEST(Tween, SaveBytesAndReload) {
    TTween t;
    t.Start(0, 10, 2, true);
    t.Update(0.5f);
    TBaseBuffer buffer;
    t.SaveState(buffer);
    // The record holds the value, both ends, the duration and the elapsed time in thousandths,
    // followed by four flag bytes.
    EXPECT_EQ(buffer.Bytes(), Concat({Le32(2500), Le32(0), Le32(10000), Le32(2000), Le32(500), {0, 1, 0, 1}}));

    TTween back;
    back.LoadState(buffer);
    EXPECT_EQ(back.value, 2.5f);
    EXPECT_EQ(back.to, 10.0f);
    EXPECT_TRUE(back.running);
    EXPECT_FALSE(back.finished);
    // The elapsed 0.5 was restored, so this step reaches 1.0 of 2 seconds and the value 5.
    EXPECT_FALSE(back.Update(0.5f));
    EXPECT_EQ(back.value, 5.0f);

    TTween odd;
    odd.SetValue(0.3339f);
    TBaseBuffer small;
    odd.SaveState(small);
    // 0.3339 is stored as 333, cut off and not rounded to 334, so a reload gives 0.333.
    EXPECT_EQ(std::vector<uint8_t>(small.Bytes().begin(), small.Bytes().begin() + 4), Le32(333));
    TTween read;
    read.LoadState(small);
    EXPECT_FLOAT_EQ(read.value, 0.333f);
}

TEST(PointTween, SegmentsWithAPauseThenTheListenerOnce) {
    TPointTween p;
    CountingPointListener listener;
    p.listener = &listener;
    // The move takes 0.5 seconds and is followed by a pause of 0.5. The final true adds the
    // segment to the list.
    p.StartSegment(0, 0, 10, 0, 0.5f, 0.5f, 0, true);
    p.StartSegment(10, 0, 10, 20, 1.0f, 0.0f, 1, true);
    ASSERT_EQ(p.segments.size(), 2u);
    p.Restart();
    EXPECT_EQ(p.index, 0u);
    // The pause counts from the update in which the move ends.
    const struct {
        // At 0.25 per update the first move takes two updates, and its pause is over in the third.
        // The second move then needs four, adding 5 to y each time, and the index goes back to 0
        // at the end.
        float x, y;
        bool answer;
        uint32_t index;
    } steps[] = {
        {5, 0, false, 0},   {10, 0, false, 0},  {10, 0, false, 1},  // the pause ends, segment 1 starts
        {10, 5, false, 1},  {10, 10, false, 1}, {10, 15, false, 1}, {10, 20, true, 0},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(p.Update(0.25f), s.answer);
        EXPECT_FLOAT_EQ(p.currentX, s.x);
        EXPECT_FLOAT_EQ(p.currentY, s.y);
        EXPECT_EQ(p.index, s.index);
    }
    EXPECT_EQ(listener.calls, 1);
    EXPECT_TRUE(p.finished);
    EXPECT_FALSE(p.active);
    // The update that ended the path answered true, but later ones answer false, unlike a finished
    // value tween, which keeps answering true.
    EXPECT_FALSE(p.Update(0.25f));  // inactive
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(p.segments.size(), 2u);  // Restart does not append
}

TEST(PointTween, DelayPointAndSaveRecord) {
    TPointTween p;
    p.SetPoint(3, 4);
    EXPECT_FALSE(p.active);
    EXPECT_FALSE(p.Update(1.0f));
    EXPECT_EQ(p.currentX, 3.0f);

    p.StartSegment(0, 0, 8, 8, 1.0f, 0.0f, 0, false);
    p.delay = 0.5f;
    EXPECT_FALSE(p.Update(0.5f));  // the delay reaches 0: still waiting
    EXPECT_EQ(p.currentX, 0.0f);
    EXPECT_FALSE(p.Update(0.25f));  // the delay ends and the full step counts
    // The whole step counts once the delay is over: 0.25 of 1 second along 8 is 2.
    EXPECT_FLOAT_EQ(p.currentX, 2.0f);

    TBaseBuffer buffer;
    p.SaveState(buffer);
    TBaseBuffer progress;
    // The inner tween's own record comes first, so its bytes are taken from a separate save
    // instead of being written out here.
    p.progress.SaveState(progress);
    std::vector<uint8_t> expected = progress.Bytes();
    // After it come the current point, two flag bytes, the start point, the end point and the
    // duration, with 2.0 stored as 2000.
    for (const auto& part : {Le32(2000), Le32(2000), std::vector<uint8_t>{0, 1}, Le32(0), Le32(0), Le32(8000),
                             Le32(8000), Le32(1000)}) {
        expected.insert(expected.end(), part.begin(), part.end());
    }
    EXPECT_EQ(buffer.Bytes(), expected);

    TPointTween back;
    back.LoadState(buffer);
    EXPECT_TRUE(back.active);
    EXPECT_FALSE(back.Update(0.5f));
    // The reloaded move stood at 0.25 seconds, so another 0.5 brings it to 0.75 * 8 = 6.
    EXPECT_FLOAT_EQ(back.currentX, 6.0f);
    EXPECT_TRUE(back.Update(0.25f));  // no segment list: the end of the move is the end
    EXPECT_FLOAT_EQ(back.currentX, 8.0f);
    EXPECT_TRUE(back.finished);
}
