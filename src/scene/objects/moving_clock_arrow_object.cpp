/*
 * Drives a clock hand in a loop of two phases. Tick starts a tween across one division, Update
 * advances it and calls Tack when it ends, and the rest timer then brings on the next Tick. The
 * current division moves on as soon as a tick starts, so while the hand turns or rests its angle
 * comes from the tween and not from the division. The loader has to run before LoadTextures,
 * because the first tick needs the step angle and times worked out there.
 */
#include "scene/objects/moving_clock_arrow_object.h"

#include "audio/shared_ops.h"
#include "core/log.h"
#include "data/buffer.h"
#include "scene/objects/object_attributes.h"
#include "scene/objects/object_class_support.h"

namespace {
constexpr float kDegreesToRadians = 0.017453292f;
constexpr int32_t kClockDivisions = 60;
}  // namespace

void TMovingClockArrowObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TMovingClockArrowObject> kAttributes[] = {
        {"start_count", "", 0, &TMovingClockArrowObject::mStart},
        {"div_num", "", kClockDivisions, &TMovingClockArrowObject::mDivisions},
        {"time_per_div", "", 1.0, &TMovingClockArrowObject::mTimePerDivision},
        {"time_tick", "", 0, &TMovingClockArrowObject::mTickTime},
        {"time_tack", "", 0, &TMovingClockArrowObject::mTackTime},
        {"tick_sound", "", "", &TMovingClockArrowObject::mTickSound},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    mCurrent = mStart;
    if (mDivisions < 1) {
        LogPrintf(GetLog(), "moving clock arrow %s: %d divisions, %d taken", mName.c_str(), mDivisions,
                  kClockDivisions);
        mDivisions = kClockDivisions;
    }
    // A given tick time wins and the tack time is recomputed, so that both fill one division: 1
    // second per division with a tick of 0.25 leaves 0.75 of rest. With neither given, a third of
    // the division goes to the turn.
    if (mTickTime != 0.0f) {
        mTackTime = mTimePerDivision - mTickTime;
    } else if (mTackTime != 0.0f) {
        mTickTime = mTimePerDivision - mTackTime;
    } else {
        mTickTime = mTimePerDivision / 3.0f;
        mTackTime = mTimePerDivision - mTickTime;
    }
    // The step is in whole degrees before the conversion: 60 divisions give 6 degrees, about 0.105
    // radians.
    mStepAngle = static_cast<float>(360 / mDivisions) * kDegreesToRadians;
}

void TMovingClockArrowObject::TurnImage(float radians) {
    if (mImage) mImage->SetAngle(radians);
}

float TMovingClockArrowObject::ShownAngle() const {
    return mPhase == 0 ? static_cast<float>(mCurrent) * mStepAngle : mTickTween.value;
}

void TMovingClockArrowObject::Refresh() {
    TObject::Refresh();
    // The base refresh sets the image to the object's own angle, so the hand's angle has to be put
    // back after it.
    TurnImage(ShownAngle());
}

void TMovingClockArrowObject::LoadTextures() {
    TObject::LoadTextures();
    TurnImage(static_cast<float>(mCurrent) * mStepAngle);
    Tick();
}

void TMovingClockArrowObject::ReturnToStart() {
    mPhase = 0;
    mCurrent = mStart;
    TurnImage(static_cast<float>(mStart) * mStepAngle);
}

void TMovingClockArrowObject::Tick() {
    PlaySoundIfNamed(mTickSound);
    // The target is not wrapped until the tween has it: from division 59 of 60 the hand turns from
    // 354 to 360 degrees, not back to 0, and the next tick starts from division 0. The 64-bit sum
    // keeps a start count at the int32 limit from overflowing.
    const int64_t next = static_cast<int64_t>(mCurrent) + 1;
    mTickTween.Start(static_cast<float>(mCurrent) * mStepAngle, static_cast<float>(next) * mStepAngle, mTickTime,
                     true);
    mPhase = 1;
    mCurrent = static_cast<int32_t>(next % mDivisions);
}

void TMovingClockArrowObject::Tack() {
    if (mTackTime > 0.0f) mTackTimer.Start(mTackTime);
    mPhase = 2;
}

bool TMovingClockArrowObject::Update(float seconds) {
    // A locked hand keeps its phase, tween and timer untouched, so it goes on from the same place
    // once unlocked.
    if (mLocked) return false;
    if (mPhase == 1) {
        mTickTween.Update(seconds);
        TurnImage(mTickTween.value);
        if (mTickTween.finished) Tack();
    } else if (mPhase == 2) {
        if (mTackTimer.Update(seconds)) Tick();
    }
    return false;
}

void TMovingClockArrowObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteByte(mPhase);
    buffer.WriteU32(static_cast<uint32_t>(mCurrent));
    mTickTween.SaveState(buffer);
    mTackTimer.SaveState(buffer);
}

void TMovingClockArrowObject::RestoreState(TBaseBuffer& buffer) {
    TObject::RestoreState(buffer);
    const uint8_t phase = buffer.ReadByte();
    // An unknown phase becomes 0, in which Update does nothing.
    mPhase = phase <= 2 ? phase : 0;
    const int32_t current = static_cast<int32_t>(buffer.ReadU32());
    // A division outside the dial starts over from the first.
    mCurrent = current >= 0 && current < mDivisions ? current : 0;
    mTickTween.LoadState(buffer);
    mTackTimer.LoadState(buffer);
}
