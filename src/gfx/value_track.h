#pragma once
// A keyframed value: keyframe i is (values[i], times[i] in seconds); one tween plays the
// segment from keyframe i to i + 1, and the track passes over the keyframes `repeat`
// times (-1 for ever). The owner starts it: Reset, fill both lists, set the repeat count,
// index 0, finished false, StartSegment(0). The output is tween.value.
//
// Saved record: value count, the values, time count, the times, finished (byte), segment
// index, repeat count, then the tween's record.

#include <cstdint>
#include <vector>

#include "gfx/tween.h"

class TBaseBuffer;

class TValueTrack {
public:
    // Empties both lists, finished, the tween stopped at its current value.
    void Reset();
    // Plays keyframe i to i + 1; nothing happens without both keyframes.
    void StartSegment(int32_t i);
    // Answers true once the passes are used up, and while the tween is not running.
    bool Update(float seconds);
    void Save(TBaseBuffer& buffer) const;
    // Counts are bounded by the bytes that remain; the index is clamped to the values.
    void Load(TBaseBuffer& buffer);

    std::vector<float> values;
    std::vector<float> times;
    bool finished = true;
    TTween tween;
    int32_t index = 0;
    int32_t repeat = 1;
};
