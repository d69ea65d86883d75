/*
 * Turns elapsed time into small moving pointers in a room: Update advances oscillators and tweens,
 * their values are set on the image, and the returned bool says when the effect is over. The
 * single sparkles first wait out a random delay. The field effect fills its rectangle with rising
 * sparkles held in a timed list and passes Update and Draw on to it.
 */
#include "scene/hint_effects.h"

#include <cmath>

#include "scene/engine_context.h"
#include "scene/scene_profile.h"
#include "scene/scene_random.h"

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kDegreesToRadians = 0.017453292f;

void PlaceCentred(StaticImage& image, const std::string& name, float x, float y) {
    image.Load(name);
    image.SetPosition(x, y, true);
}
}  // namespace

EffectBlink::EffectBlink(int32_t x, int32_t y, float duration, const std::string& imageName, float maxDelay)
    : mStartDelay(RandomFloatRange(0.0f, maxDelay)), mLegTime(duration) {
    PlaceCentred(mImage, imageName, static_cast<float>(x), static_cast<float>(y));
    // Update calls Start only after counting down a positive delay, so a delay of exactly 0 has to
    // start the motion here.
    if (mStartDelay == 0.0f) Start();
}

void EffectBlink::Start() {
    const float a = RandomFloatRange(0.0f, 179.0f) * kDegreesToRadians;
    mAngle.Start(a, a + kPi, std::fabs(mLegTime), true);
    for (TValueOscillator* pulse : {&mScalePulse, &mAlphaPulse}) {
        // Two legs take the value from 0 to 1 and back, so a leg time of 0.5 lasts one second.
        // Both pulses get the same values and stay in step, which lets the alpha pulse alone
        // decide the end.
        pulse->stopAfterTwoLegs = true;
        pulse->Start(0.0f, 1.0f, 0.0f, mLegTime);
    }
}

bool EffectBlink::Update(float seconds) {
    // The frame that uses up the delay also advances the motion by its full step. A delay of 0.1
    // with steps of 0.04 leaves 0.06, 0.02, then -0.02, so the third call starts the pulses and
    // moves them by 0.04.
    if (mStartDelay > 0.0f) {
        mStartDelay -= seconds;
        if (mStartDelay > 0.0f) return false;
        Start();
    }
    mAngle.Update(seconds);
    mScalePulse.Update(seconds);
    return mAlphaPulse.Update(seconds);
}

bool EffectBlink::IsFinished() const { return mStartDelay <= 0.0f && mAlphaPulse.IsFinished(); }

void EffectBlink::Draw() {
    mImage.SetAlphaValue(mAlphaPulse.GetValue());
    mImage.SetAngle(mAngle.value);
    mImage.SetScale(mScalePulse.GetValue());
    mImage.Draw(1.0f);
}

TEffectRoomXoItemHint::TEffectRoomXoItemHint(int32_t x, int32_t y) : mStartX(x), mStartY(y) {
    mScalePulse.stopAfterTwoLegs = true;
    mScalePulse.Start(0.2f, 1.0f, 0.2f, 1.0f);
    mAlphaPulse.stopAfterTwoLegs = true;
    mAlphaPulse.Start(1.0f, 0.5f, 1.0f, 1.0f);
    mImage.GetParams().SetSourceRect(32.0f, 64.0f, 32.0f, 32.0f);
    PlaceCentred(mImage, "textures/effect/particles", static_cast<float>(x), static_cast<float>(y));
    // Draw takes the position from mRise without testing the delay, so the tween needs a point
    // before StartSegment runs.
    mRise.SetPoint(x, y);
    mStartDelay = RandomFloatRange(0.0f, 1.0f);
}

bool TEffectRoomXoItemHint::Update(float seconds) {
    mElapsed += seconds;
    if (mElapsed < mStartDelay) return false;
    if (!mRiseStarted) {
        mRiseStarted = true;
        const float top = static_cast<float>(mStartY - SceneRand() % 50 - 50);
        mRise.StartSegment(static_cast<float>(mStartX), static_cast<float>(mStartY), static_cast<float>(mStartX),
                           top, 2.5f, 0.0f, 0, false);
    }
    mScalePulse.Update(seconds);
    mRise.Update(seconds);
    mFinished = mAlphaPulse.Update(seconds);
    return mFinished;
}

void TEffectRoomXoItemHint::Draw() {
    mImage.SetPosition(mRise.currentX, mRise.currentY, true);
    mImage.SetAlphaValue(mAlphaPulse.GetValue());
    mImage.SetScale(mScalePulse.GetValue());
    mImage.Draw(1.0f);
}

TEffectRoomXoHint::TEffectRoomXoHint(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    : mX1(x1), mY1(y1), mX2(x2), mY2(y2) {
    // An empty or inverted area holds no sparkle (and no position to draw one from).
    if (x2 > x1 && y2 > y1) {
        const float area = static_cast<float>(x2 - x1) * static_cast<float>(y2 - y1);
        // 100 x 100 pixels give 15 sparkles; 50 x 50 give 3.75, cut to 3. The product is taken in
        // float because the int32 product of two large sides could overflow.
        mCount = static_cast<int32_t>(area * 100.0f / 10000.0f * 15.0f / 100.0f);
    }
}

bool TEffectRoomXoHint::Update(float seconds) {
    if (static_cast<int32_t>(mSparkles.Size()) < mCount) {
        // The modulo needs sides above 0. An empty or inverted area keeps mCount at 0 and so does
        // not reach this line.
        const int32_t x = mX1 + SceneRand() % (mX2 - mX1);
        const int32_t y = mY1 + SceneRand() % (mY2 - mY1);
        mSparkles.Add(0.0f, new TEffectRoomXoItemHint(x, y));
    }
    mSparkles.Update(seconds);
    return false;
}

void TEffectRoomXoHint::Draw() { mSparkles.Draw(); }

TEffectBackHint::TEffectBackHint(int32_t x, int32_t y, const std::string& imageName, float lifetime) {
    PlaceCentred(mImage, imageName, static_cast<float>(x), static_cast<float>(y));
    mScalePulse.loopLimit = -1;
    mScalePulse.Start(1.0f, 0.95f, 0.9f, 1.0f);
    mLifetime.StartUnit(std::fabs(lifetime));
}

bool TEffectBackHint::Update(float seconds) {
    mLifetime.Update(seconds);
    mScalePulse.Update(seconds);
    mImage.SetScale(mScalePulse.GetValue());
    mFinished = mLifetime.finished;
    return mFinished;
}

void TEffectBackHint::Draw() { mImage.Draw(1.0f); }

void ShowHelpText(const std::u16string& text, float seconds) {
    THelpTextLine* line = GetEngineContext().helpTextLine;
    const THopaBaseUserInfo* profile = GetHopaUserInfo();
    if (line == nullptr || profile == nullptr || !profile->helpTextOn) return;
    line->Show(text, seconds);
}
