#pragma once
// An object that runs along an elliptic arc: the ellipse inscribed in a rectangle, from a
// start angle to the angle at which each lap ends, in a time per lap, for a number of laps
// (-1 endless). It fires event 0 when its last lap ends. Activation restarts the laps from
// where it stands and plays its sound; deactivation stops the sound but not the motion.
//
// State record after the base record: the motion's record (current angle and elapsed
// time as thousandths, running and finished bytes).

#include <string>

#include "scene/objects/object.h"
#include "scene/trajectory_mover.h"

class TArcMoverObject : public TObject {
public:
    TObjectKind GetObjectType() const override { return kKindArcMover; }
    // The base update first, then the motion while it runs.
    bool Update(float seconds) override;
    void RestoreState(TBaseBuffer& buffer) override;
    // "rectX", "rectY", "rectW", "rectH", "startAngle", "sweepAngle" (degrees), "time"
    // (seconds per lap), "clockwise", "play" (run at once), "play_sound", "loop".
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // Not the base activation: the active flag stays as it is.
    void Activate(int32_t n, int32_t x, int32_t y) override;
    using TObject::Activate;
    void Deactivate(int32_t n, int32_t x, int32_t y) override;
    using TObject::Deactivate;
    bool SavesPosition() const override { return true; }

    const TArcMotion& GetMotion() const { return mMotion; }

private:
    TArcMotion mMotion;
    std::string mPlaySound;
    TArcRect mRect;
    float mStartAngle = 0.0f;
    float mSweepAngle = 0.0f;
    float mLapTime = 0.0f;
    bool mClockwise = true;
    bool mPlay = false;
    int32_t mLoop = 1;
};
