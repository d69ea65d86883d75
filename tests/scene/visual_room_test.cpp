// The animated and effect objects inside a room: made by their keys from a room file,
// running from the room's first show, and their records read back whole by a freshly
// loaded copy of the room.

#include "data/buffer.h"
#include "scene/objects/anim_file_object.h"
#include "scene/objects/anim_object.h"
#include "scene/objects/asterix_object.h"
#include "scene/objects/cadr_items_object.h"
#include "scene/objects/cadr_object.h"
#include "scene/objects/clouds_object.h"
#include "scene/objects/delay_loops_sound_object.h"
#include "scene/objects/hidden_object.h"
#include "scene/objects/light_object.h"
#include "scene/objects/particle_object.h"
#include "scene/objects/rotator_object.h"
#include "scene/objects/show_sequence_object.h"
#include "scene/objects/switcher_object.h"
#include "scene/objects/uv_object.h"
#include "room_fixture.h"

namespace {

const char* const kPond = R"(<room>
  <Common name="pond" animfiles="rooms/ripples.xml"/>
  <Objects>
    <object id="sky" type="cloud" rect="0,0,1366,300" imgclouds="cloud" speed="12"/>
    <object id="sun" type="asterix" active="1" w="80" h="80" x="1100" y="40" rot_time="20"/>
    <object id="reeds" type="cadrobj" anim="reeds" w="64" h="64" tw="256" th="64" frames="4" speed="0.2"/>
    <object id="frogs" type="cadritemsobj" active="1" speed="0.5" count="-1">
      <object id="frog0"/><object id="frog1"/><object id="frog2"/>
    </object>
    <object id="stars" type="seq_show" active="1" showtime="0.5" delaytime="0.25" count="-1">
      <object id="star0"/><object id="star1"/>
    </object>
    <object id="mist" type="hidden" active="1" animtype="flipflop" minalpha="0.3" maxalpha="1" speed="1"/>
    <object id="signs" type="switcher" names="a;b" activate="1" delay="0.75"/>
    <object id="water" type="uvspin_obj" time="4"/>
    <object id="duck" type="animlinemover" filename="duck" test="1">
      <movedat startX="0" startY="500" endX="300" endY="500" time="2"/>
      <movedat sflp="1" endX="0" endY="500" time="2"/>
    </object>
    <object id="lamp" type="light_obj" mint="0.1" maxt="0.3"/>
    <object id="glow" type="particle" particle="particles/glow.ini" active="1" w="40" h="40"/>
    <object id="wheel" type="rotator" active="1" turns="1" time="10"><img filename="wheel"/></object>
    <object id="bell" type="delay_loops_sound" active="1" sound="bell" delays="1.5" loop="-1"/>
    <object id="ripples" type="animfile"/>
  </Objects>
</room>)";

class VisualRoomTest : public RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        Box().WriteFile("assets/rooms/ripples.xml",
                        R"(<a><object id="ring" type="hidden" active="1" a="1" speed="0.5"/></a>)");
        Box().WriteFile("assets/particles/glow.ini", "[Default]\r\nnEmission=20\r\nfLifetime=-1\r\n");
    }
    template <typename T>
    static T* Find(TRoom& room, const std::string& id) {
        T* object = dynamic_cast<T*>(room.FindObject(id));
        EXPECT_NE(object, nullptr) << id;
        return object;
    }
    static void Run(TRoom& room, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) room.Update(1.0f / 60.0f);
    }
};

}  // namespace

TEST_F(VisualRoomTest, EveryClassRunsFromTheRoomsFirstShow) {
    TRoom room;
    Load(room, kPond);
    ASSERT_EQ(room.GetObjects().size(), 14u);
    room.Show();
    Run(room, 2.0f);

    // Without a renderer no picture loads: the clouds have nothing to scroll.
    EXPECT_FLOAT_EQ(Find<TCloudsObject>(room, "sky")->GetOffset(0), 0.0f);
    EXPECT_TRUE(Find<TAsterixObject>(room, "sun")->GetTurn().running);
    EXPECT_TRUE(Find<TCadrObject>(room, "reeds")->GetFrameStrip()->IsPlaying());
    EXPECT_TRUE(Find<TCadrItemsObject>(room, "frogs")->IsActive());
    EXPECT_EQ(Find<TCadrItemsObject>(room, "frogs")->GetCyclesDone(), 1);
    EXPECT_NE(Find<TShowSequenceObject>(room, "stars")->GetPhase(), TShowSequenceObject::kIdle);
    EXPECT_LT(Find<THiddenObject>(room, "mist")->GetAlpha(), 1.0f);
    EXPECT_EQ(Find<TSwitcherObject>(room, "signs")->GetShownIndex(), 1);
    EXPECT_GT(Find<TUVSpinObject>(room, "water")->v1, 0.0f);
    EXPECT_TRUE(Find<TLineMovingAnimObject>(room, "duck")->IsMoving());
    EXPECT_NE(Find<TLightObject>(room, "lamp")->GetAlpha(), 1.0f);
    EXPECT_NE(Find<TParticleObject>(room, "glow")->GetEmitter(), nullptr);
    EXPECT_TRUE(Find<TRotatorObject>(room, "wheel")->IsTurning());
    EXPECT_TRUE(Find<TDelayLoopsSoundObject>(room, "bell")->GetTimer().IsActive());
    // The animation file's objects fill the container and run in it.
    TAnimFileObject* ripples = Find<TAnimFileObject>(room, "ripples");
    ASSERT_EQ(ripples->GetChildren().size(), 1u);
    const auto* ring = dynamic_cast<const THiddenObject*>(ripples->GetChildren()[0].get());
    ASSERT_NE(ring, nullptr);
    EXPECT_FLOAT_EQ(ring->GetAlpha(), 0.0f);
}

TEST_F(VisualRoomTest, AFreshRoomReadsEveryObjectsRecordWhole) {
    TRoom room;
    Load(room, kPond);
    room.Show();
    Run(room, 1.25f);
    TBufferBin saved;
    room.SaveState(saved);

    TRoom fresh;
    Load(fresh, kPond);
    TBufferBin reader;
    for (uint8_t b : saved.Bytes()) reader.WriteByte(b);
    fresh.LoadState(reader);
    const std::string log = Box().ReadFile("Quorvane/Lumovex1/log.txt");
    EXPECT_EQ(log.find("does not fit"), std::string::npos) << log;
    EXPECT_EQ(log.find("ends early"), std::string::npos) << log;
    EXPECT_EQ(Find<TCadrItemsObject>(fresh, "frogs")->GetIndex(), 2);
    EXPECT_TRUE(Find<TCadrItemsObject>(fresh, "frogs")->IsActive());
    EXPECT_EQ(Find<TLineMovingAnimObject>(fresh, "duck")->GetSegmentIndex(), 0);
    EXPECT_TRUE(Find<TLineMovingAnimObject>(fresh, "duck")->IsMoving());
    EXPECT_TRUE(Find<TAsterixObject>(fresh, "sun")->IsStarted());
    // The turn under way when the room was saved ends with the fresh room's first update.
    TRotatorObject* wheel = Find<TRotatorObject>(fresh, "wheel");
    EXPECT_FALSE(wheel->IsTurning());
    EXPECT_FLOAT_EQ(Find<THiddenObject>(fresh, "mist")->GetTarget(), Find<THiddenObject>(room, "mist")->GetTarget());
}
