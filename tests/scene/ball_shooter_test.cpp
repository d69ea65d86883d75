// The ball shooter: made ready by the effector that rolls its ball in, shot by a pull of
// its handle and a press, bouncing off the bar's underside or passing beside it, landing
// on the bar and riding it until the release, and its state record.

#include <algorithm>
#include <cstdio>
#include <memory>

#include "audio/sound_log_fixture.h"
#include "audio/sound_manager.h"
#include "data/buffer.h"
#include "scene/objects/ball_shooter_object.h"
#include "scene/objects/flexible_object.h"
#include "scene/objects/slider_object.h"
#include "puzzle_fixture.h"

namespace {

// A 10-pixel ball on a 20 x 80 spring standing on y 380 (its top at 300 unsqueezed), so
// the ready ball stands at y 292; a handle whose thumb runs down 100 pixels from
// (100, 300); a 100 x 10 bar placed by the test. The ball rolls in from x 200 to x 45
// and stays there a moment, which makes the shooter ready at 0.3 seconds.
const char* const kShooter = R"(
  <object type="ball_shooter_object" id="shooter" ball="ball" bar="bar" spring="spring" handle="handle"
          del_pos="-50" ach_px="300" ach_py="20" shot_sound="shot" kick_sound="kick" vae="scored">
    <object id="bar" x="%d" y="%d" w="100" h="10" onclick="0"/>
    <object type="udflex" id="spring" name="strip.png" x="40" y="300"/>
    <object id="ball" name="ball.png" x="200" y="250" effector="roll"/>
    <object type="springedobj" id="handle" x="100" y="300" horiz="0" length="100" slider="track" thumb="knob"
            def_val="0" time="0.1"/>
  </object>)";
const char* const kRoll = R"(<Effectors><effector name="roll" type="parent_signal" loop="1">
    <key id="x" time="0" value="200"/><key id="x" time="0.2" value="45"/><key id="x" time="0.3" value="45"/>
  </effector></Effectors>)";

class BallShooterTest : public PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        Picture("ball", 10, 10);
        Picture("strip", 20, 80);
        Picture("track", 4, 100);
        Picture("knob", 20, 20);
        GetSoundManager()->SetRequestListener(&requests);
    }
    void TearDown() override {
        GetSoundManager()->SetRequestListener(nullptr);
        PuzzleTest::TearDown();
    }
    // The shooter with its bar at (barX, barY) in a new space, its effector bound.
    TBallShooterObject* LoadShooter(int32_t barX, int32_t barY, const char* layout = kShooter) {
        char text[2048];
        std::snprintf(text, sizeof(text), layout, barX, barY);
        Load(text);
        mEffectors = std::make_unique<TiXmlDocument>();
        mEffectors->Parse(kRoll);
        space->LoadEffectors(mEffectors->RootElement());
        space->BindEffectors();
        return Find<TBallShooterObject>("shooter");
    }
    // Loaded, rolled in and ready.
    TBallShooterObject* ReadyShooter(int32_t barX, int32_t barY) {
        TBallShooterObject* shooter = LoadShooter(barX, barY);
        Run(0.35f);
        EXPECT_EQ(shooter->GetState(), TBallShooterObject::kReady);
        return shooter;
    }
    void Move(int32_t x, int32_t y) {
        TSceneMouseEvent event = MouseAt(x, y);
        space->OnMouseMove(event);
    }
    // A press marked as a click, as a drag slider needs to let go.
    void Press(int32_t x, int32_t y) {
        TSceneMouseEvent event = MouseAt(x, y);
        event.kind = kSceneMouseClick;
        space->OnMouseDown(event);
    }
    // The handle grabbed on its thumb and pulled down to half its travel.
    void PullHalf() {
        Click(100, 300);
        ASSERT_TRUE(Find<TSpringedObject>("handle")->IsDragging());
        Move(100, 350);
        ASSERT_FLOAT_EQ(Find<TSpringedObject>("handle")->GetValue(), 0.5f);
    }
    std::vector<std::string> Requested() {
        std::vector<std::string> sounds = requests.sounds;
        requests.sounds.clear();
        return sounds;
    }
    float BallY() { return Find("ball")->GetBaseY(); }
    // Steps while the ball flies (100 steps at the most): the highest it rose.
    float FlightTop(const TBallShooterObject& shooter) {
        float top = BallY();
        for (int i = 0; i < 100 && shooter.GetState() == TBallShooterObject::kFlying; ++i) {
            Run(0.01f);
            top = std::min(top, BallY());
        }
        return top;
    }

    audiotest::TSoundLog requests;

private:
    std::unique_ptr<TiXmlDocument> mEffectors;
};

}  // namespace

TEST_F(BallShooterTest, TheShooterIsReadyOnlyOnceTheEffectorHasRolledTheBallOntoTheSpring) {
    TBallShooterObject* shooter = LoadShooter(-500, 200);
    ASSERT_NE(shooter, nullptr);
    EXPECT_EQ(shooter->GetObjectType(), kKindBallShooter);
    TObject* ball = Find("ball");
    ASSERT_EQ(shooter->GetBall(), ball);
    ASSERT_NE(shooter->GetSpring(), nullptr);
    ASSERT_NE(shooter->GetHandle(), nullptr);
    ASSERT_NE(ball->GetBoundEffector(), nullptr);
    // A pull and a press while idle only reach the handle: it lets go and springs back.
    Run(0.1f);
    PullHalf();
    Press(100, 350);
    EXPECT_FALSE(shooter->GetHandle()->IsDragging());
    EXPECT_TRUE(shooter->GetHandle()->GetSpring().running);
    EXPECT_EQ(shooter->GetState(), TBallShooterObject::kIdle);
    EXPECT_FALSE(ball->IsActive());
    EXPECT_TRUE(Requested().empty());
    EXPECT_EQ(BallY(), 250.0f);

    Run(0.25f);
    EXPECT_EQ(shooter->GetState(), TBallShooterObject::kReady);
    EXPECT_EQ(ball->GetBoundEffector(), nullptr);
    EXPECT_EQ(ball->GetBaseX(), 45.0f);
    EXPECT_EQ(BallY(), 292.0f);
    // The pulled handle squeezes the spring and the ball sinks with its top.
    PullHalf();
    Run(0.01f);
    EXPECT_EQ(shooter->GetSpring()->GetBaseY(), 340.0f);
    EXPECT_EQ(BallY(), 332.0f);
}

TEST_F(BallShooterTest, AHalfPullShootsAtSixteenAndAHalfPixelsAStepAndTheBallFallsBackOntoTheSpring) {
    TBallShooterObject* shooter = ReadyShooter(-500, 200);
    TObject* ball = Find("ball");
    PullHalf();
    Run(0.01f);
    Press(100, 350);
    EXPECT_EQ(shooter->GetState(), TBallShooterObject::kFlying);
    EXPECT_FLOAT_EQ(shooter->GetSpeed(), 16.5f);
    EXPECT_FLOAT_EQ(shooter->GetSlowdown(), 1.06f);
    EXPECT_TRUE(ball->IsActive());
    EXPECT_EQ(Requested(), (std::vector<std::string>{"shot"}));
    Run(0.01f);
    EXPECT_EQ(BallY(), 316.0f);
    EXPECT_FLOAT_EQ(shooter->GetSpeed(), 15.44f);
    Run(0.01f);
    EXPECT_EQ(BallY(), 301.0f);
    // A press in flight is no second shot.
    Press(100, 300);
    EXPECT_FLOAT_EQ(shooter->GetSpeed(), 14.38f);
    EXPECT_TRUE(Requested().empty());

    EXPECT_EQ(FlightTop(*shooter), 203.0f);
    EXPECT_EQ(shooter->GetState(), TBallShooterObject::kReady);
    EXPECT_FALSE(ball->IsActive());
    EXPECT_EQ(BallY(), 292.0f);
    EXPECT_TRUE(Requested().empty());
}

TEST_F(BallShooterTest, TheBallBouncesOffTheBarsUndersideOnlyWhenItReachesFifteenPixelsUnderIt) {
    // The ball spans x 45 to 55; the bar's underside is at y 210, on the ball's way up.
    const struct {
        int32_t barX;
        bool bounces;
    } kCases[] = {
        {0, true},     {40, true},  {41, false},  // the ball's right edge 15 and 14 pixels in
        {-40, true},   {-41, false},              // the ball's left edge 15 and 14 pixels in
        {-300, false}, {300, false},              // the bar beside the ball
    };
    for (const auto& c : kCases) {
        TBallShooterObject* shooter = ReadyShooter(c.barX, 200);
        PullHalf();
        Run(0.01f);
        Press(100, 350);
        Requested();
        const float top = FlightTop(*shooter);
        EXPECT_EQ(shooter->GetState(), TBallShooterObject::kReady) << c.barX;
        EXPECT_EQ(BallY(), 292.0f) << c.barX;
        if (c.bounces) {
            // Met at y 218 going up, put back at the bar's middle and sent down.
            EXPECT_EQ(top, 205.0f) << c.barX;
            EXPECT_EQ(Requested(), (std::vector<std::string>{"kick"})) << c.barX;
        } else {
            EXPECT_EQ(top, 203.0f) << c.barX;
            EXPECT_TRUE(Requested().empty()) << c.barX;
        }
    }
}

TEST_F(BallShooterTest, TheBallLandsOnTheBarRidesItAndIsReleasedPastTheMarkToScore) {
    TBallShooterObject* shooter = ReadyShooter(-500, 230);
    TObject* bar = Find("bar");
    TObject* ball = Find("ball");
    PullHalf();
    Run(0.01f);
    Press(100, 350);
    // Once the ball falls the bar slides in under it.
    for (int i = 0; i < 100 && shooter->GetSpeed() >= 0.0f; ++i) Run(0.01f);
    bar->SetPosition(0.0f, 230.0f, true);
    for (int i = 0; i < 20 && shooter->GetState() == TBallShooterObject::kFlying; ++i) Run(0.01f);
    ASSERT_EQ(shooter->GetState(), TBallShooterObject::kRiding);
    EXPECT_EQ(BallY(), 221.0f);
    EXPECT_FALSE(ball->IsActive());
    // It rides 45 pixels along and 9 up from the bar's corner until the bar passes x -50.
    for (int32_t x = -20; x >= -40; x -= 20) {
        bar->SetPosition(static_cast<float>(x), 230.0f, true);
        Run(0.01f);
        EXPECT_EQ(ball->GetBaseX(), static_cast<float>(x + 45)) << x;
        EXPECT_EQ(BallY(), 221.0f) << x;
    }
    EXPECT_EQ(shooter->GetState(), TBallShooterObject::kRiding);
    bar->SetPosition(-60.0f, 230.0f, true);
    Run(0.01f);
    EXPECT_EQ(shooter->GetState(), TBallShooterObject::kFinalFlight);
    EXPECT_TRUE(Lines("show").empty());
    Run(0.31f);
    EXPECT_EQ(Lines("show"), (std::vector<std::string>{"show scored"}));
    EXPECT_TRUE(shooter->IsLocked());
    EXPECT_EQ(ball->GetBaseX(), 300.0f);
    EXPECT_EQ(BallY(), 20.0f);
    // Locked, the shooter hands its handle nothing.
    Click(100, 300);
    EXPECT_FALSE(shooter->GetHandle()->IsDragging());
    Run(0.1f);
    EXPECT_TRUE(Lines("show").empty());
}

TEST_F(BallShooterTest, TheRecordHoldsStateSpeedSlowdownAndFlightAndRestoresAShotInFlight) {
    TBallShooterObject* shooter = ReadyShooter(-500, 200);
    PullHalf();
    Run(0.01f);
    Press(100, 350);
    // Right after the press: state 2, 16500 and 1060 thousandths, and the unstarted flight.
    TBufferBin own;
    shooter->SaveState(own);
    TBufferBin tail;
    tail.WriteU16(2);
    tail.WriteU32(16500);
    tail.WriteU32(1060);
    TPointTween().SaveState(tail);
    ASSERT_GT(own.Bytes().size(), tail.Bytes().size());
    EXPECT_TRUE(std::equal(tail.Bytes().begin(), tail.Bytes().end(), own.Bytes().end() - tail.Bytes().size()));

    Run(0.05f);
    TBufferBin record;
    space->SaveState(record);
    const float y = BallY();
    const float speed = shooter->GetSpeed();
    TBallShooterObject* fresh = LoadShooter(-500, 200);
    space->LoadState(record);
    EXPECT_EQ(fresh->GetState(), TBallShooterObject::kFlying);
    EXPECT_FLOAT_EQ(fresh->GetSpeed(), speed);
    EXPECT_FLOAT_EQ(fresh->GetSlowdown(), 1.06f);
    EXPECT_EQ(BallY(), y);
    // The restored roll-in effector has finished: nothing makes the ball ready mid-flight.
    for (int i = 0; i < 100 && fresh->GetState() == TBallShooterObject::kFlying; ++i) Run(0.01f);
    EXPECT_EQ(fresh->GetState(), TBallShooterObject::kReady);
    EXPECT_EQ(BallY(), 292.0f);
}

TEST_F(BallShooterTest, AShooterMissingItsPartsStaysIdleAndWithoutABarOnlyRisesAndFalls) {
    // The spring is a plain object and the handle names nothing: never ready, no shot.
    const char* const kBroken = R"(
      <object type="ball_shooter_object" id="shooter" ball="ball" bar="bar" spring="spring" handle="lever">
        <object id="bar" x="%d" y="%d" w="100" h="10"/>
        <object id="spring" name="strip.png" x="40" y="300"/>
        <object id="ball" name="ball.png" x="200" y="250" effector="roll"/>
      </object>)";
    TBallShooterObject* shooter = LoadShooter(0, 200, kBroken);
    EXPECT_EQ(shooter->GetSpring(), nullptr);
    EXPECT_EQ(shooter->GetHandle(), nullptr);
    Run(0.4f);
    Click(45, 250);
    Press(45, 250);
    TSceneMouseEvent drag = MouseAt(45, 260);
    EXPECT_FALSE(shooter->OnMouseDrag(drag));
    Run(0.1f);
    EXPECT_EQ(shooter->GetState(), TBallShooterObject::kIdle);
    EXPECT_TRUE(Requested().empty());

    // Nothing named at all: inert through a whole play.
    Load(R"(<object type="ball_shooter_object" id="shooter"/>)");
    shooter = Find<TBallShooterObject>("shooter");
    shooter->OnEffectorFinished(0);
    Press(0, 0);
    Run(0.1f);
    EXPECT_EQ(shooter->GetState(), TBallShooterObject::kIdle);

    // A bar that names nothing: the shot rises and falls back onto the spring.
    const char* const kNoBar = R"(
      <object type="ball_shooter_object" id="shooter" ball="ball" bar="nonesuch" spring="spring" handle="handle">
        <object id="bar" x="%d" y="%d" w="100" h="10"/>
        <object type="udflex" id="spring" name="strip.png" x="40" y="300"/>
        <object id="ball" name="ball.png" x="200" y="250" effector="roll"/>
        <object type="springedobj" id="handle" x="100" y="300" horiz="0" length="100" slider="track" thumb="knob"/>
      </object>)";
    shooter = LoadShooter(0, 200, kNoBar);
    EXPECT_EQ(shooter->GetBar(), nullptr);
    Run(0.35f);
    PullHalf();
    Run(0.01f);
    Press(100, 350);
    ASSERT_EQ(shooter->GetState(), TBallShooterObject::kFlying);
    EXPECT_EQ(FlightTop(*shooter), 203.0f);
    EXPECT_EQ(shooter->GetState(), TBallShooterObject::kReady);
    EXPECT_EQ(BallY(), 292.0f);
}
