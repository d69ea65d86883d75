#pragma once
// An image that fades in to its room-file alpha on one activation and out to 0 on the
// next, over "time" seconds. The direction turns only when a fade completes, so an
// activation during a fade starts the same fade again from where the alpha stands. While
// its alpha is above 0 it takes every click that reaches it, wherever it falls.
//
// State after the base record: the fade value (int32 thousandths), the direction (byte:
// 1 heads for the full alpha) and whether the fade runs (byte); a restored running fade
// starts again from the value towards its end.

#include <string>

#include "gfx/tween.h"
#include "scene/objects/object.h"

class TFocuserObject : public TObject {
public:
    ~TFocuserObject() override;

    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindFocuser; }
    void RestoreState(TBaseBuffer& buffer) override;
    // The loaded alpha is the full one and the object starts at 0; "time".
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void SaveState(TBaseBuffer& buffer) override;
    using TObject::Activate;
    void Activate(int32_t n, int32_t x, int32_t y) override;
    bool HitTestSelf(int32_t x, int32_t y) override;

    const TTween& GetFade() const { return mFade; }
    float GetFullAlpha() const { return mFullAlpha; }
    bool FadesIn() const { return mTowardsFull; }

private:
    TTween mFade;
    float mFullAlpha = 1.0f;
    bool mTowardsFull = true;
    float mTime = 1.0f;
};
