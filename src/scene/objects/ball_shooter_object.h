#pragma once
// A pinball plunger built from four descendants named by the room file: a ball, a spring
// (an up-down flexible image the ball sits on), a handle (a springed slider the player
// pulls) and a bar that moves across above the ball. The shooter is idle until its bound
// effector (or a parent-signalling effector on the ball, which rolls it into place)
// finishes once; then the ball sits on the spring, which the handle squeezes as it is
// pulled. A press shoots the ball up at 33 pixels per update step for a full pull,
// slowing by 1.06 each step. A ball meeting the bar's underside bounces back down; one
// coming down onto the bar's top lands and rides it; one that falls past the spring sits
// on it again, ready for the next shot. Once the bar has carried the ball left of
// `del_pos` the ball flies to (`ach_px`, `ach_py`), the shooter fires event 0 and locks.
//
// Motion is per update step, not per second, and uses screen positions in whole pixels;
// an object is placed so that its screen position lands there, whatever its anchoring or
// its space's offset. The ball bounces or lands only while it lies under the bar with at
// least 15 pixels of overlap on each side: a ball beside the bar, or within 14 pixels of
// one of its ends, flies past it.
//
// The descendants are bound at every Refresh; a spring that is no up-down flexible image
// or a handle that is no springed slider binds as missing. Without its ball, spring or
// handle the shooter never becomes ready and takes no shot; without a bar the ball only
// rises and falls back. A locked or hidden shooter passes no click, move or drag to its
// handle and takes no shot (a press still lets the handle go).
//
// State record after the base record: the state (16 bits), the speed and the slowdown
// (floats), then the final flight's record. The ball and the bar keep their own places in
// their own records.

#include <cstdint>
#include <string>

#include "gfx/tween.h"
#include "scene/objects/transparent_object.h"

class TSpringedObject;
class TUDFlexibleObject;

class TBallShooterObject : public TTransparentObject {
public:
    enum TState : uint16_t { kIdle = 0, kReady, kFlying, kRiding, kFinalFlight };

    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindBallShooter; }
    // The base's click; the handle's (its grab). Answers false.
    bool OnClick(TSceneMouseEvent& event) override;
    // The base's move; the handle follows it as a drag. Answers false.
    bool OnMouseMove(TSceneMouseEvent& event, bool& firstReported) override;
    // The base's press and the handle's; when ready, the shot. Answers false.
    bool OnMouseDown(TSceneMouseEvent& event) override;
    // The handle's drag.
    bool OnMouseDrag(TSceneMouseEvent& event) override;
    void RestoreState(TBaseBuffer& buffer) override;
    // "ball", "bar", "handle", "spring", "del_pos", "ach_px", "ach_py", "shot_sound",
    // "kick_sound".
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // The base's, then the four descendants are bound.
    void Refresh() override;
    // The ball stops, its effector is unbound, and the shooter is ready.
    void OnEffectorFinished(int32_t channel) override;

    TState GetState() const { return mState; }
    float GetSpeed() const { return mSpeed; }
    float GetSlowdown() const { return mSlowdown; }
    TObject* GetBall() const { return mBall; }
    TObject* GetBar() const { return mBar; }
    TUDFlexibleObject* GetSpring() const { return mSpring; }
    TSpringedObject* GetHandle() const { return mHandle; }

private:
    bool TakesInput() const { return mVisible && !mLocked; }
    // Where the ball sits on the spring: its top less four fifths of the ball.
    int32_t RestY() const;
    void Fly();
    bool UnderBar() const;

    TObject* mBar = nullptr;
    TObject* mBall = nullptr;
    TUDFlexibleObject* mSpring = nullptr;
    TSpringedObject* mHandle = nullptr;
    std::string mBarName;
    std::string mBallName;
    std::string mHandleName;
    std::string mSpringName;
    TState mState = kIdle;
    TPointTween mFlight;
    float mSpeed = 0.0f;
    float mSlowdown = 0.0f;
    int32_t mRideX = 0;
    int32_t mRideY = 0;
    int32_t mTargetX = 0;
    int32_t mTargetY = 0;
    int32_t mReleaseX = 0;
    std::string mShotSound;
    std::string mKickSound;
};
