// The shipped study, the room file that uses every part of a room, loaded from the staged
// asset tree and played with a recording controller.

#include <set>
#include <typeinfo>

#include "core/environment.h"
#include "core/file_layer.h"
#include "data/buffer.h"
#include "gfx/trajectory_library.h"
#include "gfx/video_fixture.h"
#include "scene/effector.h"
#include "scene/effector_kinds.h"
#include "scene/engine_context.h"
#include "scene/executer.h"
#include "scene/game_command.h"
#include "scene/random_effector.h"
#include "scene/scene_random.h"
#include "scene/shake_effector.h"
#include "scene/show_pocket_effector.h"
#include "scene/trajectory_effector.h"
#include "room_fixture.h"
#include "scene_video_fixture.h"

namespace {

// The base fixture is set up first and torn down last, so the linked assets and the room host
// exist only inside its life. The controller is a member handed to the host by address, so it
// outlives the rooms, which are locals of the test bodies. It records what a room tells it as text
// lines.
class StudyRoomTest : public SceneVideoTest {
protected:
    StudyRoomTest() : SceneVideoTest(11) {}
    void SetUp() override {
        SceneVideoTest::SetUp();
        // The paths are the ones the rooms ask for later, so the links must be in place before a
        // test calls LoadFile.
        LinkStagedAssets({"rooms/study.xml", "textures/backdrop/butterfly.ogv", "textures/rooms/garden/sky.png"}, "study");
        StartRoomHost(&controller);
    }
    void TearDown() override {
        EndRoomHost();
        SceneVideoTest::TearDown();
    }
    // Aims at the centre of the object and sends one event straight to the room. The id must name
    // an object of the loaded room, because the pointer is used unchecked. A null tool means a
    // click with an empty hand.
    static bool Click(TRoom& room, const std::string& id, TTool* tool = nullptr) {
        const TObject* object = room.FindObject(id);
        TSceneMouseEvent event = MouseAt(object->GetCenterX(), object->GetCenterY(), tool);
        event.kind = 1;
        return room.OnClick(event);
    }
    // The study visited: shown, the key taken and used, the box and its drawer opened, the
    // feather and the quill taken, and a few seconds of it run.
    void Play(TRoom& study) {
        // The order matters: the file gives the room its objects and tools, and the clicks that
        // follow look both up by id.
        study.LoadFile("rooms/study.xml");
        study.LoadTextures(0);
        study.Show();
        Click(study, "pot");
        // The key is fetched from the scene's tools at the moment of the click, and the event
        // carries it to the gate.
        Click(study, "gate", FindToolById(SceneTools(), "gatekey"));
        Click(study, "lid");
        Click(study, "quill");
        // This steps back from the drawer and not out of the box: the visit test still finds
        // hedgebox open at the end.
        study.ClosePocket(false);
        Click(study, "feather");
        // Ninety steps of a thirtieth of a second make three seconds. Each step updates the room
        // and then adds the same time to it.
        for (int i = 0; i < 90; ++i) {
            study.Update(1.0f / 30.0f);
            study.AddTime(1.0f / 30.0f);
        }
    }
    // Copies the state out as plain bytes, so that two saves can be compared with one ==.
    static std::vector<uint8_t> Save(TRoom& room) {
        TBufferBin buffer;
        room.SaveState(buffer);
        return buffer.Bytes();
    }

    TRecordingController controller;
};

}  // namespace

TEST_F(StudyRoomTest, TheStudyLoadsEveryPartOfARoomFile) {
    TRoom study;
    study.LoadFile("rooms/study.xml");
    EXPECT_EQ(study.GetName(), "study");
    EXPECT_EQ(study.GetCloseFlag(), "studyclosed");
    EXPECT_EQ(study.GetObjects().size(), 14u);
    EXPECT_EQ(study.FindObject("butterfly")->GetObjectType(), kKindVideo);
    EXPECT_EQ(study.FindObject("ghost")->GetObjectType(), kKindGhost);

    // Effectors of every kind, the pocket's zoom among them.
    std::set<std::string> kinds;
    // The name comes from the object behind the pointer, not from the declared element type. The
    // set folds repeats, so a count of 1 below means at least one effector of that kind.
    for (const auto& e : study.GetEffectors()) kinds.insert(typeid(*e).name());
    for (const std::type_info* kind : {&typeid(TEffector), &typeid(TShakeEffector), &typeid(TRandomEffector),
                                       &typeid(TRandomEffectorOwnSV), &typeid(TCadrEffector),
                                       &typeid(TTrajectoryEffector), &typeid(TParentSignalEffector)}) {
        EXPECT_EQ(kinds.count(kind->name()), 1u) << kind->name();
    }
    EXPECT_NE(study.FindObject("spark")->GetBoundEffector(), nullptr);
    auto* box = static_cast<TPocket*>(study.FindPocket("hedgebox"));
    // A null from FindPocket stays null through the cast, so the test stops here before the box is
    // used.
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box->GetZoom(), nullptr);
    EXPECT_EQ(box->GetToolsToClosePocket(), TNameList{"feather"});
    EXPECT_EQ(box->startX, 600.0f);
    ASSERT_EQ(box->GetPockets().size(), 1u);
    EXPECT_EQ(box->GetPockets()[0]->FullName(), "study.hedgebox.drawer");

    // Paths: a bare name is completed with its pocket, a qualified one stays.
    const TObject* pot = study.FindObject("pot");
    EXPECT_EQ(TRecordingController::Paths(pot->GetActions(kVerbHide, kAfterClick)[0]), "study.hedgebox.quill");
    EXPECT_EQ(TRecordingController::Paths(pot->GetActions(kVerbUnlock, kAfterClick)[0]), "hedgebox.feather");
    // Only a plain `pocket` transition gathers the tools its pocket needs.
    EXPECT_EQ(study.FindObject("lid")->GetPocketTools(), (TNameList{}));
    EXPECT_TRUE(study.FindObject("gate")->GetPocketTools().empty());

    ASSERT_EQ(SceneTools().size(), 4u);
    EXPECT_EQ(FindToolById(SceneTools(), "catcher")->GetKind(), kToolKindGhostCatcher);
    ASSERT_NE(study.GetGlobalTools(), nullptr);
    EXPECT_EQ(study.GetGlobalTools()->front()->id, "rope");
    ASSERT_EQ(study.GetItemsLists().size(), 1u);
    EXPECT_EQ(study.GetItemsLists()[0]->ItemsInPlay(), 3);
    EXPECT_EQ(study.GetItemsToFind().size(), 2u);
    EXPECT_EQ(study.GetSpaceStates(kSpaceOnShow).size(), 2u);
}

TEST_F(StudyRoomTest, AVisitOpensTheBoxWithTheKeyAndTheFeatherClosesIt) {
    TRoom study;
    Play(study);
    // The show handed its first group to the controller, recorded and posted.
    EXPECT_EQ(controller.lines.front(), "study unlock hall.study.gate");
    EXPECT_TRUE(GetUserInfo()->HasPair("studyvisits", "1"));
    EXPECT_TRUE(GetUserInfo()->HasPair("T", "gatekey"));
    EXPECT_TRUE(GetUserInfo()->HasPair("IHelpShown", "WAS_SHOW_POCKET"));
    // The value under PH follows the visit: hedgebox.drawer at this point, study.hedgebox once the
    // room is hidden.
    EXPECT_TRUE(GetUserInfo()->HasPair("PH", "hedgebox.drawer"));
    auto* box = static_cast<TPocket*>(study.FindPocket("hedgebox"));
    EXPECT_EQ(study.GetOpenPocket(), box);
    EXPECT_TRUE(study.FindObject("feather")->HasUsedToolEntry("feather"));
    std::vector<std::string> names;
    // Name and delay are joined into one string, so a single search checks both, wherever the
    // command stands in the queue.
    for (const TGameCommand& c : QueuedGameCommands()) names.push_back(c.name + " " + std::to_string(c.delay));
    EXPECT_NE(std::find(names.begin(), names.end(), "studyshown 250"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "closepocket 150"), names.end());

    // Cleared so that front() below is the first line that Hide itself causes.
    controller.lines.clear();
    study.Hide();
    EXPECT_EQ(controller.lines.front(), "hedgebox hidden");
    EXPECT_TRUE(GetUserInfo()->HasPair("PH", "study.hedgebox"));
    EXPECT_TRUE(GetUserInfo()->HasPair("studyleft", "1"));
    // Drawing needs a target. No result is checked: the hidden room has to get through a draw and
    // the release of its textures.
    BeginTarget(64, 64);
    study.Draw();
    study.UnloadTextures();
}

TEST_F(StudyRoomTest, AVisitedStudyComesBackByteForByteInAFreshStudy) {
    std::vector<uint8_t> saved;
    {
        // The played room is destroyed at the end of this block, before the second one is built,
        // so the two never live side by side.
        TRoom played;
        Play(played);
        saved = Save(played);
    }
    TRoom fresh;
    fresh.LoadFile("rooms/study.xml");
    // An untouched study must save differently, or the equality after the load would prove
    // nothing.
    EXPECT_NE(Save(fresh), saved);
    TBufferBin reader;
    for (uint8_t b : saved) reader.WriteByte(b);
    fresh.LoadState(reader);
    EXPECT_EQ(Save(fresh), saved);
    // Show was never called on this room, so the count of 1 can come only from the restored bytes.
    EXPECT_EQ(fresh.GetShowCount(), 1);
    EXPECT_TRUE(fresh.FindObject("quill")->HasUsedToolEntry("quill"));
    EXPECT_TRUE(fresh.FindObject("pot")->GetToolEntries()[0].used);
}
