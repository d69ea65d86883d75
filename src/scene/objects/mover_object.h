#pragma once
// Objects that step through positions inside a room. TMoverObject moves to the next of
// its positions on each click or activation, in the step's time (at once when that time
// is 0); a timed step fires event 0 when it arrives, and event 1 as well when it arrives
// at the last position. Looped movers go round, others stop at the last position.
// TTargetObject wiggles round its own place (eight points, one per click) and counts as
// solved while it stands within its radius of its start. TFinderMoverObject keeps a
// "found/total" text child beside itself and is stepped only by activation.
//
// State record after the base record (mover and target): current index, target index,
// position count (int32), moving (byte), the number of positions n (int32), n pairs
// (x, y) of int32, then the point tween's record. A restored active mover takes its next
// step, or goes on with the step it was taking. The finder writes the base record and
// its current count (int32) only.

#include <string>
#include <vector>

#include "data/xml.h"
#include "gfx/tween.h"
#include "scene/objects/object.h"

class TTextObject;

class TMoverObject : public TObject {
public:
    // Advances the step in progress, then the base update.
    bool Update(float seconds) override;
    void RestoreState(TBaseBuffer& buffer) override;
    // "poss" ("x,y;x,y;..."), "time" (seconds per step, "2;0;3"; a step without a time
    // takes the first), "animtype" ("looped" or empty loops), "onclick", "continuesteps";
    // an active mover takes its first step.
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // The base activation, then the next step unless a timed step is still running.
    void Activate(int32_t n, int32_t x, int32_t y) override;
    using TObject::Activate;
    // A counted click steps unless the mover steps by activation only.
    void OnCountedClick(int32_t n, int32_t x, int32_t y) override;
    // The positions move with the object.
    void MoveBy(float dx, float dy) override;
    bool SavesPosition() const override { return true; }

    // Starts the step to the next position; a mover without positions does not step.
    void NextStep();
    void AdvanceTarget();

    const std::vector<TPoint>& GetPositions() const { return mPositions; }
    const std::vector<float>& GetStepTimes() const { return mStepTimes; }
    int32_t GetCurrentIndex() const { return mCurrent; }
    int32_t GetTargetIndex() const { return mTarget; }
    bool IsMoving() const { return mMoving != 0; }
    bool IsLooped() const { return mLoop != 0; }

protected:
    // The step list for the positions: every step's time, the first for those without one.
    void SetStepTimes(const std::vector<float>& times);

    int32_t mLoop = 1;
    std::vector<TPoint> mPositions;
    TPointTween mTween;
    int32_t mMoving = 0;
    int32_t mCurrent = 0;
    int32_t mTarget = 0;
    int32_t mCount = 0;
    bool mStepOnClick = true;
    bool mContinueSteps = false;
    // Never set: a run back towards position 0 is not part of the mover.
    bool mReturning = false;
    std::vector<float> mStepTimes;
};

class TTargetObject : public TMoverObject {
public:
    TObjectKind GetObjectType() const override { return kKindTarget; }
    // Keeps the solved flag in step with the on-target test, then the mover's update.
    bool Update(float seconds) override;
    // The mover's attributes, then "targetradius", "maxradius" and "time" (one number, the
    // time of every wiggle step); the positions become the eight wiggle points.
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    // Within the target radius of the start screen position.
    bool IsSolved() const override;

private:
    int32_t mTargetRadius = 25;
    int32_t mWiggle = 45;
};

class TFinderMoverObject : public TMoverObject {
public:
    // The mover's update, then the text child (the first child, when it is a text) is
    // placed beside the finder.
    bool Update(float seconds) override;
    void RestoreState(TBaseBuffer& buffer) override;
    // The mover's attributes, then "textx", "texty", "count", "curcount",
    // "movewhencomplete", "awaytime"; clicks never step a finder.
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // The first text child shows "current/total".
    void OnEnterRoom() override;

    TTextObject* GetTextChild() const { return mText; }

private:
    TTextObject* FirstTextChild() const;
    void ShowCount();
    void PlaceText();

    TTextObject* mText = nullptr;
    int32_t mTextX = 0;
    int32_t mTextY = 0;
    int32_t mTotal = 0;
    int32_t mFound = 0;
    bool mMoveWhenComplete = true;
    // Nothing starts it; the finder would step once it ran out.
    TTween mAway;
    float mAwayTime = 1.0f;
};
