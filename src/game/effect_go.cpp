/*
 * Takes a caption through three states: fading in and holding, waiting, then growing and fading
 * out. Update moves the state forward and tells the listener when leaving starts and when it ends;
 * Draw only shows the current tween values.
 */
#include "game/effect_go.h"

EffectGo::EffectGo(const std::string& imageName, int32_t x, int32_t y, float holdTime, EffectGoListener* listener,
                   int32_t kind, float fadeOutTime)
    : mHoldTime(holdTime), mFadeOutTime(fadeOutTime), mListener(listener) {
    SetTag(kind);
    mImage.Load(imageName);
    mImage.SetPosition(static_cast<float>(x), static_cast<float>(y), true);
    mAlpha.Start(0.0f, 1.0f, kFadeInTime, true);
    mScale.SetValue(1.0f);
}

EffectGo::~EffectGo() = default;

bool EffectGo::Update(float seconds) {
    if (mFinished) return true;
    switch (mState) {
        case 0:
            mElapsed += seconds;
            // Both conditions must hold: a hold time of 0.2 s still waits for the 0.4 s fade. A
            // longer one relies on the finished tween reporting true on every further update.
            if (mAlpha.Update(seconds) && mElapsed >= mHoldTime) {
                mAlpha.Start(1.0f, 0.0f, mFadeOutTime, true);
                mScale.Start(1.0f, mGrownScale, mGrowTime, true);
                mState = 1;
            }
            break;
        case 1:
            mElapsed += seconds;
            // Elapsed time counts from creation, so after a hold of 2 s this state lasts a single
            // update.
            if (mElapsed >= kLeaveAfter) {
                mState = 2;
                if (mListener != nullptr) mListener->OnEffectStarted(*this);
            }
            break;
        default:
            mScale.Update(seconds);
            // The fade alone decides the end; a fade-out shorter than the growth cuts the growth
            // off.
            if (mAlpha.Update(seconds)) {
                mFinished = true;
                if (mListener != nullptr) mListener->OnEffectFinished(*this);
            }
            break;
    }
    return mFinished;
}

void EffectGo::Draw(float) {
    mImage.SetScale(mScale.value);
    mImage.SetAlphaValue(mAlpha.value);
    mImage.Draw(1.0f);
}
