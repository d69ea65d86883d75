#pragma once
// Clock hands. A click grabs a hand, pointer moves turn it about its own screen position
// (in whole degrees), and a second click lets it go; let go within 15 degrees of its
// right angle (either way round the dial) it snaps to it, counts as solved and fires
// event 0, and a solved hand can no longer be grabbed. A held tool that the hand wants
// grabs and lets go the same way, counted as tool clicks.
//
// TLimitedArrowObject is turned only through the drags an owning container hands it,
// keeps its angle between two bounds (which may wrap past 0) and is let go by a press
// (without the snap) or by a second click (with it).
//
// State record after the base record: angle and right angle as thousandths (int32 each).

#include <string>

#include "scene/objects/object.h"

class TClockArrowObject : public TObject {
public:
    TObjectKind GetObjectType() const override { return kKindClockArrow; }
    bool OnClick(TSceneMouseEvent& event) override;
    // Turns the hand while it is held.
    bool OnMouseMove(TSceneMouseEvent& event, bool& firstReported) override;
    bool OnMouseDown(TSceneMouseEvent&) override { return false; }
    void RestoreState(TBaseBuffer& buffer) override;
    // "rightangle" (degrees), else the point ("rx", "ry") the right angle points at, seen
    // from the hand's pivot; "slide_sound".
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // A held hand takes every point.
    bool HitTest(int32_t x, int32_t y, bool forClick) override;
    bool SavesPosition() const override { return true; }

    // Snaps to the right angle, solved, event 0.
    virtual void Solve();
    virtual void StartDrag(int32_t x, int32_t y);
    virtual void RotateTo(int32_t x, int32_t y);

    bool IsDragging() const { return mDragging; }
    void SetDragging(bool dragging) { mDragging = dragging; }
    float GetRightAngle() const { return mRightAngle; }
    // Radians; an owner may move the angle the hand is solved at.
    void SetRightAngle(float radians) { mRightAngle = radians; }
    // Within 15 degrees of the right angle, measured the short way round.
    bool NearRightAngle() const;

protected:
    // The angle, in whole degrees from 0 to 360, that the pointer at (x, y) gives the hand:
    // the angle at the grab turned by the angle the pointer has swept about the pivot.
    int32_t PointerDegrees(int32_t x, int32_t y) const;
    // The turn while held: the slide sound, the new angle.
    bool Turn(TSceneMouseEvent& event, bool& firstReported);

    float mRightAngle = 0.0f;
    bool mDragging = false;
    int32_t mGrabOffsetX = 0;
    int32_t mGrabOffsetY = 0;
    float mAngleAtGrab = 0.0f;
    int32_t mGrabX = 0;
    int32_t mGrabY = 0;
    std::string mSlideSound;
};

// A hand turned through the drags its owner hands it; a press lets it go.
class TDragClockArrowObject : public TClockArrowObject {
public:
    bool OnMouseMove(TSceneMouseEvent& event, bool& firstReported) override;
    bool OnMouseDown(TSceneMouseEvent& event) override;
    bool OnMouseDrag(TSceneMouseEvent& event) override;
};

class TLimitedArrowObject : public TDragClockArrowObject {
public:
    TObjectKind GetObjectType() const override { return kKindLimitedArrow; }
    // The clock hand's attributes, then "lbound" and "ubound" (degrees).
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    // The pointer's angle when it lies between the bounds, else the bound nearer to the
    // hand's angle.
    void RotateTo(int32_t x, int32_t y) override;

    int32_t GetLowerBound() const { return mLower; }
    int32_t GetUpperBound() const { return mUpper; }

private:
    int32_t mLower = 0;
    int32_t mUpper = 359;
};
