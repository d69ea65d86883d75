// Sliders, drag sliders and springs; light check buttons, click buttons and mouse-enter
// objects, in a space.

#include "controls_fixture.h"
#include "scene/objects/click_button_object.h"
#include "scene/objects/light_check_button_object.h"
#include "scene/objects/mouse_enter_object.h"
#include "scene/objects/slider_object.h"

namespace {

using Lines = std::vector<std::string>;

class SliderAndButtonObjectsTest : public ControlsTest {
protected:
    // A slider whose track and thumb are centred on its place; with the default length of
    // 200 at (100, 400) the thumb's centre is at x 100 for value 0 and at x 300 for value 1.
    static std::string Slider(const std::string& type, const std::string& attributes, const std::string& id = "s",
                              const std::string& place = R"(x="100" y="400" length="200")") {
        return "<object id=\"" + id + "\" type=\"" + type + "\" " + place + R"( slider="square" thumb="knob" )" +
               attributes + "/>";
    }
    // A press marked as a click, as the drag classes need to end a drag.
    bool PressClick(int32_t x, int32_t y) {
        TSceneMouseEvent event = Event(x, y);
        return space->OnMouseDown(event);
    }
};

}  // namespace

TEST_F(SliderAndButtonObjectsTest, ASliderIsGrabbedOnItsThumbFollowsThePointerAndIsLetGoByASecondClick) {
    if (!EnableSounds({"slide"})) GTEST_SKIP() << "no loopback device or no staged sounds";
    Load(Slider("slider", R"(slide_sound="slide" val="0")"));
    auto* slider = Find<TSliderObject>("s");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetObjectType(), 35);
    EXPECT_EQ(slider->GetThumb().GetX(), 100.0f);
    // A click beside the thumb (on the track) grabs nothing.
    EXPECT_TRUE(Click(115, 400));
    EXPECT_FALSE(slider->IsDragging());

    // Grabbed 3 pixels right of the thumb's centre.
    EXPECT_TRUE(Click(103, 400));
    EXPECT_TRUE(slider->IsDragging());
    Move(203, 420);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
    EXPECT_EQ(slider->GetThumb().GetX(), 200.0f);
    EXPECT_TRUE(Playing("slide"));
    Move(403, 420);
    EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);
    EXPECT_EQ(slider->GetThumb().GetX(), 300.0f);
    Move(53, 420);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.0f);
    EXPECT_EQ(slider->GetThumb().GetX(), 100.0f);
    Move(153, 420);
    // The second click lets go wherever the thumb is.
    EXPECT_TRUE(Click(150, 400));
    EXPECT_FALSE(slider->IsDragging());
    Move(253, 420);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.25f);

    // The value is its record.
    std::unique_ptr<TRecordingSpace> fresh = RoundTrip();
    EXPECT_FLOAT_EQ(dynamic_cast<TSliderObject*>(fresh->FindObject("s"))->GetValue(), 0.25f);
    space->Draw();
}

TEST_F(SliderAndButtonObjectsTest, OnlyOrdinaryClicksOfAnUnlockedSliderGrabAndBadValuesAreIgnored) {
    Load(Slider("slider", R"(val="1.5" def_val="0.75")") +
         Slider("slider", "", "t", R"(x="100" y="500" length="0")") +
         Slider("slider", R"(horiz="0" val="0.5")", "v", R"(x="600" y="400" length="200")"));
    auto* slider = Find<TSliderObject>("s");
    EXPECT_EQ(slider->GetValue(), 0.0f);
    // Another kind of click neither starts nor ends a drag.
    TSceneMouseEvent press = Event(100, 400);
    press.kind = 0;
    slider->OnClick(press);
    EXPECT_FALSE(slider->IsDragging());
    slider->Lock();
    Click(100, 400);
    EXPECT_FALSE(slider->IsDragging());
    slider->Unlock();
    Click(100, 400);
    ASSERT_TRUE(slider->IsDragging());
    slider->OnClick(press);
    EXPECT_TRUE(slider->IsDragging());
    // A drag in progress keeps its value; let go, the slider takes its default.
    slider->ResetToDefault();
    EXPECT_EQ(slider->GetValue(), 0.0f);
    Click(100, 400);
    slider->ResetToDefault();
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.75f);

    // A track without length has one place.
    auto* flat = Find<TSliderObject>("t");
    Click(100, 500);
    ASSERT_TRUE(flat->IsDragging());
    Move(100, 500);
    EXPECT_EQ(flat->GetValue(), 0.0f);
    Move(101, 500);
    EXPECT_EQ(flat->GetValue(), 1.0f);

    // A vertical slider runs down from its place.
    auto* upright = Find<TSliderObject>("v");
    EXPECT_EQ(upright->GetThumb().GetY(), 500.0f);
    EXPECT_EQ(upright->GetThumb().GetX(), 600.0f);
}

TEST_F(SliderAndButtonObjectsTest, DragSlidersFollowOnlyTheDragsTheirContainerHandsThem) {
    Load(R"(<object id="panel" type="transp">)" + Slider("dragslider", "") + R"(</object>)" +
         Slider("springedobj", R"(def_val="0.3" time="0.1")", "spring", R"(x="100" y="600" length="200")"));
    auto* drag = Find<TDragSliderObject>("s");
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->GetObjectType(), 36);
    Click(100, 400);
    ASSERT_TRUE(drag->IsDragging());
    // The room's own moves do not drag it.
    Move(200, 400);
    EXPECT_EQ(drag->GetValue(), 0.0f);
    TSceneMouseEvent to = MouseAt(200, 400);
    Find("panel")->OnMouseDrag(to);
    EXPECT_FLOAT_EQ(drag->GetValue(), 0.5f);
    // A plain press leaves it held; a press marked as a click lets it go, and the next
    // drag moves nothing.
    Press(200, 400);
    EXPECT_TRUE(drag->IsDragging());
    PressClick(200, 400);
    EXPECT_FALSE(drag->IsDragging());
    TSceneMouseEvent further = MouseAt(250, 400);
    EXPECT_FALSE(Find("panel")->OnMouseDrag(further));
    EXPECT_FLOAT_EQ(drag->GetValue(), 0.5f);

    // A spring goes back to its default after every press.
    auto* spring = Find<TSpringedObject>("spring");
    EXPECT_EQ(spring->GetObjectType(), 37);
    Click(100, 600);
    TSceneMouseEvent pull = MouseAt(300, 600);
    spring->OnMouseDrag(pull);
    EXPECT_FLOAT_EQ(spring->GetValue(), 1.0f);
    TSceneMouseEvent release = Event(300, 600);
    spring->OnMouseDown(release);
    EXPECT_FALSE(spring->IsDragging());
    Run(0.0625f);
    EXPECT_GT(spring->GetValue(), 0.3f);
    EXPECT_LT(spring->GetValue(), 1.0f);
    RoundTrip();
    Run(0.0625f);
    EXPECT_FLOAT_EQ(spring->GetValue(), 0.3f);
    EXPECT_FALSE(spring->GetSpring().running);
}

TEST_F(SliderAndButtonObjectsTest, ALightCheckButtonPushesWithACountedClickAndPopsOutByItselfOnlyWhilePushed) {
    const std::string button = R"(<object id="b" type="light_checkbutton" unpushtime="2" sound="clack" uac="pressed"
                                          vae="popped" %>
              <normal_image filename="square" x="100" y="100"/>
              <pushed_image filename="ring" x="100" y="100"/>
            </object>)";
    const auto with = [&](const std::string& attributes) {
        std::string text = button;
        text.replace(text.find('%'), 1, attributes);
        return text;
    };
    Load(with(""));
    auto* b = Find<TLightCheckButtonObject>("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetObjectType(), 27);
    EXPECT_TRUE(Click(130, 130));
    EXPECT_TRUE(b->IsPushed());
    EXPECT_EQ(Take(), (Lines{"unlock pressed", "clicked b", "click b"}));
    // The counted push plays its sound once.
    EXPECT_EQ(space->sounds, Lines{"clack"});
    // Pushed, only the pushed picture answers: the ring, hollow in its middle.
    EXPECT_FALSE(Click(120, 120));
    EXPECT_TRUE(b->IsPushed());
    EXPECT_TRUE(b->HitTestSelf(120, 120));
    EXPECT_FALSE(b->HitTestSelf(145, 120));
    Run(2.0f);
    EXPECT_FALSE(b->IsPushed());
    EXPECT_EQ(Take(), Lines{"show popped"});

    // Released by a second click: the sound again, no counted click, and no event later.
    Click(130, 130);
    Take();
    space->sounds.clear();
    EXPECT_TRUE(Click(105, 105));
    EXPECT_FALSE(b->IsPushed());
    EXPECT_EQ(space->sounds, Lines{"clack"});
    EXPECT_EQ(b->clickCounter, 1);
    Run(3.0f);
    EXPECT_TRUE(Take().empty());
    space->Draw();

    // Locked, it ignores clicks.
    b->Lock();
    TSceneMouseEvent click = Event(130, 130);
    EXPECT_FALSE(b->OnClick(click));
    EXPECT_FALSE(b->IsPushed());

    // The second kind pops out without an event when it is unlocked.
    Load(R"(<object id="c" type="light_checkbutton2" pushed="1" locked="1" unpushtime="1" vae="popped">
              <normal_image filename="square"/><pushed_image filename="knob"/>
            </object>)");
    auto* c = Find<TLCBResetOnUnlockObject>("c");
    EXPECT_EQ(c->GetObjectType(), 28);
    EXPECT_TRUE(c->IsPushed());
    c->Unlock();
    EXPECT_FALSE(c->IsPushed());
    Run(2.0f);
    EXPECT_TRUE(Take().empty());
    RoundTrip();
}

TEST_F(SliderAndButtonObjectsTest, AClickButtonShowsItsSecondPictureFromAnAcceptedClickToTheNextPress) {
    Load(R"(<object id="b" type="click_button">
              <img filename="square" x="0" y="0"/><img filename="knob" x="0" y="0"/>
            </object>
            <object id="one" type="click_button"><img filename="square" x="200" y="0"/></object>)");
    auto* b = Find<TClickButtonObject>("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetObjectType(), 75);
    EXPECT_TRUE(Click(30, 30));
    EXPECT_TRUE(b->IsPushed());
    // Its second picture is the small one now.
    EXPECT_FALSE(b->HitTestSelf(30, 30));
    EXPECT_TRUE(Press(5, 5));
    EXPECT_FALSE(b->IsPushed());
    EXPECT_FALSE(Click(500, 500));
    EXPECT_FALSE(b->IsPushed());

    // One picture only: the missing second one shows and hits nothing.
    auto* one = Find<TClickButtonObject>("one");
    EXPECT_TRUE(Click(210, 10));
    EXPECT_TRUE(one->IsPushed());
    EXPECT_FALSE(one->HitTestSelf(210, 10));
    space->Draw();
    RoundTrip();
}

TEST_F(SliderAndButtonObjectsTest, AMouseEnterObjectShowsItsHighlightWhileThePointerIsOverOrItIsSelected) {
    Load(R"(<object id="m" type="mouse_enter" x="0" y="0" w="50" h="50" cob="1" canselect="1"
                    soundmouseenter="in" soundmouseleave="out">
              <object id="glow" x="0" y="0" w="50" h="50"/>
            </object>
            <object id="plain" type="mouse_enter" x="100" y="0" w="50" h="50" cob="1"/>)");
    auto* m = Find<TMouseEnterObject>("m");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetObjectType(), 84);
    TObject* glow = Find("glow");
    EXPECT_FALSE(glow->IsVisible());
    Move(10, 10);
    EXPECT_TRUE(m->IsPointerOver());
    EXPECT_TRUE(glow->IsVisible());
    EXPECT_EQ(space->sounds, Lines{"in"});
    Click(10, 10);
    EXPECT_TRUE(m->IsSelected());
    Move(300, 300);
    EXPECT_EQ(space->sounds, (Lines{"in", "out"}));
    EXPECT_FALSE(glow->IsVisible());
    // Away, the highlight shows the selection.
    space->Draw();
    EXPECT_TRUE(glow->IsVisible());
    Move(10, 10);
    Click(10, 10);
    Move(300, 300);
    space->Draw();
    EXPECT_FALSE(glow->IsVisible());

    // Without children only its flags change.
    Move(110, 10);
    EXPECT_TRUE(Find<TMouseEnterObject>("plain")->IsPointerOver());
    RoundTrip();
}
