#pragma once
// A ball that, once activated, flies to its end point, waits a moment and flies back.
// If on the way out it hits the underside of its barrier (an object the room file
// loads before it) it turns back at once; if on the way back it lands on the barrier it
// rides along until the barrier reaches or passes `offBoardX`, then flies to its
// delivery point, hides and fires event 0. A ball that misses the barrier comes home
// and can be shot again by the next activation. A ball without a barrier never lands.
//
// Nothing is added to the state record: a restored ball is idle at its place.

#include <cstdint>
#include <string>

#include "data/timer.h"
#include "gfx/tween.h"
#include "scene/objects/object.h"

class TGunBallObject : public TObject {
public:
    enum TState : int32_t { kIdle = 0, kOut, kWaiting, kBack, kRiding, kDelivery, kDone };

    bool Update(float seconds) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    // The base's activation, then a shot when idle.
    void Activate(int32_t n, int32_t x, int32_t y) override;
    using TObject::Activate;

    int32_t GetState() const { return mState; }
    TObject* GetBarrier() const { return mBarrier; }

private:
    void Fly(float toX, float toY, float seconds);
    void PlaceAtFlight();
    bool OverlapsBarrier() const;

    int32_t mStartX = 0;
    int32_t mStartY = 0;
    int32_t mEndX = 0;
    int32_t mEndY = 0;
    TObject* mBarrier = nullptr;
    int32_t mOffBoardX = 0;
    int32_t mDeliveredX = 0;
    int32_t mDeliveredY = 0;
    TPointTween mFlight;
    TTimer mWait;
    int32_t mRideX = 0;
    int32_t mRideY = 0;
    // The side of `offBoardX` the barrier stood on when the ride began.
    bool mRideFromLeft = true;
    int32_t mState = kIdle;
};
