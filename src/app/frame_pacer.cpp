#include "app/frame_pacer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "core/log.h"

namespace {

constexpr uint64_t kSecondNs = 1000000000ull;

uint64_t SteadyNow() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

void RealSleep(uint64_t nanoseconds) { std::this_thread::sleep_for(std::chrono::nanoseconds(nanoseconds)); }

// The start of pass n of a schedule, in whole nanoseconds from its start: computed from n,
// not added up, so that 1/60 s rounded to nanoseconds never accumulates.
uint64_t PassStart(uint64_t n) { return n * kSecondNs / TFramePacer::kFramesPerSecond; }

}  // namespace

uint64_t TFramePacer::Now() const { return mClock != nullptr ? mClock() : SteadyNow(); }

void TFramePacer::SetClock(TClock clock, TSleep sleep) {
    mClock = clock;
    mSleep = sleep;
    mScheduled = false;
    mDisplayPaced = false;
    mDecided = false;
    mLastPassTimed = false;
    StartWatch();
}

void TFramePacer::SetRefreshRate(int hz) {
    mRefreshNs = kSecondNs / static_cast<uint64_t>(hz > 0 ? hz : static_cast<int>(kFramesPerSecond));
}

void TFramePacer::StartWatch() {
    mWatching = true;
    mCount = 0;
    mNext = 0;
    mSleptSinceWatch = 0;
}

void TFramePacer::Record(uint64_t interval) {
    mIntervals[mNext] = interval;
    mNext = (mNext + 1) % kWatchedPresents;
    mCount = std::min(mCount + 1, kWatchedPresents);
}

uint64_t TFramePacer::MedianInterval() const {
    std::array<uint64_t, kWatchedPresents> sorted = mIntervals;
    auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(mCount / 2);
    std::nth_element(sorted.begin(), middle, sorted.begin() + static_cast<std::ptrdiff_t>(mCount));
    return *middle;
}

void TFramePacer::BeginPass() {
    const uint64_t now = Now();
    if (mLastPassTimed) {
        Record(now - mLastBegin);
        if (mCount == kWatchedPresents) {
            // Presents that wait come at whole refresh periods, one or more; a loop held up
            // by its own work (14 ms a frame, say) comes at whatever that work takes.
            const double periods = static_cast<double>(MedianInterval()) / static_cast<double>(mRefreshNs);
            const bool waits = periods >= kWaitingShare && std::fabs(periods - std::round(periods)) <= kPeriodSlack;
            if (waits != mDisplayPaced || !mDecided) {
                LogPrintf(GetLog(), waits ? "presents wait for the display: the frame loop does not sleep"
                                          : "presents do not wait for the display: the frame loop sleeps to %d "
                                            "frames a second",
                          static_cast<int>(kFramesPerSecond));
            }
            mDecided = true;
            mDisplayPaced = waits;
            // Paced by the display, the watch goes on; otherwise it ends until the next one.
            mWatching = waits;
            mSleptSinceWatch = 0;
        }
    }
    mLastBegin = now;

    // Where this pass should have started; more than a frame after that, the schedule is
    // given up and begins again now.
    ++mPassCount;
    if (!mScheduled || now >= mScheduleStart + PassStart(mPasses + 1)) {
        if (mScheduled) ++mRestartCount;
        mScheduled = true;
        mScheduleStart = now;
        mPasses = 0;
    }
    ++mPasses;
    mDeadline = mScheduleStart + PassStart(mPasses);
}

void TFramePacer::EndPass(TPresent present) {
    if (present == TPresent::kMayWait && mWatching) {
        // Unslept, so that the interval to the next pass is the display's (or the work's).
        mLastPassTimed = true;
        mScheduled = false;
        return;
    }
    mLastPassTimed = false;
    if (present == TPresent::kMayWait && ++mSleptSinceWatch >= kPassesBetweenWatches) StartWatch();
    if (present == TPresent::kReturnsAtOnce) {
        // This renderer's presents never wait: should it give way to one whose may, that
        // one is watched from its first present.
        mDisplayPaced = false;
        mWatching = true;
        mCount = 0;
        mNext = 0;
    }
    const uint64_t now = Now();
    if (now >= mDeadline) return;
    (mSleep != nullptr ? mSleep : RealSleep)(mDeadline - now);
}

TFramePacer& GetFramePacer() {
    static TFramePacer pacer;
    return pacer;
}
