#pragma once
// A ring that starts small and grows while it fades, over and over: a yellow, blue or
// green ring (or oval) picked anew for every cycle, or one fixed image. The level-complete
// window puts two of them behind its stars.

#include <cstdint>
#include <string>

#include "gfx/draw_object.h"
#include "gfx/static_image.h"
#include "gfx/tween.h"

class EffectGoListener;

class EffectChange3One : public DrawObject {
public:
    static constexpr int32_t kEndless = -1;

    // With whiteRing the ring is the fixed white one; otherwise a coloured ring per cycle.
    EffectChange3One(float x, float y, float baseTime, float targetScale, float startAlpha, bool whiteRing);
    ~EffectChange3One() override;

    // Waits out the start delay, then grows and fades; a cycle ends when both have, and
    // the next one begins. After the repeat count of cycles the listener hears
    // OnEffectCyclesDone, then OnEffectFinished, and the effect is finished.
    bool Update(float seconds) override;
    // Nothing while delayed or finished; else centred, at the grown scale and the fade's
    // alpha times the parent's.
    void Draw(float parentAlpha) override;
    // A new cycle: a new ring (unless the image is fixed), a slightly random grow time and
    // start scale.
    void Refresh() override;

    // The ring becomes this fixed image.
    void SetImage(const std::string& name);
    // Moves the ring's centre (the flag is ignored: the point is always the centre).
    void SetPosition(float x, float y, bool positionIsCentre) override;
    float GetX() const override { return mPositionX; }
    float GetY() const override { return mPositionY; }

    // Set by the creator directly.
    int32_t repeatCount = 1;
    float startDelay = 0.0f;
    bool ovalMode = false;
    bool additive = true;
    EffectGoListener* listener = nullptr;
    // The star the ring stands behind, for an owner with several stars.
    int32_t starIndex = -1;

    int32_t GetCyclesDone() const { return mCycles; }
    float GetScaleValue() const { return mScale.value; }
    float GetFadeValue() const { return mAlphaTween.value; }
    const StaticImage& GetImage() const { return mImage; }

private:
    float mPositionX;
    float mPositionY;
    StaticImage mImage;
    TTween mAlphaTween;
    TTween mScale;
    float mStartAlpha;
    float mTargetScale;
    int32_t mCycles = 0;
    float mBaseTime;
    float mElapsed = 0.0f;
    bool mFixedImage = false;
};
