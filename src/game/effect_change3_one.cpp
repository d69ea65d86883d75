/*
 * Plays a ring that grows while it fades, cycle after cycle. Refresh restarts the scale and alpha
 * tweens together, Update advances them and starts the next cycle once both are done, and Draw
 * copies their values into the image. The constructor calls Refresh itself, so the first cycle is
 * ready before the first Update.
 */
#include "game/effect_change3_one.h"

#include <cstdlib>

#include "game/effect_go.h"

namespace {
const char* const kRings[] = {"textures/rings/ringyellow", "textures/rings/ringblue", "textures/rings/ringgreen"};
const char* const kOvals[] = {"textures/rings/ovalyellow", "textures/rings/ovalblue", "textures/rings/ovalgreen"};
constexpr float kRandomUnit = 32767.0f;

// The remainder is at most 32766, so the result runs from 0 to just below 1.
float RandomFraction() { return static_cast<float>(std::rand() % 32767) / kRandomUnit; }
}  // namespace

EffectChange3One::EffectChange3One(float x, float y, float baseTime, float targetScale, float startAlpha,
                                   bool whiteRing)
    : mPositionX(x), mPositionY(y), mStartAlpha(startAlpha), mTargetScale(targetScale), mBaseTime(baseTime) {
    // The flag must be set before Refresh, which would otherwise load a random ring over the white
    // one.
    if (whiteRing) {
        mImage.Load("textures/effect/rings/ringwhite");
        mImage.SetPosition(x, y, true);
        mFixedImage = true;
    }
    Refresh();
}

EffectChange3One::~EffectChange3One() = default;

void EffectChange3One::Refresh() {
    mElapsed = 0.0f;
    if (!mFixedImage) {
        const char* const* names = ovalMode ? kOvals : kRings;
        mImage.Load(names[std::rand() % 3]);
        mImage.SetPosition(mPositionX, mPositionY, true);
    }
    // Only the growth gets random extra time: with a base time of 1 s it lasts 1 to 1.1 s, the
    // fade exactly 1 s.
    const float growTime = mBaseTime + RandomFraction() * 0.1f;
    const float startScale = 0.35f + RandomFraction() * 0.05f;
    mScale.Start(startScale, mTargetScale, growTime, true);
    mAlphaTween.Start(mStartAlpha, 0.0f, mBaseTime, true);
}

bool EffectChange3One::Update(float seconds) {
    if (mFinished) return true;
    // The frame that uses up the delay does not move the tweens: 0.01 s left and a 0.016 s frame
    // give -0.006, and growth begins with the next update.
    if (startDelay > 0.0f) {
        startDelay -= seconds;
        return false;
    }
    mElapsed += seconds;
    // Both tweens are advanced before either result is tested; a short-circuit here would hold
    // back the fade until the growth was over.
    const bool grown = mScale.Update(seconds);
    const bool faded = mAlphaTween.Update(seconds);
    if (!grown || !faded) return false;
    // An endless ring never counts up to its repeat count.
    mCycles = repeatCount == kEndless ? -2 : mCycles + 1;
    Refresh();
    if (repeatCount != kEndless && mCycles >= repeatCount) {
        if (listener != nullptr) listener->OnEffectCyclesDone();
        // Set between the two calls, so the effect counts as finished only when OnEffectFinished
        // hears of it.
        mFinished = true;
        if (listener != nullptr) listener->OnEffectFinished(*this);
    }
    return mFinished;
}

void EffectChange3One::Draw(float parentAlpha) {
    if (mFinished || startDelay > 0.0f) return;
    mImage.GetParams().blendMode = additive ? kBlendAdd : kBlendAlpha;
    mImage.SetScale(mScale.value);
    mImage.SetPosition(mPositionX, mPositionY, true);
    mImage.SetAlphaValue(mAlphaTween.value * parentAlpha);
    mImage.Draw(1.0f);
}

void EffectChange3One::SetImage(const std::string& name) {
    mImage.Load(name);
    mImage.GetParams().blendMode = additive ? kBlendAdd : kBlendAlpha;
    mImage.SetPosition(mPositionX, mPositionY, true);
    mFixedImage = true;
}

void EffectChange3One::SetPosition(float x, float y, bool) {
    mPositionX = x;
    mPositionY = y;
    mImage.SetPosition(x, y, true);
}
