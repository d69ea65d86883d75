// The gun ball: its shot, the barrier that turns it back or carries it, and its delivery.

#include "scene/objects/gun_ball_object.h"
#include "puzzle_fixture.h"

namespace {

// A 10-pixel ball at (0, 200) shot up to (0, 0); a 100-pixel barrier at y 100, placed
// by the test; the ride ends when the barrier reaches x 200.
const char* const kRange = R"(
  <object id="bar" x="%d" y="100" w="100" h="10"/>
  <object type="gun_ball" id="ball" x="0" y="200" w="10" h="10" endX="0" endY="0" barrier="bar" offBoardX="200"
          deliveredX="300" deliveredY="50" vae="delivered"/>)";

class GunBallTest : public PuzzleTest {
protected:
    TGunBallObject* LoadRange(int32_t barrierX) {
        char text[1024];
        std::snprintf(text, sizeof(text), kRange, barrierX);
        Load(text);
        return Find<TGunBallObject>("ball");
    }
};

}  // namespace

TEST_F(GunBallTest, ABallThatHitsTheBarriersUndersideComesHomeAndCanBeShotAgain) {
    TGunBallObject* ball = LoadRange(-20);
    ASSERT_NE(ball->GetBarrier(), nullptr);
    EXPECT_EQ(ball->GetObjectType(), kKindObject);
    ball->Activate();
    EXPECT_EQ(ball->GetState(), TGunBallObject::kOut);
    Run(0.6f);
    EXPECT_EQ(ball->GetState(), TGunBallObject::kBack);
    EXPECT_GT(ball->GetBaseY(), 103.0f);
    Run(1.3f);
    EXPECT_EQ(ball->GetState(), TGunBallObject::kIdle);
    EXPECT_EQ(ball->GetBaseY(), 200.0f);
    ball->Activate();
    EXPECT_EQ(ball->GetState(), TGunBallObject::kOut);
    // A shot is not restarted while it flies.
    Run(0.1f);
    const float y = ball->GetBaseY();
    ball->Activate();
    EXPECT_EQ(ball->GetBaseY(), y);
}

TEST_F(GunBallTest, ABallThatLandsRidesTheBarrierPastTheMarkThenIsDelivered) {
    TGunBallObject* ball = LoadRange(300);
    TObject* bar = Find("bar");
    ball->Activate();
    Run(1.22f);
    EXPECT_EQ(ball->GetState(), TGunBallObject::kWaiting);
    Run(0.1f);
    EXPECT_EQ(ball->GetState(), TGunBallObject::kBack);
    // The barrier slides in under the falling ball.
    bar->SetPosition(-40.0f, 100.0f, true);
    Run(0.7f);
    ASSERT_EQ(ball->GetState(), TGunBallObject::kRiding);
    EXPECT_EQ(ball->GetBaseY(), 90.0f);
    // It carries the ball in steps of 15, which jump over x 200.
    for (int32_t x = -25; x <= 185; x += 15) {
        bar->SetPosition(static_cast<float>(x), 100.0f, true);
        Run(0.01f);
        EXPECT_EQ(ball->GetBaseX(), static_cast<float>(x + 40)) << x;
    }
    EXPECT_EQ(ball->GetState(), TGunBallObject::kRiding);
    bar->SetPosition(205.0f, 100.0f, true);
    Run(0.01f);
    EXPECT_EQ(ball->GetState(), TGunBallObject::kDelivery);
    EXPECT_TRUE(bar->IsLocked());
    Run(0.52f);
    EXPECT_EQ(Lines("show"), (std::vector<std::string>{"show delivered"}));
    EXPECT_FALSE(ball->IsVisible());
    EXPECT_FALSE(bar->IsLocked());
    EXPECT_EQ(ball->GetBaseX(), 300.0f);
}

TEST_F(GunBallTest, ABallWithoutItsBarrierFliesOutAndHome) {
    Load(R"(<object type="gun_ball" id="ball" x="0" y="200" w="10" h="10" barrier="later"/><object id="later"/>)");
    auto* ball = Find<TGunBallObject>("ball");
    EXPECT_EQ(ball->GetBarrier(), nullptr);
    ball->Activate();
    Run(3.0f);
    EXPECT_EQ(ball->GetState(), TGunBallObject::kIdle);
    EXPECT_EQ(ball->GetBaseY(), 200.0f);
}
