#pragma once
// Effectors that make up their own keys: on binding, and again each time a sequence has
// run its length, every listed channel ("tracks") gets a sequence of random changes
// inside its range ("minmax"), each change moved to over "dt" (+ up to "dtd") seconds and
// held "tbc" (+ up to "tbcd"), the last one "tbr" (+ up to "tbrd"). Keys read from `key`
// elements stay in front of the first sequence. "randomsv" also draws every sequence's
// start values from "sminmax" instead of taking the target's.
//
// Only the keyframe part is saved (the base record); a restored effector regenerates
// when its countdown runs out as before.

#include <cstdint>
#include <vector>

#include "data/timer.h"
#include "scene/effector.h"

// The settings and the running sequence of a random effector, copied whole by Clone.
struct TRandomEffectorFields {
    std::vector<int32_t> mTracks;
    std::vector<TRangePair> mRanges;
    std::vector<float> mStartValues;
    int32_t mChanges = 0;
    bool mRegen = true;
    bool mReturnToStart = false;
    bool mRelative = false;
    bool mStartAtReturn = false;
    float mHoldAfterChange = 0.0f;
    float mHoldAfterChangeSpread = 0.0f;
    float mHoldAtReturn = 0.0f;
    float mHoldAtReturnSpread = 0.0f;
    float mMoveTime = 0.0f;
    float mMoveTimeSpread = 0.0f;
    TTimer mCountdown;
    float mSequenceLength = 0.0f;
    // Only "randomsv" reads them.
    std::vector<TRangePair> mStartRanges;
};

class TRandomEffector : public TEffector, protected TRandomEffectorFields {
public:
    // Captures the start values, generates a sequence and starts when playing.
    void SetTarget(DrawObject* target) override;
    void Update(float seconds) override;
    // The keyframe loader, then "tracks", "minmax", "changes", "regen", "rts",
    // "relative", "rst", "dt", "dtd", "tbc", "tbcd", "tbr", "tbrd".
    void LoadFromXml(const TiXmlElement* element) override;
    // The keyframe start, then the regeneration countdown over the sequence length.
    void Start() override;
    TEffector* Clone() const override;

    // Appends one sequence of keys to the tracks' channels.
    virtual void GenerateKeys();
    // The target's present value of each track.
    virtual void CaptureStartValues();
    virtual void BeforeRegenerate() {}

    const std::vector<int32_t>& GetTracks() const { return mTracks; }
    const std::vector<float>& GetStartValues() const { return mStartValues; }
    float GetSequenceLength() const { return mSequenceLength; }
    const TTimer& GetCountdown() const { return mCountdown; }

protected:
    // The target's present value of a channel, as the channels write it.
    float CurrentValue(int32_t channel) const;
    void CopyRandomTo(TRandomEffector& clone) const;
};

class TRandomEffectorOwnSV : public TRandomEffector {
public:
    TRandomEffectorOwnSV();

    // The random loader, then "sminmax".
    void LoadFromXml(const TiXmlElement* element) override;
    TEffector* Clone() const override;
    // Draws a fresh start value for each track.
    void CaptureStartValues() override;
    void BeforeRegenerate() override { CaptureStartValues(); }
};
