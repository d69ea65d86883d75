/*
 * Checks a picture mover from the XML that describes it to the point it reports. A test loads an
 * element, lets time pass with Update and then reads the point, scale, emitters or frames; the
 * point includes the element's offset. The last two arguments of the loader are the box to fit,
 * left at zero where no fitting is tested. Named paths come from a library shared between tests,
 * so the fixture empties it at the end.
 */
#include "scene/trajectory_mover_cadr_image2.h"

#include <cmath>

#include "data/xml.h"
#include "gfx/trajectory_library.h"
#include "scene_fixture.h"

namespace {

class FlyingPictureTest : public SceneTest {
protected:
    void TearDown() override {
        GetTrajectoryLibrary().Clear();
        SceneTest::TearDown();
    }
    // Steps of 0.25 s; answers the point after each.
    std::vector<std::pair<float, float>> Run(TrajectoryMoverCadrImage2& mover, int steps) {
        // Entry i holds the point at (i + 1) * 0.25 s, so entry 3 is the point after one full
        // second.
        std::vector<std::pair<float, float>> points;
        for (int i = 0; i < steps; ++i) {
            mover.Update(0.25f);
            points.emplace_back(mover.GetPointX(), mover.GetPointY());
        }
        return points;
    }
};

}  // namespace

TEST_F(FlyingPictureTest, StraightMovesRunInTurnAndStartAgainAfterThePause) {
    TrajectoryMoverCadrImage2 mover;
    LoadTrajectoryMoverCadrImage2(Xml(R"(<p trtype="1" points="0,0;100,0;100,0;100,100" movetime="1;2"
                                          startagaintime="0.5" offx="5" offy="7" id="12"/>)"),
                                  mover, 0.0f, 0.0f);
    EXPECT_EQ(mover.GetTrajectoryType(), 1);
    EXPECT_EQ(mover.GetTag(), 12);
    EXPECT_TRUE(mover.UsesSheet());
    // Four points make two segments because they are read in pairs, start and end. Each segment
    // takes the movetime entry at its own place: 1 s, then 2 s.
    ASSERT_EQ(mover.GetLineMover().segments.size(), 2u);
    const auto points = Run(mover, 16);
    // Right in one second, then down in two.
    EXPECT_FLOAT_EQ(points[1].first, 55.0f);
    EXPECT_FLOAT_EQ(points[3].first, 105.0f);
    EXPECT_FLOAT_EQ(points[3].second, 7.0f);
    // At 2 s the second segment, which lasts 2 s, is half done: 50 + 7.
    EXPECT_FLOAT_EQ(points[7].second, 57.0f);
    EXPECT_FLOAT_EQ(points[11].second, 107.0f);
    // Half a second at the end, then from the start again.
    EXPECT_FLOAT_EQ(points[12].second, 107.0f);
    EXPECT_TRUE(mover.GetLineMover().active);
    // The run ends at 3 s and the pause at 3.5 s, so entry 14, at 3.75 s, is a quarter of the way
    // along the first segment: 25 + 5.
    EXPECT_FLOAT_EQ(points[14].first, 30.0f);
    EXPECT_FLOAT_EQ(points[14].second, 7.0f);
}

TEST_F(FlyingPictureTest, ANamedTrajectoryCarriesThePictureAndAMissingOneLeavesItAtItsOffset) {
    TSplinePath* path = new TSplinePath();
    path->name = "glide";
    path->AddPoint(0, 0);
    path->AddPoint(200, 0);
    ComputeSegmentLengths(*path);
    path->ComputeLength();
    // The library gets a raw pointer that the test does not delete. The lengths are filled in
    // before this, so the mover finds a finished path.
    GetTrajectoryLibrary().AddPath(path);

    TrajectoryMoverCadrImage2 mover;
    LoadTrajectoryMoverCadrImage2(Xml(R"(<p tr="glide" movetime="2" scale="0.5"/>)"), mover, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(mover.GetPictureScale(), 0.5f);
    // Update answers false while the move runs and true once it is over. After 1 of 2 s the
    // picture is half way along the 200.
    EXPECT_FALSE(mover.Update(1.0f));
    EXPECT_NEAR(mover.GetPointX(), 100.0f, 0.5f);
    // 2.5 s in total is past the 2 s move; the point is held at the end and not carried on to 250.
    EXPECT_TRUE(mover.Update(1.5f));
    EXPECT_NEAR(mover.GetPointX(), 200.0f, 0.5f);
    // Without a restart delay it stays at the end.
    EXPECT_TRUE(mover.Update(1.0f));
    EXPECT_FALSE(mover.GetRestartTween().running);

    TrajectoryMoverCadrImage2 lost;
    LoadTrajectoryMoverCadrImage2(Xml(R"(<p tr="nowhere" movetime="2" offx="3" offy="4"/>)"), lost, 0.0f, 0.0f);
    lost.Update(1.0f);
    EXPECT_FLOAT_EQ(lost.GetPointX(), 3.0f);
    EXPECT_FLOAT_EQ(lost.GetPointY(), 4.0f);

    // A curve through points is loaded but stands still.
    TrajectoryMoverCadrImage2 curve;
    LoadTrajectoryMoverCadrImage2(Xml(R"(<p trtype="2" points="0,0;50,50;100,0" movetime="1"/>)"), curve, 0.0f, 0.0f);
    EXPECT_EQ(curve.GetFollower().GetPointCount(), 3);
    EXPECT_TRUE(curve.Update(0.5f));
    EXPECT_FLOAT_EQ(curve.GetPointX(), 0.0f);
}

TEST_F(FlyingPictureTest, ABoxFitsThePictureAndItsMoves) {
    TrajectoryMoverCadrImage2 mover;
    LoadTrajectoryMoverCadrImage2(Xml(R"(<p trtype="1" w="200" h="100" scale="2" points="0,0;100,0" movetime="1"/>)"),
                                  mover, 100.0f, 100.0f);
    // The fit factor is 100 / 200 = 0.5, and times the element's own scale of 2 it gives 1.
    EXPECT_FLOAT_EQ(mover.GetPictureScale(), 1.0f);
    // Moves take the fit factor alone: 100 * 0.5 = 50, where the picture scale of 1 would leave
    // 100.
    EXPECT_FLOAT_EQ(mover.GetLineMover().segments[0].x1, 50.0f);
}

TEST_F(FlyingPictureTest, EveryEmitterMovesWithThePictureWhateverTheOthersDo) {
    const std::string endless = "[Default]\r\nnEmission=50\r\nfLifetime=-1\r\n";
    const std::string brief = "[Default]\r\nnEmission=50\r\nfLifetime=0.5\r\n";
    Box().WriteFile("assets/particles/endless.ini", endless);
    Box().WriteFile("assets/particles/brief.ini", brief);
    TrajectoryMoverCadrImage2 mover;
    LoadTrajectoryMoverCadrImage2(
        Xml(R"(<p trtype="1" points="0,0;100,0" movetime="1">
                 <object particle="particles/endless.ini" z="-1" active="1"/>
                 <object particle="particles/brief.ini" x="10" active="1"/>
                 <object particle="../secret.ini" z="3"/>
               </p>)"),
        mover, 0.0f, 0.0f);
    const auto& items = mover.GetParticles().GetItems();
    // The item whose file lies outside the asset tree stays in the list, so indexes still match
    // the order of the elements.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->GetLayer(), -1);
    EXPECT_EQ(items[2]->GetLayer(), 3);
    mover.Update(0.1f);
    EXPECT_GT(items[1]->GetEmitter()->GetParticleCount(), 0);
    EXPECT_GT(items[0]->GetEmitter()->GetParticleCount(), 0);
    EXPECT_TRUE(items[2]->GetEmitter()->stopped);
    // This makes 0.6 s in all, beyond the 0.5 s lifetime of the brief emitter; the one with
    // lifetime -1 has to go on.
    mover.Update(0.5f);
    EXPECT_TRUE(items[1]->GetEmitter()->stopped);
    EXPECT_FALSE(items[0]->GetEmitter()->stopped);
}

TEST_F(FlyingPictureTest, FrameNamesThatLeaveTheAssetTreeAreDropped) {
    TrajectoryMoverCadrImage2 mover;
    LoadTrajectoryMoverCadrImage2(Xml(R"(<p><item name="textures/fly1"/><item name="/etc/passwd"/></p>)"), mover, 0.0f,
                                  0.0f);
    EXPECT_FALSE(mover.UsesSheet());
    TCadrImage2& items = const_cast<TCadrImage2&>(mover.GetItems());
    // A refused name empties the frame but does not remove it, so the count and the frame numbers
    // stay as written.
    ASSERT_EQ(items.GetFrameCount(), 2);
    EXPECT_EQ(items.GetFrame(0)->imageName, "textures/fly1");
    EXPECT_EQ(items.GetFrame(1)->imageName, "");

    TrajectoryMoverCadrImage2 sheet;
    LoadTrajectoryMoverCadrImage2(Xml(R"(<p filename="user:settings.dat" frames="2" cadrw="8" cadrh="8"/>)"), sheet,
                                  0.0f, 0.0f);
    EXPECT_EQ(sheet.GetSheet().GetFileName(), "");
}

// The garden's fireflies as a hostile file writes them: offsets, angles, times and a box
// that makes a huge fitting factor all stay where the picture can be moved and drawn.
TEST_F(FlyingPictureTest, HostileNumbersLeaveAPictureThatCanBeMovedAndDrawn) {
    TrajectoryMoverCadrImage2 mover;
    LoadTrajectoryMoverCadrImage2(
        Xml(R"(<p trtype="1" points="2147483648,-2147483649;nan,1e15" movetime="nan;2147483648" offx="2147483648"
               offy="-2147483649" addangle="-2147483649" startagaintime="nan" w="0.0000001" scale="1e15"/>)"),
        mover, 100.0f, 0.0f);
    // The fit factor alone would be 100 / 0.0000001 = 1e9, and the scale multiplies it further, so
    // the result is held at the limit.
    EXPECT_FLOAT_EQ(mover.GetPictureScale(), static_cast<float>(kMaxXmlFactor));
    for (int i = 0; i < 8; ++i) {
        mover.Update(0.25f);
        mover.Draw(1.0f);
        // The bound is wider than one coordinate because the offset is added to the point. A NaN
        // would fail here too, as it compares false with every number.
        EXPECT_LE(std::abs(mover.GetPointX()), 3.0f * static_cast<float>(kMaxCoordinate));
        EXPECT_LE(std::abs(mover.GetPointY()), 3.0f * static_cast<float>(kMaxCoordinate));
    }
}
