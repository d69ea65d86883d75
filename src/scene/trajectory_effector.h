#pragma once
// The path effector ("trajectory"): carries its target along a path of its own mover
// (one of a trajectory file, or a loop round a rectangle), turning it with the path when
// the mover computes angles. With loop -1 the path runs again and again; otherwise it
// runs once and, with "hide" (the default), the target is shown while it moves and
// hidden when it arrives. A scene object driven by such an effector is saved as hidden.

#include "scene/effector.h"
#include "scene/trajectory_mover.h"

class TTrajectoryEffector : public TEffector {
public:
    TTrajectoryEffector() = default;

    // The keyframe update, then the mover: the target follows its point and angle.
    void Update(float seconds) override;
    // "hide", the mover's attributes, then the keyframe loader.
    void LoadFromXml(const TiXmlElement* element) override;
    // Starts the mover; with "hide" the target is shown.
    void Start() override;
    void Stop() override;
    // The path is not made of keys: nothing to clear.
    void ClearKeys() override {}
    TEffector* Clone() const override;

    bool HidesTarget() const { return mHide; }
    const TTrajectoryMover& GetMover() const { return mMover; }

private:
    // A clone's start: a copy of the paths, index, angle rule, times and run.
    TTrajectoryEffector(const TTrajectoryMover& mover, bool hide) : mMover(mover), mHide(hide) {}

    TTrajectoryMover mMover;
    bool mHide = true;
};
