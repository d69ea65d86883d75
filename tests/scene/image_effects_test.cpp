// Images that turn, fade on alternate activations and flicker.

#include <cmath>

#include "scene/objects/asterix_object.h"
#include "scene/objects/focuser_object.h"
#include "scene/objects/light_object.h"
#include "visual_fixture.h"

namespace {

class ImageEffectsTest : public VisualObjectTest {};

// The image's angle is in radians, while the expected tables are in degrees.
constexpr float kRadiansToDegrees = 57.29578f;

}  // namespace

// With a rotation time of 2 seconds, an update of 0.5 is a quarter turn. The turn reaches 360 and
// the next update shows 90, so no update is spent on standing at 0 again; counterclockwise the
// same happens from 0 to 270.
TEST_F(ImageEffectsTest, AnAsterixTurnsEndlesslyAboutItsCentreEitherWay) {
    const struct {
        const char* clockwise;
        float degrees[6];
    } cases[] = {
        // The first update finds the turn at its start and sets it going.
        {"1", {0, 90, 180, 270, 360, 90}},
        {"0", {360, 270, 180, 90, 0, 270}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clockwise);
        space.Reset(true);
        auto* star = Load<TAsterixObject>(std::string(R"(<object type="asterix" x="100" y="50" w="20" h="10"
            rot_time="2" clockwise=")") + c.clockwise + R"("/>)");
        EXPECT_EQ(star->GetObjectType(), kKindAsterix);
        star->LoadTextures();
        // Loading twice is deliberate: the base moves from the corner to the centre, 100 + 20 / 2
        // = 110, and a second load must not move it on to 120.
        star->LoadTextures();
        EXPECT_EQ(star->drawType, 1);
        EXPECT_FLOAT_EQ(star->GetBaseX(), 110.0f);
        EXPECT_FLOAT_EQ(star->GetBaseY(), 55.0f);
        for (float expected : c.degrees) {
            space.Update(0.5f);
            EXPECT_NEAR(star->GetImage()->GetAngle() * kRadiansToDegrees, expected, 1e-3f);
        }
        // The object itself stays upright.
        EXPECT_FLOAT_EQ(star->GetAngle(), 0.0f);
    }
}

TEST_F(ImageEffectsTest, AnAsterixStartedOnceStartsItsTurnOverWhenRestored) {
    const char* text = R"(<object type="asterix" rot_time="4"/>)";
    auto* star = Load<TAsterixObject>(text);
    star->LoadTextures();
    // The turn runs without any activation, and running alone does not count as started.
    Run(3, 0.5f);
    EXPECT_FALSE(star->IsStarted());
    star->Activate();
    EXPECT_FLOAT_EQ(star->GetTurn().value, 0.0f);
    Run(3, 0.5f);
    const std::vector<uint8_t> record = Record(*star);
    // The last byte of the record is the started flag.
    EXPECT_EQ(record.back(), 1);
    auto* fresh = Load<TAsterixObject>(text);
    fresh->LoadTextures();
    // Gives the fresh object a turn that is already under way, so the 0 expected after the restore
    // shows that the turn was started over, not that it had never moved.
    Run(2, 0.5f);
    ASSERT_TRUE(Restore(*fresh, record));
    EXPECT_TRUE(fresh->IsStarted());
    EXPECT_FLOAT_EQ(fresh->GetTurn().value, 0.0f);
    EXPECT_TRUE(fresh->GetTurn().running);
}

TEST_F(ImageEffectsTest, AFocuserFadesInAndOutOnAlternateActivationsAndTakesEveryClickWhileShown) {
    auto* focus = Load<TFocuserObject>(R"(<object type="focuser" id="lens" a="0.8" time="1" w="10" h="10"/>)");
    EXPECT_EQ(focus->GetObjectType(), kKindFocuser);
    EXPECT_FLOAT_EQ(focus->GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(focus->GetFullAlpha(), 0.8f);
    // The point lies inside the 10 by 10 area, but a focuser that is still at alpha 0 takes no
    // click.
    EXPECT_FALSE(focus->HitTestSelf(5, 5));

    focus->Activate();
    Run(4, 0.25f);
    EXPECT_FLOAT_EQ(focus->GetAlpha(), 0.8f);
    // The direction flips when a fade completes, so FadesIn tells what the next activation will
    // do.
    EXPECT_FALSE(focus->FadesIn());
    EXPECT_TRUE(focus->HitTestSelf(900, -40));

    // Out, interrupted half way: the same fade again from where it stands.
    focus->Activate();
    // Half of the one second fade takes 0.8 to 0.4. The second activation gives the remaining 0.4
    // a full second of its own, so another half second leaves 0.2. The direction has not flipped,
    // because neither fade reached its end.
    Run(2, 0.25f);
    EXPECT_FLOAT_EQ(focus->GetAlpha(), 0.4f);
    focus->Activate();
    Run(2, 0.25f);
    EXPECT_FLOAT_EQ(focus->GetAlpha(), 0.2f);
    EXPECT_FALSE(focus->FadesIn());

    // The record mid-fade comes back running in a freshly loaded focuser.
    const std::vector<uint8_t> record = Record(*focus);
    auto* fresh = Load<TFocuserObject>(R"(<object type="focuser" id="lens" a="0.8" time="1" w="10" h="10"/>)");
    ASSERT_TRUE(Restore(*fresh, record));
    EXPECT_TRUE(fresh->GetFade().running);
    // Both focusers live in the same space, so this run finishes the fade of the original and of
    // the restored one together.
    Run(4, 0.25f);
    EXPECT_FLOAT_EQ(focus->GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(fresh->GetAlpha(), 0.0f);
    EXPECT_TRUE(fresh->FadesIn());
    fresh->Activate();
    Run(4, 0.25f);
    EXPECT_FLOAT_EQ(fresh->GetAlpha(), 0.8f);
}

TEST_F(ImageEffectsTest, ALightFlickersBetweenItsBandsAndEndsEachStepOnItsTarget) {
    const struct {
        const char* attributes;
        float lowTop;
        float highBottom;
    } cases[] = {
        {R"(mina="0" maxa="1" da="0.2")", 0.2f, 0.8f},
        // Limits that do not start at 0: above the middle goes down, below it goes up.
        {R"(mina="0.5" maxa="1" da="0.1")", 0.6f, 0.9f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        space.Reset(true);
        auto* light = Load<TLightObject>(std::string(R"(<object type="light_obj" mint="0.2" maxt="0.6" )") +
                                         c.attributes + "/>");
        EXPECT_EQ(light->GetObjectType(), kKindLight);
        int low = 0;
        int high = 0;
        float target = light->GetTarget();
        for (int step = 0; step < 2000 && low + high < 30; ++step) {
            space.Update(0.05f);
            // An unchanged target means the step is still going on. Successive targets lie in
            // different bands, so a new step cannot be missed through an equal value.
            if (light->GetTarget() == target) continue;
            // A new step begins exactly where the last one was headed.
            ASSERT_FLOAT_EQ(light->GetStepStart(), target);
            if (target <= c.lowTop + 1e-6f) ++low;
            if (target >= c.highBottom - 1e-6f) ++high;
            // Must be taken before target is overwritten, since the check below compares the new
            // target with the band of the old one.
            const bool wasLow = target <= c.lowTop + 1e-6f;
            target = light->GetTarget();
            // Steps alternate between the bands.
            ASSERT_EQ(target >= c.highBottom - 1e-6f, wasLow) << target;
            ASSERT_GE(light->GetStepTime(), 0.2f);
            ASSERT_LE(light->GetStepTime(), 0.6f);
        }
        EXPECT_EQ(low + high, 30);
        // Strict alternation splits 30 steps into 15 and 15; 14 leaves room for one.
        EXPECT_GE(low, 14);
        EXPECT_GE(high, 14);
    }
}

// With mint and maxt at 0 a step has no length, so progress within it must not become a division
// by zero. The alpha already stands on the target before the update, and an update of 0 seconds is
// enough to switch to the other band.
TEST_F(ImageEffectsTest, ALightWithoutStepTimeJumpsToEachTarget) {
    auto* light = Load<TLightObject>(R"(<object type="fading_video" mint="0" maxt="0" da="0.1"/>)");
    EXPECT_EQ(light->GetObjectType(), kKindLight);
    for (int step = 0; step < 6; ++step) {
        const float target = light->GetTarget();
        EXPECT_FLOAT_EQ(light->GetAlpha(), target);
        space.Update(0.0f);
        EXPECT_TRUE(std::isfinite(light->GetAlpha()));
        EXPECT_NE(light->GetTarget() >= 0.9f, target >= 0.9f);
    }
}
