/*
 * Moves MoveObj_t sprites along a TSplinePath in chosen time steps and checks their place, angle,
 * scale and end reports. Most paths are straight with equal segments, so the expected place is
 * simply speed times time. The number given to the constructor is that speed or, with fixedTime
 * set, the seconds for the whole trip. Update adds the step, places the sprite and returns true
 * once the trip is over, telling the listener as it does. The tests keep a path alive beside its
 * sprite, except where ownsPath hands it over.
 */
#include "gfx/move_obj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gfx/spline_path.h"
#include "support/sandbox.h"

using testsupport::SandboxTest;

namespace {

constexpr float kPi = 3.14159265358979f;

struct CountingListener : TMoveObjListener {
    void OnMoveObjFinished(MoveObj_t&) override { ++calls; }
    int calls = 0;
};

// Evenly spaced points along a line, each segment `step` long (lengths set exactly).
TSplinePath Line(int32_t count, int32_t dx, int32_t dy) {
    TSplinePath path;
    for (int32_t i = 0; i < count; ++i) path.AddPoint(i * dx, i * dy);
    const float step = std::sqrt(static_cast<float>(dx * dx + dy * dy));
    // The loop stops one short because `count` points bound count - 1 segments. ComputeLength has
    // to follow, as the total comes from these lengths: Line(4, 100, 0) has three segments of 100
    // and a total of 300.
    for (int32_t i = 0; i + 1 < count; ++i) path.points[i].length = step;
    path.ComputeLength();
    return path;
}

// Sprite tests may log the solver's complaint about short paths: keep it in a sandbox.
class MoveObjTest : public SandboxTest {};

}  // namespace

TEST_F(MoveObjTest, ConstantSpeedReachesTheEndAndReportsItOnEveryLaterUpdate) {
    TSplinePath path = Line(4, 100, 0);
    ASSERT_FLOAT_EQ(path.totalLength, 300.0f);
    CountingListener listener;
    MoveObj_t sprite(100.0f, &path);
    sprite.listener = &listener;
    sprite.Reset();
    EXPECT_EQ(sprite.GetX(), 0.0f);

    // Six half-second steps at speed 100 cover exactly 300. Standing on the last point is not yet
    // the end: the distance has to pass the total, which the seventh step does, and the sprite is
    // then held at 300.
    for (int i = 1; i <= 6; ++i) {
        EXPECT_FALSE(sprite.Update(0.5f)) << "step " << i;
        EXPECT_NEAR(sprite.GetX(), 50.0f * static_cast<float>(i), 1e-3f);
        EXPECT_NEAR(sprite.GetY(), 0.0f, 1e-3f);
        EXPECT_TRUE(sprite.IsMoving());
    }
    EXPECT_EQ(listener.calls, 0);
    EXPECT_TRUE(sprite.Update(0.5f));
    EXPECT_TRUE(sprite.IsAtEnd());
    EXPECT_NEAR(sprite.GetX(), 300.0f, 1e-3f);
    EXPECT_EQ(listener.calls, 1);
    EXPECT_TRUE(sprite.Update(0.5f));
    // The listener is told again by every update after the end, so a listener that must act once
    // has to remember that itself or stop the updates.
    EXPECT_EQ(listener.calls, 2);

    sprite.Reset();
    EXPECT_FALSE(sprite.IsAtEnd());
    EXPECT_EQ(sprite.GetTravelTime(), 0.0f);
    EXPECT_EQ(sprite.GetX(), 0.0f);
}

TEST_F(MoveObjTest, FixedTimeIsHalfwayAfterHalfTheTime) {
    TSplinePath path = Line(4, 100, 0);
    MoveObj_t sprite(2.0f, &path);
    sprite.fixedTime = true;
    sprite.Reset();
    EXPECT_FALSE(sprite.Update(1.0f));
    EXPECT_NEAR(sprite.GetX(), 150.0f, 1e-3f);
    // The full 2 seconds put the sprite on the last point, but as with constant speed the trip is
    // over only when time goes beyond that.
    EXPECT_FALSE(sprite.Update(1.0f));
    EXPECT_NEAR(sprite.GetX(), 300.0f, 1e-3f);
    EXPECT_TRUE(sprite.Update(0.1f));
}

TEST_F(MoveObjTest, TangentAngleAndOffsets) {
    struct Case {
        int32_t dx, dy;
        float expected;
    };
    // One second at speed 50 stops the sprite halfway along the first segment. The rows fix the
    // angle convention: heading +x gives 3 pi / 2, +y gives pi and -x gives pi / 2.
    for (const Case& c : {Case{100, 0, 3.0f * kPi / 2.0f}, Case{0, 100, kPi}, Case{-100, 0, kPi / 2.0f}}) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        TSplinePath path = Line(3, c.dx, c.dy);
        MoveObj_t sprite(50.0f, &path);
        sprite.angleFixed = false;
        sprite.Reset();
        sprite.Update(1.0f);
        EXPECT_NEAR(sprite.GetAngle(), c.expected, 1e-4f);
    }

    // With the angle fixed, nothing turns it.
    TSplinePath path = Line(3, 100, 0);
    // angleFixed is left untouched here, so this also holds the default: a new sprite does not
    // turn with its path.
    MoveObj_t fixed(50.0f, &path);
    fixed.SetAngle(0.25f);
    fixed.Update(1.0f);
    EXPECT_EQ(fixed.GetAngle(), 0.25f);

    // The offset runs from point to point, its interpolated part times the angle factor.
    path.points[0].angleOffset = 0.2f;
    path.points[1].angleOffset = 1.2f;
    path.points[0].angleFactor = 0.5f;
    MoveObj_t turned(50.0f, &path);
    turned.angleFixed = false;
    turned.Update(1.0f);
    // Halfway between the points the offset has grown by (1.2 - 0.2) * 0.5, and the factor 0.5
    // halves that to 0.25. The first point's own 0.2 is added unscaled, so 0.45 comes on top of
    // the tangent angle.
    EXPECT_NEAR(turned.GetAngle(), 3.0f * kPi / 2.0f + 0.2f + 1.0f * 0.5f * 0.5f, 1e-4f);
}

TEST_F(MoveObjTest, ScaleIsInterpolatedBetweenThePoints) {
    TSplinePath path = Line(2, 100, 0);
    path.points[1].scale = 2.0f;
    MoveObj_t sprite(50.0f, &path);
    sprite.Update(1.0f);
    // A point's scale starts at 1, so halfway to 2 it is 1.5. Below, a factor of 2 on the first
    // point multiplies the interpolated value and gives 3.
    EXPECT_NEAR(sprite.GetScaleX(), 1.5f, 1e-4f);
    EXPECT_NEAR(sprite.GetScaleY(), 1.5f, 1e-4f);

    path.points[0].scaleFactor = 2.0f;
    MoveObj_t doubled(50.0f, &path);
    doubled.Update(1.0f);
    EXPECT_NEAR(doubled.GetScaleX(), 3.0f, 1e-4f);
}

TEST_F(MoveObjTest, ExactSteppingWalksTheArcLength) {
    TSplinePath path = Line(3, 100, 0);
    MoveObj_t sprite(37.0f, &path);
    sprite.exactStepping = true;
    sprite.angleFixed = false;
    sprite.Update(1.0f);
    // Exact stepping searches along the curve for the distance, so the place may be about one unit
    // off; the other tests expect a thousandth.
    EXPECT_NEAR(sprite.GetX(), 37.0f, 1.01f);
    EXPECT_NEAR(sprite.GetAngle(), 3.0f * kPi / 2.0f, 1e-3f);
    sprite.Update(3.0f);  // 148: into the second segment
    EXPECT_NEAR(sprite.GetX(), 148.0f, 1.01f);
}

TEST_F(MoveObjTest, OnePointPathStaysAndEndsOnceTheDistancePassesZero) {
    TSplinePath path;
    path.AddPoint(40, 70);
    CountingListener listener;
    MoveObj_t sprite(10.0f, &path);
    sprite.listener = &listener;
    sprite.Reset();
    // The path has length 0 and the distance is still 0, which does not pass it. The next step
    // makes it 10 * 0.1 = 1 and ends the trip.
    EXPECT_FALSE(sprite.Update(0.0f));
    EXPECT_TRUE(sprite.Update(0.1f));
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(sprite.GetX(), 40.0f);
    EXPECT_EQ(sprite.GetY(), 70.0f);
}

TEST_F(MoveObjTest, DegenerateMovesStayFiniteAndEnd) {
    // A segment of stored length 0 at the start: the sprite stands on the next segment.
    TSplinePath path;
    path.AddPoint(0, 0);
    path.AddPoint(0, 0);
    path.AddPoint(100, 0);
    // The first segment keeps its stored length of 0, so a share of the way computed as distance /
    // length would be 0 / 0 there. The update by 0 seconds stands exactly on that spot.
    path.points[1].length = 100.0f;
    path.ComputeLength();
    MoveObj_t zeroSegment(10.0f, &path);
    zeroSegment.angleFixed = false;
    zeroSegment.Reset();
    zeroSegment.Update(0.0f);
    EXPECT_TRUE(std::isfinite(zeroSegment.GetX()));
    EXPECT_TRUE(std::isfinite(zeroSegment.GetY()));
    EXPECT_TRUE(std::isfinite(zeroSegment.GetAngle()));
    EXPECT_TRUE(std::isfinite(zeroSegment.GetScaleX()));
    zeroSegment.Update(5.0f);  // halfway along the second segment
    // The distance is 10 * 5 = 50 of the second segment's 100. The spline itself is asked for the
    // expected x because the doubled first point may bend the spacing, so halfway need not be 50.
    EXPECT_NEAR(zeroSegment.GetX(), zeroSegment.GetXSegments()[1].Eval(0.5f), 1e-3f);

    // A fixed-time move with no time: at the end at once, on the last point.
    TSplinePath line = Line(3, 100, 0);
    CountingListener listener;
    // A speed taken as length / time would divide by zero here, so the first step, however short,
    // has to land on the last point.
    MoveObj_t instant(0.0f, &line);
    instant.fixedTime = true;
    instant.listener = &listener;
    EXPECT_TRUE(instant.Update(0.016f));
    EXPECT_EQ(listener.calls, 1);
    EXPECT_NEAR(instant.GetX(), 200.0f, 1e-3f);
    EXPECT_TRUE(std::isfinite(instant.GetY()));

    // No points, or no path: nothing to stand on, so the trip is over.
    TSplinePath empty;
    // The cast gives both list entries one type, which the range-based loop needs to deduce its
    // list.
    for (TSplinePath* p : {&empty, static_cast<TSplinePath*>(nullptr)}) {
        MoveObj_t nowhere(1.0f, p);
        CountingListener told;
        nowhere.listener = &told;
        EXPECT_TRUE(nowhere.IsAtEnd());
        nowhere.Reset();
        // Reset cannot bring such a sprite back to life, and its listener is still told on Update,
        // so code waiting for the end is not left hanging.
        EXPECT_TRUE(nowhere.IsAtEnd());
        EXPECT_TRUE(nowhere.Update(0.1f));
        EXPECT_EQ(told.calls, 1);
        EXPECT_EQ(nowhere.GetX(), 0.0f);
    }
}

TEST_F(MoveObjTest, OwnedPathGoesWithTheSprite) {
    // With ownsPath set, deleting the sprite deletes the path, so the path must come from the heap
    // and nobody else may free it. The arc has three points and therefore two segments on each
    // axis.
    MoveObj_t* sprite = new MoveObj_t(1.0f, MakeArcPath(0, 0, 50, 0, 10));
    sprite->ownsPath = true;
    EXPECT_EQ(sprite->GetPointCount(), 3);
    EXPECT_EQ(sprite->GetXSegments().size(), 2u);
    delete sprite;  // the sanitizer build reports the path if it stays behind
}
