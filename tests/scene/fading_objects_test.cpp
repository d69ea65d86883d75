// Morphing, double morphing, cross-fading and blending objects, and the image cycles that
// fade from one picture to the next, in a space.

#include "controls_fixture.h"
#include "scene/objects/blending_object.h"
#include "scene/objects/change_on_activate_object.h"
#include "scene/objects/change_on_click_object.h"
#include "scene/objects/morphing_object.h"
#include "scene/objects/morphing_object2.h"

namespace {

using Lines = std::vector<std::string>;

class FadingObjectsTest : public ControlsTest {
protected:
    static constexpr float kNear = 0.04f;
};

}  // namespace

TEST_F(FadingObjectsTest, AMorphingObjectPulsesItsImageWithItsTwoPausesInTurn) {
    Load(R"(<object id="glint" type="morph_obj" x="100" y="100" name="square" mname="ring" time="1" pause="2"
                    pause2="0.5" min_alpha="0.2" max_alpha="0.9"/>
            <object id="asleep" type="morph_obj" name="square" mname="ring" time="1" active="0"/>)");
    auto* glint = Find<TMorphingObject>("glint");
    ASSERT_NE(glint, nullptr);
    EXPECT_EQ(glint->GetObjectType(), 51);
    EXPECT_TRUE(glint->IsActive());
    const auto alpha = [&] { return glint->GetMorphImage().GetAlpha(); };
    // A table of the pulse, read half way through each stretch: two seconds at the
    // minimum, a second up, half a second at the maximum, a second down, two seconds at
    // the minimum again. Each turn from one stretch to the next takes one update.
    const struct {
        float after;
        float alpha;
        bool pausing;
    } kPulse[] = {{1.0f, 0.2f, true},   {1.5f, 0.53f, false}, {0.75f, 0.9f, true},
                  {0.75f, 0.57f, false}, {1.0f, 0.2f, true},  {2.0f, 0.53f, false}};
    for (const auto& step : kPulse) {
        Run(step.after);
        EXPECT_NEAR(alpha(), step.alpha, kNear) << step.after;
        EXPECT_EQ(glint->IsPausing(), step.pausing) << step.after;
    }
    // The morph image sits on the object, and both count for the hit test.
    EXPECT_EQ(glint->GetMorphImage().GetX(), 100.0f);
    EXPECT_TRUE(glint->HitTestSelf(139, 139));
    EXPECT_FALSE(glint->HitTestSelf(141, 100));

    // Inactive, the image stays at the minimum until it is activated.
    auto* asleep = Find<TMorphingObject>("asleep");
    Run(3.0f);
    EXPECT_EQ(asleep->GetMorphImage().GetAlpha(), 0.0f);
    asleep->Activate();
    Run(0.5f);
    EXPECT_NEAR(asleep->GetMorphImage().GetAlpha(), 0.5f, kNear);
    space->Draw();
    RoundTrip();
}

TEST_F(FadingObjectsTest, ADoubleMorphingObjectFadesItsOwnImageTheOtherWay) {
    Load(R"(<object id="pair" type="double_morph_obj" name="square" mname="ring" time="1"/>)");
    auto* pair = Find<TDoubleMorphingObject>("pair");
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->GetObjectType(), 51);
    EXPECT_EQ(pair->GetImage()->GetAlpha(), 1.0f);
    EXPECT_EQ(pair->GetMorphImage().GetAlpha(), 0.0f);
    Run(0.25f);
    EXPECT_NEAR(pair->GetImage()->GetAlpha(), 0.75f, kNear);
    EXPECT_NEAR(pair->GetMorphImage().GetAlpha(), 0.25f, kNear);
    Run(0.75f);
    EXPECT_NEAR(pair->GetImage()->GetAlpha(), 0.0f, kNear);
    EXPECT_NEAR(pair->GetMorphImage().GetAlpha(), 1.0f, kNear);
}

TEST_F(FadingObjectsTest, ACrossFadeRunsOnlyOnceStartedAndTakesTheFirstImagesRectangle) {
    Load(R"(<object id="swap" type="morph_obj2" mname1="square" mname2="knob" x1="50" y1="60" x2="200" y2="60"
                    time="1" pause="1"/>
            <object id="idle" type="morph_obj2" mname1="square" mname2="knob" time="1" pause="1" active="0"/>)");
    auto* swap = Find<TMorphingObject2>("swap");
    ASSERT_NE(swap, nullptr);
    EXPECT_EQ(swap->GetObjectType(), 52);
    EXPECT_EQ(swap->GetRect().x, 50.0f);
    EXPECT_EQ(swap->GetRect().w, 40.0f);
    // Out, then the other in a pause after the fade-out began; once in, it fades out.
    Run(0.5f);
    EXPECT_NEAR(swap->GetImage(0).GetAlpha(), 0.5f, kNear);
    EXPECT_EQ(swap->GetImage(1).GetAlpha(), 0.0f);
    Run(1.0f);
    EXPECT_EQ(swap->GetCurrent(), 1);
    EXPECT_NEAR(swap->GetImage(0).GetAlpha(), 0.0f, kNear);
    EXPECT_NEAR(swap->GetImage(1).GetAlpha(), 0.5f, kNear);
    Run(1.0f);
    EXPECT_NEAR(swap->GetImage(1).GetAlpha(), 0.5f, kNear);
    EXPECT_TRUE(swap->HitTestSelf(205, 65));
    EXPECT_FALSE(swap->HitTestSelf(150, 120));

    // Not active: both images stand still until it is activated.
    auto* idle = Find<TMorphingObject2>("idle");
    EXPECT_FALSE(idle->IsStarted());
    Run(3.0f);
    EXPECT_EQ(idle->GetImage(0).GetAlpha(), 1.0f);
    EXPECT_EQ(idle->GetImage(1).GetAlpha(), 0.0f);
    idle->Activate();
    Run(0.5f);
    EXPECT_NEAR(idle->GetImage(0).GetAlpha(), 0.5f, kNear);
    space->Draw();
}

TEST_F(FadingObjectsTest, ABlendingObjectSwingsOncePerActivationAndThenFires) {
    Load(R"(<object id="wisp" type="blending_obj" name="square" time="0.5" active="1" vae="faded"/>
            <object id="shy" type="blending_obj" name="square" time="0.5" onshow="1"/>)");
    auto* wisp = Find<TBlendingObject>("wisp");
    ASSERT_NE(wisp, nullptr);
    EXPECT_EQ(wisp->GetObjectType(), 63);
    EXPECT_EQ(wisp->GetAlpha(), 0.0f);
    for (float expected : {0.5f, 1.0f, 0.5f}) {
        Run(0.5f);
        EXPECT_NEAR(wisp->GetAlpha(), expected, kNear);
    }
    EXPECT_TRUE(Take().empty());
    Run(0.5f);
    EXPECT_NEAR(wisp->GetAlpha(), 0.0f, kNear);
    EXPECT_EQ(Take(), Lines{"show faded"});
    Run(1.0f);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(wisp->GetAlpha(), 0.0f);

    // Shown by its space it swings; hidden it is transparent at once.
    auto* shy = Find<TBlendingObject>("shy");
    shy->Refresh();
    Run(0.5f);
    EXPECT_NEAR(shy->GetAlpha(), 0.5f, kNear);
    shy->OnHide();
    EXPECT_EQ(shy->GetAlpha(), 0.0f);
    shy->Refresh();
    Run(1.0f);
    EXPECT_NEAR(shy->GetAlpha(), 1.0f, kNear);
}

TEST_F(FadingObjectsTest, ADialTurnsOnEachCountedClickAndItsParentFiresWhileAllAreRight) {
    Load(R"(<object id="lock" type="change_on_clickp" vae="open">
              <object id="left" type="change_on_click" cur_idx="2" correct_idx="0">
                <img filename="square" x="0" y="0"/><img filename="square" x="0" y="0"/>
                <img filename="square" x="0" y="0"/>
              </object>
              <object id="right" type="change_on_click" correct_idx="1" maxclicks="2">
                <img filename="square" x="100" y="0"/><img filename="square" x="100" y="0"/>
              </object>
              <object id="plain" x="300" y="0" w="10" h="10" cob="1"/>
            </object>
            <object id="empty" type="change_on_click" x="500" y="0" w="10" h="10" cob="1" cur_idx="7"/>)");
    auto* left = Find<TChangeOnClickObject>("left");
    auto* right = Find<TChangeOnClickObject>("right");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->GetObjectType(), 70);
    EXPECT_EQ(Find("lock")->GetObjectType(), 71);
    // Image 2 to image 0, fading in over the old one.
    EXPECT_TRUE(Click(10, 10));
    EXPECT_EQ(left->GetCurrentIndex(), 0);
    EXPECT_EQ(left->GetImages()[0]->GetAlpha(), 0.0f);
    Run(0.1f);
    EXPECT_NEAR(left->GetImages()[0]->GetAlpha(), 0.5f, kNear);
    Run(0.125f);
    EXPECT_EQ(left->GetImages()[0]->GetAlpha(), 1.0f);
    EXPECT_FALSE(Reported("show open"));

    // Right now too: every click the parent accepts fires, its own included.
    Click(110, 10);
    EXPECT_EQ(right->GetCurrentIndex(), 1);
    EXPECT_TRUE(Reported("show open"));
    Click(305, 5);
    EXPECT_TRUE(Reported("show open"));
    RoundTrip();
    // Out of clicks, the right dial keeps its picture.
    Click(110, 10);
    Click(110, 10);
    EXPECT_EQ(right->GetCurrentIndex(), 0);
    Click(110, 10);
    EXPECT_EQ(right->GetCurrentIndex(), 0);
    // Locked, the dials keep theirs and the parent refuses.
    Find("lock")->Lock();
    EXPECT_FALSE(Click(10, 10));
    EXPECT_EQ(left->GetCurrentIndex(), 0);

    // Without pictures: shown from the first index, clicked without a turn.
    auto* empty = Find<TChangeOnClickObject>("empty");
    EXPECT_EQ(empty->GetCurrentIndex(), 0);
    EXPECT_TRUE(Click(505, 5));
    space->Draw();
}

TEST_F(FadingObjectsTest, ARestoredDialIndexOutsideItsPicturesIsIgnored) {
    Load(R"(<object id="dial" type="change_on_click" cur_idx="1">
              <img filename="square"/><img filename="knob"/><img filename="ring"/>
            </object>)");
    auto* dial = Find<TChangeOnClickObject>("dial");
    for (uint32_t stored : {2u, 3u, 0xFFFFFFFFu}) {
        TBufferBin record;
        dial->TObject::SaveState(record);
        record.WriteU32(stored);
        dial->RestoreState(record);
        EXPECT_EQ(dial->GetCurrentIndex(), 2) << stored;
    }
}

TEST_F(FadingObjectsTest, DialsTurnedByActivationAndTheirParentLocksOnceAllShowTheirPicture) {
    Load(R"(<object id="panel" type="change_on_activatep" idxs="1,0" vae="match">
              <object id="a" type="change_on_activate" alpha_time="0.25">
                <img filename="square"/><img filename="knob"/>
              </object>
              <object id="b" type="change_on_activate" cur_idx="0"><img filename="square"/></object>
            </object>
            <object id="short" type="change_on_activatep" idxs="0">
              <object id="c" type="change_on_activate"><img filename="square"/></object>
              <object id="d" type="change_on_activate"><img filename="square"/></object>
            </object>)");
    auto* a = Find<TChangeOnActivateObject>("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetObjectType(), 76);
    EXPECT_EQ(Find("panel")->GetObjectType(), 77);
    a->Activate();
    Run(0.125f);
    // A second activation during the fade-out changes nothing.
    a->Activate();
    Run(0.125f);
    EXPECT_EQ(a->GetCurrentIndex(), 1);
    EXPECT_EQ(a->GetImages()[1]->GetAlpha(), 0.0f);
    EXPECT_EQ(Take(), Lines{"show match"});
    EXPECT_TRUE(Find("panel")->IsLocked());
    Run(0.25f);
    EXPECT_EQ(a->GetImages()[1]->GetAlpha(), 1.0f);
    // Locked, it fires no more; a parent with fewer wanted pictures than dials never fires.
    Run(1.0f);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(Find("short")->IsLocked());
    space->Draw();
}
