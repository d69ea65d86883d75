/*
 * Exercises two kinds of motion driven by elapsed time. A TTrajectoryMover reads its paths and
 * times from XML, is set off by Start and follows one path as Update adds time. A TArcMotion takes
 * its rectangle, angles, duration and loop count straight from Start, and Update works out a point
 * on the ellipse inside the rectangle.
 */
#include "scene/trajectory_mover.h"

#include <cmath>

#include "data/buffer.h"
#include "scene_fixture.h"
#include "trajectory_file.h"

namespace {

class TrajectoryMoverTest : public SceneTest {
protected:
    // The three paths end at different points, so a reported point tells which one was followed.
    void WriteThreePaths() {
        Box().WriteFile("assets/movers.dat", TrajectoryBytes({{"a", {{0, 0}, {100, 0}}},
                                                              {"b", {{0, 0}, {0, 100}}},
                                                              {"c", {{50, 60}, {150, 60}, {150, 160}}}}));
    }
};

}  // namespace

TEST_F(TrajectoryMoverTest, AnEllipseLoopIsGoneRoundAtConstantSpeedInItsTime) {
    TTrajectoryMover mover;
    mover.Load(Xml(R"(<e trajfile="ellipse" elipsex1="100" elipsey1="50" elipsew="200" elipseh="100"
                       amplituda="40" time="4"/>)"));
    ASSERT_EQ(mover.GetPaths().GetCount(), 1u);
    EXPECT_EQ(mover.GetTimes(), std::vector<float>{4.0f});
    mover.Start();
    ASSERT_TRUE(mover.IsRunning());
    EXPECT_FLOAT_EQ(mover.GetX(), 100.0f);
    EXPECT_FLOAT_EQ(mover.GetY(), 50.0f);
    // Half the time is half the way: the far corner of the loop.
    mover.Update(2.0f);
    // The loop starts at one corner of its box, 100,50, and half way it is at the opposite one:
    // 100 + 200 and 50 + 100.
    EXPECT_NEAR(mover.GetX(), 300.0f, 1.5f);
    EXPECT_NEAR(mover.GetY(), 150.0f, 1.5f);
    EXPECT_TRUE(mover.IsRunning());
    mover.Update(2.0f);
    EXPECT_NEAR(mover.GetX(), 100.0f, 1.5f);
    EXPECT_NEAR(mover.GetY(), 50.0f, 1.5f);
    // Past the whole way the run is over.
    mover.Update(0.01f);
    EXPECT_FALSE(mover.IsRunning());
}

TEST_F(TrajectoryMoverTest, TimesFillFromTheFirstAndAZeroTimeEndsAtOnce) {
    WriteThreePaths();
    TTrajectoryMover mover;
    mover.Load(Xml(R"(<e trajfile="movers.dat" time="2;0;3;9" trajindex="2" normalize="1" x="10" y="20"/>)"));
    ASSERT_EQ(mover.GetPaths().GetCount(), 3u);
    // One time is kept for each path. The zero takes the first entry's 2, and the fourth entry has
    // no path and is dropped.
    EXPECT_EQ(mover.GetTimes(), (std::vector<float>{2.0f, 2.0f, 3.0f}));
    const TSplinePath* moved = mover.GetPaths().GetPath(2);
    // The path starts at 50,60 in the file and normalize puts that start at 10,20. The shift is
    // -40,-40, so the x of the last point goes from 150 to 110.
    EXPECT_EQ(moved->points[0].x, 10);
    EXPECT_EQ(moved->points[0].y, 20);
    EXPECT_EQ(moved->points[2].x, 110);

    TTrajectoryMover instant;
    instant.Load(Xml(R"(<e trajfile="movers.dat" time="0"/>)"));
    instant.Start();
    // A first time of zero has nothing to be filled from and stays zero, so any step puts the
    // mover at the end of the first path.
    instant.Update(0.01f);
    EXPECT_FALSE(instant.IsRunning());
    EXPECT_NEAR(instant.GetX(), 100.0f, 0.5f);

    // A copy keeps the paths and times, and the run: none here, and a running one goes on
    // from the same point.
    TTrajectoryMover copy(mover);
    EXPECT_EQ(copy.GetPaths().GetCount(), 3u);
    EXPECT_EQ(copy.GetTimes(), mover.GetTimes());
    EXPECT_EQ(copy.GetPathIndex(), 2);
    EXPECT_FALSE(copy.IsRunning());
    mover.Start();
    mover.Update(0.5f);
    TTrajectoryMover running(mover);
    EXPECT_TRUE(running.IsRunning());
    EXPECT_FLOAT_EQ(running.GetX(), mover.GetX());
    EXPECT_FLOAT_EQ(running.GetY(), mover.GetY());
}

TEST_F(TrajectoryMoverTest, WithoutAPathNothingStarts) {
    WriteThreePaths();
    // The file holds indexes 0 to 2, so 3 and -1 are both out of range. The last name leads back
    // to the existing file but climbs out of the asset tree on the way, and is refused for that.
    const char* elements[] = {
        R"(<e trajfile="missing.dat" time="1"/>)",
        R"(<e trajfile="movers.dat" trajindex="3"/>)",
        R"(<e trajfile="movers.dat" trajindex="-1"/>)",
        R"(<e trajfile="../assets/movers.dat"/>)",
    };
    for (const char* text : elements) {
        TTrajectoryMover mover;
        mover.Load(Xml(text));
        mover.Start();
        EXPECT_FALSE(mover.IsRunning()) << text;
        EXPECT_EQ(mover.GetFollower(), nullptr) << text;
    }
}

TEST(ArcMotion, RadiusAndPointFollowTheInscribedEllipse) {
    TArcMotion wide;
    // The arguments are the rectangle, start angle, sweep, duration in seconds, direction, reset
    // flag and loop count.
    wide.Start(TArcRect{0, 0, 200, 100}, 0.0f, 90.0f, 2.0f, true, true, 1);
    const struct {
        float angle;
        float radius;
    } radii[] = {{0, 100}, {180, 100}, {90, 50}, {270, 50}};
    for (const auto& r : radii) EXPECT_NEAR(wide.Radius(r.angle), r.radius, 1e-3f) << r.angle;
    // A step of no time works out the point without moving on. Angle 0 lies to the left of the
    // centre 100,50, so x is 100 - 100 = 0.
    wide.Update(0.0f);
    EXPECT_EQ(wide.currentX, 0);
    EXPECT_EQ(wide.currentY, 50);

    // A tall rectangle keeps the point inside it: the long axis is the vertical one.
    TArcMotion tall;
    tall.Start(TArcRect{0, 0, 100, 200}, 0.0f, 90.0f, 2.0f, true, true, 1);
    EXPECT_NEAR(tall.Radius(0.0f), 50.0f, 1e-3f);
    EXPECT_NEAR(tall.Radius(90.0f), 100.0f, 1e-3f);

    // Flat and empty rectangles have finite radii.
    TArcMotion flat;
    flat.Start(TArcRect{0, 0, 200, 0}, 0.0f, 90.0f, 2.0f, true, true, 1);
    // The usual polar formula would give 0 / 0 here, since the half height is 0 and so is the sine
    // of the angle.
    EXPECT_FLOAT_EQ(flat.Radius(0.0f), 100.0f);
    EXPECT_FLOAT_EQ(flat.Radius(90.0f), 0.0f);
    TArcMotion none;
    none.Start(TArcRect{10, 20, 0, 0}, 0.0f, 90.0f, 2.0f, true, true, 1);
    EXPECT_FLOAT_EQ(none.Radius(45.0f), 0.0f);
    none.Update(0.5f);
    EXPECT_EQ(none.currentX, 10);
    EXPECT_EQ(none.currentY, 20);
}

TEST(ArcMotion, TheSweepRunsEitherWayOverTheDuration) {
    TArcMotion clockwise;
    clockwise.Start(TArcRect{0, 0, 200, 100}, 0.0f, 90.0f, 2.0f, true, true, 1);
    EXPECT_FALSE(clockwise.Update(1.0f));
    EXPECT_FLOAT_EQ(clockwise.currentAngle, 45.0f);
    TArcMotion counter;
    counter.Start(TArcRect{0, 0, 200, 100}, 0.0f, 90.0f, 2.0f, false, true, 1);
    EXPECT_FALSE(counter.Update(1.0f));
    // After 1 of 2 s half of the 90-degree sweep is done. Clockwise that is angle 45; the other
    // way it is reported as 225, not as -45.
    EXPECT_FLOAT_EQ(counter.currentAngle, 225.0f);
    // Without reset the motion stands until a Start with reset.
    TArcMotion still;
    still.Start(TArcRect{0, 0, 200, 100}, 0.0f, 90.0f, 2.0f, true, false, 1);
    // A motion that was never reset counts as finished, so Update answers true at once and leaves
    // the angle alone.
    EXPECT_TRUE(still.Update(1.0f));
    EXPECT_FLOAT_EQ(still.currentAngle, 0.0f);
    EXPECT_TRUE(still.finished);
}

TEST(ArcMotion, LoopCountsEndTheMotion) {
    // In these cases a loop count of 2 or more runs one lap less than its number, while 0 and 1
    // both run a single lap.
    const struct {
        int32_t loop;
        int32_t laps;
    } cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {5, 4}};
    for (const auto& c : cases) {
        TArcMotion arc;
        arc.Start(TArcRect{0, 0, 200, 100}, 0.0f, 180.0f, 1.0f, true, true, c.loop);
        int32_t laps = 0;
        for (int i = 0; i < 50 && !arc.finished; ++i) {
            // Update answers true at the end of each lap. A lap of 1 s takes two steps, so the
            // limit of 50 steps leaves room for 25 laps.
            if (arc.Update(0.5f)) ++laps;
        }
        EXPECT_TRUE(arc.finished) << c.loop;
        EXPECT_EQ(laps, c.laps) << c.loop;
        EXPECT_FALSE(arc.running);
    }
    TArcMotion endless;
    endless.Start(TArcRect{0, 0, 200, 100}, 0.0f, 180.0f, 1.0f, true, true, -1);
    // These steps add up to 50 laps, and with a count of -1 the motion still goes on.
    for (int i = 0; i < 100; ++i) endless.Update(0.5f);
    EXPECT_TRUE(endless.running);
    EXPECT_FALSE(endless.finished);
    // A lap of no duration ends at once without a division.
    TArcMotion instant;
    instant.Start(TArcRect{0, 0, 200, 100}, 0.0f, 180.0f, 0.0f, true, true, 1);
    EXPECT_TRUE(instant.Update(0.5f));
    EXPECT_TRUE(instant.finished);
}

TEST(ArcMotion, StateRecordHoldsAngleElapsedAndFlags) {
    TArcMotion arc;
    arc.Start(TArcRect{0, 0, 200, 100}, 0.0f, 90.0f, 2.0f, true, true, 1);
    // A quarter of the duration covers a quarter of the sweep: 90 * 0.5 / 2 = 22.5.
    arc.Update(0.5f);
    TBaseBuffer buffer;
    arc.SaveState(buffer);
    EXPECT_EQ(buffer.Bytes(), (std::vector<uint8_t>{0xE4, 0x57, 0x00, 0x00, 0xF4, 0x01, 0x00, 0x00, 1, 0}));
    TArcMotion back;
    // The loading object never saw Start, so the angle, the elapsed time and the flags checked
    // here come from the record.
    back.LoadState(buffer);
    EXPECT_FLOAT_EQ(back.currentAngle, 22.5f);
    EXPECT_FLOAT_EQ(back.elapsed, 0.5f);
    EXPECT_TRUE(back.running);
    EXPECT_FALSE(back.finished);
}
