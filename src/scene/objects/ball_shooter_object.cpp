/*
 * Drives the ball through a small state machine: Update does the per-step work for the current
 * state, while the input handlers mostly pass events on to the handle. LoadFromXml stores the
 * names and Refresh turns them into pointers. OnEffectorFinished makes the shooter ready,
 * OnMouseDown starts a flight, and Fly ends it either back on the spring or riding the bar. From
 * the bar the ball can only go on to the final flight, which ends in event 0 and a lock.
 */
#include "scene/objects/ball_shooter_object.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "audio/shared_ops.h"
#include "data/buffer.h"
#include "scene/objects/flexible_object.h"
#include "scene/objects/object_attributes.h"
#include "scene/objects/object_class_support.h"
#include "scene/objects/slider_object.h"

namespace {
// Pixels per step of a full pull, and the speed lost every step.
constexpr float kShotSpeed = 33.0f;
// A full pull starts at 33 and loses 1.06 a step, so the ball rises for about 32 steps and roughly
// 530 pixels if nothing stops it.
constexpr float kSlowdown = 1.06f;
// The spring is never squeezed below this part of its height.
constexpr float kLeastStretch = 0.2f;
constexpr float kFinalSeconds = 0.3f;
// How close, in pixels, the ball's edge must come to the bar's to meet it, and how far
// the ball must reach under the bar from either end.
constexpr int32_t kContact = 10;
constexpr int32_t kOverlap = 15;

int32_t X(const TObject& object) { return CoordinateOf(object.GetScreenX()); }
int32_t Y(const TObject& object) { return CoordinateOf(object.GetScreenY()); }

// Moves the object, its children along, so that its screen position becomes (x, y).
void PlaceAt(TObject& object, int32_t x, int32_t y) {
    // The base position is shifted by the gap between the wanted and the current screen position:
    // base 40 shown at 140 and wanted at 150 becomes base 50.
    object.SetPosition(object.GetBaseX() + (static_cast<float>(x) - object.GetScreenX()),
                       object.GetBaseY() + (static_cast<float>(y) - object.GetScreenY()), true);
}
}  // namespace

void TBallShooterObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TBallShooterObject> kAttributes[] = {
        {"ball", "", "", &TBallShooterObject::mBallName},
        {"bar", "", "", &TBallShooterObject::mBarName},
        {"handle", "", "", &TBallShooterObject::mHandleName},
        {"spring", "", "", &TBallShooterObject::mSpringName},
        {"del_pos", "", 0, &TBallShooterObject::mReleaseX},
        {"ach_px", "", 0, &TBallShooterObject::mTargetX},
        {"ach_py", "", 0, &TBallShooterObject::mTargetY},
        {"shot_sound", "", "", &TBallShooterObject::mShotSound},
        {"kick_sound", "", "", &TBallShooterObject::mKickSound},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    mState = kIdle;
    mSpeed = 0.0f;
    mSlowdown = 0.0f;
    mFlight = TPointTween();
}

void TBallShooterObject::Refresh() {
    TObject::Refresh();
    // An empty name binds nothing and skips the search; the casts below turn that null, or an
    // object of another class, into null as well.
    const auto find = [this](const std::string& id) { return id.empty() ? nullptr : FindChildById(id); };
    mBar = find(mBarName);
    mBall = find(mBallName);
    mSpring = dynamic_cast<TUDFlexibleObject*>(find(mSpringName));
    mHandle = dynamic_cast<TSpringedObject*>(find(mHandleName));
}

void TBallShooterObject::OnEffectorFinished(int32_t) {
    if (mBall == nullptr || mSpring == nullptr || mHandle == nullptr) return;
    // The ball is stopped and loses its effector because from here on Update places it by itself.
    mBall->Deactivate();
    mBall->ClearBoundEffector();
    mState = kReady;
}

bool TBallShooterObject::OnClick(TSceneMouseEvent& event) {
    TObject::OnClick(event);
    if (TakesInput() && mHandle != nullptr) mHandle->OnClick(event);
    return false;
}

bool TBallShooterObject::OnMouseMove(TSceneMouseEvent& event, bool& firstReported) {
    TObject::OnMouseMove(event, firstReported);
    if (TakesInput() && mHandle != nullptr) mHandle->OnMouseDrag(event);
    return false;
}

bool TBallShooterObject::OnMouseDrag(TSceneMouseEvent& event) {
    return TakesInput() && mHandle != nullptr && mHandle->OnMouseDrag(event);
}

bool TBallShooterObject::OnMouseDown(TSceneMouseEvent& event) {
    TObject::OnMouseDown(event);
    // The handle gets the press in every state, even when no shot can follow, so that it is let
    // go.
    if (mHandle == nullptr) return false;
    // The value before the handle springs back is the pull.
    const float pull = mHandle->GetValue();
    mHandle->OnMouseDown(event);
    if (mState != kReady || !TakesInput() || mBall == nullptr || mSpring == nullptr) return false;
    // A pull of 0.5 gives 16.5 pixels for the first step. A pull of 0 still counts as a shot, and
    // the ball drops straight back.
    mSpeed = pull * kShotSpeed;
    mSlowdown = kSlowdown;
    mBall->Activate();
    mState = kFlying;
    PlaySoundIfNamed(mShotSound);
    return false;
}

// The ball's lowest fifth overlaps the spring: a spring top at 500 and a ball 50 high give 460.
// Callers must have checked both the ball and the spring.
int32_t TBallShooterObject::RestY() const {
    return CoordinateOf(static_cast<float>(Y(*mSpring)) - static_cast<float>(mBall->GetHeight()) * 0.8f);
}

bool TBallShooterObject::UnderBar() const {
    const int32_t left = X(*mBall);
    const int32_t barLeft = X(*mBar);
    // With a ball 40 wide and a bar 80 wide at x 100, the ball's left edge must lie from 75 to
    // 165. The bar must not be null.
    return left + mBall->GetWidth() - barLeft >= kOverlap && barLeft + mBar->GetWidth() - left >= kOverlap;
}

void TBallShooterObject::Fly() {
    const int32_t x = X(*mBall);
    // Screen y grows downwards, so a positive speed is subtracted to rise. The ball moves before
    // it slows, so the tests below see the new place with the speed of the next step.
    PlaceAt(*mBall, x, Y(*mBall) - CoordinateOf(mSpeed));
    mSpeed -= mSlowdown;
    const int32_t y = Y(*mBall);
    const int32_t h = mBall->GetHeight();
    if (mBar != nullptr && UnderBar()) {
        const int32_t barY = Y(*mBar);
        const int32_t barH = mBar->GetHeight();
        // The ball's top is compared with the bar's lower edge: a bar at 100 and 20 high is met
        // with the top from 110 to 130. The negative speed set here keeps the bounce from
        // repeating on the way down.
        if (std::abs(y - barY - barH) <= kContact && mSpeed > 0.0f) {
            // The underside of the bar on the way up.
            PlaySoundIfNamed(mKickSound);
            mSpeed = -std::fabs(mSpeed);
            PlaceAt(*mBall, x, CoordinateOf(static_cast<float>(barY) + static_cast<float>(barH) * 0.5f));
            return;
        }
        // Here the ball's bottom is compared with the bar's top; the sign of the speed lets a
        // rising ball pass without landing.
        if (std::abs(h + y - barY) <= kContact && mSpeed < 0.0f) {
            // Down onto the bar's top.
            mState = kRiding;
            PlaceAt(*mBall, x, CoordinateOf(static_cast<float>(barY) - static_cast<float>(h) * 0.9f));
            mBall->Deactivate();
            // The offsets are taken after the ball is placed, so riding keeps it sunk a tenth of
            // its height into the bar.
            mRideX = x - X(*mBar);
            mRideY = Y(*mBall) - barY;
            return;
        }
    }
    const int32_t rest = RestY();
    // The speed test keeps a ball just shot from being caught again if the spring's top rises past
    // it.
    if (y > rest && mSpeed < 0.0f) {
        PlaceAt(*mBall, x, rest);
        mBall->Deactivate();
        mState = kReady;
    }
}

bool TBallShooterObject::Update(float seconds) {
    TObject::Update(seconds);
    if (mLocked) return false;
    if (mSpring != nullptr && mHandle != nullptr) {
        // A pull of 0.3 leaves 0.7 of the height, a full pull 0.2. This comes before the switch so
        // that the ball is placed against the spring as it stands in this step.
        mSpring->ApplyStretch(std::max(1.0f - mHandle->GetValue(), kLeastStretch));
    }
    if (mBall == nullptr) return false;
    switch (mState) {
        case kReady:
            if (mSpring != nullptr) PlaceAt(*mBall, X(*mBall), RestY());
            break;
        case kFlying:
            if (mSpring != nullptr) Fly();
            break;
        case kRiding:
            if (mBar == nullptr) break;
            PlaceAt(*mBall, X(*mBar) + mRideX, Y(*mBar) + mRideY);
            // The bar's left edge decides, not the ball's: with `del_pos` at 200, a bar at 199
            // releases the ball and one at 200 does not.
            if (X(*mBar) < mReleaseX) {
                mState = kFinalFlight;
                mFlight.StartSegment(static_cast<float>(X(*mBall)), static_cast<float>(Y(*mBall)),
                                     static_cast<float>(mTargetX), static_cast<float>(mTargetY), kFinalSeconds, 0.0f,
                                     0, false);
            }
            break;
        case kFinalFlight: {
            const bool finished = mFlight.Update(seconds);
            // The ball is placed before the end is handled, so the last step of the flight is
            // shown too. The lock then stops later updates from reaching this case and firing
            // again.
            PlaceAt(*mBall, CoordinateOf(mFlight.currentX), CoordinateOf(mFlight.currentY));
            if (finished) {
                FireEvent(0);
                Lock();
            }
            break;
        }
        default:
            break;
    }
    return false;
}

void TBallShooterObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteU16(mState);
    buffer.WriteFloat(mSpeed);
    buffer.WriteFloat(mSlowdown);
    mFlight.SaveState(buffer);
}

// Fields are read in the order SaveState writes them; a change to one needs the same change in the
// other.
void TBallShooterObject::RestoreState(TBaseBuffer& buffer) {
    TObject::RestoreState(buffer);
    const uint16_t state = buffer.ReadU16();
    // A state this class never writes leaves the shooter idle.
    mState = state <= kFinalFlight ? static_cast<TState>(state) : kIdle;
    mSpeed = buffer.ReadFloat();
    mSlowdown = buffer.ReadFloat();
    mFlight.LoadState(buffer);
}
