// Every class of controls inside a room: for each, a small room file holding a pad object
// and the class's fragment is loaded by a room, textured and shown, clicked twice on the
// object with updates of fixed steps in between, and saved; a second room of the same file
// reads the record back and saves the same bytes. Event 0 of each fragment (or, where a
// class has no event a click reaches, its click list) shows "fired", which the room's
// recording controller writes down (with the path the room gives it, controls.fired).

#include "controls_fixture.h"
#include "room_fixture.h"
#include "scene/room.h"

namespace {

// One row of the table: a fragment, where it is clicked and what must come of it. The objects text
// may nest children but must hold exactly one top-level object, since the test expects the pad and
// one more. The key and the kind are both checked because kinds repeat: morph_obj and
// double_morph_obj both answer 51, and several classes answer 0. The flag fires is tested both
// ways: finder_mover names "fired" in its vae, yet its row says two clicks must not show it.
struct TFragment {
    const char* key;
    int32_t kind;
    const char* objects;
    // The point of both clicks, in room coordinates. It need not lie on the object: dialog_obj
    // stands at (500, 300), is clicked at (0, 0) and still has to fire.
    int32_t x;
    int32_t y;
    bool fires;
};

// The objects stand at (500, 300); "square" is 40 x 40 and "knob" 10 x 10.
const TFragment kFragments[] = {
    {"transp", 40, R"(<object id="it" type="transp"><object x="500" y="300" w="40" h="40" cob="1"/></object>)", 510,
     310, false},
    {"sound_obj", 54, R"(<object id="it" type="sound_obj"/>)", 510, 310, false},
    {"dialog_obj", 56, R"(<object id="it" type="dialog_obj" x="500" y="300" w="40" h="40" active="1" vac="fired"/>)",
     0, 0, true},
    {"text_obj", 68,
     R"(<object id="it" type="text_obj"><object name="text" type="imagetext" x="500" y="300" w="90" h="20"
        text="Hello"/></object>)",
     510, 310, false},
    {"textinfo", 49, R"(<object id="it" type="textinfo" text="Note"/>)", 510, 310, false},
    {"textinfoswitch", 50,
     R"(<object id="it" type="textinfoswitch" vac="fired"><image_switcher><image filename="square" x="500" y="300"/>
        <image filename="knob" x="500" y="300"/></image_switcher></object>)",
     510, 310, true},
    {"mover", 0,
     R"(<object id="it" type="mover" w="40" h="40" cob="1" poss="500,300;600,300" time="0.5" vae="fired"/>)",
     510, 310, true},
    {"target", 85, R"(<object id="it" type="target" x="500" y="300" w="40" h="40" cob="1" vac="fired"/>)", 510, 310,
     true},
    {"finder_mover", 0,
     R"(<object id="it" type="finder_mover" w="40" h="40" cob="1" poss="500,300;600,300" count="4" curcount="1"
        vae="fired"><object type="text_obj"/></object>)",
     510, 310, false},
    {"arc_mover", 13,
     R"(<object id="it" type="arc_mover" name="knob" rectX="450" rectY="250" rectW="100" rectH="100" sweepAngle="90"
        time="0.5" play="1" vae="fired"/>)",
     510, 310, true},
    {"trajectorymovercadr2", 0,
     R"(<object type="trajectorymovercadr2" trtype="1" points="500,300;600,300" movetime="1"
        filename="textures/controls/square" frames="1" cadrw="40" cadrh="40"/>)",
     510, 310, false},
    {"slider", 35,
     R"(<object id="it" type="slider" x="500" y="300" length="100" slider="square" thumb="knob" vac="fired"/>)",
     500, 300, true},
    {"dragslider", 36,
     R"(<object id="it" type="dragslider" x="500" y="300" length="100" slider="square" thumb="knob" vac="fired"/>)",
     500, 300, true},
    {"springedobj", 37,
     R"(<object id="it" type="springedobj" x="500" y="300" length="100" slider="square" thumb="knob" def_val="0.5"
        vac="fired"/>)",
     500, 300, true},
    {"light_checkbutton", 27,
     R"(<object id="it" type="light_checkbutton" unpushtime="0.5" vae="fired"><normal_image filename="square" x="500"
        y="300"/><pushed_image filename="square" x="500" y="300"/></object>)",
     510, 310, true},
    {"light_checkbutton2", 28,
     R"(<object id="it" type="light_checkbutton2" unpushtime="0.5" vae="fired"><normal_image filename="square" x="500"
        y="300"/><pushed_image filename="square" x="500" y="300"/></object>)",
     510, 310, true},
    {"click_button", 75,
     R"(<object id="it" type="click_button" vac="fired"><img filename="square" x="500" y="300"/>
        <img filename="knob" x="500" y="300"/></object>)",
     505, 305, true},
    {"mouse_enter", 84,
     R"(<object id="it" type="mouse_enter" x="500" y="300" w="40" h="40" cob="1" canselect="1" vac="fired">
        <object x="500" y="300" w="40" h="40"/></object>)",
     510, 310, true},
    {"clockarrow", 20,
     R"(<object id="it" type="clockarrow" name="square" x="520" y="320" tcx="20" tcy="20" rightangle="0"
        vae="fired"/>)",
     530, 330, true},
    {"limitedarrow", 29,
     R"(<object id="it" type="limitedarrow" name="square" x="520" y="320" tcx="20" tcy="20" rightangle="0"
        lbound="300" ubound="60" vae="fired"/>)",
     530, 330, true},
    {"clock", 21,
     R"(<object id="it" type="clock" x="480" y="280" w="80" h="80" cob="1" vae="fired"><object type="clockarrow"
        name="square" x="520" y="320" tcx="20" tcy="20" rightangle="0"/></object>)",
     530, 330, true},
    {"moving_clock_arrow", 30,
     R"(<object id="it" type="moving_clock_arrow" name="knob" x="500" y="300" tcx="5" tcy="5" div_num="4"
        time_per_div="0.5"/>)",
     500, 300, false},
    {"morph_obj", 51, R"(<object id="it" type="morph_obj" name="square" mname="knob" x="500" y="300" time="0.25"/>)",
     510, 310, false},
    {"double_morph_obj", 51,
     R"(<object id="it" type="double_morph_obj" name="square" mname="knob" x="500" y="300" time="0.25"/>)", 510, 310,
     false},
    {"morph_obj2", 52,
     R"(<object id="it" type="morph_obj2" mname1="square" mname2="knob" x1="500" y1="300" x2="500" y2="300"
        time="0.25" pause="0.25"/>)",
     510, 310, false},
    {"blending_obj", 63, R"(<object id="it" type="blending_obj" name="square" x="500" y="300" time="0.25" active="1"
        vae="fired"/>)",
     510, 310, true},
    {"group", 42,
     R"(<object id="it" type="group" vac="fired"><object x="500" y="300" w="40" h="40" cob="1"/></object>)",
     510, 310, true},
    {"fgroup", 42,
     R"(<object id="it" type="fgroup" vae="fired"><object x="500" y="300" w="40" h="40" cob="1" maxclicks="1"/>
        </object>)",
     510, 310, true},
    {"bring_to_top", 41,
     R"(<object id="it" type="bring_to_top" vac="fired"><object x="500" y="300" w="40" h="40" cob="1"/>
        <object x="480" y="300" w="40" h="40" cob="1"/></object>)",
     510, 310, true},
    {"me_group", 55,
     R"(<object id="it" type="me_group" vac="fired"><object x="500" y="300" w="40" h="40" cob="1"/></object>)", 510,
     310, true},
    {"shape", 45, R"(<object id="it" type="shape" points="500.300;540.300;540.340;500.340" vac="fired"/>)", 510, 310,
     true},
    {"multytool", 0, R"(<object id="it" type="multytool" x="500" y="300" w="40" h="40" cob="1" vac="fired"/>)", 510,
     310, true},
    {"change_on_click", 70,
     R"(<object id="it" type="change_on_click" vac="fired"><img filename="square" x="500" y="300"/>
        <img filename="square" x="500" y="300"/></object>)",
     510, 310, true},
    {"change_on_clickp", 71,
     R"(<object id="it" type="change_on_clickp" vae="fired"><object type="change_on_click" correct_idx="1">
        <img filename="square" x="500" y="300"/><img filename="square" x="500" y="300"/></object></object>)",
     510, 310, true},
    {"change_on_activate", 76,
     R"(<object id="it" type="change_on_activate" active="1"><img filename="square" x="500" y="300"/>
        <img filename="knob" x="500" y="300"/></object>)",
     510, 310, false},
    {"change_on_activatep", 77,
     R"(<object id="it" type="change_on_activatep" idxs="0" vae="fired"><object type="change_on_activate">
        <img filename="square" x="500" y="300"/></object></object>)",
     510, 310, true},
    {"timer", 0, R"(<object id="it" type="timer" time="0.25" active="1" vac="fired"/>)", 510, 310, true},
    {"counter", 48, R"(<object id="it" type="counter" active="1" vae="fired"/>)", 510, 310, true},
    {"doublescore", 67, R"(<object id="it" type="doublescore" time="3"/>)", 510, 310, false},
    {"collection_item", 64,
     R"(<object id="it" type="collection_item" iid="pearl" name="square" x="500" y="300" vac="fired"/>)", 510, 310,
     true},
    {"note_collection", 65, R"(<object id="it" type="note_collection" name="square" x="500" y="300"/>)", 510, 310,
     false},
    {"note_collection_item", 66, R"(<object id="it" type="note_collection_item" name="square" x="500" y="300"/>)", 510,
     310, false},
    {"map_obj", 53,
     R"(<object id="it" type="map_obj" x="500" y="300" w="40" h="40" cob="1" vac="fired">
        <unav_img filename="ring" x="500" y="300"/></object>)",
     510, 310, true},
};

// Takes the pictures, the sandbox and the event helper from the controls fixture but drives whole
// rooms, so the fixture's own space stays null and its Click, Run and Take are not used here. The
// helpers below do the same work on a TRoom.
class ControlsRoomTest : public ControlsTest {
protected:
    // Runs even when an ASSERT leaves the test body early. The engine context holds a bare pointer
    // to a member of this fixture, so it has to be cleared here, or it would point at a destroyed
    // controller once the test is over.
    void TearDown() override {
        GetEngineContext().roomController = nullptr;
        ClearGameCommands();
        ControlsTest::TearDown();
    }
    // The pad is written before the fragment, which puts the object under test at index 1 of the
    // room's objects. A second top-level object in a fragment would break the count the test
    // asserts.
    static std::string RoomFile(const TFragment& f) {
        return std::string(R"(<Room><Common name="controls" folder="textures/controls/" w="1366" h="768"/><Objects>)") +
               R"(<object id="pad" x="1300" y="700" w="20" h="20" cob="1"/>)" + f.objects + "</Objects></Room>";
    }
    // The room's answer is dropped on purpose: some rows click where nothing has to take the
    // click, and only the recorded lines decide the outcome. The event carries no tool.
    static void ClickAt(TRoom& room, int32_t x, int32_t y) {
        TSceneMouseEvent event = Event(x, y);
        room.OnClick(event);
    }
    // Runs 32 updates a second; 0.03125 is 1/32, exact in binary, so the steps add up without
    // drift. 0.25 gives 8 steps, 0.75 gives 24 and 2.0 gives 64. The cast cuts off, unlike the
    // fixture's Run, which rounds: 0.1 would give 3 steps, or 0.09375 seconds. Use multiples of
    // 1/32.
    static void Steps(TRoom& room, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 32.0f); ++i) room.Update(0.03125f);
    }
    static std::vector<uint8_t> Save(TRoom& room) {
        TBufferBin buffer;
        room.SaveState(buffer);
        return buffer.Bytes();
    }

    // Shared by all fragments of the test, which is why its lines are emptied at the start of each
    // pass.
    TRecordingController controller;
};

}  // namespace

TEST_F(ControlsRoomTest, EveryClassWorksInsideARoomAndItsRecordComesBackWhole) {
    GetEngineContext().roomController = &controller;
    for (const TFragment& f : kFragments) {
        // All rows fail on the same source lines, so the key in the trace is what tells which
        // class went wrong.
        SCOPED_TRACE(f.key);
        // The same path is overwritten in each pass. The second room reads it again further down,
        // so it must not change before then.
        Box().WriteFile("assets/rooms/controls.xml", RoomFile(f));
        // Without this, a "fired" left by an earlier row would count for this one. It comes before
        // the room is made, so reports made while loading are kept.
        controller.lines.clear();
        TRoom room;
        room.LoadFile("rooms/controls.xml");
        // Guards the index below. Being an ASSERT, it ends the whole test, rows still to come
        // included, while the EXPECTs let the loop go on.
        ASSERT_EQ(room.GetObjects().size(), 2u);
        const TObject& object = *room.GetObjects()[1];
        EXPECT_EQ(object.GetTypeKey(), f.key);
        EXPECT_EQ(object.GetObjectType(), f.kind);
        room.LoadTextures(0);
        room.SetOpen(true);
        room.Show();
        Steps(room, 0.25f);
        ClickAt(room, f.x, f.y);
        // Longer than the 0.5 seconds that mover and arc_mover take, so the second click comes
        // after that time has passed.
        Steps(room, 0.75f);
        ClickAt(room, f.x, f.y);
        // Outlasts the longest time given in a row that must fire. With the waits before it, the
        // room has run for 3 seconds in all.
        Steps(room, 2.0f);
        // No pixels are compared; the drawing only has to get through for each class. It comes
        // before the lines are searched, so a report made while drawing would count too.
        BeginTarget(64, 64);
        room.Draw();
        const std::vector<std::string>& lines = controller.lines;
        const bool fired = std::find(lines.begin(), lines.end(), "controls show controls.fired") != lines.end();
        EXPECT_EQ(fired, f.fires);

        // Taken after the clicks and updates, so the record holds a used state and not the one the
        // file describes.
        const std::vector<uint8_t> saved = Save(room);
        // The second room is never opened, shown or updated. No time passes between reading the
        // record and saving it again, so a difference in the bytes comes from the restoring
        // itself.
        TRoom again;
        again.LoadFile("rooms/controls.xml");
        again.LoadTextures(0);
        TBufferBin reader;
        for (uint8_t byte : saved) reader.WriteByte(byte);
        again.LoadState(reader);
        EXPECT_EQ(Save(again), saved);
        // Left until both records are compared, so that hiding cannot alter what was saved.
        room.Hide();
    }
}
