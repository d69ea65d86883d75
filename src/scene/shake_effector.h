#pragma once
// The shake ("shake"): the target runs through four points 10 to 15 pixels round where
// it stood and back, each leg 0.2 to 0.3 s, then starts a new random shake at once, until
// Stop brings it back to where it stood in 0.2 s. The effector moves the target's own
// position (a scene object's base position), so a shake never makes it drift.

#include <cstdint>

#include "gfx/tween.h"
#include "scene/effector.h"

class TShakeEffector : public TEffector {
public:
    // The keyframe update, then the target follows the shaking point.
    void Update(float seconds) override;
    // A new shake from the target's present position; without a target the shake waits
    // for one and begins on the first update after binding.
    void Start() override;
    // Back to the start position in 0.2 s, and no new shake.
    void Stop() override;
    void ClearKeys() override {}
    TEffector* Clone() const override;

    const TPointTween& GetPivot() const { return mPivot; }
    bool IsStopped() const { return mStopped; }
    int32_t GetStartX() const { return mStartX; }
    int32_t GetStartY() const { return mStartY; }

private:
    TPointTween mPivot;
    bool mStopped = false;
    int32_t mStartX = 0;
    int32_t mStartY = 0;
    bool mWaitsForTarget = false;
    bool mHasStart = false;
};
