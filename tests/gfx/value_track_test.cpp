/*
 * Plays small TValueTrack keyframe lists and checks the value of the track's tween and the answer
 * of Update after fixed time steps. StartTrack fills the public fields and starts the first
 * segment; from there Update runs the tween and moves on to later segments and repeats. The
 * remaining tests compare the saved form byte by byte and load records whose counts and indices do
 * not fit their data.
 */
#include "gfx/value_track.h"

#include <gtest/gtest.h>

#include "data/buffer.h"

namespace {

// The lists must be in place before StartSegment, which needs keyframes 0 and 1 to set up the
// tween.
void StartTrack(TValueTrack& track, std::vector<float> values, std::vector<float> times, int32_t repeat) {
    track.Reset();
    track.values = std::move(values);
    track.times = std::move(times);
    track.repeat = repeat;
    track.index = 0;
    track.finished = false;
    track.StartSegment(0);
}

// Little-endian bytes of a 32-bit number: 2000 gives D0 07 00 00. The cast to unsigned turns -5
// into FB FF FF FF, so damaged counts can be built the same way.
std::vector<uint8_t> Le32(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    return {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
}

}  // namespace

TEST(ValueTrack, PlaysItsKeyframesForEachRepeat) {
    TValueTrack track;
    // Times are points on the track, not lengths: the second segment runs from 1 to 3, so each
    // step of 0.5 lowers the value by 0.25.
    StartTrack(track, {0, 1, 0}, {0, 1, 3}, 2);
    const struct {
        float value;
        bool answer;
    } pass[] = {{0.5f, false}, {1.0f, false}, {0.75f, false}, {0.5f, false}, {0.25f, false}, {0.0f, false}};
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < std::size(pass); ++i) {
            SCOPED_TRACE(testing::Message() << "round " << round << " step " << i);
            // The table answers false throughout, because the end of the first round only starts
            // the next; the last step of round two is the one exception.
            const bool last = round == 1 && i + 1 == std::size(pass);
            EXPECT_EQ(track.Update(0.5f), last ? true : pass[i].answer);
            EXPECT_FLOAT_EQ(track.tween.value, pass[i].value);
        }
    }
    EXPECT_TRUE(track.finished);
    EXPECT_TRUE(track.Update(0.5f));
}

TEST(ValueTrack, RepeatCountsForeverAndOnce) {
    TValueTrack endless;
    StartTrack(endless, {0, 1}, {0, 1}, -1);
    // 50 steps of 0.5 are 25 passes of this one-second track, and the repeat count is not used up
    // by them.
    for (int i = 0; i < 50; ++i) EXPECT_FALSE(endless.Update(0.5f));
    EXPECT_FALSE(endless.finished);
    EXPECT_EQ(endless.repeat, -1);

    TValueTrack once;
    StartTrack(once, {0, 1}, {0, 1}, 0);
    EXPECT_FALSE(once.Update(0.5f));
    EXPECT_TRUE(once.Update(0.5f));
    EXPECT_TRUE(once.finished);

    // Two equal neighbours finish their segment at once; the track then stands still,
    // answering true without being finished.
    TValueTrack hold;
    StartTrack(hold, {0, 0.5f, 0.5f, 1}, {0, 1, 2, 3}, 1);
    EXPECT_FALSE(hold.Update(1.0f));
    EXPECT_EQ(hold.tween.value, 0.5f);
    EXPECT_TRUE(hold.Update(1.0f));
    EXPECT_TRUE(hold.Update(1.0f));
    EXPECT_FALSE(hold.finished);
    EXPECT_EQ(hold.tween.value, 0.5f);
}

TEST(ValueTrack, SaveBytesAndReload) {
    TValueTrack track;
    StartTrack(track, {0, 2}, {0, 4}, 3);
    track.Update(1.0f);
    TBaseBuffer buffer;
    track.Save(buffer);
    TBaseBuffer tween;
    track.tween.SaveState(tween);
    std::vector<uint8_t> expected;
    // Layout: value count and values, time count and times, the finished byte, index, repeat, then
    // the tween's own state. Values and times are stored in thousandths, so 2.0 becomes 2000.
    for (const auto& part : {Le32(2), Le32(0), Le32(2000), Le32(2), Le32(0), Le32(4000), std::vector<uint8_t>{0},
                             Le32(0), Le32(3), tween.Bytes()}) {
        expected.insert(expected.end(), part.begin(), part.end());
    }
    EXPECT_EQ(buffer.Bytes(), expected);

    TValueTrack back;
    back.Load(buffer);
    EXPECT_EQ(back.values, track.values);
    EXPECT_EQ(back.times, track.times);
    EXPECT_EQ(back.repeat, 3);
    EXPECT_FALSE(back.finished);
    // One second was played before saving and one after: 2 of 4 seconds, half the way from 0 to 2.
    EXPECT_FALSE(back.Update(1.0f));
    EXPECT_FLOAT_EQ(back.tween.value, 1.0f);
}

// Damaged state: counts bounded by the bytes that remain, the index kept on the list.
TEST(ValueTrack, LoadBoundsCountsAndIndices) {
    const auto load = [](std::vector<std::vector<uint8_t>> parts) {
        TBaseBuffer buffer;
        for (const auto& p : parts) {
            for (uint8_t b : p) buffer.WriteByte(b);
        }
        TValueTrack track;
        // Old keyframes that Load must replace; any 9 left over would show up in the sizes checked
        // below.
        track.values = {9, 9, 9};
        track.Load(buffer);
        return track;
    };
    {
        // A negative count reads as none.
        const TValueTrack t = load({Le32(-5), Le32(0), {1}, Le32(0), Le32(1)});
        EXPECT_TRUE(t.values.empty());
        EXPECT_TRUE(t.times.empty());
        EXPECT_TRUE(t.finished);
        // Reading the right repeat shows that the negative count consumed no bytes of the fields
        // after it.
        EXPECT_EQ(t.repeat, 1);
    }
    {
        // A count far beyond the data: only what the bytes hold.
        const TValueTrack t = load({Le32(1000000), Le32(1000), Le32(2000)});
        // Eight bytes follow the count, room for two values of four bytes, which leaves nothing
        // for the times.
        EXPECT_EQ(t.values.size(), 2u);
        EXPECT_TRUE(t.times.empty());
    }
    {
        // Index past the list, and times shorter than values.
        TValueTrack t = load({Le32(3), Le32(0), Le32(1000), Le32(0), Le32(1), Le32(0), {0}, Le32(99), Le32(1)});
        // Index 99 is brought back to the last of the three values.
        EXPECT_EQ(t.index, 2);
        t.StartSegment(0);  // no time for keyframe 1: nothing starts
        EXPECT_FALSE(t.tween.running);
        EXPECT_TRUE(t.Update(0.5f));
        t.StartSegment(-1);
        EXPECT_FALSE(t.tween.running);
    }
    {
        // The record ends right after the index, so repeat and tween have no bytes to read.
        const TValueTrack t = load({Le32(2), Le32(0), Le32(1000), Le32(2), Le32(0), Le32(1000), {0}, Le32(-7)});
        EXPECT_EQ(t.index, 0);
    }
}
