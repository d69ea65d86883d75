/*
 * Two variations on the keyframe effector: one pushes frame settings into a frame strip when it is
 * bound, the other redirects the end-of-channel notice to the target's parent.
 */
#include "scene/effector_kinds.h"

#include "data/xml.h"
#include "gfx/cadr_image.h"
#include "scene/objects/object.h"

void TCadrEffector::SetTarget(DrawObject* target) {
    TEffector::SetTarget(target);
    auto* holder = dynamic_cast<TFrameStripHolder*>(target);
    TCadrImage* strip = holder != nullptr ? holder->GetFrameStrip() : nullptr;
    // Also covers a null target, which must not reach the scale read below. The settings go out
    // only on binding, so they have to be loaded before SetTarget.
    if (strip == nullptr) return;
    strip->SetSheetSize(mSettings.tw, mSettings.th);
    strip->SetFrames(mSettings.speed, mSettings.frames, mSettings.cadrWidth, mSettings.cadrHeight);
    strip->SetScale(target->GetScaleX());
}

void TCadrEffector::LoadFromXml(const TiXmlElement* element) {
    TEffector::LoadFromXml(element);
    mSettings.cadrWidth = XmlAttrInt(element, "cadr_width", -1);
    mSettings.cadrHeight = XmlAttrInt(element, "cadr_height", -1);
    mSettings.frames = XmlAttrInt(element, "frames", -1);
    mSettings.speed = XmlAttrFloat(element, "speed", 0.0f);
    mSettings.tw = XmlAttrInt(element, "tw", 0);
    mSettings.th = XmlAttrInt(element, "th", 0);
}

TEffector* TCadrEffector::Clone() const {
    auto* clone = new TCadrEffector();
    CopyTo(*clone);
    clone->mSettings = mSettings;
    return clone;
}

// The base version is deliberately not called, since it would notify the target itself.
void TParentSignalEffector::FinishSignal(int32_t channel) {
    const auto* object = dynamic_cast<const TObject*>(mTarget);
    if (object != nullptr && object->GetParent() != nullptr) object->GetParent()->OnEffectorFinished(channel);
    if (mListener != nullptr) mListener->OnEffectorChannelFinished(this, channel);
}

TEffector* TParentSignalEffector::Clone() const {
    auto* clone = new TParentSignalEffector();
    CopyTo(*clone);
    return clone;
}
