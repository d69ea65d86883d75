// The shipped workshop, the room of controls, loaded from the staged asset tree as a room
// loads its file and played: the clock set, the puzzle box opened, the lamp, the boat, the
// lever and the drawer used, and its state read back by a second copy of the room.

#include <cmath>

#include "audio/al_sound_system.h"
#include "audio/sound_manager.h"
#include "core/environment.h"
#include "core/file_layer.h"
#include "data/buffer.h"
#include "game/user_info.h"
#include "gfx/video_fixture.h"
#include "scene/engine_context.h"
#include "scene/executer.h"
#include "scene/game_command.h"
#include "scene/objects/arc_mover_object.h"
#include "scene/objects/blending_object.h"
#include "scene/objects/change_on_click_object.h"
#include "scene/objects/clock_arrow_object.h"
#include "scene/objects/light_check_button_object.h"
#include "scene/objects/mouse_enter_object.h"
#include "scene/objects/mover_object.h"
#include "scene/objects/slider_object.h"
#include "scene/objects/text_object.h"
#include "scene/objects/timer_object.h"
#include "scene/room.h"
#include "scene/room_controller.h"
#include "scene/scene_mouse_event.h"
#include "scene/scene_random.h"
#include "room_fixture.h"
#include "scene_video_fixture.h"
#include "ui/simple_text_image.h"

namespace {

// Plays the workshop through its public entry points (clicks, pointer moves and timed updates at
// screen coordinates) and then asks the named objects what became of them. The fixture stages the
// assets and starts a host with an acting controller, so that lists of objects to show, hide, lock
// or activate reach the room's objects. A test opens its own room, drives it with Click, Move and
// Run, and looks objects up by name and class. The last test carries the saved bytes into a second
// room and compares what that one saves.
constexpr double kPi = 3.14159265358979323846;

// A host's controller that carries the object lists out on the room's own objects, as a
// game with a controller would; this game installs none.
struct TActingController : TRoomController {
    template <typename Act>
    static void Each(TGameSpace* space, const TObjectGroup& group, Act act) {
        // Resolves the names at the moment of the call, against the space it is given. Just the
        // name of a path is used, and a name that finds no object is passed over, so the rest of
        // the list is still acted on.
        for (const TObjectPath& path : group) {
            if (TObject* object = space->FindObject(path.name)) act(*object);
        }
    }
    void UnlockObjects(TGameSpace* s, const TObjectGroup& g) override { Each(s, g, [](TObject& o) { o.Unlock(); }); }
    void LockObjects(TGameSpace* s, const TObjectGroup& g) override { Each(s, g, [](TObject& o) { o.Lock(); }); }
    void ActivateObjects(TGameSpace* s, const TObjectGroup& g) override {
        Each(s, g, [](TObject& o) { o.Activate(); });
    }
    void DeactivateObjects(TGameSpace* s, const TObjectGroup& g) override {
        Each(s, g, [](TObject& o) { o.Deactivate(); });
    }
    void ShowObjects(TGameSpace* s, const TObjectGroup& g) override {
        Each(s, g, [](TObject& o) { o.SetVisible(true); });
    }
    void HideObjects(TGameSpace* s, const TObjectGroup& g) override {
        Each(s, g, [](TObject& o) { o.SetVisible(false); });
    }
};

class WorkshopRoomTest : public SceneVideoTest {
protected:
    WorkshopRoomTest() : SceneVideoTest(5) {}
    void SetUp() override {
        SceneVideoTest::SetUp();
        // The base fixture goes first and the host last, since the room file and the wall picture
        // have to be in place before a test opens the room.
        LinkStagedAssets({"rooms/workshop.xml", "textures/controls/workshop/wall.png"}, "workshop");
        StartRoomHost(&controller);
    }
    void TearDown() override {
        // The reverse of SetUp: the host, which was handed a pointer to the controller, ends
        // before the base fixture is taken down.
        EndRoomHost();
        SceneVideoTest::TearDown();
    }
    // Brings a room to the state a player meets: objects from the file, then their textures, then
    // open and shown. The save test stops after the textures, because it reads state back without
    // playing.
    static void Open(TRoom& room) {
        room.LoadFile("rooms/workshop.xml");
        room.LoadTextures(0);
        room.SetOpen(true);
        room.Show();
    }
    static bool Click(TRoom& room, int32_t x, int32_t y) {
        TSceneMouseEvent event = MouseAt(x, y);
        event.kind = kSceneMouseClick;
        return room.OnClick(event);
    }
    static void Move(TRoom& room, int32_t x, int32_t y) {
        TSceneMouseEvent event = MouseAt(x, y);
        room.OnMouseMove(event);
    }
    static void Run(TRoom& room, float seconds) {
        // Whole steps of 1/32 second, a value a float holds exactly, so the step adds no rounding
        // of its own. The count is rounded to the nearest: 1.2 seconds gives 38.4 and so 38 steps,
        // 1.4 gives 44.8 and so 45.
        for (int i = 0; i < static_cast<int>(seconds * 32.0f + 0.5f); ++i) room.Update(0.03125f);
    }
    // A point `distance` out from the pivot at the angle (degrees, y down).
    static TPoint Along(int32_t px, int32_t py, double degrees, double distance) {
        const double a = degrees * kPi / 180.0;
        // With y down, 0 degrees points right, 90 down and 270 up, so 150 is where eight stands on
        // a dial. From (683, 170) at 40 degrees and 45 out, the offsets 34.47 and 28.93 round to
        // the point (717, 199).
        return TPoint{px + static_cast<int32_t>(std::lround(distance * std::cos(a))),
                      py + static_cast<int32_t>(std::lround(distance * std::sin(a)))};
    }
    // Grabs the hand on its blade, turns it up (270 degrees) and lets it go.
    static void TurnUp(TRoom& room, double from) {
        const TPoint grab = Along(683, 170, from, 45.0);
        Click(room, grab.x, grab.y);
        // This far out, rounding to whole pixels hardly turns the angle: the point is (686, -230),
        // above the screen, and one pixel sideways is about 0.14 degrees. At 45 out it would be
        // more than a degree.
        const TPoint up = Along(683, 170, 270.4, 400.0);
        Move(room, up.x, up.y);
        Click(room, up.x, up.y);
    }
    static std::vector<uint8_t> Save(TRoom& room) {
        TBufferBin buffer;
        room.SaveState(buffer);
        return buffer.Bytes();
    }
    template <typename T>
    static T* Find(TRoom& room, const std::string& id) {
        // Null both for an unknown name and for an object of another class, so a lookup also
        // checks the class the file's entry was built as.
        return dynamic_cast<T*>(room.FindObject(id));
    }

    // A member, so that it outlives the host that holds its address from SetUp to TearDown.
    TActingController controller;
};

}  // namespace

TEST_F(WorkshopRoomTest, TheWorkshopLoadsEveryControlWithItsPictures) {
    TRoom room;
    Open(room);
    EXPECT_EQ(room.GetName(), "workshop");
    const struct {
        const char* id;
        int32_t kind;
    } kKinds[] = {{"sign", 68},      {"clock", 21},     {"hourhand", 20}, {"cuckoo", 63}, {"secondhand", 30},
                  {"lamp", 27},      {"moth", 13},      {"lampcount", 48}, {"gem", 51},    {"lock", 71},
                  {"dialleft", 70},  {"lever", 35},     {"drawer", 84}};
    for (const auto& k : kKinds) {
        const TObject* object = room.FindObject(k.id);
        // Stops the test at a missing object, before the next line reads through the pointer.
        ASSERT_NE(object, nullptr) << k.id;
        EXPECT_EQ(object->GetObjectType(), k.kind) << k.id;
    }
    EXPECT_NE(Find<TMoverObject>(room, "boat"), nullptr);
    EXPECT_NE(Find<TTimerObject>(room, "chime"), nullptr);
    for (const char* id : {"wall", "clock", "hourhand", "cuckoo", "secondhand", "boat", "moth", "box", "gem"}) {
        ASSERT_NE(room.FindObject(id)->GetImage(), nullptr) << id;
        EXPECT_TRUE(room.FindObject(id)->GetImage()->GetTexture()) << id;
    }
    // The lamp, the lever's thumb and the dial's faces are reached through getters of their own
    // classes, so the loop over GetImage above does not cover them.
    EXPECT_TRUE(Find<TLightCheckButtonObject>(room, "lamp")->Shown().GetTexture());
    EXPECT_TRUE(Find<TSliderObject>(room, "lever")->GetThumb().GetTexture());
    for (const auto& image : Find<TChangeOnClickObject>(room, "dialright")->GetImages()) {
        EXPECT_TRUE(image->GetTexture());
    }
    EXPECT_EQ(Find<TTextObject>(room, "sign")->GetLabel()->GetText(), u"Clockmaker");
    // The clock's pivot is where its hands turn.
    EXPECT_EQ(room.FindObject("hourhand")->GetScreenX(), 683.0f);
    BeginTarget(1366, 768);
    // No pixels are compared; the frame is there to run the drawing of the freshly opened room.
    room.Draw();
}

TEST_F(WorkshopRoomTest, SettingTheClockToTwelveMakesTheCuckooCall) {
    TRoom room;
    Open(room);
    auto* hour = Find<TClockArrowObject>(room, "hourhand");
    auto* minute = Find<TClockArrowObject>(room, "minutehand");
    TurnUp(room, 150.0);
    EXPECT_TRUE(hour->IsSolved());
    // One hand at twelve is not enough: the clock counts as solved when both hands are.
    EXPECT_FALSE(room.FindObject("clock")->IsSolved());
    TurnUp(room, 40.0);
    EXPECT_TRUE(minute->IsSolved());
    EXPECT_TRUE(room.FindObject("clock")->IsSolved());
    auto* cuckoo = Find<TBlendingObject>(room, "cuckoo");
    // The swing has begun with the click that let the minute hand go, before a single update has
    // run.
    EXPECT_FALSE(cuckoo->GetSwing().IsFinished());
    // After 38 steps, 1.19 seconds, the cuckoo is near full strength; 45 more bring it to 2.59
    // seconds, where it must be wholly gone.
    Run(room, 1.2f);
    EXPECT_NEAR(cuckoo->GetAlpha(), 1.0f, 0.05f);
    Run(room, 1.4f);
    EXPECT_EQ(cuckoo->GetAlpha(), 0.0f);
}

TEST_F(WorkshopRoomTest, ThePuzzleBoxOpensOnSunStarAndMoonWithAChime) {
    TRoom room;
    Open(room);
    // Each dial two turns on: star to sun, moon to star, sun to moon.
    for (int32_t x : {605, 685, 765}) {
        for (int turn = 0; turn < 2; ++turn) Click(room, x, 542);
        // Eight steps after each dial. The box opens within those that follow the third, and the
        // chime must still be active at their end.
        Run(room, 0.25f);
    }
    EXPECT_FALSE(room.FindObject("box")->IsVisible());
    EXPECT_FALSE(room.FindObject("lock")->IsVisible());
    EXPECT_TRUE(room.FindObject("boxopen")->IsVisible());
    EXPECT_TRUE(room.FindObject("gem")->IsVisible());
    auto* chime = Find<TTimerObject>(room, "chime");
    EXPECT_TRUE(chime->IsActive());
    Run(room, 1.0f);
    EXPECT_FALSE(chime->IsActive());
    EXPECT_EQ(chime->clickCounter, 0);
    // The opened box takes no more clicks on its dials.
    Click(room, 605, 542);
    // Still the index the two turns left it at; a click that was taken would have moved it on.
    EXPECT_EQ(Find<TChangeOnClickObject>(room, "dialleft")->GetCurrentIndex(), 2);
}

TEST_F(WorkshopRoomTest, TheLampTheBoatTheLeverAndTheDrawerAnswerThePlayer) {
    TRoom room;
    Open(room);
    auto* lamp = Find<TLightCheckButtonObject>(room, "lamp");
    auto* moth = Find<TArcMoverObject>(room, "moth");
    EXPECT_FALSE(moth->GetMotion().running);
    Click(room, 170, 480);
    EXPECT_TRUE(lamp->IsPushed());
    EXPECT_TRUE(moth->GetMotion().running);
    Run(room, 3.5f);
    EXPECT_FALSE(moth->GetMotion().running);
    // Three times lit wake the cuckoo.
    for (int i = 0; i < 4; ++i) Click(room, 170, 480);
    EXPECT_FALSE(Find<TBlendingObject>(room, "cuckoo")->GetSwing().IsFinished());
    // Left lit, the lamp goes out by itself.
    Run(room, 8.5f);
    EXPECT_FALSE(lamp->IsPushed());

    auto* boat = Find<TMoverObject>(room, "boat");
    Click(room, 130, 282);
    Run(room, 3.0f);
    // The base position has to be exactly the end of the trip, not merely near it, once 96 steps
    // have run.
    EXPECT_EQ(boat->GetBaseX(), 410.0f);

    auto* lever = Find<TSliderObject>(room, "lever");
    Click(room, 1080, 700);
    ASSERT_TRUE(lever->IsDragging());
    Move(room, 1180, 700);
    // A drag of 100 pixels gives half the range, so the full range is 200 pixels. The next click
    // only lets go.
    EXPECT_FLOAT_EQ(lever->GetValue(), 0.5f);
    Click(room, 1180, 700);
    EXPECT_FALSE(lever->IsDragging());

    auto* drawer = Find<TMouseEnterObject>(room, "drawer");
    TObject* glow = room.FindObject("drawerglow");
    EXPECT_FALSE(glow->IsVisible());
    Move(room, 950, 680);
    EXPECT_TRUE(glow->IsVisible());
    Click(room, 950, 680);
    EXPECT_TRUE(drawer->IsSelected());
    Move(room, 300, 100);
    // The pointer has left and a frame is drawn before the last check, so the glow has to outlast
    // both: a selected drawer keeps it without being hovered.
    BeginTarget(1366, 768);
    room.Draw();
    EXPECT_TRUE(glow->IsVisible());
}

TEST_F(WorkshopRoomTest, APlayedWorkshopComesBackWholeInAFreshCopy) {
    TRoom room;
    Open(room);
    TurnUp(room, 150.0);
    for (int turn = 0; turn < 2; ++turn) Click(room, 605, 542);
    Click(room, 170, 480);
    Click(room, 1080, 700);
    Move(room, 1130, 700);
    Click(room, 1130, 700);
    // Long enough for the moth, which the lamp set off, to have landed: its flight is over within
    // 3.5 seconds, so the state is saved with it at rest.
    Run(room, 4.0f);
    const std::vector<uint8_t> saved = Save(room);

    TRoom again;
    again.LoadFile("rooms/workshop.xml");
    again.LoadTextures(0);
    TBufferBin reader;
    for (uint8_t byte : saved) reader.WriteByte(byte);
    // The state is laid over a room already built from its file; it does not replace loading.
    again.LoadState(reader);
    // Equal bytes show that nothing saved was lost on the way in. The checks below tie that state
    // to the play itself, such as the lever's 50 pixels of 200, which is 0.25.
    EXPECT_EQ(Save(again), saved);
    EXPECT_TRUE(Find<TClockArrowObject>(again, "hourhand")->IsSolved());
    EXPECT_EQ(Find<TChangeOnClickObject>(again, "dialleft")->GetCurrentIndex(), 2);
    EXPECT_FLOAT_EQ(Find<TSliderObject>(again, "lever")->GetValue(), 0.25f);
}

