#pragma once
// Turns a picture of its own (the "img" child element) by "turns" full turns over "time"
// seconds on activation, and fires event 0 when the turn ends. An activation while the
// picture turns changes nothing. The picture is drawn over the object's image and
// children, all at full alpha.
//
// State after the base record: whether a turn is under way (byte). A turn restored as
// under way is not taken up again: it ends at the next update with event 0.

#include <cstdint>
#include <string>

#include "gfx/static_image.h"
#include "scene/objects/object.h"
#include "scene/rotation_effect.h"

class TRotatorObject : public TObject, public TRotationEffectListener {
public:
    ~TRotatorObject() override;

    void Draw(float alpha) override;
    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindRotator; }
    void LoadTextures() override;
    void UnloadTextures() override;
    void RestoreState(TBaseBuffer& buffer) override;
    // "turns", "time" and the picture.
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void SaveState(TBaseBuffer& buffer) override;
    using TObject::Activate;
    void Activate(int32_t n, int32_t x, int32_t y) override;
    void OnRotationFinished(const std::string& name) override;

    void StartRotation();
    bool IsTurning() const { return mEffects.FindByName(kEffectName) != nullptr; }
    const StaticImage& GetPicture() const { return mPicture; }

    static constexpr const char* kEffectName = "rotator";

private:
    float mTurns = 0.0f;
    float mTime = -1.0f;
    bool mFinishPending = false;
    StaticImage mPicture;
    RotationEffectList mEffects;
};
