#pragma once
// Small drawables that point the player at things in a room: a single sparkle that
// objects scatter over themselves (EffectBlink, only with the hidden-object profile), a
// rising, pulsing sparkle (TEffectRoomXoItemHint), a field of them over an object's
// rectangle (TEffectRoomXoHint, the object's hint effect) and the pulsing back arrow a
// room shows for a while (TEffectBackHint). Their owner calls the argument-less Draw and
// deletes an effect once its Update answers true.
//
// The help-text line is a host hook: ShowHelpText reaches it only when the host
// installed one and the hidden-object profile has its help texts on.

#include <cstdint>
#include <string>

#include "gfx/draw_object.h"
#include "gfx/static_image.h"
#include "gfx/timed_draw_list.h"
#include "gfx/tween.h"
#include "gfx/value_oscillator.h"

class THintEffect : public DrawObject {
public:
    virtual void Draw() = 0;
    // Owners that hold a plain drawable draw it with their alpha; the effects ignore it.
    void Draw(float) override { Draw(); }
};

class EffectBlink : public THintEffect {
public:
    // Waits a random delay of up to `maxDelay` seconds, then grows and fades in and out
    // over twice `duration` while turning half a circle.
    EffectBlink(int32_t x, int32_t y, float duration, const std::string& imageName, float maxDelay);
    using THintEffect::Draw;
    void Draw() override;
    bool Update(float seconds) override;
    bool IsFinished() const override;

    float GetStartDelay() const { return mStartDelay; }
    const StaticImage& GetImage() const { return mImage; }

private:
    void Start();

    StaticImage mImage;
    TTween mAngle;
    TValueOscillator mScalePulse;
    TValueOscillator mAlphaPulse;
    float mStartDelay = 0.0f;
    float mLegTime = 0.0f;
};

class TEffectRoomXoItemHint : public THintEffect {
public:
    TEffectRoomXoItemHint(int32_t x, int32_t y);
    using THintEffect::Draw;
    void Draw() override;
    bool Update(float seconds) override;

    float GetStartDelay() const { return mStartDelay; }
    const TPointTween& GetRise() const { return mRise; }
    const StaticImage& GetImage() const { return mImage; }

private:
    StaticImage mImage;
    TValueOscillator mScalePulse;
    TValueOscillator mAlphaPulse;
    float mStartDelay = 0.0f;
    float mElapsed = 0.0f;
    TPointTween mRise;
    int32_t mStartX;
    int32_t mStartY;
    bool mRiseStarted = false;
};

class TEffectRoomXoHint : public THintEffect {
public:
    // The area (x1, y1) to (x2, y2): one sparkle for each 666.7 square pixels.
    TEffectRoomXoHint(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    using THintEffect::Draw;
    void Draw() override;
    // Adds one sparkle per update until the count is reached; never finishes.
    bool Update(float seconds) override;

    int32_t GetSparkleCount() const { return mCount; }
    const TTimedDrawList& GetSparkles() const { return mSparkles; }

private:
    TTimedDrawList mSparkles;
    int32_t mX1;
    int32_t mY1;
    int32_t mX2;
    int32_t mY2;
    int32_t mCount = 0;
};

class TEffectBackHint : public THintEffect {
public:
    TEffectBackHint(int32_t x, int32_t y, const std::string& imageName, float lifetime);
    using THintEffect::Draw;
    void Draw() override;
    bool Update(float seconds) override;

    const StaticImage& GetImage() const { return mImage; }

private:
    StaticImage mImage;
    TValueOscillator mScalePulse;
    TTween mLifetime;
};

// The host's help-text line.
class THelpTextLine {
public:
    virtual ~THelpTextLine() = default;
    virtual void Show(const std::u16string& text, float seconds) = 0;
};

void ShowHelpText(const std::u16string& text, float seconds);
