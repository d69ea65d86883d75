// A room while it runs: pockets opening and closing over it, input routed to the open
// pocket, its reports turned into transitions and commands, hints and its frame.

#include "data/buffer.h"
#include "game/effect_hint.h"
#include "gfx/fader.h"
#include "scene/hint_effects.h"
#include "scene/scene_mouse_event.h"
#include "scene/show_pocket_effector.h"
#include "room_fixture.h"

namespace {

const char* const kHall = R"(<room>
  <Common name="hall" cliprect="0.0.1000.700"/>
  <Objects>
    <object id="floor" w="1000" h="700"/>
    <object id="desklid" x="100" y="100" w="200" h="100" cob="1" pocket="desk" room="attic"/>
    <object id="chest" x="400" y="100" w="100" h="100" cob="1" pocket="chest"/>
    <object id="painting" x="600" y="100" w="100" h="100" cob="1" dialog="lady" dialog2="ghost"/>
    <object id="hatch" x="600" y="300" w="100" h="100" cob="1" room="attic"/>
    <object id="phone" x="600" y="500" w="100" h="100" cob="1" dialog2="butler"/>
    <object id="saw" x="800" y="500" w="50" h="50" cob="1" pocket="box"/>
  </Objects>
  <pockets>
    <pocket name="desk" appeartime="0" disappeartime="0">
      <object id="paper" x="150" y="150" w="50" h="50" cob="1" pocket="drawer"/>
      <pocket name="drawer" appeartime="0" disappeartime="0">
        <object id="pen" x="160" y="160" w="10" h="10" cob="1"/>
      </pocket>
    </pocket>
    <pocket name="chest" activateshadow="0">
      <object id="coin" x="420" y="120" w="20" h="20" cob="1"/>
    </pocket>
    <pocket name="box" caatt="1" appeartime="0" disappeartime="0">
      <object id="gem" x="820" y="520" w="10" h="10" cob="1" tools="gem" soundtool=""/>
      <object id="plank" x="810" y="530" w="10" h="10" tool="saw" cob="1"/>
    </pocket>
  </pockets>
</room>)";

class RoomRuntimeTest : public RoomTest {
protected:
    bool Click(TRoom& room, int32_t x, int32_t y) {
        TSceneMouseEvent event = MouseAt(x, y);
        return room.OnClick(event);
    }
    TPocket* Pocket(TRoom& room, const std::string& name) { return static_cast<TPocket*>(room.FindPocket(name)); }
};

}  // namespace

TEST_F(RoomRuntimeTest, APlainClickOpensThePocketOverTheRoom) {
    TRoom room;
    Load(room, kHall);
    room.Show();
    EXPECT_TRUE(Click(room, 150, 120));
    TPocket* desk = Pocket(room, "desk");
    ASSERT_EQ(room.GetOpenPocket(), desk);
    EXPECT_TRUE(desk->IsOpen());
    EXPECT_TRUE(HasPair("IHelpShown", "WAS_SHOW_POCKET"));
    // The pocket wins over the room transition of the same object.
    EXPECT_FALSE(HasPair("IHelpShown", "WAS_ENTER_ROOM"));
    // The zoom point is the object's centre, kept for later openings.
    EXPECT_EQ(desk->startX, 200.0f);
    EXPECT_EQ(desk->startY, 150.0f);
    ASSERT_NE(room.GetShadow(), nullptr);
    // Without a zoom time nothing is scaled.
    EXPECT_EQ(desk->GetScaleX(), 1.0f);

    // A click the pocket does not take asks to close it and reaches no room object.
    ClearGameCommands();
    EXPECT_FALSE(Click(room, 650, 150));
    EXPECT_EQ(Commands(), std::vector<std::string>{"undoneclosepocket 100"});
    EXPECT_FALSE(HasPair("IHelpShown", "WAS_ENTER_ROOM"));
    // Input goes to the pocket.
    EXPECT_EQ(room.ObjectAt(170, 170)->GetName(), "paper");

    room.ClosePocket(false);
    EXPECT_EQ(room.GetOpenPocket(), nullptr);
    EXPECT_EQ(room.GetShadow(), nullptr);
    EXPECT_TRUE(HasPair("PH", "hall.desk"));
    room.ShowPocket(desk, 10, 10);
    EXPECT_EQ(desk->startX, 200.0f);
}

TEST_F(RoomRuntimeTest, HideClosesNestedPocketsInnermostFirst) {
    InstallController();
    TRoom room;
    Load(room, kHall);
    room.Show();
    Click(room, 150, 120);
    Click(room, 170, 170);
    TPocket* desk = Pocket(room, "desk");
    ASSERT_EQ(desk->GetOpenPocket(), Pocket(room, "drawer"));
    // One shadow: the outermost room's.
    EXPECT_EQ(desk->GetShadow(), nullptr);
    controller.lines.clear();
    room.Hide();
    EXPECT_EQ(controller.lines, (std::vector<std::string>{"drawer hidden", "desk hidden", "hall hidden"}));
    EXPECT_EQ(room.GetOpenPocket(), nullptr);
    EXPECT_TRUE(HasPair("PH", "desk.drawer"));
    // Hiding again adds no second pair.
    const size_t pairs = GetUserInfo()->GetPairs().size();
    Pocket(room, "drawer")->Hide();
    EXPECT_EQ(GetUserInfo()->GetPairs().size(), pairs);
}

TEST_F(RoomRuntimeTest, AZoomingPocketStaysOpenUntilItsClosingZoomEnds) {
    TRoom room;
    Load(room, kHall);
    room.Show();
    Click(room, 450, 150);
    TPocket* chest = Pocket(room, "chest");
    ASSERT_EQ(room.GetOpenPocket(), chest);
    // No shadow for this pocket; its zoom starts from a fifth of its size.
    EXPECT_EQ(room.GetShadow(), nullptr);
    EXPECT_FLOAT_EQ(chest->GetScaleX(), 0.2f);
    EXPECT_TRUE(chest->TexturesLoaded());
    for (int i = 0; i < 20; ++i) room.Update(1.0f / 30.0f);
    EXPECT_FLOAT_EQ(chest->GetScaleX(), 1.0f);

    room.ClosePocket(false);
    EXPECT_EQ(room.GetOpenPocket(), chest);
    EXPECT_FALSE(chest->IsOpen());
    room.Update(0.1f);
    EXPECT_EQ(room.GetOpenPocket(), chest);
    for (int i = 0; i < 10; ++i) room.Update(0.1f);
    EXPECT_EQ(room.GetOpenPocket(), nullptr);
    EXPECT_FALSE(chest->TexturesLoaded());
    EXPECT_EQ(chest->GetZoom()->GetTarget(), nullptr);
}

TEST_F(RoomRuntimeTest, TransitionsOfObjectsWithoutAPocket) {
    InstallController();
    TRoom room;
    Load(room, kHall);
    room.Show();
    controller.lines.clear();
    Click(room, 650, 150);
    // "dialog" wins over "dialog2".
    EXPECT_EQ(Commands(), std::vector<std::string>{"dialog 300 lady"});
    Click(room, 650, 550);
    EXPECT_EQ(Commands().back(), "dialog2 300 personages/butler");
    Click(room, 650, 350);
    EXPECT_EQ(controller.lines, std::vector<std::string>{"hall room attic"});
    EXPECT_TRUE(HasPair("IHelpShown", "WAS_ENTER_ROOM"));
}

TEST_F(RoomRuntimeTest, ClicksOutsideTheClipRectangleAndWhileBlockedAreRefused) {
    TRoom room;
    Load(room, kHall);
    room.Show();
    EXPECT_FALSE(Click(room, 1100, 120));
    EXPECT_EQ(room.GetOpenPocket(), nullptr);
    room.BlockInput();
    EXPECT_FALSE(Click(room, 150, 120));
    room.UnblockInput();
    EXPECT_TRUE(Click(room, 150, 120));
}

TEST_F(RoomRuntimeTest, APocketWhoseToolsAreAllTakenAsksToClose) {
    TRoom room;
    Load(room, kHall);
    room.Show();
    Click(room, 820, 520);
    TPocket* box = Pocket(room, "box");
    ASSERT_EQ(room.GetOpenPocket(), box);
    // The saw opens the box once the plank in it needs it.
    EXPECT_EQ(room.FindObject("saw")->GetPocketTools(), TNameList{"saw"});
    // Handing out the gem takes the box's last tool: it asks to close, although a request
    // is already queued.
    ClearGameCommands();
    PostGameCommand(TGameCommand("closepocket", 500, ""), false);
    Click(room, 822, 522);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"closepocket 500", "closepocket 150"}));
}

TEST_F(RoomRuntimeTest, UnlockingAnObjectInAPocketLetsItsOpenerTakeTheTool) {
    TRoom room;
    Load(room, kHall);
    TObject* plank = room.FindObject("plank");
    plank->Lock();
    room.SetToolsToOpenPocketAuto();
    EXPECT_TRUE(room.FindObject("saw")->GetPocketTools().empty());
    plank->Unlock();
    room.UnlockObjects(TObjectGroup{TObjectPath{"hall", "box", "plank"}});
    EXPECT_EQ(room.FindObject("saw")->GetPocketTools(), TNameList{"saw"});
}

TEST_F(RoomRuntimeTest, GoBackIsPostedOnceWhenEveryToolIsTaken) {
    TRoom room;
    Load(room, R"(<r><Common name="yard" closeafteralltoolstakenupdate="1"/>
                   <Objects><object id="well" w="10" h="10"/></Objects></r>)");
    room.Update(0.1f);
    room.Update(0.1f);
    EXPECT_EQ(Commands(), std::vector<std::string>{"goback 100"});
    EXPECT_FALSE(room.ClosesAfterAllToolsTakenOnUpdate());
}

TEST_F(RoomRuntimeTest, RequestCloseRunsTheInnermostPocketsCompletion) {
    TRoom room;
    Load(room, kHall);
    room.Show();
    Click(room, 150, 120);
    Click(room, 170, 170);
    // The desk answers that its drawer completed; the hall answers as asked.
    EXPECT_FALSE(room.RequestClose(false));
    EXPECT_TRUE(HasPair("PD", "desk.drawer"));
    EXPECT_FALSE(HasPair("PD", "hall.desk"));
    room.GetOpenPocket()->ClosePocket(false);
    EXPECT_TRUE(room.RequestClose(false));
    EXPECT_TRUE(HasPair("PD", "hall.desk"));
}

TEST_F(RoomRuntimeTest, AHintPointsAtTheOneCandidateOrBack) {
    TRoom room;
    Load(room, R"(<r><Common name="yard" back_hint_x="30" back_hint_y="40"/>
                   <Objects><object id="ground" w="10" h="10"/>
                   <object id="pot" x="100" y="200" w="40" h="60" tools="key" hpx="5"/></Objects></r>)");
    EXPECT_TRUE(room.UseHint());
    ASSERT_NE(room.GetTransientEffect(0), nullptr);
    EXPECT_EQ(room.GetHintPoint().x, 125);
    EXPECT_EQ(room.GetHintPoint().y, 230);
    EXPECT_TRUE(room.IsHintUsed());
    EXPECT_TRUE(room.GetSecondStateFlag());

    // With nothing to hint, the back arrow shows where the room says.
    room.FindObject("pot")->Lock();
    EXPECT_TRUE(room.UseHint());
    EXPECT_NE(dynamic_cast<TEffectBackHint*>(room.GetTransientEffect(0)), nullptr);
    EXPECT_FALSE(room.GetSecondStateFlag());
}

namespace {

// A map's registry of rooms by name; no current space.
struct TRoomsRegistry : TGameSpaceRegistry {
    std::vector<TGameSpace*> rooms;

    TGameSpace* Find(const std::string& name) override {
        for (TGameSpace* room : rooms) {
            if (!name.empty() && room->GetName() == name) return room;
        }
        return nullptr;
    }
};

}  // namespace

TEST_F(RoomRuntimeTest, RoomsThatListEachOtherAreAskedOnceEachForHintsAnywhere) {
    TRoom a;
    TRoom b;
    TRoom c;
    LoadFixture(a, "ring_a.xml");
    LoadFixture(b, "ring_b.xml");
    LoadFixture(c, "ring_c.xml");
    TRoomsRegistry registry;
    registry.rooms = {&a, &b, &c};
    GetEngineContext().spaceRegistry = &registry;
    // Both gates lead to the cellar, which has work of its own; the pair has none but
    // what lies beyond it, which the second room reaches.
    EXPECT_TRUE(c.HasHintsAnywhere());
    EXPECT_TRUE(b.HasHintsAnywhere());
    EXPECT_TRUE(a.HasHintsAnywhere());
    GetEngineContext().spaceRegistry = nullptr;
}

TEST_F(RoomRuntimeTest, TheTakerOfAToolIsTheObjectThatNeedsWhatTheHintedObjectHandsOut) {
    TRoom room;
    LoadFixture(room, "keydoor.xml");
    TObject* pot = room.FindObject("pot");
    TObject* door = room.FindObject("door");
    std::vector<TObject*> takers;
    EXPECT_TRUE(room.FindToolTakers({pot, door, room.FindObject("rug")}, takers));
    ASSERT_EQ(takers.size(), 3u);
    // The door inside its frame takes the pot's key, though the rug comes after it.
    EXPECT_EQ(takers[0], door);
    // The door hands nothing out, nor does the rug.
    EXPECT_EQ(takers[1], nullptr);
    EXPECT_EQ(takers[2], nullptr);

    // The hint points from the pot to the door.
    EXPECT_TRUE(room.UseHint());
    const auto* toTaker = dynamic_cast<const EffectHint*>(room.GetTransientEffect(1));
    ASSERT_NE(toTaker, nullptr);
    EXPECT_EQ(toTaker->GetOwner(), door);
}

TEST_F(RoomRuntimeTest, AMoverActiveFromTheStartCallsAtEveryPositionOnceTheRoomIsEntered) {
    TRoom room;
    LoadFixture(room, "ferry.xml");
    room.Show();
    TObject* ferry = room.FindObject("ferry");
    for (int i = 0; i < 4; ++i) room.Update(0.25f);
    EXPECT_FLOAT_EQ(ferry->GetBaseX(), 100.0f);
    EXPECT_EQ(Commands(), std::vector<std::string>{"landed 1"});
    ClearGameCommands();
    for (int i = 0; i < 2; ++i) room.Update(0.25f);
    EXPECT_FLOAT_EQ(ferry->GetBaseX(), 150.0f);

    // Saved half way to the last landing, a fresh room goes on from there.
    TBufferBin saved;
    room.SaveState(saved);
    TRoom again;
    LoadFixture(again, "ferry.xml");
    again.LoadState(saved);
    again.Show();
    TObject* restored = again.FindObject("ferry");
    EXPECT_FLOAT_EQ(restored->GetBaseX(), 150.0f);
    for (int i = 0; i < 2; ++i) again.Update(0.25f);
    EXPECT_FLOAT_EQ(restored->GetBaseX(), 200.0f);
    EXPECT_EQ(Commands(), std::vector<std::string>{"landed 1"});
}
