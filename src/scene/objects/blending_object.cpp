/*
 * Feeds an oscillator's value into the object's alpha: Activate starts the swing, and Update steps
 * it and fires event 0 on the step that ends it.
 */
#include "scene/objects/blending_object.h"

#include "scene/objects/object_attributes.h"

TBlendingObject::TBlendingObject() : mSwing(std::make_unique<TValueOscillator>()) { mSwing->loopLimit = 1; }

TBlendingObject::~TBlendingObject() = default;

void TBlendingObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TBlendingObject> kAttributes[] = {
        {"onshow", "", 0, &TBlendingObject::mOnShow},
        {"time", "", 2.0, &TBlendingObject::mTime},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    if (mActive) Activate();
    // This follows the activation so that an active object also starts out transparent.
    SetAlpha(0.0f);
}

void TBlendingObject::Activate(int32_t n, int32_t x, int32_t y) {
    TObject::Activate(n, x, y);
    mSwing->Start(0.0f, 0.5f, 1.0f, mTime);
}

bool TBlendingObject::Update(float seconds) {
    const bool finished = TObject::Update(seconds);
    // A finished swing is left alone, so the event fires once per swing and the alpha can be set
    // elsewhere in between.
    if (mSwing->IsFinished()) return finished;
    mSwing->Update(seconds);
    SetAlpha(mSwing->GetValue());
    if (mSwing->IsFinished()) FireEvent(0);
    return finished;
}

void TBlendingObject::Refresh() {
    TObject::Refresh();
    if (mOnShow) Activate();
}

void TBlendingObject::OnHide() {
    TObject::OnHide();
    if (mOnShow) SetAlpha(0.0f);
}
