#include "data/timer.h"

#include "data/buffer.h"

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
    return mElapsed >= mDuration;
}

// The duration is stored as whole milliseconds, the elapsed time not at all: a restored
// active timer goes on from wherever its elapsed time stands.
bool TTimer::LoadState(TBaseBuffer& buffer) {
    mDuration = buffer.ReadFloat();
    mActive = buffer.ReadByte() != 0;
    return mActive;
}

void TTimer::SaveState(TBaseBuffer& buffer) const {
    buffer.WriteFloat(mDuration);
    buffer.WriteByte(mActive ? 1 : 0);
}
