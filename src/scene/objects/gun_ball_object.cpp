/*
 * Moves a ball through a small state machine in which one tween serves every flight. Activate is
 * the way out of kIdle, and Update makes all later changes of state; kDone lasts until the object
 * is loaded again. The flying states advance the tween, place the ball and only then look at the
 * barrier or the end of the flight, so contact is judged at the new position.
 */
#include "scene/objects/gun_ball_object.h"

#include <cstdlib>

#include "data/saturate.h"
#include "scene/game_space.h"
#include "scene/objects/object_attributes.h"

namespace {
// Serves the way out and the way back alike.
constexpr float kFlightSeconds = 1.2f;
constexpr float kWaitSeconds = 0.07f;
constexpr float kDeliverySeconds = 0.5f;
// How close, in pixels, an edge of the ball must come to the barrier's to meet it.
constexpr int32_t kContact = 7;

int32_t Whole(float value) { return CoordinateOf(value); }
}  // namespace

void TGunBallObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TGunBallObject> kAttributes[] = {
        {"endX", "", 0, &TGunBallObject::mEndX},
        {"endY", "", 0, &TGunBallObject::mEndY},
        {"deliveredX", "", 0, &TGunBallObject::mDeliveredX},
        {"deliveredY", "", 0, &TGunBallObject::mDeliveredY},
        {"offBoardX", "", 0, &TGunBallObject::mOffBoardX},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    // Home is copied once at load, because the flights move the object itself.
    mStartX = Whole(mBaseX);
    mStartY = Whole(mBaseY);
    TGameSpace* root = GetRootOwner();
    const std::string name = XmlAttrString(element, "barrier", "");
    // The barrier is found by name and held by a plain pointer; the ball does not own it, and
    // every use must allow for null.
    mBarrier = root != nullptr && !name.empty() ? root->FindObject(name) : nullptr;
    mFlight = TPointTween();
    mWait = TTimer();
    mState = kIdle;
}

void TGunBallObject::Activate(int32_t n, int32_t x, int32_t y) {
    TObject::Activate(n, x, y);
    // A shot during a flight, a wait or a ride, or after delivery, changes nothing beyond the base
    // activation.
    if (mState != kIdle) return;
    mState = kOut;
    mFlight.StartSegment(static_cast<float>(mStartX), static_cast<float>(mStartY), static_cast<float>(mEndX),
                         static_cast<float>(mEndY), kFlightSeconds, 0.0f, 0, false);
}

void TGunBallObject::Fly(float toX, float toY, float seconds) {
    // Starts from where the ball stands, so turning midway makes no jump. The time does not shrink
    // with the distance: a ball turned back halfway still takes 1.2 seconds home, at half the
    // average speed.
    mFlight.StartSegment(static_cast<float>(Whole(GetScreenX())), static_cast<float>(Whole(GetScreenY())), toX, toY,
                         seconds, 0.0f, 0, false);
}

void TGunBallObject::PlaceAtFlight() {
    SetPosition(static_cast<float>(Whole(mFlight.currentX)), static_cast<float>(Whole(mFlight.currentY)), true);
}

bool TGunBallObject::OverlapsBarrier() const {
    if (mBarrier == nullptr) return false;
    const TFloatRect a = GetRect();
    const TFloatRect b = mBarrier->GetRect();
    // The comparisons are strict, so rectangles that merely share an edge do not overlap.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool TGunBallObject::Update(float seconds) {
    TObject::Update(seconds);
    switch (mState) {
        case kOut: {
            const bool finished = mFlight.Update(seconds);
            PlaceAtFlight();
            if (finished) {
                mState = kWaiting;
                mWait.Start(kWaitSeconds);
            }
            // The top of the ball meets the underside of the barrier: straight back.
            if (OverlapsBarrier() &&
                std::abs(Whole(GetScreenY()) - Whole(mBarrier->GetScreenY()) - mBarrier->GetHeight()) <= kContact) {
                // With a barrier at y 100 and 30 high, the underside is at 130, and a ball top
                // from 123 to 129 passes both tests. A hit on the last step of the flight replaces
                // the waiting state set just above.
                mState = kBack;
                Fly(static_cast<float>(mStartX), static_cast<float>(mStartY), kFlightSeconds);
            }
            break;
        }
        case kBack: {
            const bool finished = mFlight.Update(seconds);
            PlaceAtFlight();
            if (OverlapsBarrier() &&
                std::abs(GetHeight() + Whole(GetScreenY()) - Whole(mBarrier->GetScreenY())) <= kContact) {
                // With the barrier's top at 200 and a ball 20 high, a ball y from 181 to 187
                // counts as landing, and the ball is then set to 180.
                mState = kRiding;
                const int32_t x = Whole(GetScreenX());
                SetPosition(static_cast<float>(x), static_cast<float>(Whole(mBarrier->GetScreenY()) - GetHeight()),
                            true);
                // The offsets are taken after that move, so the ride keeps the ball on the
                // barrier's top and not at the depth where it touched.
                mRideX = x - Whole(mBarrier->GetScreenX());
                mRideY = Whole(GetScreenY()) - Whole(mBarrier->GetScreenY());
                // Kept because the end test has to know the direction of travel. With the mark at
                // 500, a ride begun at 480 ends at 500 or more, one begun at 520 at 500 or less.
                mRideFromLeft = Whole(mBarrier->GetScreenX()) <= mOffBoardX;
            } else if (finished) {
                // Reached only without a landing, so a ball that lands on its last step rides
                // instead of going idle.
                mState = kIdle;
            }
            break;
        }
        case kWaiting:
            if (mWait.Update(seconds)) {
                mState = kBack;
                Fly(static_cast<float>(mStartX), static_cast<float>(mStartY), kFlightSeconds);
            }
            break;
        case kRiding: {
            if (mBarrier == nullptr) break;
            const int32_t barrierX = Whole(mBarrier->GetScreenX());
            // Reaching the mark or stepping over it ends the ride.
            if (mRideFromLeft ? barrierX >= mOffBoardX : barrierX <= mOffBoardX) {
                mState = kDelivery;
                Fly(static_cast<float>(mDeliveredX), static_cast<float>(mDeliveredY), kDeliverySeconds);
                // The barrier stays locked for the length of the delivery flight; the end of
                // kDelivery unlocks it.
                mBarrier->Lock();
            } else {
                // Adds the fixed offsets to the barrier's present place, so no rounding error
                // builds up over a ride.
                SetPosition(static_cast<float>(barrierX + mRideX),
                            static_cast<float>(Whole(mBarrier->GetScreenY()) + mRideY), true);
            }
            break;
        }
        case kDelivery: {
            const bool finished = mFlight.Update(seconds);
            PlaceAtFlight();
            if (finished) {
                // Set before the event fires, so an activation caused by the event finds the ball
                // done and starts no shot.
                mState = kDone;
                if (mBarrier != nullptr) mBarrier->Unlock();
                SetVisible(false);
                FireEvent(0);
            }
            break;
        }
        default:
            break;
    }
    return false;
}
