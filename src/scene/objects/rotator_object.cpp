/*
 * Turns a picture through a rotation effect and reports its end as event 0. StartRotation puts the
 * effect into mEffects, Update advances it, and the effect reports back through
 * OnRotationFinished. After a restore no effect exists, so mFinishPending makes the next Update
 * fire the event in its place.
 */
#include "scene/objects/rotator_object.h"

#include "data/buffer.h"
#include "scene/objects/object_attributes.h"
#include "scene/objects/object_class_support.h"

namespace {
constexpr float kFullTurn = 6.2831855f;
}  // namespace

// The effects hold pointers to mPicture and to this object, so they go while both still exist.
TRotatorObject::~TRotatorObject() { mEffects.Clear(); }

void TRotatorObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TRotatorObject> kAttributes[] = {
        {"turns", "", 0.0f, &TRotatorObject::mTurns},
        {"time", "", -1.0f, &TRotatorObject::mTime},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    ReadImageElement(textureFolder, element != nullptr ? element->FirstChildElement("img") : nullptr, mPicture,
                     "rotator picture");
}

void TRotatorObject::LoadTextures() {
    TObject::LoadTextures();
    LoadImageTexture(mPicture);
}

void TRotatorObject::UnloadTextures() {
    TObject::UnloadTextures();
    mPicture.ReleaseTexture();
}

void TRotatorObject::Activate(int32_t n, int32_t x, int32_t y) {
    TObject::Activate(n, x, y);
    StartRotation();
}

void TRotatorObject::StartRotation() {
    // The effect's name marks a running turn, so there is at most one at a time.
    if (IsTurning()) return;
    // The target counts from the present angle: 0.5 turns adds about 3.1416 to it, and a further
    // activation goes on from where the last turn ended.
    mEffects.Add(std::make_unique<TRotationEffect>(kEffectName, mPicture.GetAngle() + mTurns * kFullTurn, mTime,
                                                   &mPicture, this));
}

bool TRotatorObject::Update(float seconds) {
    TObject::Update(seconds);
    mEffects.Update(seconds);
    if (mFinishPending) {
        // Cleared before the event, so whatever the event sets off no longer sees a turn pending.
        mFinishPending = false;
        FireEvent(0);
    }
    return false;
}

void TRotatorObject::OnRotationFinished(const std::string&) { FireEvent(0); }

void TRotatorObject::Draw(float) {
    TObject::Draw(1.0f);
    if (mVisible) mPicture.Draw(1.0f);
}

void TRotatorObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    // A restored turn that has not ended yet is still under way.
    buffer.WriteByte(IsTurning() || mFinishPending ? 1 : 0);
}

void TRotatorObject::RestoreState(TBaseBuffer& buffer) {
    TObject::RestoreState(buffer);
    mFinishPending = buffer.ReadByte() != 0;
    // The restored record says whether a turn runs; one running now would end a second time.
    if (mFinishPending) mEffects.Clear();
}
