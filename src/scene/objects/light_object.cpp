/*
 * Drives an image's alpha through an endless chain of random steps. NextFlicker plans one step,
 * Update follows it through AlphaAt, and reaching the end plans the next from the alpha just
 * reached.
 */
#include "scene/objects/light_object.h"

#include "scene/objects/object_attributes.h"
#include "scene/scene_random.h"

TLightObject::~TLightObject() = default;

void TLightObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TLightObject> kAttributes[] = {
        {"da", "", 0.2f, &TLightObject::mBand},
        {"mina", "", 0.0f, &TLightObject::mMinAlpha},
        {"maxa", "", 1.0f, &TLightObject::mMaxAlpha},
        {"mint", "", 0.5f, &TLightObject::mMinTime},
        {"maxt", "", 1.0f, &TLightObject::mMaxTime},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    // The first step starts from this alpha, so it is set after the base load and before the step
    // is planned.
    mCurrent = mAlpha;
    NextFlicker();
}

void TLightObject::NextFlicker() {
    const float r1 = RandomFloatRange(0.0f, 1.0f);
    const float r2 = RandomFloatRange(0.0f, 1.0f);
    const float r3 = RandomFloatRange(0.0f, 1.0f);
    // Above the middle of the two limits the next step goes down, else up.
    const float middle = (mMinAlpha + mMaxAlpha) * 0.5f;
    // With the default limits and r1 at 0.5, an alpha of 0.8 heads for 0.1 and one of 0.3 for 0.9.
    mTarget = mCurrent > middle ? mMinAlpha + r1 * mBand : mMaxAlpha - mBand + r1 * mBand;
    mDuration = mMinTime + r2 * (mMaxTime - mMinTime);
    const float k = 3.0f + 2.0f * r3;
    mStart = mCurrent;
    if (mDuration > 0.0f) {
        // The rate grows k-fold over the step. For k 3, a change of 0.8 and 1 second, it starts at
        // 0.4 with acceleration 0.8, covering 0.4 + 0.4 = 0.8.
        mRate = (mTarget - mStart) * 2.0f / ((k + 1.0f) * mDuration);
        mAcceleration = mRate * (k - 1.0f) / mDuration;
    } else {
        // A step of no time: straight to the target.
        mRate = 0.0f;
        mAcceleration = 0.0f;
        mCurrent = mTarget;
        SetAlpha(mCurrent);
    }
    mElapsed = 0.0f;
    mRunning = true;
}

float TLightObject::AlphaAt(float elapsed) const {
    if (!(elapsed < mDuration)) return mTarget;
    return mStart + mRate * elapsed + mAcceleration * elapsed * elapsed * 0.5f;
}

bool TLightObject::Update(float seconds) {
    TObject::Update(seconds);
    if (!mRunning) return false;
    mElapsed += seconds;
    mCurrent = AlphaAt(mElapsed);
    SetAlpha(mCurrent);
    // Time beyond the step's end is dropped, so one Update finishes at most one timed step.
    if (!(mElapsed < mDuration)) NextFlicker();
    return false;
}
