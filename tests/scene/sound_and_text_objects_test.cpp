// Sound objects, dialog triggers, text labels and text-info objects with their image
// switcher, in a space.

#include "controls_fixture.h"
#include "scene/objects/dialog_object.h"
#include "scene/objects/sound_object.h"
#include "scene/objects/text_info_object.h"
#include "scene/objects/text_object.h"
#include "ui/simple_text_image.h"

namespace {

using Lines = std::vector<std::string>;

class SoundAndTextObjectsTest : public ControlsTest {};

}  // namespace

TEST_F(SoundAndTextObjectsTest, ASoundObjectPlaysWhileUnlockedAndItsRoomIsShown) {
    if (!EnableSounds({"hum", "drip"})) GTEST_SKIP() << "no loopback device or no staged sounds";
    Load(R"(<object id="hum" type="sound_obj"/><object id="drip" type="sound_obj" locked="1"/>)");
    EXPECT_EQ(Find("hum")->GetObjectType(), 54);
    EXPECT_TRUE(Playing("hum"));
    EXPECT_FALSE(Playing("drip"));
    Find("drip")->Unlock();
    EXPECT_TRUE(Playing("drip"));
    Find("hum")->Lock();
    EXPECT_FALSE(Playing("hum"));

    // Hiding the room stops every sound object; showing it again starts the unlocked ones.
    for (const auto& object : space->GetObjects()) object->OnHide();
    EXPECT_FALSE(Playing("drip"));
    for (const auto& object : space->GetObjects()) object->Refresh();
    EXPECT_TRUE(Playing("drip"));
    EXPECT_FALSE(Playing("hum"));
}

TEST_F(SoundAndTextObjectsTest, AnActivatedDialogObjectClicksItselfOnEachRefreshWhileItHasClicks) {
    Load(R"(<object id="talk" type="dialog_obj" x="500" y="300" w="10" h="10" maxclicks="1" uac="speaker"
                    dialog="chat"/>
            <object id="again" type="dialog_obj" x="600" y="300" w="10" h="10" uac="first;second"/>)");
    auto* talk = Find<TDialogObject>("talk");
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->GetObjectType(), 56);
    // Not activated: a refresh clicks nothing.
    talk->Refresh();
    EXPECT_TRUE(Take().empty());

    talk->Activate();
    talk->Refresh();
    EXPECT_EQ(Take(), (Lines{"unlock speaker", "clicked talk", "click talk"}));
    EXPECT_FALSE(talk->IsVisible());
    EXPECT_EQ(talk->hitThreshold, 0);
    // One click allowed: later refreshes do nothing.
    talk->Refresh();
    EXPECT_TRUE(Take().empty());

    // Without a limit it clicks on every refresh, group after group.
    TObject* again = Find("again");
    again->Activate();
    again->Refresh();
    again->Refresh();
    EXPECT_EQ(Take(), (Lines{"unlock first", "clicked again", "click again", "unlock second", "clicked again",
                             "click again"}));
    // The record keeps the activation.
    std::unique_ptr<TRecordingSpace> fresh = RoundTrip();
    EXPECT_TRUE(dynamic_cast<TDialogObject*>(fresh->FindObject("again"))->IsActivated());

    // The self-click lands on the base position: a space offset moves the rectangle away.
    space->SetOffset(30.0f, 0.0f);
    again->Refresh();
    EXPECT_TRUE(Take().empty());
}

TEST_F(SoundAndTextObjectsTest, ATextObjectShowsTheLabelItsElementDescribesWhereTheLabelStands) {
    Load(R"(<object id="label" type="text_obj">
              <object name="text" type="imagetext" x="40" y="50" w="200" h="30" valign="-1" halign="-1"
                      text="Hello"/>
            </object>
            <object id="plain" type="text_obj" x="70" y="80"/>)");
    auto* label = Find<TTextObject>("label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetObjectType(), 68);
    ASSERT_NE(label->GetLabel(), nullptr);
    EXPECT_EQ(label->GetLabel()->GetText(), u"Hello");
    EXPECT_EQ(label->GetBaseX(), 40.0f);
    EXPECT_EQ(label->GetBaseY(), 50.0f);
    // The box is a label's description, not a scene object of the space.
    EXPECT_TRUE(label->GetChildren().empty());

    label->SetPosition(10.7f, 20.2f, true);
    EXPECT_EQ(label->GetLabel()->GetX(), 10);
    EXPECT_EQ(label->GetLabel()->GetY(), 20);
    // Bytes are characters: a two-byte letter shows as two.
    label->SetText("\xC3\xA9!");
    EXPECT_EQ(label->GetLabel()->GetText(), (std::u16string{0xC3, 0xA9, u'!'}));

    // Without a "text" box the label keeps its defaults and the object takes its place.
    auto* plain = Find<TTextObject>("plain");
    EXPECT_EQ(plain->GetLabel()->GetText(), u"");
    EXPECT_EQ(plain->GetBaseX(), static_cast<float>(plain->GetLabel()->GetX()));
    space->Draw();
}

TEST_F(SoundAndTextObjectsTest, ATextInfoSwitchShowsAndHitsItsSwitcherImageAndKeepsItInItsRecord) {
    Load(R"(<object id="note" type="textinfo" text="RoomNote"/>
            <object id="lamp" type="textinfoswitch" text="LampNote" preview="knob" previewx="5" previewy="6">
              <image_switcher flag="1">
                <image filename="square" x="0" y="0"/>
                <image filename="knob" x="100" y="0"/>
              </image_switcher>
            </object>
            <object id="bare" type="textinfoswitch"/>)");
    EXPECT_EQ(Find<TTextInfoObject>("note")->GetText(), "RoomNote");
    EXPECT_EQ(Find("note")->GetObjectType(), 49);
    auto* lamp = Find<TTextInfoSwitchImageObject>("lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->GetObjectType(), 50);
    EXPECT_EQ(lamp->GetText(), "LampNote");
    EXPECT_EQ(lamp->Preview().GetTextureName(), "textures/controls/knob");
    EXPECT_TRUE(lamp->Preview().GetTexture());

    // The second image is shown and hit; the object's own image does not count.
    EXPECT_TRUE(lamp->Switcher().ShowsSecond());
    EXPECT_TRUE(lamp->HitTestSelf(105, 5));
    EXPECT_FALSE(lamp->HitTestSelf(5, 5));
    EXPECT_EQ(lamp->Switcher().GetCentre().x, 20);
    EXPECT_TRUE(Click(105, 5));
    EXPECT_TRUE(Reported("click lamp"));

    lamp->Switcher().SetEnabled(false);
    std::unique_ptr<TRecordingSpace> fresh = RoundTrip();
    auto* restored = dynamic_cast<TTextInfoSwitchImageObject*>(fresh->FindObject("lamp"));
    EXPECT_TRUE(restored->Switcher().ShowsSecond());
    EXPECT_FALSE(restored->Switcher().IsEnabled());
    EXPECT_TRUE(restored->Switcher().Toggle());
    EXPECT_FALSE(restored->Switcher().ShowsSecond());

    // Without a switcher nothing is shown or hit.
    EXPECT_FALSE(Find<TTextInfoSwitchImageObject>("bare")->HitTestSelf(5, 5));
    space->Draw();
}
