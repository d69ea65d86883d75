#pragma once
// An image whose alpha is animated, started by activation or (with "onclick") by a click:
//   "flipflop"     fades endlessly between "minalpha" and "maxalpha", waiting "pause"
//                  seconds at each end;
//   any other      one fade towards "maxalpha" minus the alpha it has (0 heads for
//                  "maxalpha", "maxalpha" for 0), then event 0; it runs once only;
//   "flash"        the same target and back again in twice "speed", then event 0;
//   "flashrepeat"  that flash endlessly, "pause" seconds apart.
// A duration ("speed" or "time") of 0 never changes the alpha. The "soundasteps" sounds
// play at every fade start of the flipflop and every flash.
//
// State after the base record: active (byte), mode (byte), target alpha (int32
// thousandths), the flash oscillator's record, the fade tween's record. A restored active
// object goes on with its fade or flash where the record left it; an endless one saved
// between two of them waits out its pause again.

#include <cstdint>
#include <string>

#include "gfx/tween.h"
#include "gfx/value_oscillator.h"
#include "scene/objects/object.h"

enum THiddenAnimType : int32_t {
    kHiddenFlipFlop = 0,
    kHiddenSingleFade = 1,
    kHiddenFlash = 2,
    kHiddenFlashRepeat = 3,
};

class THiddenObject : public TObject {
public:
    ~THiddenObject() override;

    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindHidden; }
    void RestoreState(TBaseBuffer& buffer) override;
    // "speed" (or "time"), "maxalpha", "minalpha", "animtype", "pause", "soundasteps".
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void SaveState(TBaseBuffer& buffer) override;
    using TObject::Activate;
    void Activate(int32_t n, int32_t x, int32_t y) override;
    void OnCountedClick(int32_t n, int32_t x, int32_t y) override;
    void Restart() override;

    THiddenAnimType GetMode() const { return mMode; }
    float GetTarget() const { return mTarget; }
    bool IsStarted() const { return mStarted; }

private:
    void StartFade();
    // The next fade or flash of the endless modes: now, or after the pause.
    void Repeat();
    bool UsesOscillator() const { return mMode == kHiddenFlash || mMode == kHiddenFlashRepeat; }
    void FollowAnimation();
    void PlayStepSounds() const;

    THiddenAnimType mMode = kHiddenFlipFlop;
    float mDuration = 1.0f;
    bool mStarted = false;
    TTween mFade;
    TValueOscillator mFlash;
    float mTarget = 0.0f;
    float mMaxAlpha = 1.0f;
    float mMinAlpha = 1.0f;
    float mPause = 0.0f;
    TTween mPauseTimer;
    TNameList mStepSounds;
};
