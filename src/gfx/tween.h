#pragma once
// Timed changes: a float running linearly between two values (TTween), a 2-D point moved
// the same way, optionally along a list of segments with pauses (TPointTween). Times are
// seconds; updates receive the seconds since the previous frame. Both save their state
// into a binary buffer:
//   TTween       value, from, to, duration, elapsed (floats), then finished, running,
//                paused, finish-at-once (bytes); the delay and the listener are not saved.
//   TPointTween  the progress tween's record, current x, y, finished, active (bytes),
//                start x, y, end x, y, duration; pause, segments, index and delay are not.

#include <cstdint>
#include <vector>

class TBaseBuffer;
class TTween;

class IncValueListener {
public:
    virtual ~IncValueListener() = default;
    virtual void OnTweenFinished(TTween&) {}
};

class TTween {
public:
    // from = value = from, duration = |seconds|, elapsed 0. With from == to and finish at
    // once on, the tween is finished at once; otherwise `run` makes it running (and not
    // paused, not finished); without `run` the flags stay as they were.
    void Start(float fromValue, float toValue, float seconds, bool run);
    void StartInt(int32_t fromValue, int32_t toValue, float seconds);
    // 0 to 1 over |seconds|.
    void StartUnit(float seconds);
    // Finished, not running, at v.
    void SetValue(float v);
    // Counts the start delay down first; answers the finished flag.
    bool Update(float seconds);
    void SaveState(TBaseBuffer& buffer) const;
    void LoadState(TBaseBuffer& buffer);

    float from = 0.0f;
    float elapsed = 0.0f;
    float value = 0.0f;
    float to = 0.0f;
    float duration = 0.0f;
    bool finished = true;
    bool running = false;
    bool paused = false;
    bool finishAtOnce = true;
    float delay = 0.0f;
    IncValueListener* listener = nullptr;
};

class TPointTween;

class TPointTweenListener {
public:
    virtual ~TPointTweenListener() = default;
    virtual void OnPointTweenFinished(TPointTween&) {}
};

struct TPointSegment {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
    float duration = 0.0f;
    float pause = 0.0f;
};

class TPointTween {
public:
    // Start, current and end at (x, y); not finished, inactive, index 0.
    void SetPoint(int32_t x, int32_t y);
    // Moves from (x0, y0) to (x1, y1) over |duration|, then waits |pause|; `append` also
    // adds the segment to the list.
    void StartSegment(float x0, float y0, float x1, float y1, float duration, float pause, uint32_t index,
                      bool append);
    // Answers true once, when the last segment (and its pause) has ended.
    bool Update(float seconds);
    // Back to the start: segment 0 of the list, or the single move once more.
    void Restart();
    void SaveState(TBaseBuffer& buffer) const;
    void LoadState(TBaseBuffer& buffer);

    bool finished = false;
    float duration = 0.0f;
    float startX = 0.0f;
    float startY = 0.0f;
    float endX = 0.0f;
    float endY = 0.0f;
    float currentX = 0.0f;
    float currentY = 0.0f;
    bool active = false;
    TPointTweenListener* listener = nullptr;
    TTween progress;
    TTween pause;
    uint32_t index = 0;
    float delay = 0.0f;
    std::vector<TPointSegment> segments;
};
