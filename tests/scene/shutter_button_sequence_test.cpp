// The shutter that opens and drops its ball, and the panel of buttons pressed in order.

#include "data/buffer.h"
#include "game/user_info.h"
#include "scene/objects/button_sequence_control_object.h"
#include "scene/objects/cadr_object.h"
#include "scene/objects/shutter_object.h"
#include "puzzle_fixture.h"

namespace {

// The balls a shutter may hold: a frame strip, a strip of its timed kind, a plain object.
enum class TBall { kStrip, kTimedStrip, kPlain };

class ShutterTest : public PuzzleTest {
protected:
    // Loads a shutter at x 100 that slides 30 pixels left to 70. The ball is built by hand at y
    // 60, so a 60-pixel drop ends at 120. The first vae name, landed, is event 0 and the second,
    // opened, is event 1. Without withBall, kind has no effect.
    TShutterObject* LoadShutter(bool withBall, TBall kind = TBall::kStrip) {
        Load(R"(<object type="shutter_object" id="shutter" x="100" y="50" w="40" h="40" shutter_offset="30"
                        ball_offset="60" vae="landed;opened"/>)");
        auto* shutter = Find<TShutterObject>("shutter");
        if (withBall) {
            TObject* ball = kind == TBall::kStrip        ? new TCadrObject()
                            : kind == TBall::kTimedStrip ? new TDoubleHOCadrObject()
                                                         : new TObject();
            ball->SetName("sh_ball");
            ball->SetPosition(110.0f, 60.0f, false);
            ball->SetOwner(space.get());
            ball->SetListener(&listener);
            // The raw pointer is handed over here and the helper never deletes it. Refresh comes
            // afterwards, so the shutter is refreshed with its ball already among its children.
            shutter->AddChild(ball);
        }
        shutter->Refresh();
        return shutter;
    }
};

class ButtonSequenceTest : public PuzzleTest {
protected:
    // The user info is reached through a global accessor, so a pair added by one test, such as
    // door, would otherwise still be there in the next.
    void TearDown() override {
        GetUserInfo()->Reset();
        PuzzleTest::TearDown();
    }
    // Pastes the attributes into the panel's own tag, before three 20-pixel buttons set 30 pixels
    // apart. The single vae name, solved, is what event 0 shows.
    void LoadPanel(const std::string& attributes) {
        Load(R"(<object type="button_seq_control" id="panel" vae="solved" uac="again" )" + attributes + R"(>
                  <object id="b1" x="0" y="0" w="20" h="20" cob="1"/>
                  <object id="b2" x="30" y="0" w="20" h="20" cob="1"/>
                  <object id="b3" x="60" y="0" w="20" h="20" cob="1"/>
                </object>)");
    }
    // Button numbers start at 1: button 2 is clicked at x 30 * 1 + 5 = 35, inside its span from 30
    // to 50. The result of each click is dropped, so a refused press has to be noticed by other
    // checks.
    void Press(const std::vector<int32_t>& buttons) {
        for (int32_t b : buttons) Click(30 * (b - 1) + 5, 5);
    }
    // A button that is down reads as locked, so the three flags, in the order b1, b2, b3, show
    // which ones have been pressed.
    std::vector<bool> Locks() {
        std::vector<bool> locks;
        for (const char* id : {"b1", "b2", "b3"}) locks.push_back(Find(id)->IsLocked());
        return locks;
    }
};

}  // namespace

TEST_F(ShutterTest, TheShutterOpensThenDropsItsBallFiringEventOneThenEventZero) {
    TShutterObject* shutter = LoadShutter(true);
    ASSERT_NE(shutter->GetBall(), nullptr);
    shutter->Activate();
    EXPECT_TRUE(shutter->IsActive());
    // Half of the opening: 30 pixels in 0.2 seconds puts the shutter at 100 - 15 = 85.
    Run(0.1f);
    EXPECT_EQ(shutter->GetBaseX(), 85.0f);
    // The shutter slides alone; its ball stays.
    EXPECT_EQ(shutter->GetBall()->GetBaseX(), 110.0f);
    EXPECT_TRUE(Lines("show").empty());
    Run(0.11f);
    EXPECT_EQ(shutter->GetBaseX(), 70.0f);
    EXPECT_EQ(Lines("show"), (std::vector<std::string>{"show opened"}));
    EXPECT_TRUE(shutter->GetBall()->IsActive());
    EXPECT_EQ(shutter->GetState(), TShutterObject::kBallFalling);

    // Half way down, the record is kept; a fresh shutter goes on from there.
    Run(0.2f);
    EXPECT_NEAR(shutter->GetBall()->GetBaseY(), 90.0f, 2.0f);
    TBufferBin record;
    shutter->SaveState(record);
    // The record was taken before this step, so it still holds the unfinished fall while this
    // shutter goes on to land.
    Run(0.21f);
    EXPECT_EQ(Lines("show"), (std::vector<std::string>{"show landed"}));
    EXPECT_EQ(shutter->GetBall()->GetBaseY(), 120.0f);
    EXPECT_FALSE(shutter->GetBall()->IsActive());
    EXPECT_EQ(shutter->GetState(), TShutterObject::kDone);
    // A further second shows that a finished shutter does not fire its events again.
    Run(1.0f);
    EXPECT_TRUE(Lines("show").empty());

    TShutterObject* fresh = LoadShutter(true);
    ASSERT_TRUE(fresh->RestoreWholeState(record));
    EXPECT_EQ(fresh->GetState(), TShutterObject::kBallFalling);
    // Long enough for the remaining half of the fall, about 0.2 seconds, but too short for a whole
    // one of 0.4. A fall restarted from the top would not have landed yet.
    Run(0.25f);
    EXPECT_EQ(Lines("show"), (std::vector<std::string>{"show landed"}));
}

TEST_F(ShutterTest, AShutterWithoutAFrameStripBallFiresBothEventsOnceOpen) {
    // The first pass has no child at all, the second a plain object with the ball's name. GetBall
    // is null in both, so the name alone does not make a ball.
    for (const bool withPlainBall : {false, true}) {
        TShutterObject* shutter = LoadShutter(withPlainBall, TBall::kPlain);
        EXPECT_EQ(shutter->GetBall(), nullptr);
        shutter->Activate();
        // Covers the opening of 0.2 seconds but no fall of 0.4, so both events must come together,
        // with event 1 before event 0.
        Run(0.25f);
        EXPECT_EQ(Lines("show"), (std::vector<std::string>{"show opened", "show landed"}));
        EXPECT_EQ(shutter->GetState(), TShutterObject::kDone);
    }
}

TEST_F(ShutterTest, AShutterDropsABallOfAnyFrameStripClass) {
    TShutterObject* shutter = LoadShutter(true, TBall::kTimedStrip);
    ASSERT_NE(shutter->GetBall(), nullptr);
    shutter->Activate();
    Run(0.21f);
    EXPECT_EQ(Lines("show"), (std::vector<std::string>{"show opened"}));
    // Outlasts the fall, which takes as long as that of an ordinary strip.
    Run(0.41f);
    EXPECT_EQ(Lines("show"), (std::vector<std::string>{"show landed"}));
    EXPECT_EQ(shutter->GetBall()->GetBaseY(), 120.0f);
}

TEST_F(ButtonSequenceTest, TheRightOrderFiresEventZeroAndLeavesTheButtonsDown) {
    LoadPanel(R"(right_seq="b2,b1,b3")");
    // Two correct presses stay down but fire nothing; the event waits for the last button of the
    // sequence.
    Press({2, 1});
    EXPECT_EQ(Locks(), (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(Lines("show").empty());
    Press({3});
    EXPECT_EQ(Lines("show"), (std::vector<std::string>{"show solved"}));
    EXPECT_EQ(Locks(), (std::vector<bool>{true, true, true}));
    Run(1.0f);
    EXPECT_EQ(Locks(), (std::vector<bool>{true, true, true}));
    // A pressed button takes no second press.
    Press({1});
    EXPECT_EQ(Find<TButtonSequenceControlObject>("panel")->GetPressed().size(), 3u);
}

TEST_F(ButtonSequenceTest, AWrongOrderIsJudgedAtTheLastPressAndComesUpAfterTheResetTime) {
    LoadPanel(R"(right_seq="b2,b1,b3" unlock_time="0.5" ehint="wrongorder" wrongsound="buzz")");
    // The order is already wrong at the first press, as b2 should lead, yet the reset timer must
    // not start before the third.
    Press({1, 2});
    EXPECT_FALSE(Find<TButtonSequenceControlObject>("panel")->GetResetTimer().IsActive());
    Press({3});
    EXPECT_TRUE(Find<TButtonSequenceControlObject>("panel")->GetResetTimer().IsActive());
    // Discards what the presses reported, so that the later check of the unlock lines sees only
    // what the reset brings.
    Lines();
    // Stops just short of the 0.5 second reset time; the next step brings the total to 0.55 and
    // passes it.
    Run(0.45f);
    EXPECT_EQ(Locks(), (std::vector<bool>{true, true, true}));
    Run(0.1f);
    EXPECT_EQ(Locks(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(Find<TButtonSequenceControlObject>("panel")->GetPressed().empty());
    // After the reset the panel's after-click actions run, as if it had been clicked.
    EXPECT_EQ(Lines("unlock"), (std::vector<std::string>{"unlock again"}));
    // The actions run without a click being counted on the panel.
    EXPECT_EQ(Find("panel")->clickCounter, 0);
    // The emptied list of presses lets the same panel be solved afterwards.
    Press({2, 1, 3});
    EXPECT_EQ(Lines("show"), (std::vector<std::string>{"show solved"}));

    // Without a reset time a wrong order stays down until the panel is unlocked.
    LoadPanel(R"(right_seq="b2,b1,b3" unlock_time="0")");
    Press({3, 2, 1});
    Run(2.0f);
    EXPECT_EQ(Locks(), (std::vector<bool>{true, true, true}));
    Find("panel")->Unlock();
    EXPECT_EQ(Locks(), (std::vector<bool>{false, false, false}));
}

TEST_F(ButtonSequenceTest, AGameStateKeyAcceptsEveryButtonOnceWhileTheProfileHoldsTrue) {
    LoadPanel(R"(right_seq="b2,b1,b3" hasgamestate="door")");
    // With no door pair in the profile the key has no effect, and this order is judged wrong.
    Press({3, 1, 2});
    EXPECT_TRUE(Lines("show").empty());
    GetUserInfo()->AddPair("door", "true");
    // The panel is loaded anew because the buttons of the first one are still down and would take
    // no press.
    LoadPanel(R"(right_seq="b2,b1,b3" hasgamestate="door")");
    Press({3, 1, 2});
    EXPECT_EQ(Lines("show"), (std::vector<std::string>{"show solved"}));
    // A locked or hidden panel takes no press.
    LoadPanel(R"(right_seq="b1" locked="1")");
    EXPECT_FALSE(Click(5, 5));
    LoadPanel(R"(right_seq="b1" v="0")");
    EXPECT_FALSE(Click(5, 5));
    EXPECT_FALSE(Find("b1")->IsLocked());
}
