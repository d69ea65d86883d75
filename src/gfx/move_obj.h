#pragma once
// A drawable that travels along a spline path by arc length: at a constant speed, or so
// that it covers the whole path in a fixed time. It sets its position from the path's
// splines, optionally turns along the tangent, interpolates its scale between the points
// and tells a listener when it has reached the end. It draws nothing itself; its owner
// reads the position, angle and scale and draws an image there.

#include <array>
#include <cstdint>
#include <vector>

#include "gfx/draw_object.h"
#include "gfx/spline_path.h"

class MoveObj_t;

class TMoveObjListener {
public:
    virtual ~TMoveObjListener() = default;
    virtual void OnMoveObjFinished(MoveObj_t&) {}
};

// Sixteen bytes the owner hands in and gets back; the sprite does not use them.
using TMoveObjUserData = std::array<uint8_t, 16>;

class MoveObj_t : public DrawObject {
public:
    // Speed 1, no path.
    MoveObj_t();
    // The speed is path units per second, or the total seconds in fixed-time mode. The
    // sprite does not own the path unless the owner sets `ownsPath`.
    MoveObj_t(float speedValue, TSplinePath* path, const TMoveObjUserData& userData = TMoveObjUserData{});
    MoveObj_t(const MoveObj_t&) = delete;
    MoveObj_t& operator=(const MoveObj_t&) = delete;
    ~MoveObj_t() override;

    bool Update(float seconds) override;
    // Travel time 0, not at end, on the first point.
    void Reset() override;
    float GetAngle() const override { return mAngle; }

    virtual bool IsAtEnd() const { return mAtEnd; }
    virtual bool IsMoving() const { return !mAtEnd; }
    virtual void MoveHook() {}
    // Advances the travel time and places the sprite at the distance it has covered.
    virtual void AdvanceOnPath(float seconds);

    // Remembers the path and its point count, solves its splines and puts the sprite on
    // the first point. A path without points (or none) leaves the sprite at the end.
    void SetPath(TSplinePath* path);
    TSplinePath* GetPath() const { return mPath; }
    int32_t GetPointCount() const { return mPointCount; }
    float GetTravelTime() const { return mTravelTime; }
    const TMoveObjUserData& GetUserData() const { return mUserData; }
    const std::vector<TSplineSegment>& GetXSegments() const { return mXSegments; }
    const std::vector<TSplineSegment>& GetYSegments() const { return mYSegments; }

    // Set by the owner directly.
    bool angleFixed = true;
    bool exactStepping = false;
    bool fixedTime = false;
    bool ownsPath = false;
    TMoveObjListener* listener = nullptr;
    float speed = 1.0f;

private:
    // Places the sprite at parameter t of segment i (position, scale and, when the angle
    // is not fixed, the angle from the direction (dx, dy)).
    void Place(size_t i, float t, float x, float y, float dirX, float dirY);
    void PutOnFirstPoint();
    void ReachEnd();

    TSplinePath* mPath = nullptr;
    float mTravelTime = 0.0f;
    int32_t mPointCount = 0;
    std::vector<TSplineSegment> mXSegments;
    std::vector<TSplineSegment> mYSegments;
    TMoveObjUserData mUserData{};
    bool mAtEnd = false;
};
