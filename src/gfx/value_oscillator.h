#pragma once
// A value that pulses: four legs a -> b -> c -> b -> a played by one tween, optionally
// with a pause between legs, for a number of loops. Owners read the current value from
// the tween (GetValue).
//
// Saved record: leg index, loop counter, loop limit (int32); a, c, b (floats); state
// (int32); pause elapsed, leg time, pause time (floats); finished, stop after two legs
// (bytes); the tween's record; the number of legs (int32), then each leg's from and to
// (floats). The start delay and the active flag are not saved.

#include <cstdint>
#include <utility>
#include <vector>

#include "gfx/tween.h"

class TBaseBuffer;

class TValueOscillator {
public:
    enum State : int32_t {
        kRunning = 0,
        kPausing = 1,
        kNeverStarted = 3,
    };

    TValueOscillator() { mTween.SetValue(0.0f); }

    // Legs (a, b), (b, c), (c, b), (b, a); the first runs at once over |legTime|.
    void Start(float a, float b, float c, float legTime);
    // Answers whether the oscillator has finished.
    bool Update(float seconds);
    void SaveState(TBaseBuffer& buffer) const;
    // Counts and indices are bounded by the bytes that remain and kept inside the list; a
    // finite run keeps a loop left to play.
    void LoadState(TBaseBuffer& buffer);

    float GetValue() const { return mTween.value; }
    const TTween& GetTween() const { return mTween; }
    bool IsFinished() const { return mFinished; }
    bool IsActive() const { return mActive; }
    int32_t GetState() const { return mState; }
    int32_t GetLegIndex() const { return mLegIndex; }
    int32_t GetLoopCounter() const { return mLoopCounter; }
    const std::vector<std::pair<float, float>>& GetLegs() const { return mLegs; }

    // Set by the owner directly. A loop limit of -1 never stops.
    int32_t loopLimit = 1;
    float pauseTime = 0.0f;
    bool stopAfterTwoLegs = false;
    float startDelay = 0.0f;

private:
    void StartLeg();

    std::vector<std::pair<float, float>> mLegs;
    int32_t mLegIndex = 0;
    int32_t mLoopCounter = 0;
    float mA = 0.0f;
    float mC = 0.0f;
    float mB = 0.0f;
    int32_t mState = kNeverStarted;
    float mLegTime = 0.0f;
    bool mFinished = true;
    float mPauseElapsed = 0.0f;
    TTween mTween;
    bool mActive = false;
};
