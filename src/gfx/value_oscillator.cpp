/*
 * Plays a value back and forth through a fixed cycle of legs, with one tween producing the motion.
 * Start builds the leg list and launches leg 0; each Update then feeds the tween, and when a leg
 * ends it steps the leg index and either finishes, waits out a pause or launches the next leg
 * through StartLeg. SaveState and LoadState must handle the same fields in the same order, and
 * loading pulls the counters back into a range that Update can continue from.
 */
#include "gfx/value_oscillator.h"

#include <cmath>
#include <limits>

#include "data/buffer.h"

namespace {
constexpr size_t kLegBytes = 8;
}

// Start(0, 1, 0.5, 2) plays 0 to 1, 1 to 0.5, 0.5 to 1 and 1 to 0 at 2 seconds each, so one loop
// lasts 8 seconds without pauses. The loop limit, pause time and start delay are left as the owner
// set them.
void TValueOscillator::Start(float a, float b, float c, float legTime) {
    mA = a;
    mB = b;
    mC = c;
    mLegTime = legTime;
    mLegs = {{a, b}, {b, c}, {c, b}, {b, a}};
    mLegIndex = 0;
    mLoopCounter = 0;
    mFinished = false;
    mState = kRunning;
    mPauseElapsed = 0.0f;
    StartLeg();
    mActive = true;
}

void TValueOscillator::StartLeg() {
    // A restored list can be empty; then no leg begins and the tween stays as it is.
    if (mLegIndex < 0 || static_cast<size_t>(mLegIndex) >= mLegs.size()) return;
    const std::pair<float, float>& leg = mLegs[static_cast<size_t>(mLegIndex)];
    mTween.Start(leg.first, leg.second, std::fabs(mLegTime), true);
}

bool TValueOscillator::Update(float seconds) {
    if (mFinished) return true;
    // The frame that uses up the delay still passes its whole step on: with 0.1 left and a step of
    // 0.25, the leg advances by 0.25.
    if (startDelay > 0.0f) {
        startDelay -= seconds;
        if (startDelay > 0.0f) return false;
        startDelay = 0.0f;
    }
    if (mState == kPausing) {
        mPauseElapsed += seconds;
        if (mPauseElapsed >= pauseTime) {
            mPauseElapsed = 0.0f;
            mState = kRunning;
            // The index already moved on when the previous leg ended, so this starts the next leg;
            // it first advances on the following Update.
            StartLeg();
        }
        return mFinished;
    }
    if (mTween.Update(seconds) && mState == kRunning) {
        ++mLegIndex;
        if (mLegIndex > 3) {
            mLegIndex = 0;
            // An endless oscillator counts on, and stops counting at the top of the range.
            if (mLoopCounter < std::numeric_limits<int32_t>::max()) ++mLoopCounter;
        }
        // The counter is raised before this test, so a limit of 2 stops after the eighth leg.
        // Stopping at index 2 leaves out the way back, as a to b and b to c have been played.
        if ((loopLimit != -1 && mLoopCounter == loopLimit && mLegIndex == 0) || (stopAfterTwoLegs && mLegIndex == 2)) {
            mFinished = true;
            mActive = false;
            return true;
        }
        if (pauseTime == 0.0f) {
            StartLeg();
        } else {
            mPauseElapsed = 0.0f;
            mState = kPausing;
        }
    }
    return mFinished;
}

void TValueOscillator::SaveState(TBaseBuffer& buffer) const {
    buffer.WriteU32(static_cast<uint32_t>(mLegIndex));
    buffer.WriteU32(static_cast<uint32_t>(mLoopCounter));
    buffer.WriteU32(static_cast<uint32_t>(loopLimit));
    buffer.WriteFloat(mA);
    buffer.WriteFloat(mC);
    buffer.WriteFloat(mB);
    buffer.WriteU32(static_cast<uint32_t>(mState));
    buffer.WriteFloat(mPauseElapsed);
    buffer.WriteFloat(mLegTime);
    buffer.WriteFloat(pauseTime);
    buffer.WriteByte(mFinished ? 1 : 0);
    buffer.WriteByte(stopAfterTwoLegs ? 1 : 0);
    mTween.SaveState(buffer);
    buffer.WriteU32(static_cast<uint32_t>(mLegs.size()));
    for (const std::pair<float, float>& leg : mLegs) {
        buffer.WriteFloat(leg.first);
        buffer.WriteFloat(leg.second);
    }
}

void TValueOscillator::LoadState(TBaseBuffer& buffer) {
    mLegIndex = static_cast<int32_t>(buffer.ReadU32());
    mLoopCounter = static_cast<int32_t>(buffer.ReadU32());
    loopLimit = static_cast<int32_t>(buffer.ReadU32());
    mA = buffer.ReadFloat();
    mC = buffer.ReadFloat();
    mB = buffer.ReadFloat();
    mState = static_cast<int32_t>(buffer.ReadU32());
    mPauseElapsed = buffer.ReadFloat();
    mLegTime = buffer.ReadFloat();
    pauseTime = buffer.ReadFloat();
    mFinished = buffer.ReadByte() != 0;
    stopAfterTwoLegs = buffer.ReadByte() != 0;
    mTween.LoadState(buffer);

    // A damaged record must not make us allocate more legs than the bytes that are left.
    const int32_t stored = static_cast<int32_t>(buffer.ReadU32());
    size_t count = stored > 0 ? static_cast<size_t>(stored) : 0;
    const size_t fit = buffer.RemainingBytes() / kLegBytes;
    if (count > fit) count = fit;
    mLegs.clear();
    mLegs.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const float from = buffer.ReadFloat();
        const float to = buffer.ReadFloat();
        mLegs.emplace_back(from, to);
    }
    // A finite run always has a loop left to play; a count below zero has none done yet.
    if (mLoopCounter < 0) mLoopCounter = 0;
    // Update tests the limit for equality, so a counter beyond it would never match. With a limit
    // of 3, a stored 5 becomes 2, and the next completed loop ends the run.
    if (loopLimit > 0 && mLoopCounter >= loopLimit) mLoopCounter = loopLimit - 1;
    if (mLegIndex < 0 || mLegs.empty()) {
        mLegIndex = 0;
    } else if (static_cast<size_t>(mLegIndex) >= mLegs.size()) {
        mLegIndex = static_cast<int32_t>(mLegs.size()) - 1;
    }
}
