#pragma once
// An image that turns endlessly about its centre, one full turn every "rot_time" seconds,
// clockwise unless "clockwise" is off. The turn runs from the first update on; activation
// (and the reset hook) starts the turn over from 0 degrees. Only the image turns, so
// clicks keep testing the object's upright rectangle.
//
// State after the base record: started (byte); a restored started object starts its turn
// over.

#include <string>

#include "gfx/tween.h"
#include "scene/objects/object.h"

class TAsterixObject : public TObject {
public:
    ~TAsterixObject() override;

    bool Update(float seconds) override;
    void Reset() override { RestartTurn(); }
    TObjectKind GetObjectType() const override { return kKindAsterix; }
    // The image, and the object centred on it so that it turns about its middle.
    void LoadTextures() override;
    void RestoreState(TBaseBuffer& buffer) override;
    // "rot_time", "clockwise".
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void SaveState(TBaseBuffer& buffer) override;
    using TObject::Activate;
    void Activate(int32_t n, int32_t x, int32_t y) override;

    void RestartTurn();
    const TTween& GetTurn() const { return mTurn; }
    bool IsStarted() const { return mStarted; }

private:
    TTween mTurn;
    float mTurnTime = 3.0f;
    bool mClockwise = true;
    bool mStarted = false;
};
