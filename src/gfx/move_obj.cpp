/*
 * Turns elapsed time into a place on a spline path. SetPath solves the X and Y splines; each
 * update then adds to one running travel time, converts the total into a distance and subtracts
 * segment lengths until that distance falls inside a segment, where Place sets the pose. The place
 * comes from the total time and not from the previous place, so changing the speed in mid-trip
 * also shifts the distance already covered.
 */
#include "gfx/move_obj.h"

#include <cmath>
#include <limits>

namespace {
constexpr float kPi = 3.14159265358979f;

// Casting a float outside the uint32_t range is undefined, hence the two limits; the negated test
// also sends NaN to 0. A length of 7.9 gives 7.
uint32_t StepCount(float length) {
    if (!(length >= 1.0f)) return 0;
    if (length >= 4294967295.0f) return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(length);
}
}  // namespace

MoveObj_t::MoveObj_t() = default;

MoveObj_t::MoveObj_t(float speedValue, TSplinePath* path, const TMoveObjUserData& userData)
    : speed(speedValue), mUserData(userData) {
    SetPath(path);
}

MoveObj_t::~MoveObj_t() {
    if (ownsPath) delete mPath;
    mPath = nullptr;
}

// For a path with points, the travel time and the end flag stay as they were, so Reset has to
// follow if the new path is to be travelled from its start.
void MoveObj_t::SetPath(TSplinePath* path) {
    mPath = path;
    mPointCount = path != nullptr ? path->GetPointCount() : 0;
    mXSegments.clear();
    mYSegments.clear();
    if (mPointCount > 0) SolvePathSplines(*path, mXSegments, mYSegments);
    PutOnFirstPoint();
}

void MoveObj_t::PutOnFirstPoint() {
    if (mPath == nullptr || mPointCount <= 0 || mPath->points.empty()) {
        // Nowhere to stand: the trip is over before it starts.
        mAtEnd = true;
        return;
    }
    const TPathPoint& first = mPath->points[0];
    SetPosition(static_cast<float>(first.x), static_cast<float>(first.y), false);
}

void MoveObj_t::Reset() {
    mTravelTime = 0.0f;
    mAtEnd = false;
    PutOnFirstPoint();
}

bool MoveObj_t::Update(float seconds) {
    AdvanceOnPath(seconds);
    return IsAtEnd();
}

// Runs on each update beyond the end, not just the first, so a listener must accept repeated
// calls. AdvanceOnPath goes on using the object afterwards, so the listener must not delete it.
void MoveObj_t::ReachEnd() {
    mAtEnd = true;
    if (listener != nullptr) listener->OnMoveObjFinished(*this);
}

void MoveObj_t::AdvanceOnPath(float seconds) {
    mTravelTime += seconds;
    if (mPath == nullptr || mPointCount <= 0 || mPath->points.empty()) {
        ReachEnd();
        return;
    }
    const float total = mPath->totalLength;
    float distance;
    bool past = false;
    if (fixedTime) {
        if (speed == 0.0f) {
            // No time to cover the path in: it is covered at once.
            distance = total;
            past = true;
        } else {
            // Here speed holds seconds: a total of 300 with speed 4 gives 75 after one second.
            distance = total * mTravelTime / speed;
        }
    } else {
        distance = speed * mTravelTime;
    }
    if (past || distance > total) {
        distance = total;
        ReachEnd();
    }
    if (mPointCount == 1) return;

    const std::vector<TPathPoint>& points = mPath->points;
    size_t segments = static_cast<size_t>(mPointCount - 1);
    if (segments > points.size() - 1) segments = points.size() - 1;
    if (segments > mXSegments.size()) segments = mXSegments.size();
    if (segments > mYSegments.size()) segments = mYSegments.size();

    size_t lastUsable = segments;
    for (size_t i = 0; i < segments; ++i) {
        const float len = points[i].length;
        // A segment of no length holds no position (its parameter would be 0 / 0).
        if (!(len > 0.0f)) continue;
        lastUsable = i;
        distance -= len;
        if (distance > 0.0f) continue;
        // r is what remains to the segment's end. With lengths 100 and 50, a distance of 120
        // leaves 20, then -30, so t is 1 - 30 / 50 = 0.4.
        const float r = -distance;
        const TSplineSegment& sx = mXSegments[i];
        const TSplineSegment& sy = mYSegments[i];
        if (!exactStepping) {
            const float t = 1.0f - r / len;
            const float x = sx.Eval(t);
            const float y = sy.Eval(t);
            const float u = t + 0.1f;
            Place(i, t, x, y, sx.Eval(u) - x, sy.Eval(u) - y);
            return;
        }
        const uint32_t steps = StepCount(len);
        if (steps == 0) continue;
        const float target = len - r;
        const float step = 1.0f / len;
        float t = 0.0f;
        float px = sx.Eval(t);
        float py = sy.Eval(t);
        float sum = 0.0f;
        // Walks the curve in equal parameter steps and adds up the chords until they reach the
        // target, which evens out a spline whose parameter does not run in proportion to length.
        for (uint32_t k = 0; k < steps; ++k) {
            t += step;
            const float nx = sx.Eval(t);
            const float ny = sy.Eval(t);
            const float dx = nx - px;
            const float dy = ny - py;
            sum += std::sqrt(dx * dx + dy * dy);
            if (sum >= target) {
                Place(i, t, nx, ny, dx, dy);
                return;
            }
            px = nx;
            py = ny;
        }
    }
    // The segment lengths can add up to a hair less than the total they were summed into;
    // what is left over is rounding, and the sprite belongs at the end of the last segment.
    if (!exactStepping && distance > 0.0f && lastUsable < segments) {
        const TSplineSegment& sx = mXSegments[lastUsable];
        const TSplineSegment& sy = mYSegments[lastUsable];
        const float x = sx.Eval(1.0f);
        const float y = sy.Eval(1.0f);
        Place(lastUsable, 1.0f, x, y, sx.Eval(1.1f) - x, sy.Eval(1.1f) - y);
    }
}

void MoveObj_t::Place(size_t i, float t, float x, float y, float dirX, float dirY) {
    const TPathPoint& p0 = mPath->points[i];
    const TPathPoint& p1 = mPath->points[i + 1];
    SetPosition(x, y, false);
    if (!angleFixed) {
        // The offset's factor scales only the change between the points, while the scale's factor
        // below multiplies the whole: scales 1 and 2 at t 0.25 with factor 2 give 2.5.
        const float offset = p0.angleOffset + (p1.angleOffset - p0.angleOffset) * t * p0.angleFactor;
        SetAngle(std::atan2(dirX, dirY) + kPi + offset);
    }
    const float scale = (p0.scale + (p1.scale - p0.scale) * t) * p0.scaleFactor;
    SetScaleXY(scale, scale);
}
