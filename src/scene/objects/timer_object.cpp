/*
 * Reads, runs and saves logic objects that respond to activation. The timer gathers frame time in
 * Update and then goes through the after-click path, while the counter does its work inside
 * Activate and needs no update. Both write their progress after the base record, so a restored
 * room carries on from the same point.
 */
#include "scene/objects/timer_object.h"

#include "data/buffer.h"
#include "scene/objects/object_attributes.h"
#include "scene/scene_mouse_event.h"

// Timer.

void TTimerObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TTimerObject> kAttributes[] = {
        {"time", "", 0, &TTimerObject::mDelay},
        {"maxactive", "", 1, &TTimerObject::mActivationLimit},
    };
    ReadObjectAttributes(element, *this, kAttributes);
}

void TTimerObject::Activate(int32_t n, int32_t x, int32_t y) { TObject::Activate(n, x, y); }

bool TTimerObject::Update(float seconds) {
    const bool finished = TObject::Update(seconds);
    if (!mActive) return finished;
    mElapsed += seconds;
    // The delay is tested first, so no click is spent early: with a delay of 2 and updates of 0.5,
    // the fourth one asks for it. If the counter refuses, the timer stays active.
    if (mElapsed >= mDelay && AdvanceCounter(clickCounter, clickLimit)) {
        // Reset before the actions run: an action that activates this timer again would otherwise
        // have its new start wiped out.
        mElapsed = 0.0f;
        mActive = false;
        TSceneMouseEvent event;
        AfterClick(event);
        MarkToolUsed(0, mToolEntries);
    }
    return finished;
}

void TTimerObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteByte(mActive ? 1 : 0);
    buffer.WriteFloat(mElapsed);
    buffer.WriteU32(static_cast<uint32_t>(mActivations));
}

void TTimerObject::RestoreState(TBaseBuffer& buffer) {
    TObject::RestoreState(buffer);
    mActive = buffer.ReadByte() != 0;
    mElapsed = buffer.ReadFloat();
    mActivations = static_cast<int32_t>(buffer.ReadU32());
}

// Activation counter.

void TActivateCounter::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TActivateCounter> kAttributes[] = {{"count", "", kKeepValue, &TActivateCounter::mCount}};
    ReadObjectAttributes(element, *this, kAttributes);
}

void TActivateCounter::Activate(int32_t, int32_t, int32_t) {
    // Taken before the count drops, so a count of 3 fires on the third activation, and one that
    // starts at 0 or below does not fire.
    const bool last = mCount == 1;
    // Later activations count on down, and stop at the bottom of the range.
    if (mCount > INT32_MIN) --mCount;
    if (!last) return;
    FireEvent(0);
    MarkToolUsed(0, mToolEntries);
}

void TActivateCounter::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    // The count can be negative by now; the unsigned form keeps its bits, and -1 is read back as
    // -1.
    buffer.WriteU32(static_cast<uint32_t>(mCount));
}

void TActivateCounter::RestoreState(TBaseBuffer& buffer) {
    TObject::RestoreState(buffer);
    mCount = static_cast<int32_t>(buffer.ReadU32());
}

// Double score.

void TDoubleScoreObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TDoubleScoreObject> kAttributes[] = {{"time", "", 9.0, &TDoubleScoreObject::mTime}};
    ReadObjectAttributes(element, *this, kAttributes);
}
