/*
 * Surrounds a point with rolling, fading dots. EffectHint::Update adds one ring of RollingParticle
 * objects per call until none are left, then advances them all through the timed list, and the
 * hint ends when that list is empty. Each particle computes its own place from its angle, and Draw
 * goes through the list to paint those that have started.
 */
#include "game/effect_hint.h"

#include <cmath>

namespace {
constexpr float kFadeTime = 2.5f;
constexpr float kParticleScale = 0.3f;
constexpr int32_t kRingParticles = 6;
constexpr float kDegrees = 0.017453292f;
}  // namespace

RollingParticle::RollingParticle(int32_t x, int32_t y, int32_t centerX, int32_t centerY, int32_t radius, float angle)
    : mCenterX(centerX), mCenterY(centerY), mPositionX(x), mPositionY(y), mRadius(radius), mAngle(angle) {
    mImage.Load("textures/effect/adot_alpha");
    mFade.Start(1.0f, 0.0f, kFadeTime, true);
}

RollingParticle::~RollingParticle() = default;

bool RollingParticle::Update(float seconds) {
    mTime += seconds;
    mAngle += seconds;
    const float r = static_cast<float>(mRadius);
    // The place is worked out afresh from the angle, so the constructor's x and y last only until
    // the first update. The sum and difference of cosine and sine put the dot at 1.41 times the
    // radius from the centre: with radius 50 and angle 0 it lies at (+50, +50), about 70.7 away.
    mPositionX = static_cast<int32_t>(r * std::cos(-mAngle) + r * std::sin(-mAngle)) + mCenterX;
    mPositionY = static_cast<int32_t>(r * std::cos(-mAngle) - r * std::sin(-mAngle)) + mCenterY;
    mFade.Update(seconds);
    // The exact comparison needs the tween to land on its end value of 0.
    mFinished = mFade.value == 0.0f;
    return mFinished;
}

void RollingParticle::DrawParticle() {
    mImage.SetPosition(static_cast<float>(mPositionX), static_cast<float>(mPositionY), true);
    mImage.SetAngle(mAngle);
    mImage.SetScale(kParticleScale);
    TDrawParams& params = mImage.GetParams();
    params.red = mColor[0];
    params.green = mColor[1];
    params.blue = mColor[2];
    params.colorAlpha = mColor[3];
    params.blendMode = kBlendAdd;
    mImage.SetAlphaValue(mFade.value);
    mImage.Draw(1.0f);
}

EffectHint::EffectHint(int32_t centerX, int32_t centerY, DrawObject* owner)
    : mOwner(owner), mCenterX(centerX), mCenterY(centerY) {}

EffectHint::~EffectHint() = default;

bool EffectHint::Update(float seconds) {
    if (mFinished) return true;
    // Rings are added per call, not per second: at 60 updates a second all twenty are out after a
    // third of a second. Adding before the emptiness test below also keeps a new hint from ending
    // at once.
    if (mRingsLeft > 0) {
        const float r = static_cast<float>(mRadius);
        // Six angles 72 degrees apart from 0 to 360: the first and the last coincide.
        for (int32_t k = 0; k < kRingParticles; ++k) {
            const float a = static_cast<float>(k * 72) * kDegrees;
            const int32_t x = static_cast<int32_t>(r * std::sin(a) + r * std::cos(a)) + mCenterX;
            const int32_t y = static_cast<int32_t>(r * std::cos(a) - r * std::sin(a)) + mCenterY;
            mParticles.Add(0.0f, new RollingParticle(x, y, mCenterX, mCenterY, mRadius, a));
        }
        --mRingsLeft;
    }
    mParticles.Update(seconds);
    mFinished = mParticles.IsEmpty();
    return mFinished;
}

void EffectHint::Draw(float) {
    for (size_t i = 0; i < mParticles.Size(); ++i) {
        const TTimedDrawList::TItem& item = mParticles.GetItem(i);
        // DrawParticle belongs to RollingParticle, not to DrawObject. The cast holds because
        // Update puts no other type into the list.
        if (item.started) static_cast<RollingParticle*>(item.drawable)->DrawParticle();
    }
}
