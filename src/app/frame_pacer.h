#pragma once
// The pace of the frame loop when the display does not set it. A present that waits for the
// display's refresh holds every pass to the display's rate; without one (the software
// renderer, or a renderer made without vsync) nothing stops the loop from drawing the same
// frame hundreds of times a second. Then each pass sleeps until its deadline, one
// sixtieth of a second after the pass's start on a fixed schedule: the deadlines are
// exact steps from the schedule's start, so a sleep that ends late never pushes the next
// one back and the rate stays at 60 frames a second. A pass that overran its deadline by a
// whole frame starts a new schedule instead of hurrying through the frames it missed.
//
// The clock and the sleep can be replaced, so that tests drive the pace with a fake clock.

#include <cstdint>

class TFramePacer {
public:
    // A monotonic time in nanoseconds, and a sleep of at least the given nanoseconds.
    using TClock = uint64_t (*)();
    using TSleep = void (*)(uint64_t nanoseconds);
    static constexpr uint64_t kFramesPerSecond = 60;

    // At the start of every pass: fixes the pass's deadline.
    void BeginPass();
    // At its end: sleeps until the deadline unless the present waited for the display.
    void EndPass(bool presentWaits);
    // Null for either restores the steady clock and a real sleep.
    void SetClock(TClock clock, TSleep sleep);

    uint64_t GetDeadline() const { return mDeadline; }

private:
    uint64_t Now() const;

    TClock mClock = nullptr;
    TSleep mSleep = nullptr;
    bool mScheduled = false;
    uint64_t mScheduleStart = 0;
    uint64_t mPasses = 0;  // passes begun on this schedule
    uint64_t mDeadline = 0;
};

// The frame loop's pacer.
TFramePacer& GetFramePacer();
