/*
 * Runs one tween over the stretch factor: StretchTo starts it, Update advances it and hands each
 * value to ApplyStretch, which the subclass turns into an image scale and a position. Refresh must
 * have run with an image first, because all stretching is measured from the rectangle it records.
 */
#include "scene/objects/flexible_object.h"

#include "scene/objects/object_attributes.h"

TFlexibleObject::~TFlexibleObject() = default;

void TFlexibleObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TFlexibleObject> kAttributes[] = {{"time", "", 0.1f, &TFlexibleObject::mTime}};
    ReadObjectAttributes(element, *this, kAttributes);
}

void TFlexibleObject::Refresh() {
    TObject::Refresh();
    if (!mImage) return;
    // The base position: the image's own place adds the space's offset and the anchoring,
    // which moving the object adds again.
    mRest = TRect{CoordinateOf(mBaseX), CoordinateOf(mBaseY), mImage->GetWidth(), mImage->GetHeight()};
    mCurrent = mRest;
    mFactor = 1.0f;
}

void TFlexibleObject::StretchTo(float factor, float seconds) {
    if (seconds < 0.0f) seconds = mTime;
    mStretch.finishAtOnce = true;
    // Starts from the factor reached so far, so a call during a stretch causes no jump: at 1.2, a
    // call for 1.5 runs from 1.2 to 1.5.
    mStretch.Start(mFactor, factor, seconds, true);
}

bool TFlexibleObject::Update(float seconds) {
    if (mStretch.running) {
        mStretch.Update(seconds);
        ApplyStretch(mStretch.value);
    }
    return false;
}

TUDFlexibleObject::~TUDFlexibleObject() = default;

int32_t TUDFlexibleObject::StretchedHeight() const {
    return CoordinateOf(static_cast<float>(mRest.h) * mFactor);
}

float TUDFlexibleObject::HeightRatio(float n) const { return n != 0.0f ? static_cast<float>(mRest.h) / n : 0.0f; }

void TUDFlexibleObject::ApplyStretch(float factor) {
    if (!mImage) return;
    // Stored before the height is asked for, because StretchedHeight reads mFactor. A rest
    // rectangle at y 200 and 100 high with factor 0.5 gives height 50 and top 250.
    mFactor = factor;
    const int32_t height = StretchedHeight();
    mImage->SetScaleXY(1.0f, factor);
    const int32_t top = mRest.y + mRest.h - height;
    SetPosition(static_cast<float>(mRest.x), static_cast<float>(top), true);
    mCurrent = TRect{mRest.x, top, mImage->GetWidth(), height};
}
