#pragma once
// The pace of the frame loop. A present that waits for the display's refresh holds every
// pass to the display's rate; but a renderer's vsync flag is a request, not a promise:
// under Mesa's software rasteriser, many compositors, a minimised window or SDL's software
// renderer, presents return at once and nothing would stop the loop from drawing the same
// frame hundreds of times a second. So the pacer believes only what it sees.
//
// Presents of a renderer that asked for vsync are watched: for the first passes, and again
// every few seconds, no pass sleeps and the pacer measures the intervals between presents.
// When the median of the last kWatchedPresents intervals is at least kWaitingShare of the
// display's refresh period and within kPeriodSlack of a whole number of periods (a pass
// slower than a refresh waits for the next one), the display keeps the pace and no pass
// sleeps; it goes on
// watching, and once that median falls short it sleeps again. Otherwise (and always for a
// renderer without vsync, and for a pass that presented nothing) each pass sleeps until its
// deadline, one sixtieth of a second after the pass's start on a fixed schedule: the
// deadlines are exact steps from the schedule's start, so a sleep that ends late never
// pushes the next one back and the rate stays at 60 frames a second. A pass that overran
// its deadline by a whole frame starts a new schedule instead of hurrying through the
// frames it missed. Unslept passes in a row are bounded by the watch: at most
// kWatchedPresents of them while presents that return at once are being measured.
//
// The clock and the sleep can be replaced, so that tests drive the pace with a fake clock.

#include <array>
#include <cstddef>
#include <cstdint>

class TFramePacer {
public:
    // A monotonic time in nanoseconds, and a sleep of at least the given nanoseconds.
    using TClock = uint64_t (*)();
    using TSleep = void (*)(uint64_t nanoseconds);
    static constexpr uint64_t kFramesPerSecond = 60;
    static constexpr size_t kWatchedPresents = 30;
    static constexpr double kWaitingShare = 0.8;
    static constexpr double kPeriodSlack = 0.1;
    // Sleeping passes between two watches of a renderer that asked for vsync (ten seconds).
    static constexpr uint64_t kPassesBetweenWatches = 600;

    // What the pass did last: nothing presented, a present of a renderer without vsync (it
    // never waits), or one of a renderer that asked for vsync (it may wait).
    enum class TPresent { kNone, kReturnsAtOnce, kMayWait };

    // At the start of every pass: fixes the pass's deadline and measures the interval since
    // the last present.
    void BeginPass();
    // At its end: sleeps until the deadline unless the display is seen to keep the pace.
    void EndPass(TPresent present);
    // The display's refresh rate in Hz; 0 or less (unknown) means 60.
    void SetRefreshRate(int hz);
    // Null for either restores the steady clock and a real sleep; the watch starts afresh.
    void SetClock(TClock clock, TSleep sleep);

    uint64_t GetDeadline() const { return mDeadline; }
    // Whether presents were seen to wait for the display, so that passes do not sleep.
    bool IsDisplayPaced() const { return mDisplayPaced; }
    // Passes begun so far, and of them those that began a new schedule because they began a
    // whole frame or more after their place on the old one (each gives up the time it was
    // late: a frame or more that a count of frames a second does not see).
    uint64_t GetPassCount() const { return mPassCount; }
    uint64_t GetRestartCount() const { return mRestartCount; }

private:
    uint64_t Now() const;
    void Record(uint64_t interval);
    uint64_t MedianInterval() const;
    void StartWatch();

    TClock mClock = nullptr;
    TSleep mSleep = nullptr;
    uint64_t mRefreshNs = 1000000000ull / kFramesPerSecond;

    // The 60 Hz schedule.
    bool mScheduled = false;
    uint64_t mScheduleStart = 0;
    uint64_t mPasses = 0;  // passes begun on this schedule
    uint64_t mDeadline = 0;
    uint64_t mPassCount = 0;
    uint64_t mRestartCount = 0;

    // The watch of presents.
    bool mWatching = true;
    bool mDisplayPaced = false;
    bool mDecided = false;  // a judgement was logged
    uint64_t mSleptSinceWatch = 0;
    bool mLastPassTimed = false;  // the previous pass presented and did not sleep
    uint64_t mLastBegin = 0;
    std::array<uint64_t, kWatchedPresents> mIntervals{};
    size_t mCount = 0;  // intervals recorded, at most kWatchedPresents
    size_t mNext = 0;   // where the next one goes
};

// The frame loop's pacer.
TFramePacer& GetFramePacer();
