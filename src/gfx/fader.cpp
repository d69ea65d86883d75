/*
 * Runs two full-screen shade effects as small state machines, each driven by Update, with a tween
 * supplying the alpha that Draw uses. TFaderShadow darkens, turns back and may hold before it
 * finishes; TShadow fades to a target alpha and then stays or fades out. Both report their turning
 * points to an optional listener.
 */
#include "gfx/fader.h"

#include <cmath>

namespace {
const char* const kShadowImage = "textures/gui/sh1";
}

// ---- TFaderShadow -----------------------------------------------------------------------

TFaderShadow::TFaderShadow(TFaderListener* listener) : mListener(listener) {
    mImage.Load(kShadowImage);
    mImage.SetPosition(0.0f, 0.0f, false);
    mImage.SetScale(1.0f);
    mTween.SetValue(0.0f);
}

TFaderShadow::~TFaderShadow() = default;

void TFaderShadow::Start() {
    // Half the period goes each way: a period of 2 darkens for 1 second and lightens for 1. fabs
    // lets a negative period work as its positive value.
    mTween.Start(0.0f, 1.0f, std::fabs(mPeriod * 0.5f), true);
    mState = kDarkening;
    mHoldCountdown = 0.0f;
    if (mListener != nullptr) mListener->OnFaderStarted(this);
}

void TFaderShadow::FadeBetween(float from, float to, float seconds) {
    // Here the seconds cover one way only, since the way back reuses the same duration.
    mTween.Start(from, to, std::fabs(seconds), true);
    mState = kDarkening;
    if (mListener != nullptr) mListener->OnFaderStarted(this);
}

void TFaderShadow::Finish() {
    // Idle before the callback, so a listener may start the next fade from inside it.
    mState = kIdle;
    if (mListener != nullptr) mListener->OnFaderFinished(this);
}

void TFaderShadow::Update(float seconds) {
    switch (mState) {
        case kDarkening:
            mTween.Update(seconds);
            // While mStayDark is set the state remains kDarkening, and Update reports neither the
            // middle nor the finish.
            if (mTween.finished && !mStayDark) {
                mState = kLightening;
                // The ends are swapped, so a fade from 0 to 1 returns from 1 to 0. State and tween
                // are ready before the listener is told.
                mTween.Start(mTween.to, mTween.from, mTween.duration, true);
                if (mListener != nullptr) mListener->OnFaderMiddle(this);
            }
            break;
        case kLightening:
            mTween.Update(seconds);
            if (mTween.finished) {
                if (mHoldTime == 0.0f) {
                    Finish();
                } else {
                    mHoldCountdown = mHoldTime;
                    mState = kHolding;
                }
            }
            break;
        case kHolding:
            mHoldCountdown -= seconds;
            if (mHoldCountdown <= 0.0f) {
                mHoldCountdown = 0.0f;
                Finish();
            }
            break;
        default:
            break;
    }
}

void TFaderShadow::Draw() {
    mImage.SetAlphaValue(mTween.value);
    mImage.Draw(1.0f);
}

void TFaderShadow::ReloadTextures() {
    mImage.ReleaseTexture();
    mImage.Load(kShadowImage);
}

// ---- TShadow ----------------------------------------------------------------------------

TShadow::TShadow(TShadowListener* listener) : mListener(listener) {
    mImage.Load(kShadowImage);
    mTween.SetValue(0.0f);
}

TShadow::~TShadow() = default;

void TShadow::Show() { mTween.Start(0.0f, mTargetAlpha, std::fabs(mFadeTime), true); }

void TShadow::Hide() {
    mState = kFadingOut;
    // Starts from the present alpha, so hiding halfway through a fade-in does not jump.
    mTween.Start(mAlpha, 0.0f, std::fabs(mFadeTime), true);
}

bool TShadow::Update(float seconds) {
    switch (mState) {
        case kFadingIn:
            // Tested before the tween advances, so the listener hears of it on the update after
            // the one that reached the target.
            if (mAlpha >= mTargetAlpha) {
                mAlpha = mTargetAlpha;
                if (mListener != nullptr) mListener->OnShadowShown();
                if (mStay) {
                    mState = kDone;
                } else {
                    mState = kFadingOut;
                    mTween.Start(mAlpha, 0.0f, std::fabs(mFadeTime), true);
                }
                return false;
            }
            mTween.Update(seconds);
            mAlpha = mTween.value;
            return false;
        case kFadingOut:
            if (mAlpha <= 0.0f) {
                mState = kDone;
                mHidden = true;
                mAlpha = 0.0f;
                if (mListener != nullptr) mListener->OnShadowHidden();
                // True comes once per fade-out, because kDone answers false from then on.
                return true;
            }
            mTween.Update(seconds);
            mAlpha = mTween.value;
            return false;
        default:
            mTween.Update(seconds);
            mAlpha = mTween.value;
            return false;
    }
}

void TShadow::Draw() { mImage.Draw(mAlpha); }
