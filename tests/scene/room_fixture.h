#pragma once
// Room tests: room files written into the sandbox's asset tree, a controller that writes
// down what a room hands to its host, the player's profile emptied, and the game-command
// queue read back as lines ("closepocket 150 forced" is not kept: the queue keeps names,
// delays and parameters).

#include <memory>
#include <string>
#include <vector>

#include "game/user_info.h"
#include "scene/game_command.h"
#include "scene/pocket.h"
#include "scene/room.h"
#include "scene/room_controller.h"
#include "scene_recorder.h"

struct TRecordingController : TRoomController {
    std::vector<std::string> lines;

    void Add(const std::string& line) { lines.push_back(line); }
    void UnlockObjects(TGameSpace* s, const TObjectGroup& g) override { Add(s->GetName() + " unlock " + Paths(g)); }
    void LockObjects(TGameSpace* s, const TObjectGroup& g) override { Add(s->GetName() + " lock " + Paths(g)); }
    void ShowObjects(TGameSpace* s, const TObjectGroup& g) override { Add(s->GetName() + " show " + Paths(g)); }
    void HideObjects(TGameSpace* s, const TObjectGroup& g) override { Add(s->GetName() + " hide " + Paths(g)); }
    void ActivateObjects(TGameSpace* s, const TObjectGroup& g) override { Add(s->GetName() + " activate " + Paths(g)); }
    void DeactivateObjects(TGameSpace* s, const TObjectGroup& g) override {
        Add(s->GetName() + " deactivate " + Paths(g));
    }
    void AddTasks(TGameSpace* s, const TNameList& t, TObject*) override {
        Add(s->GetName() + " tasks " + TRecordingListener::Names(t));
    }
    void RemoveTasks(TGameSpace* s, const TNameList& t, TObject*) override {
        Add(s->GetName() + " tasksr " + TRecordingListener::Names(t));
    }
    void ApplyAObj(TGameSpace* s, const TNameList& n, TObject*) override {
        Add(s->GetName() + " aobj " + TRecordingListener::Names(n));
    }
    void ApplyRObj(TGameSpace* s, const TNameList& n, TObject*) override {
        Add(s->GetName() + " robj " + TRecordingListener::Names(n));
    }
    void ApplyCObj(TGameSpace* s, const TNameList& n, TObject*) override {
        Add(s->GetName() + " cobj " + TRecordingListener::Names(n));
    }
    void EnterRoom(const std::string& name, TGameSpace* from, bool) override { Add(from->GetName() + " room " + name); }
    void EnterRoomXo(const std::string& name, TGameSpace* from) override { Add(from->GetName() + " roomxo " + name); }
    void OnSpaceShown(TGameSpace* s) override { Add(s->GetName() + " shown"); }
    int32_t OnSpaceHidden(TGameSpace* s) override {
        Add(s->GetName() + " hidden");
        return 0;
    }
    void OnSpaceComplete(TGameSpace* s) override { Add(s->GetName() + " complete"); }

    // Paths as room.pocket.object, empty qualifiers left out.
    static std::string Paths(const TObjectGroup& group) {
        std::string text;
        for (const TObjectPath& p : group) {
            std::string path;
            for (const std::string* part : {&p.space1, &p.space2, &p.name}) {
                if (!part->empty()) path += (path.empty() ? "" : ".") + *part;
            }
            text += (text.empty() ? "" : ",") + path;
        }
        return text;
    }
};

// The host of the rooms a test makes: the player's profile and the game-command queue
// emptied, and the spaces made after this reporting to the controller (none: the engine's
// own answers); ended, the controller is taken away and both are emptied again.
inline void StartRoomHost(TRoomController* controller) {
    GetUserInfo()->ResetAll();
    ClearGameCommands();
    GetEngineContext().roomController = controller;
}
inline void EndRoomHost() {
    GetEngineContext().roomController = nullptr;
    ClearGameCommands();
    GetUserInfo()->ResetAll();
}

class RoomTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        StartRoomHost(nullptr);
    }
    void TearDown() override {
        EndRoomHost();
        SceneTest::TearDown();
    }
    // Spaces made after this report to the recording controller.
    void InstallController() { GetEngineContext().roomController = &controller; }
    // Writes the text as assets/<name> and loads the room from it.
    void Load(TRoom& room, const std::string& text, const std::string& name = "rooms/test.xml") {
        Box().WriteFile("assets/" + name, text);
        room.LoadFile(name);
    }
    // Loads the room file of the tests' rooms folder (tests/scene/rooms/<file>).
    void LoadFixture(TRoom& room, const std::string& file) {
        const std::string text = TestRoomText(file);
        ASSERT_FALSE(text.empty()) << file;
        Load(room, text, "rooms/" + file);
    }
    static bool HasPair(const std::string& key, const std::string& value) {
        return GetUserInfo()->HasPair(key, value);
    }
    // The queued commands as "name delay param".
    static std::vector<std::string> Commands() {
        std::vector<std::string> lines;
        for (const TGameCommand& c : QueuedGameCommands()) {
            lines.push_back(c.name + " " + std::to_string(c.delay) + (c.param1.empty() ? "" : " " + c.param1));
        }
        return lines;
    }

    TRecordingController controller;
};
