#include "app/frame_pacer.h"

#include <chrono>
#include <thread>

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
}

void TFramePacer::BeginPass() {
    const uint64_t now = Now();
    // Where this pass should have started; more than a frame after that, the schedule is
    // given up and begins again now.
    if (!mScheduled || now >= mScheduleStart + PassStart(mPasses + 1)) {
        mScheduled = true;
        mScheduleStart = now;
        mPasses = 0;
    }
    ++mPasses;
    mDeadline = mScheduleStart + PassStart(mPasses);
}

void TFramePacer::EndPass(bool presentWaits) {
    if (presentWaits) {
        // The display keeps the pace; should it stop, the next schedule starts afresh.
        mScheduled = false;
        return;
    }
    const uint64_t now = Now();
    if (now >= mDeadline) return;
    (mSleep != nullptr ? mSleep : RealSleep)(mDeadline - now);
}

TFramePacer& GetFramePacer() {
    static TFramePacer pacer;
    return pacer;
}
