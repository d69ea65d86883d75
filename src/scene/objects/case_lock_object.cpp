/*
 * Compares child wheels with a list of wanted indices whenever one of them reports a turn.
 * AfterLoad must run before any turn can be heard; OnTurned then tests the wheels, fires the first
 * event and starts the timer that Update runs down to the second.
 */
#include "scene/objects/case_lock_object.h"

#include "scene/objects/object_attributes.h"

void TCaseLockObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TCaseLockObject> kAttributes[] = {
        {"delay", "", 1.0f, &TCaseLockObject::mDelay},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    ReadObjectIntList(element, "combination", ',', mCombination);
    mTimer = TTimer();
}

void TCaseLockObject::AfterLoad() {
    for (const auto& child : mChildren) {
        if (auto* wheel = dynamic_cast<TSlideImageRotator*>(child.get())) wheel->SetRotatorListener(this);
    }
}

void TCaseLockObject::Lock() {
    TObject::Lock();
    for (const auto& child : mChildren) child->Lock();
}

void TCaseLockObject::Unlock() {
    TObject::Unlock();
    for (const auto& child : mChildren) child->Unlock();
}

bool TCaseLockObject::IsCombinationSet() const {
    size_t k = 0;
    for (const auto& child : mChildren) {
        const auto* wheel = dynamic_cast<const TSlideImageRotator*>(child.get());
        if (wheel == nullptr) continue;
        // k counts wheels only, so other children use up no entry. With the combination 3,1 a
        // third wheel meets k = 2 and fails; entries beyond the last wheel are ignored.
        if (k >= mCombination.size() || wheel->GetImageIndex() != mCombination[k]) return false;
        ++k;
    }
    return true;
}

void TCaseLockObject::OnTurned() {
    if (!IsCombinationSet()) return;
    FireEvent(0);
    if (mDelay > 0.0f) mTimer.Start(mDelay);
}

bool TCaseLockObject::Update(float seconds) {
    TObject::Update(seconds);
    if (mTimer.IsActive() && mTimer.Update(seconds)) FireEvent(1);
    return false;
}
