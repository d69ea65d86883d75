/*
 * Drives the object's alpha from a tween: Activate starts it towards the end that the direction
 * flag names, and Update copies its value to the object. Saving keeps the value, the direction and
 * whether it runs, but not the full alpha, which loading takes from the room file.
 */
#include "scene/objects/focuser_object.h"

#include "data/buffer.h"
#include "scene/objects/object_attributes.h"

TFocuserObject::~TFocuserObject() = default;

void TFocuserObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    // Kept before mAlpha is zeroed, as it is the target of every fade in.
    mFullAlpha = mAlpha;
    mAlpha = 0.0f;
    mFade.SetValue(0.0f);
    static const TObjectAttr<TFocuserObject> kAttributes[] = {{"time", "", 1.0f, &TFocuserObject::mTime}};
    ReadObjectAttributes(element, *this, kAttributes);
}

void TFocuserObject::Activate(int32_t n, int32_t x, int32_t y) {
    TObject::Activate(n, x, y);
    mFade.finishAtOnce = true;
    mFade.Start(mFade.value, mTowardsFull ? mFullAlpha : 0.0f, mTime, true);
}

bool TFocuserObject::Update(float seconds) {
    if (mFade.running) {
        mFade.Update(seconds);
        SetAlpha(mFade.value);
        if (mFade.finished) mTowardsFull = !mTowardsFull;
    }
    TObject::Update(seconds);
    return false;
}

bool TFocuserObject::HitTestSelf(int32_t, int32_t) { return mAlpha > 0.0f; }

void TFocuserObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteFloat(mFade.value);
    buffer.WriteByte(mTowardsFull ? 1 : 0);
    buffer.WriteByte(mFade.running ? 1 : 0);
}

void TFocuserObject::RestoreState(TBaseBuffer& buffer) {
    TObject::RestoreState(buffer);
    mFade.SetValue(buffer.ReadFloat());
    mTowardsFull = buffer.ReadByte() != 0;
    // Value and direction must be read before this, since Activate starts from them. The full time
    // runs again: with 2 seconds, a fade saved halfway takes 2 more.
    if (buffer.ReadByte() != 0) Activate();
}
