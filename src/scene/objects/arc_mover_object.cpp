/*
 * Moves an object by copying the point of mMotion to its position after each step. Loading reads
 * the arc into the fields and hands them to mMotion.Start, so Start has to follow the attribute
 * reads. From then on mMotion holds the progress, which Activate resets and the save methods
 * store.
 */
#include "scene/objects/arc_mover_object.h"

#include "scene/objects/object_attributes.h"
#include "scene/objects/object_class_support.h"

void TArcMoverObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TArcMoverObject> kAttributes[] = {
        {"startAngle", "", 0, &TArcMoverObject::mStartAngle},
        {"sweepAngle", "", 0, &TArcMoverObject::mSweepAngle},
        {"time", "", 0, &TArcMoverObject::mLapTime},
        {"clockwise", "", 1, &TArcMoverObject::mClockwise},
        {"play", "", 0, &TArcMoverObject::mPlay},
        {"play_sound", "", "", &TArcMoverObject::mPlaySound},
        {"loop", "", 1, &TArcMoverObject::mLoop},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    mRect.x = XmlAttrInt(element, "rectX", 0);
    mRect.y = XmlAttrInt(element, "rectY", 0);
    mRect.w = XmlAttrInt(element, "rectW", 0);
    mRect.h = XmlAttrInt(element, "rectH", 0);
    mMotion.Start(mRect, mStartAngle, mSweepAngle, mLapTime, mClockwise, mPlay, mLoop);
    if (mPlay) Activate();
}

void TArcMoverObject::Activate(int32_t, int32_t, int32_t) {
    mMotion.running = true;
    // Update fires event 0 when it finds this flag set after a step, so it is cleared before a new
    // run.
    mMotion.finished = false;
    mMotion.lapCounter = 0;
    mMotion.elapsed = 0.0f;
    PlayRootSound(mPlaySound);
}

void TArcMoverObject::Deactivate(int32_t n, int32_t x, int32_t y) {
    TObject::Deactivate(n, x, y);
    StopManagedSound(mPlaySound);
}

bool TArcMoverObject::Update(float seconds) {
    const bool finished = TObject::Update(seconds);
    if (!mMotion.running) return finished;
    mMotion.Update(seconds);
    // The object is placed before the event fires, so whatever answers event 0 finds it at its end
    // point.
    SetPosition(static_cast<float>(mMotion.currentX), static_cast<float>(mMotion.currentY), true);
    // The last lap stops the motion, so the event comes once.
    if (mMotion.finished) FireEvent(0);
    return finished;
}

void TArcMoverObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    mMotion.SaveState(buffer);
}

void TArcMoverObject::RestoreState(TBaseBuffer& buffer) {
    TObject::RestoreState(buffer);
    // The record holds only progress; the rectangle, angles and lap time come from LoadFromXml,
    // which must have run before.
    mMotion.LoadState(buffer);
}
