/*
 * Shakes the target by moving it along a closed path, from its start position through four points
 * around it and back. Start builds the path; Update moves the target along it and calls Start
 * again when it runs out. Stop swaps it for a single segment home, and mStopped keeps the end of
 * that segment from beginning another round.
 */
#include "scene/shake_effector.h"

#include <cmath>

#include "gfx/draw_object.h"
#include "scene/scene_random.h"

namespace {
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr int32_t kPoints = 4;
}  // namespace

void TShakeEffector::Start() {
    mStopped = false;
    // Started before it is bound (a playing effector starts as it loads): the shake
    // begins where the target stands once there is one, not round the origin.
    mWaitsForTarget = mTarget == nullptr;
    if (mWaitsForTarget) {
        mPivot.active = false;
        return;
    }
    mStartX = static_cast<int32_t>(EffectorTargetX(*mTarget));
    mStartY = static_cast<int32_t>(EffectorTargetY(*mTarget));
    mHasStart = true;
    float xs[kPoints + 2] = {static_cast<float>(mStartX)};
    float ys[kPoints + 2] = {static_cast<float>(mStartY)};
    float radius = 10.0f;
    for (int32_t i = 1; i <= kPoints; ++i) {
        // 180, 90, 300 and 45 degrees.
        double degrees = ((i % 2) != 0 ? -180.0 : 180.0) / i;
        if (degrees < 0.0) degrees += 360.0;
        if (i > 1) radius = RandomFloatRange(10.0f, 15.0f);
        const double a = degrees * kRadiansPerDegree;
        // The offset is subtracted: from x = 100 the first point, at 180 degrees and radius 10,
        // lies at 110.
        xs[i] = static_cast<float>(static_cast<int32_t>(mStartX - std::cos(a) * radius));
        ys[i] = static_cast<float>(static_cast<int32_t>(mStartY - std::sin(a) * radius));
    }
    xs[kPoints + 1] = static_cast<float>(mStartX);
    ys[kPoints + 1] = static_cast<float>(mStartY);
    mPivot.segments.clear();
    // Five segments join six points, the last being the start position again, so the next round
    // begins without a jump.
    for (int32_t k = 0; k <= kPoints; ++k) {
        mPivot.segments.push_back(
            TPointSegment{xs[k], ys[k], xs[k + 1], ys[k + 1], RandomFloatRange(0.2f, 0.3f), 0.0f});
    }
    mPivot.Restart();
}

void TShakeEffector::Stop() {
    mStopped = true;
    // Cancels a start still waiting for a target; otherwise binding one later would set off the
    // shake after this call.
    mWaitsForTarget = false;
    // Nothing has moved the target yet: there is no start position to go back to.
    if (!mHasStart) return;
    // Begins at the path's current point, so the target glides home from wherever the shake had
    // taken it.
    mPivot.segments.assign(1, TPointSegment{mPivot.currentX, mPivot.currentY, static_cast<float>(mStartX),
                                            static_cast<float>(mStartY), 0.2f, 0.0f});
    mPivot.Restart();
}

void TShakeEffector::Update(float seconds) {
    TEffector::Update(seconds);
    if (mTarget == nullptr) return;
    if (mWaitsForTarget) Start();
    if (!mPivot.active) return;
    mPivot.Update(seconds);
    mTarget->SetPosition(mPivot.currentX, mPivot.currentY, true);
    if (!mPivot.active && !mStopped) Start();
}

TEffector* TShakeEffector::Clone() const {
    auto* clone = new TShakeEffector();
    CopyTo(*clone);
    // The path is copied along with the flags, so a clone of a running shake carries on from the
    // same point.
    clone->mPivot = mPivot;
    clone->mStopped = mStopped;
    clone->mStartX = mStartX;
    clone->mStartY = mStartY;
    clone->mWaitsForTarget = mWaitsForTarget;
    clone->mHasStart = mHasStart;
    return clone;
}
