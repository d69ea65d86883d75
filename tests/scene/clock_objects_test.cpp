// Clock hands turned by the pointer, limited hands, clocks and ticking decoration hands, in
// a space.

#include <cmath>

#include "controls_fixture.h"
#include "scene/objects/clock_arrow_object.h"
#include "scene/objects/clock_object.h"
#include "scene/objects/moving_clock_arrow_object.h"
#include "scene/objects/object_records.h"

namespace {

using Lines = std::vector<std::string>;

constexpr double kPi = 3.14159265358979323846;

class ClockObjectsTest : public ControlsTest {
protected:
    // A point far out from the pivot in the direction of the angle (degrees), so that
    // whole pixels hardly move the angle.
    static TPoint Toward(int32_t px, int32_t py, double degrees) {
        const double a = degrees * kPi / 180.0;
        return TPoint{px + static_cast<int32_t>(std::lround(1000.0 * std::cos(a))),
                      py + static_cast<int32_t>(std::lround(1000.0 * std::sin(a)))};
    }
    // Where the pointer must go for a hand grabbed at 45 degrees from its pivot, standing
    // at `from`, to stand at `degrees`: a third of a degree further, the way the whole
    // degrees are cut off (down for a forward turn, up for one past the top of the dial).
    static TPoint Aim(int32_t px, int32_t py, double from, double degrees) {
        const double h = std::remainder(45.0 + degrees - from, 360.0);
        const double d = from - (45.0 - h);
        return Toward(px, py, 45.0 + degrees - from + (d >= 0.0 ? 0.3 : -0.3));
    }
    // Grabs the hand 10 pixels right of and below its pivot (45 degrees), turns the pointer
    // so that the hand stands at `degrees` (a third of a degree more, so that the whole
    // degrees come out as asked) and clicks there to let go. Answers the let-go click.
    bool Turn(int32_t px, int32_t py, double from, double degrees) {
        EXPECT_TRUE(Click(px + 10, py + 10));
        const TPoint to = Aim(px, py, from, degrees);
        Move(to.x, to.y);
        return Click(to.x, to.y);
    }
    static double Degrees(const TObject& object) { return object.GetAngle() * 57.2957763671875; }
    int Count(const std::string& line) {
        const Lines lines = Take();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
};

}  // namespace

TEST_F(ClockObjectsTest, AHandLetGoNearItsRightAngleSnapsAndIsSolved) {
    Load(R"(<object id="hand" type="clockarrow" x="300" y="300" name="square" tcx="20" tcy="20" rightangle="90"
                    uac="ticked" vae="solved"/>
            <object id="late" type="clockarrow" x="600" y="300" name="square" tcx="20" tcy="20" rightangle="90"/>
            <object id="top" type="clockarrow" x="900" y="300" name="square" tcx="20" tcy="20" rightangle="355"
                    vae="top"/>)");
    auto* hand = Find<TClockArrowObject>("hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->GetObjectType(), 20);
    // Let go at 100 degrees: it snaps to 90; the let-go click off the hand answers false.
    EXPECT_FALSE(Turn(300, 300, 0.0, 100.0));
    EXPECT_NEAR(Degrees(*hand), 90.0, 1e-3);
    EXPECT_TRUE(hand->IsSolved());
    EXPECT_EQ(Take(), (Lines{"show solved", "unlock ticked", "clicked hand"}));
    // Solved, it can no longer be grabbed.
    EXPECT_TRUE(Click(310, 310));
    EXPECT_FALSE(hand->IsDragging());

    // At 106 degrees it stays where it is let go and can be grabbed again.
    auto* late = Find<TClockArrowObject>("late");
    Turn(600, 300, 0.0, 106.0);
    EXPECT_NEAR(Degrees(*late), 106.0, 0.01);
    EXPECT_FALSE(late->IsSolved());
    Click(610, 310);
    EXPECT_TRUE(late->IsDragging());
    Click(610, 310);

    // Near the top of the dial the difference is taken the short way round.
    auto* top = Find<TClockArrowObject>("top");
    Turn(900, 300, 0.0, 5.0);
    EXPECT_TRUE(top->IsSolved());
    EXPECT_NEAR(Degrees(*top), 355.0, 1e-3);

    // Angles are the record.
    std::unique_ptr<TRecordingSpace> fresh = RoundTrip();
    EXPECT_NEAR(Degrees(*fresh->FindObject("late")), 106.0, 0.01);
}

TEST_F(ClockObjectsTest, ALimitedHandTurnsOnlyThroughDragsAndStaysBetweenItsBounds) {
    Load(R"(<object id="wide" type="limitedarrow" x="300" y="300" name="square" tcx="20" tcy="20" lbound="300"
                    ubound="60"/>
            <object id="narrow" type="limitedarrow" x="600" y="300" name="square" tcx="20" tcy="20" angle="100"
                    lbound="30" ubound="120"/>)");
    auto* wide = Find<TLimitedArrowObject>("wide");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->GetObjectType(), 29);
    const auto drag = [&](TLimitedArrowObject& hand, int32_t px, int32_t py, double from, double degrees) {
        const TPoint to = Aim(px, py, from, degrees);
        TSceneMouseEvent event = MouseAt(to.x, to.y);
        hand.OnMouseDrag(event);
    };
    Click(310, 310);
    ASSERT_TRUE(wide->IsDragging());
    // The room's moves do not turn it.
    const TPoint away = Toward(300, 300, 180.0);
    Move(away.x, away.y);
    EXPECT_EQ(wide->GetAngle(), 0.0f);
    // The bounds wrap past 0: 350 and 30 are inside.
    drag(*wide, 300, 300, 0.0, 350.0);
    EXPECT_NEAR(Degrees(*wide), 350.0, 0.01);
    drag(*wide, 300, 300, 0.0, 30.0);
    EXPECT_NEAR(Degrees(*wide), 30.0, 0.01);
    // A press lets it go, without the snap.
    Press(310, 310);
    EXPECT_FALSE(wide->IsDragging());

    // Pointed outside its bounds, a hand goes to the bound nearer to where it stands.
    auto* narrow = Find<TLimitedArrowObject>("narrow");
    Click(610, 310);
    drag(*narrow, 600, 300, 100.0, 200.0);
    EXPECT_NEAR(Degrees(*narrow), 120.0, 0.01);
}

TEST_F(ClockObjectsTest, AClockSolvedByItsHandsFiresOnceAndLocksItselfHandingOutItsToolEntry) {
    Load(R"(<object id="clock" type="clock" x="500" y="100" w="300" h="200" cob="1" tools="w;x;y;gear" exe="none"
                    vae="rang">
              <object id="hour" type="clockarrow" x="550" y="200" name="square" tcx="20" tcy="20" rightangle="90"/>
              <object id="minute" type="clockarrow" x="650" y="200" name="square" tcx="20" tcy="20" rightangle="180"/>
            </object>)");
    auto* clock = Find<TClockObject>("clock");
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->GetObjectType(), 21);
    auto* hour = Find<TClockArrowObject>("hour");
    auto* minute = Find<TClockArrowObject>("minute");

    // One hand at a time: the click that grabs the hour hand grabs nothing else.
    Turn(550, 200, 0.0, 90.0);
    EXPECT_TRUE(hour->IsSolved());
    EXPECT_FALSE(minute->IsDragging());
    EXPECT_EQ(Count("show rang"), 0);
    Turn(650, 200, 0.0, 180.0);
    EXPECT_EQ(Count("show rang"), 1);
    EXPECT_TRUE(minute->IsSolved());
    EXPECT_TRUE(clock->IsSolved());
    // Both came back inside the clock's rectangle, so the clock saw all four clicks.
    EXPECT_EQ(clock->clickCounter, 3);
    EXPECT_TRUE(clock->IsLocked());
    ASSERT_EQ(UsedToolEntries().size(), 1u);
    EXPECT_EQ(UsedToolEntries()[0].toolName, "gear");
    // Solved and locked, it fires no more.
    Click(560, 210);
    EXPECT_EQ(Count("show rang"), 0);
}

TEST_F(ClockObjectsTest, AClockInOrderWantsOnlyTheToolOfTheFirstHandStillWaiting) {
    Load(R"(<object id="clock" type="clock" x="500" y="100" w="300" h="200" cob="1" keeporder="1">
              <object id="hour" type="clockarrow" x="550" y="200" name="square" tcx="20" tcy="20" tool="oil"/>
              <object id="minute" type="clockarrow" x="650" y="200" name="square" tcx="20" tcy="20" tool="grease"/>
            </object>)");
    auto* clock = Find<TClockObject>("clock");
    auto oil = Tool("oil");
    auto grease = Tool("grease");
    EXPECT_TRUE(clock->AcceptsTools());
    EXPECT_TRUE(clock->WantsTool(oil.get()));
    EXPECT_FALSE(clock->WantsTool(grease.get()));
    Find("hour")->toolApplied = true;
    EXPECT_TRUE(clock->WantsTool(grease.get()));
    // A tool it does not want is wrong.
    auto rope = Tool("rope");
    Click(560, 210, rope.get());
    EXPECT_TRUE(clock->wrongTool);
}

TEST_F(ClockObjectsTest, AMovingHandTicksRoundItsDialAndComesBackToItsStart) {
    const bool sounds = EnableSounds({"tock"});
    Load(R"(<object id="tick" type="moving_clock_arrow" name="knob" div_num="12" time_per_div="3"
                    tick_sound="tock"/>
            <object id="none" type="moving_clock_arrow" name="knob" div_num="0" locked="1"/>)");
    auto* tick = Find<TMovingClockArrowObject>("tick");
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->GetObjectType(), 30);
    EXPECT_FLOAT_EQ(tick->GetTickTime(), 1.0f);
    EXPECT_FLOAT_EQ(tick->GetTackTime(), 2.0f);
    if (sounds) {
        EXPECT_TRUE(Playing("tock"));
    }
    const auto imageDegrees = [&] { return tick->GetImage()->GetAngle() * 57.2957763671875; };
    Run(0.5f);
    EXPECT_NEAR(imageDegrees(), 15.0, 0.01);
    Run(0.5f);
    EXPECT_NEAR(imageDegrees(), 30.0, 0.01);
    EXPECT_EQ(tick->GetPhase(), 2);
    // Resting, it stays where it stands when its room is shown again.
    tick->Refresh();
    EXPECT_NEAR(imageDegrees(), 30.0, 0.01);
    Run(2.0f);
    EXPECT_EQ(tick->GetPhase(), 1);
    RoundTrip();
    // Twelve ticks later it is back on its first division.
    Run(32.0f);
    EXPECT_EQ(tick->GetPhase(), 2);
    EXPECT_EQ(tick->GetCurrentDivision(), 0);
    EXPECT_NEAR(std::remainder(imageDegrees(), 360.0), 0.0, 0.01);
    tick->ReturnToStart();
    EXPECT_EQ(tick->GetPhase(), 0);
    Run(1.0f);
    tick->Refresh();
    EXPECT_NEAR(std::remainder(imageDegrees(), 360.0), 0.0, 0.01);

    // A record with a phase and a division the hand cannot have starts it over, stopped.
    TBufferBin record;
    tick->TObject::SaveState(record);
    record.WriteByte(9);
    record.WriteU32(99);
    tick->RestoreState(record);
    EXPECT_EQ(tick->GetPhase(), 0);
    EXPECT_EQ(tick->GetCurrentDivision(), 0);

    // No divisions read as a clock's sixty; a locked hand stands still.
    auto* none = Find<TMovingClockArrowObject>("none");
    EXPECT_NEAR(none->GetStepAngle() * 57.2957763671875, 6.0, 1e-3);
    Run(1.0f);
    EXPECT_EQ(none->GetImage()->GetAngle(), 0.0f);
}
