/*
 * Runs a two-step animation from Update, with mState telling what the single tween mSlide moves:
 * the shutter itself while opening, then the ball while it falls. Activate starts the first step,
 * and the end of that step starts the second. Refresh must have bound mBall before the shutter
 * finishes opening, otherwise the ball step is skipped.
 */
#include "scene/objects/shutter_object.h"

#include "data/buffer.h"
#include "data/saturate.h"
#include "scene/objects/cadr_object.h"
#include "scene/objects/object_attributes.h"

namespace {
constexpr float kOpenSeconds = 0.2f;
constexpr float kDropSeconds = 0.4f;

// Keeps positions on whole pixels by dropping the fraction, so 12.7 becomes 12.
float Whole(float value) { return static_cast<float>(TruncToInt32(value)); }
}  // namespace

void TShutterObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TShutterObject> kAttributes[] = {
        {"shutter_offset", "", 0, &TShutterObject::mShutterOffset},
        {"ball_offset", "", 0, &TShutterObject::mBallOffset},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    mState = kClosed;
    mSlide = TPointTween();
    // The pointer is only borrowed from the children; Refresh looks it up again.
    mBall = nullptr;
}

void TShutterObject::Refresh() {
    TObject::Refresh();
    TObject* ball = FindChildById("sh_ball");
    // Any frame strip, the timed kind included.
    mBall = dynamic_cast<TCadrObject*>(ball) != nullptr ? ball : nullptr;
}

void TShutterObject::Activate(int32_t n, int32_t x, int32_t y) {
    TObject::Activate(n, x, y);
    mState = kOpening;
    const float sx = Whole(GetScreenX());
    const float sy = Whole(GetScreenY());
    // At x 300 with an offset of 120 the slide runs from 300 to 180; y stays the same.
    mSlide.StartSegment(sx, sy, sx - static_cast<float>(mShutterOffset), sy, kOpenSeconds, 0.0f, 0, false);
}

bool TShutterObject::Update(float seconds) {
    TObject::Update(seconds);
    if (mState != kOpening && mState != kBallFalling) return false;
    // A restored drop waits for the ball, which the next Refresh binds.
    if (mState == kBallFalling && mBall == nullptr) return false;
    const bool finished = mSlide.Update(seconds);
    if (mState == kOpening) {
        SetPosition(Whole(mSlide.currentX), Whole(mSlide.currentY), false);
        if (!finished) return false;
        FireEvent(1);
        if (mBall == nullptr) {
            // Nothing to drop: the shutter is done once it is open.
            mState = kDone;
            FireEvent(0);
            return false;
        }
        // From here mSlide holds the ball's path, so the state has to change with it. A ball at y
        // 50 with an offset of 80 ends at 130.
        mState = kBallFalling;
        mBall->Activate();
        const float bx = Whole(mBall->GetScreenX());
        const float by = Whole(mBall->GetScreenY());
        mSlide.StartSegment(bx, by, bx, by + static_cast<float>(mBallOffset), kDropSeconds, 0.0f, 0, false);
        return false;
    }
    mBall->SetPosition(Whole(mSlide.currentX), Whole(mSlide.currentY), true);
    if (finished) {
        mBall->Deactivate();
        mState = kDone;
        FireEvent(0);
    }
    return false;
}

void TShutterObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteByte(mState);
    mSlide.SaveState(buffer);
}

void TShutterObject::RestoreState(TBaseBuffer& buffer) {
    TObject::RestoreState(buffer);
    // Read in the order SaveState writes; mBall is not in the record.
    mState = buffer.ReadByte();
    mSlide.LoadState(buffer);
}
