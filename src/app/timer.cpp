/*
 * A one-shot countdown: Start arms it, Update adds the frame time and notifies the listener on
 * expiry. An idle timer answers true.
 */
#include "app/timer.h"

void TTimer::Start(float seconds) {
    mDuration = seconds;
    mElapsed = 0.0f;
    mActive = true;
    if (mListener != nullptr) mListener->OnTimerStarted();
}

bool TTimer::Update(float dt) {
    if (!mActive) return true;
    mElapsed += dt;
    if (mElapsed >= mDuration) {
        mActive = false;
        if (mListener != nullptr) {
            mListener->OnTimerExpired();
            mListener->OnTimerFinished();
        }
    }
    // Compared again after the callbacks: a listener that calls Start there resets the elapsed
    // time to 0, so a new 2-second run answers false.
    return mElapsed >= mDuration;
}
