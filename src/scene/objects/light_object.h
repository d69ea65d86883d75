#pragma once
// An image whose alpha flickers at random from loading on, whatever its active flag: each
// step heads for a target drawn in a band "da" wide, at the low end ("mina" up) when the
// alpha stands above the middle of "mina" to "maxa", else at the high end ("maxa" down),
// over a random time between "mint" and "maxt", speeding up on the way (it arrives at three
// to five times the rate it set off with) and ending exactly on the target. A step of no
// time jumps to its target. Draws come from the scene's generator. Nothing is saved beyond
// the base record.

#include <string>

#include "scene/objects/object.h"

class TLightObject : public TObject {
public:
    ~TLightObject() override;

    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindLight; }
    // "da", "mina", "maxa", "mint", "maxt", then the first step.
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;

    void NextFlicker();
    float GetTarget() const { return mTarget; }
    float GetStepTime() const { return mDuration; }
    float GetStepStart() const { return mStart; }
    float GetLightAlpha() const { return mCurrent; }

private:
    // The alpha `elapsed` seconds into the step.
    float AlphaAt(float elapsed) const;

    float mBand = 0.2f;
    float mMinAlpha = 0.0f;
    float mMaxAlpha = 1.0f;
    float mMinTime = 0.5f;
    float mMaxTime = 1.0f;
    float mStart = 0.0f;
    float mCurrent = 0.0f;
    float mTarget = 0.0f;
    float mDuration = 0.0f;
    float mElapsed = 0.0f;
    float mRate = 0.0f;
    float mAcceleration = 0.0f;
    bool mRunning = false;
};
