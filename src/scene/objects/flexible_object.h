#pragma once
// Images that stretch. TFlexibleObject runs a stretch factor from where it stands to a
// target over a time (the object's two-value scale asks for it: factor, then seconds; a
// negative time is the room file's "time") and leaves the stretching itself to the class
// below. TUDFlexibleObject stretches its image vertically and keeps the bottom edge where
// it was: an image 100 high at y 200 stretched by 1.5 stands 150 high at y 150.
//
// A refresh takes the image's place and size as the unstretched rectangle and the factor
// back to 1. The object's position is saved (it moves while it stretches); nothing else is
// saved beyond the base record.

#include <cstdint>
#include <string>

#include "gfx/tween.h"
#include "scene/objects/object.h"

class TFlexibleObject : public TObject {
public:
    ~TFlexibleObject() override;

    // Only the stretch runs; the base update does not.
    bool Update(float seconds) override;
    void SetScaleXY(float factor, float seconds) override { StretchTo(factor, seconds); }
    TObjectKind GetObjectType() const override { return kKindFlexible; }
    // "time" (default 0.1).
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void OnEnterRoom() override { TObject::OnEnterRoom(); }
    void Refresh() override;
    bool SavesPosition() const override { return true; }

    void StretchTo(float factor, float seconds);
    virtual void ApplyStretch(float factor) = 0;
    virtual float HeightRatio(float n) const = 0;
    virtual int32_t StretchedHeight() const = 0;

    float GetFactor() const { return mFactor; }
    const TTween& GetStretch() const { return mStretch; }

protected:
    struct TRect {
        int32_t x = 0;
        int32_t y = 0;
        int32_t w = 0;
        int32_t h = 0;
    };
    TRect mRest;
    TRect mCurrent;
    float mFactor = 1.0f;
    float mTime = 0.1f;
    TTween mStretch;
};

class TUDFlexibleObject : public TFlexibleObject {
public:
    ~TUDFlexibleObject() override;

    TObjectKind GetObjectType() const override { return kKindUDFlexible; }
    void ApplyStretch(float factor) override;
    // The unstretched height divided by n; 0 for n = 0.
    float HeightRatio(float n) const override;
    int32_t StretchedHeight() const override;
};
