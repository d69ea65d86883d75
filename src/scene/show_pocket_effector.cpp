/*
 * Start arms the centre tween and both scale tweens over one duration; each Update advances them
 * and sets the target's scale before its position, because the position is worked out from the
 * scale the target then reports.
 */
#include "scene/show_pocket_effector.h"

#include <cmath>

#include "gfx/draw_object.h"

void TShowPocketEffector::Start() {
    pivot.StartSegment(startX, startY, endX, endY, duration, 0.0f, 0, false);
    scaleX.Start(startScaleX, endScaleX, std::fabs(duration), true);
    scaleY.Start(startScaleY, endScaleY, std::fabs(duration), true);
    finished = false;
}

void TShowPocketEffector::Stop() {
    pivot.StartSegment(endX, endY, endX, endY, 0.0f, 0.0f, 0, false);
    scaleX.SetValue(endScaleX);
    scaleY.SetValue(endScaleY);
    finished = true;
}

void TShowPocketEffector::Update(float seconds) {
    if (mTarget == nullptr) return;
    pivot.Update(seconds);
    scaleX.Update(seconds);
    scaleY.Update(seconds);
    mTarget->SetScaleXY(scaleX.value, scaleY.value);
    const float sx = reverse == 0 ? endScaleX : startScaleX;
    const float sy = reverse == 0 ? endScaleY : startScaleY;
    // Opening to scale 1 with the centre at x 100, a target at scale 0.6 stands at (1 - 0.6) * 100
    // = 40 and reaches 0 at full scale.
    mTarget->SetPosition((sx - mTarget->GetScaleX()) * pivot.currentX, (sy - mTarget->GetScaleY()) * pivot.currentY,
                         true);
    finished = scaleY.finished;
    if (finished && listener != nullptr) listener->OnShowPocketEffectorFinished(this);
}

TEffector* TShowPocketEffector::Clone() const {
    auto* clone = new TShowPocketEffector();
    CopyTo(*clone);
    static_cast<TShowPocketZoom&>(*clone) = *this;
    return clone;
}
