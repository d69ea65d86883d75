/*
 * Animates the object's alpha with one of two animators: the oscillator when UsesOscillator
 * answers true, the fade otherwise. StartFade begins a run, and Update notices its end. Endless
 * modes then go through Repeat, at once or after the pause timer, while the others become inactive
 * and fire event 0. FollowAnimation copies the chosen animator's value to the object at the end of
 * every update, so that animator must hold a sensible value even at rest.
 */
#include "scene/objects/hidden_object.h"

#include <algorithm>

#include "data/buffer.h"
#include "scene/objects/object_attributes.h"

namespace {
THiddenAnimType AnimTypeOf(const std::string& text) {
    if (text == "flipflop") return kHiddenFlipFlop;
    if (text == "flash") return kHiddenFlash;
    if (text == "flashrepeat") return kHiddenFlashRepeat;
    // An absent or unknown name means a single fade; the match is exact, case included.
    return kHiddenSingleFade;
}
}  // namespace

THiddenObject::~THiddenObject() = default;

void THiddenObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<THiddenObject> kAttributes[] = {
        {"speed", "time", 1.0f, &THiddenObject::mDuration},
        {"maxalpha", "", 1.0f, &THiddenObject::mMaxAlpha},
        {"minalpha", "", 1.0f, &THiddenObject::mMinAlpha},
        {"pause", "", 0.0f, &THiddenObject::mPause},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    mMode = AnimTypeOf(XmlAttrString(element, "animtype", ""));
    mStepSounds.clear();
    XmlAttrSplit(element, "soundasteps", ',', mStepSounds);
    // The fade holds the loaded alpha from the start, since FollowAnimation would otherwise
    // overwrite it on the first update.
    mFade.SetValue(mAlpha);
    mFlash = TValueOscillator();
    mFlash.stopAfterTwoLegs = true;
    mPauseTimer.duration = mPause;
}

void THiddenObject::PlayStepSounds() const {
    for (const std::string& sound : mStepSounds) PlayRootSound(sound);
}

void THiddenObject::FollowAnimation() { SetAlpha(UsesOscillator() ? mFlash.GetValue() : mFade.value); }

void THiddenObject::StartFade() {
    // With a duration of 0 nothing starts and no step sound plays; the object just takes the
    // animator's present value.
    if (mDuration != 0.0f) {
        if (mMode == kHiddenFlipFlop) {
            // Goes down when above the minimum, otherwise up. With limits 0.2 and 0.8, an alpha of
            // 0.5 heads for 0.2 and the next leg for 0.8.
            mTarget = mAlpha > mMinAlpha ? mMinAlpha : mMaxAlpha;
            mFade.Start(mAlpha, mTarget, mDuration, true);
            PlayStepSounds();
        } else if (UsesOscillator()) {
            // The target mirrors the present alpha within the maximum: with a maximum of 1, 0.3
            // aims at 0.7. The flash then returns to the 0.3 it began with.
            mTarget = mMaxAlpha - mAlpha;
            mFlash.Start(mAlpha, mTarget, mAlpha, mDuration);
            PlayStepSounds();
        } else {
            mTarget = mMaxAlpha - mAlpha;
            mFade.Start(mAlpha, mTarget, mDuration, true);
        }
    }
    FollowAnimation();
}

void THiddenObject::Repeat() {
    // Without a pause the next run starts within the same update; otherwise the alpha rests where
    // the last one ended.
    if (mPause == 0.0f) {
        StartFade();
    } else {
        mPauseTimer.StartUnit(mPause);
    }
}

bool THiddenObject::Update(float seconds) {
    TObject::Update(seconds);
    if (mFade.running && mFade.Update(seconds)) {
        // The end value has to be in place before Repeat, because StartFade takes mAlpha as its
        // starting point and chooses the direction from it.
        SetAlpha(mFade.value);
        if (mMode == kHiddenFlipFlop) {
            Repeat();
        } else {
            // Cleared before the event, so that an activation made by the event stays in force.
            mActive = false;
            FireEvent(0);
        }
    }
    if (!mFlash.IsFinished() && mFlash.Update(seconds)) {
        SetAlpha(mFlash.GetValue());
        if (mMode == kHiddenFlashRepeat) {
            Repeat();
        } else {
            mActive = false;
            FireEvent(0);
        }
    }
    if (mPauseTimer.running && mPauseTimer.Update(seconds) &&
        (mMode == kHiddenFlipFlop || mMode == kHiddenFlashRepeat)) {
        StartFade();
    }
    FollowAnimation();
    return false;
}

void THiddenObject::Activate(int32_t n, int32_t x, int32_t y) {
    TObject::Activate(n, x, y);
    // A single fade starts once; the other modes start anew from the present alpha on each
    // activation.
    if (mMode == kHiddenSingleFade && mStarted) return;
    StartFade();
    mStarted = true;
    clickDelayTimer = clickDelay;
    mActive = true;
}

void THiddenObject::OnCountedClick(int32_t, int32_t, int32_t) {
    // Follows the same once-only rule for a single fade as Activate.
    if (!clickable || (mMode == kHiddenSingleFade && mStarted)) return;
    StartFade();
    mStarted = true;
    PlayRootSound(mSound);
}

void THiddenObject::Restart() {
    mMode = kHiddenFlipFlop;
    // With no duration, StartFade begins no run until a load sets one. The object itself turns to
    // alpha 0 at the next FollowAnimation.
    mDuration = 0.0f;
    mMinAlpha = 0.0f;
    mMaxAlpha = 1.0f;
    mPause = 0.0f;
    mTarget = 0.0f;
    mStarted = false;
    mFade.SetValue(0.0f);
}

void THiddenObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    // RestoreState reads these fields in the same order, so a change here needs the same change
    // there.
    buffer.WriteByte(mActive ? 1 : 0);
    buffer.WriteByte(static_cast<int32_t>(mMode));
    buffer.WriteFloat(mTarget);
    mFlash.SaveState(buffer);
    mFade.SaveState(buffer);
}

void THiddenObject::RestoreState(TBaseBuffer& buffer) {
    TObject::RestoreState(buffer);
    mActive = buffer.ReadByte() != 0;
    const int32_t mode = buffer.ReadByte();
    // A number outside the known modes becomes a single fade, so the enum never holds a value the
    // branches do not expect.
    mMode = mode >= kHiddenFlipFlop && mode <= kHiddenFlashRepeat ? static_cast<THiddenAnimType>(mode)
                                                                  : kHiddenSingleFade;
    mTarget = buffer.ReadFloat();
    mFlash.LoadState(buffer);
    mFade.LoadState(buffer);
    if (!mActive) return;
    // The fade or flash under way goes on where the record left it. An endless one saved
    // between two of them waits out its pause (which the record does not hold) again.
    const bool running = UsesOscillator() ? !mFlash.IsFinished() : mFade.running;
    if (running) {
        FollowAnimation();
    } else if (mMode == kHiddenFlipFlop || mMode == kHiddenFlashRepeat) {
        // Only the endless modes wait here; a single fade or flash that is not running has nothing
        // to resume.
        mPauseTimer.StartUnit(mPause);
    }
}
