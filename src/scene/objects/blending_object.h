#pragma once
// An object that swings its own alpha 0, 0.5, 1, 0.5, 0 once each time it is activated
// (four legs of "time" seconds) and then fires event 0; before the first activation it
// stays transparent. With "onshow" every show of its space starts a swing and hiding the
// space makes it transparent. Nothing is added to the base state record.

#include <memory>

#include "gfx/value_oscillator.h"
#include "scene/objects/object.h"

class TBlendingObject : public TObject {
public:
    TBlendingObject();
    ~TBlendingObject() override;

    // The base update; the alpha follows the swing, and its end fires event 0.
    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindBlending; }
    // "onshow", "time"; an active object starts swinging; the alpha starts at 0.
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void Refresh() override;
    void OnHide() override;
    // The base activation, then a new swing.
    void Activate(int32_t n, int32_t x, int32_t y) override;
    using TObject::Activate;

    const TValueOscillator& GetSwing() const { return *mSwing; }

private:
    bool mOnShow = false;
    float mTime = 2.0f;
    std::unique_ptr<TValueOscillator> mSwing;
};
