// Timers that click themselves, activation counters and double-score objects, in a space.

#include "controls_fixture.h"
#include "scene/objects/timer_object.h"

namespace {

using Lines = std::vector<std::string>;

class TimerObjectsTest : public ControlsTest {};

}  // namespace

TEST_F(TimerObjectsTest, ATimerClicksItselfItsDelayAfterEachActivation) {
    Load(R"(<object id="bell" type="timer" time="2" uac="first;second" tools="hammer" maxclicks="5" exe="none"/>
            <object id="once" type="timer" time="1" maxclicks="1" uac="only"/>)");
    auto* bell = Find<TTimerObject>("bell");
    ASSERT_NE(bell, nullptr);
    EXPECT_EQ(bell->GetObjectType(), 0);
    EXPECT_FALSE(bell->IsActive());
    // The timer has no picture.
    EXPECT_EQ(bell->GetImage(), nullptr);

    bell->Activate();
    Run(1.0f);
    // Activated again while it runs: still one self-click, two seconds after the first.
    bell->Activate();
    RoundTrip();
    Run(0.96875f);
    EXPECT_TRUE(Take().empty());
    Run(0.03125f);
    EXPECT_EQ(Take(), (Lines{"unlock first", "clicked bell", "taken hammer from bell", "clicked bell"}));
    EXPECT_FALSE(bell->IsActive());
    Run(1.0f);
    bell->Activate();
    Run(2.0f);
    const Lines second = Take();
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.front(), "unlock second");

    // One click allowed: after it, an activation leaves it running without effect.
    auto* once = Find<TTimerObject>("once");
    once->Activate();
    Run(1.0f);
    EXPECT_EQ(once->clickCounter, 0);
    EXPECT_TRUE(Reported("unlock only"));
    once->Activate();
    Run(2.0f);
    EXPECT_TRUE(once->IsActive());
    EXPECT_TRUE(Take().empty());
    RoundTrip();
}

TEST_F(TimerObjectsTest, ACounterFiresOnTheActivationThatUsesUpItsCount) {
    Load(R"(<object id="three" type="counter" count="3" vae="done" tools="medal"/>
            <object id="one" type="counter" vae="single"/>
            <object id="score" type="doublescore"/>
            <object id="quick" type="doublescore" time="2.5"/>)");
    auto* three = Find<TActivateCounter>("three");
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->GetObjectType(), 48);
    three->Activate();
    three->Activate();
    EXPECT_TRUE(Take().empty());
    RoundTrip();
    three->Activate();
    EXPECT_EQ(Take(), (Lines{"show done", "taken medal from three", "clicked three"}));
    three->Activate();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(three->GetCount(), -1);
    // The counter's activation is its own: no active flag.
    EXPECT_FALSE(three->IsActive());
    Find("one")->Activate();
    EXPECT_EQ(Take(), Lines{"show single"});

    EXPECT_EQ(Find("score")->GetObjectType(), 67);
    EXPECT_FLOAT_EQ(Find<TDoubleScoreObject>("score")->GetTime(), 9.0f);
    EXPECT_FLOAT_EQ(Find<TDoubleScoreObject>("quick")->GetTime(), 2.5f);
}
