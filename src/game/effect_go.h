#pragma once
// Board effects share one listener: a caption that fades in, holds and leaves (EffectGo),
// and the growing rings (EffectChange3One). An effect hands itself to the listener; the
// caption's kind, given by its creator, is the drawable's tag.

#include <cstdint>
#include <string>

#include "gfx/draw_object.h"
#include "gfx/static_image.h"
#include "gfx/tween.h"

class EffectGoListener {
public:
    // The effect is over; its owner deletes it after this update.
    virtual void OnEffectFinished(DrawObject&) {}
    // The rings have run their cycles (just before OnEffectFinished).
    virtual void OnEffectCyclesDone() {}
    // The caption begins to leave.
    virtual void OnEffectStarted(DrawObject&) {}

protected:
    ~EffectGoListener() = default;
};

// A caption image (the level-complete text, the time bonus) centred at a point: it fades
// in over 0.4 s, holds until the hold time has passed since creation, and then, one second
// after creation at the earliest, grows to 1.1 times its size over 0.75 s while it fades
// out over the fade-out time.
class EffectGo : public DrawObject {
public:
    EffectGo(const std::string& imageName, int32_t x, int32_t y, float holdTime, EffectGoListener* listener,
             int32_t kind, float fadeOutTime);
    ~EffectGo() override;

    bool Update(float seconds) override;
    // At the caption's own fade and scale; the parent's alpha is not used.
    void Draw(float parentAlpha) override;

    int32_t GetKind() const { return GetTag(); }
    // 0 showing, 1 waiting, 2 leaving.
    int32_t GetState() const { return mState; }
    float GetFadeValue() const { return mAlpha.value; }
    float GetScaleValue() const { return mScale.value; }

private:
    static constexpr float kFadeInTime = 0.4f;
    static constexpr float kLeaveAfter = 1.0f;

    TTween mScale;
    TTween mAlpha;
    StaticImage mImage;
    int32_t mState = 0;
    float mElapsed = 0.0f;
    float mHoldTime;
    float mFadeOutTime;
    EffectGoListener* mListener;
    float mGrownScale = 1.1f;
    float mGrowTime = 0.75f;
};
