/*
 * While a run is on, the keyframe update comes first and the mover second, so the path has the
 * last word on position and angle. Update has nothing to advance until Start begins a run.
 */
#include "scene/trajectory_effector.h"

#include "data/xml.h"
#include "gfx/draw_object.h"

void TTrajectoryEffector::LoadFromXml(const TiXmlElement* element) {
    mHide = XmlAttrBool(element, "hide", true);
    mMover.Load(element);
    TEffector::LoadFromXml(element);
}

void TTrajectoryEffector::Start() {
    mMover.Start();
    if (mHide && mTarget != nullptr) mTarget->SetVisible(true);
}

void TTrajectoryEffector::Stop() { mMover.Stop(); }

void TTrajectoryEffector::Update(float seconds) {
    TEffector::Update(seconds);
    if (mTarget == nullptr || !mMover.IsRunning()) return;
    mMover.Update(seconds);
    mTarget->SetPosition(mMover.GetX(), mMover.GetY(), true);
    mTarget->SetAngle(mMover.GetAngle());
    // The end point is already applied above. A loop of -1 starts a fresh run at once and takes
    // precedence over hiding.
    if (mMover.IsRunning()) return;
    if (mLoop == -1) {
        mMover.Start();
    } else if (mHide) {
        mTarget->SetVisible(false);
    }
}

TEffector* TTrajectoryEffector::Clone() const {
    auto* clone = new TTrajectoryEffector(mMover, mHide);
    CopyTo(*clone);
    return clone;
}
