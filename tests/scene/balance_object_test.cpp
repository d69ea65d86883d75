// The magnet balance: when it works its value out, the pans it slides, its two events, the
// ball a restored record slides, its record, and the balances it cannot evaluate.

#include "data/buffer.h"
#include "scene/objects/balance_object.h"
#include "scene/objects/clock_arrow_object.h"
#include "scene/objects/slider_object.h"
#include "puzzle_fixture.h"

namespace {

float Radians(float degrees) { return degrees * 3.14159265f / 180.0f; }

// A magnet slider of length 100 at x 100: its 10-pixel thumb is centred on x 100 at value
// 0 and on x 200 at value 1.
std::string Slider(const std::string& id, int32_t y, float value) {
    return "<object type=\"slider\" id=\"" + id + "\" x=\"100\" y=\"" + std::to_string(y) +
           "\" length=\"100\" thumb=\"knob\" val=\"" + std::to_string(value) + "\"/>";
}
std::string Magnets(float first = 0.0f) {
    return Slider("magnet1", 20, first) + Slider("magnet2", 50, 0.0f) + Slider("magnet3", 80, 0.0f);
}
std::string Arrow(int32_t lower = 0, int32_t upper = 90, int32_t angle = 0) {
    return R"(<object type="limitedarrow" id="magnet4" x="300" y="300" w="40" h="10" rightangle="0" lbound=")" +
           std::to_string(lower) + "\" ubound=\"" + std::to_string(upper) + "\" angle=\"" + std::to_string(angle) +
           "\"/>";
}
std::string Pans(float right = 0.0f) {
    return Slider("balance_left", 150, 1.0f - right) + Slider("balance_right", 180, right);
}
const char* const kBall =
    R"(<object id="ball" x="400" y="50" w="10" h="10"><object id="spot" x="402" y="52"/></object>)";

// The weights of the standard balance: the magnets 10, 20 and 30, the arrow 40, full scale
// 100. At rest (magnets at 0, arrow at 0 degrees) it reads 40; magnet 1 at 1 balances it.
const char* const kValues = "10,20,30,40,100";

class BalanceTest : public PuzzleTest {
protected:
    TBalanceObject* LoadBalance(const std::string& values, const std::string& children) {
        Picture("knob", 10, 10);
        Load("<object type=\"balance_object\" id=\"balance\" values=\"" + values +
             "\" vae=\"balanced;effected;top\">" + children + "</object>");
        return Find<TBalanceObject>("balance");
    }
    TBalanceObject* LoadStandard() { return LoadBalance(kValues, Magnets() + Arrow() + Pans() + kBall); }
    void Move(int32_t x, int32_t y) {
        TSceneMouseEvent event = MouseAt(x, y);
        space->OnMouseMove(event);
    }
    void Press(int32_t x = 500, int32_t y = 500) {
        TSceneMouseEvent event = MouseAt(x, y);
        space->OnMouseDown(event);
    }
    TSliderObject* Slider(const std::string& id) { return Find<TSliderObject>(id); }
    float Right() { return Slider("balance_right")->GetValue(); }
    float Left() { return Slider("balance_left")->GetValue(); }
};

}  // namespace

TEST_F(BalanceTest, PressesAndClicksWorkTheValueOutBeforeTheChildrenSeeThemAndDragsDoNot) {
    TBalanceObject* balance = LoadStandard();
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(balance->GetObjectType(), 15);
    ASSERT_NE(balance->GetArrow(), nullptr);
    ASSERT_NE(balance->GetMagnet(3), nullptr);
    // Refresh set the pans at once: 40 of 100.
    EXPECT_FLOAT_EQ(Right(), 0.4f);
    EXPECT_FLOAT_EQ(Left(), 0.6f);
    EXPECT_TRUE(balance->GetPanTween().finished);

    // A click grabs magnet 1; the pointer drags it to 1; nothing is worked out meanwhile.
    Click(100, 20);
    ASSERT_TRUE(Slider("magnet1")->IsDragging());
    Move(200, 20);
    EXPECT_FLOAT_EQ(Slider("magnet1")->GetValue(), 1.0f);
    Run(1.0f);
    EXPECT_FLOAT_EQ(Right(), 0.4f);
    EXPECT_TRUE(Lines("show").empty());

    // The next press: 50 of 100 balances, and the pans slide there over half a second.
    Press();
    EXPECT_EQ(Lines("show"), (std::vector<std::string>{"show balanced"}));
    EXPECT_TRUE(balance->IsBalanced());
    Run(0.25f);
    EXPECT_NEAR(Right(), 0.45f, 0.002f);
    EXPECT_NEAR(Left(), 0.55f, 0.002f);
    Run(0.26f);
    EXPECT_FLOAT_EQ(Right(), 0.5f);
    EXPECT_FLOAT_EQ(Left(), 0.5f);
    EXPECT_TRUE(balance->GetPanTween().finished);

    // Leaving the balance and coming back fires nothing more.
    Slider("magnet1")->SetValue(0.0f);
    Press();
    Run(0.6f);
    EXPECT_FLOAT_EQ(Right(), 0.4f);
    Slider("magnet1")->SetValue(1.0f);
    Press();
    Run(0.6f);
    EXPECT_FLOAT_EQ(Right(), 0.5f);
    EXPECT_TRUE(Lines("show").empty());

    // The arrow held at 10 degrees is let go by a click and snaps to 0: the value the click
    // worked out is the one from before the snap, (1 - 10 / 90) x 40 = 35 (magnet 1 at 0).
    Slider("magnet1")->SetValue(0.0f);
    TLimitedArrowObject* arrow = balance->GetArrow();
    arrow->SetAngle(Radians(10.0f));
    arrow->SetDragging(true);
    Click(500, 500);
    EXPECT_FALSE(arrow->IsDragging());
    EXPECT_EQ(arrow->GetAngle(), 0.0f);
    EXPECT_FLOAT_EQ(balance->GetPanTween().to, 0.35f);
    Click(500, 500);
    EXPECT_FLOAT_EQ(balance->GetPanTween().to, 0.4f);

    // The pans take no clicks: a click on a pan's thumb grabs nothing.
    Run(0.6f);
    Click(140, 180);
    EXPECT_FALSE(Slider("balance_right")->IsDragging());
}

TEST_F(BalanceTest, EachMagnetAddsItsWeightedShareAndTheArrowItsShareOfItsRange) {
    struct Case {
        const char* what;
        const char* values;
        float magnet1;
        int32_t lower;
        int32_t upper;
        int32_t angle;
        int32_t balance;
    };
    const Case cases[] = {
        {"arrow at 0 weighs its whole value", "0,0,0,40,1000", 0.0f, 0, 90, 0, 40},
        {"arrow at the top of its range weighs nothing", "0,0,0,40,1000", 0.0f, 0, 90, 90, 0},
        {"arrow a third of the way, truncated", "0,0,0,40,1000", 0.0f, 0, 90, 30, 26},
        {"a range that starts above 0", "0,0,0,40,1000", 0.0f, 30, 120, 90, 0},
        {"a magnet's share is its value times its weight", "10,0,0,40,1000", 0.5f, 0, 90, 0, 45},
        {"a magnet of weight 0 adds nothing", "0,20,30,40,1000", 1.0f, 0, 90, 0, 40},
        {"extra values are ignored", "10,0,0,40,1000,7,8", 1.0f, 0, 90, 90, 10},
    };
    for (const Case& c : cases) {
        TBalanceObject* balance =
            LoadBalance(c.values, Magnets(c.magnet1) + Arrow(c.lower, c.upper, c.angle) + Pans() + kBall);
        EXPECT_FLOAT_EQ(Right(), static_cast<float>(c.balance) / 1000.0f) << c.what;
        EXPECT_FLOAT_EQ(Left(), 1.0f - static_cast<float>(c.balance) / 1000.0f) << c.what;
        EXPECT_FALSE(balance->IsBalanced()) << c.what;
    }
}

TEST_F(BalanceTest, TheArrowAtTheTopOfItsRangeFiresEventTwoOncePerActivationAndNotWhileHeld) {
    TBalanceObject* balance = LoadStandard();
    TLimitedArrowObject* arrow = balance->GetArrow();
    // Unarmed, the arrow standing at its right angle fires nothing.
    Run(0.1f);
    EXPECT_TRUE(Lines("show").empty());

    balance->Activate();
    EXPECT_TRUE(balance->IsArmed());
    EXPECT_FLOAT_EQ(arrow->GetRightAngle(), Radians(90.0f));
    EXPECT_FALSE(balance->IsActive());
    Run(0.1f);
    EXPECT_TRUE(Lines("show").empty());
    // Within 15 degrees of the top, but held.
    arrow->SetAngle(Radians(80.0f));
    arrow->SetDragging(true);
    Run(0.1f);
    EXPECT_TRUE(Lines("show").empty());
    arrow->SetDragging(false);
    Run(0.1f);
    EXPECT_EQ(Lines("show"), (std::vector<std::string>{"show top"}));
    EXPECT_FALSE(balance->IsArmed());
    Run(0.5f);
    EXPECT_TRUE(Lines("show").empty());

    // A second activation, a second event.
    balance->Activate();
    Run(0.01f);
    EXPECT_EQ(Lines("show"), (std::vector<std::string>{"show top"}));

    // The end of the bound effector is event 1.
    balance->OnEffectorFinished(0);
    EXPECT_EQ(Lines("show"), (std::vector<std::string>{"show effected"}));
}

TEST_F(BalanceTest, ARecordKeepsBothFlagsAndBothTweensInOrderAndAFreshBalanceGoesOnFromIt) {
    TBalanceObject* balance = LoadStandard();
    balance->Activate();
    Slider("magnet1")->SetValue(1.0f);
    Press();
    Run(0.2f);
    ASSERT_TRUE(balance->IsBalanced());
    ASSERT_FALSE(balance->GetPanTween().finished);
    TBufferBin record;
    balance->SaveState(record);
    // The balance's own fields close the record, after its children's.
    TBufferBin own;
    own.WriteByte(1);
    own.WriteByte(1);
    balance->GetPanTween().SaveState(own);
    balance->BallSlide().SaveState(own);
    ASSERT_GT(record.Bytes().size(), own.Bytes().size());
    EXPECT_TRUE(std::equal(own.Bytes().begin(), own.Bytes().end(), record.Bytes().end() - own.Bytes().size()));
    const float panValue = balance->GetPanTween().value;

    TBalanceObject* fresh = LoadStandard();
    EXPECT_FALSE(fresh->IsBalanced());
    ASSERT_TRUE(fresh->RestoreWholeState(record));
    Lines();
    EXPECT_TRUE(fresh->IsArmed());
    EXPECT_TRUE(fresh->IsBalanced());
    EXPECT_EQ(fresh->GetPanTween().value, panValue);
    EXPECT_FLOAT_EQ(fresh->GetPanTween().to, 0.5f);
    Run(0.31f);
    EXPECT_FLOAT_EQ(Right(), 0.5f);
    // Balanced for good: coming back to it fires nothing.
    Slider("magnet1")->SetValue(0.0f);
    Press();
    Slider("magnet1")->SetValue(1.0f);
    Press();
    EXPECT_TRUE(Lines("show").empty());
    // Still armed, with the arrow's right angle kept by the arrow's own record.
    fresh->GetArrow()->SetAngle(Radians(85.0f));
    Run(0.01f);
    EXPECT_EQ(Lines("show"), (std::vector<std::string>{"show top"}));
}

TEST_F(BalanceTest, ARestoredBallSlideCarriesTheBallThenHidesItAndFiresEventZero) {
    TBalanceObject* balance = LoadStandard();
    balance->BallSlide().StartSegment(400.0f, 50.0f, 400.0f, 150.0f, 0.5f, 0.0f, 0, false);
    TBufferBin record;
    balance->SaveState(record);

    TBalanceObject* fresh = LoadStandard();
    ASSERT_TRUE(fresh->RestoreWholeState(record));
    TObject* ball = fresh->GetBall();
    ASSERT_EQ(ball, Find("ball"));
    Run(0.25f);
    EXPECT_NEAR(ball->GetBaseY(), 100.0f, 1.0f);
    EXPECT_EQ(ball->GetBaseY(), static_cast<float>(static_cast<int32_t>(ball->GetBaseY())));
    EXPECT_EQ(Find("spot")->GetBaseY() - ball->GetBaseY(), 2.0f);
    EXPECT_TRUE(ball->IsVisible());
    EXPECT_TRUE(Lines("show").empty());
    Run(0.26f);
    EXPECT_EQ(ball->GetBaseY(), 150.0f);
    EXPECT_FALSE(ball->IsVisible());
    EXPECT_EQ(Lines("show"), (std::vector<std::string>{"show balanced"}));
    Run(0.5f);
    EXPECT_TRUE(Lines("show").empty());
}

TEST_F(BalanceTest, ABalanceWithoutFullScaleOrArrowRangeStaysAsItIsAndMissingChildrenAddNothing) {
    const std::string others = R"(<object id="magnet1"/><object id="magnet2"/><object id="magnet3"/>)";
    struct Case {
        const char* what;
        const char* values;
        std::string children;
        bool balances;
        float right;  // the right pan's value afterwards (it starts at 0.7)
    };
    const Case cases[] = {
        // A balance of 0 would be half of a full scale of 0.
        {"no values", "", Magnets() + Arrow(0, 90, 90) + Pans(0.7f), false, 0.7f},
        {"four values", "10,20,30,40", Magnets() + Arrow(0, 90, 90) + Pans(0.7f), false, 0.7f},
        {"a full scale of 0", "10,20,30,0,0", Magnets() + Arrow() + Pans(0.7f), false, 0.7f},
        {"an arrow whose bounds are equal", "10,20,30,40,80", Magnets() + Arrow(45, 45, 0) + Pans(0.7f), false,
         0.7f},
        {"no arrow", "50,20,30,40,100", Magnets(1.0f) + Pans(0.7f), true, 0.5f},
        {"no pans", "50,20,30,40,100", Magnets(1.0f) + kBall, true, 0.0f},
        {"magnets of another class", "10,20,30,50,100", others + Arrow() + Pans(0.7f), true, 0.5f},
        {"no children at all", "0,0,0,0,1", "", true, 0.0f},
    };
    for (const Case& c : cases) {
        TBalanceObject* balance = LoadBalance(c.values, c.children);
        Click(500, 500);
        Press();
        balance->Activate();
        Run(0.6f);
        const std::vector<std::string> shown = Lines("show");
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "show balanced"), c.balances ? 1 : 0) << c.what;
        EXPECT_EQ(balance->IsBalanced(), c.balances) << c.what;
        if (balance->GetRightPan() != nullptr) {
            EXPECT_FLOAT_EQ(Right(), c.right) << c.what;
            EXPECT_FLOAT_EQ(Left(), 1.0f - c.right) << c.what;
        }
        for (const char* id : {"magnet1", "magnet2", "magnet3"}) {
            TObject* other = Find(id);
            if (other != nullptr && dynamic_cast<TSliderObject*>(other) == nullptr) {
                EXPECT_EQ(balance->GetMagnet(id[6] - '0'), nullptr) << c.what;
            }
        }
    }
}
