// Room files holding the scene puzzles: the `Objects`, `effector`s and `tools` of the bytes
// loaded into a space the way a room loads them, textured, refreshed, entered and played
// (updates with the message bus and drawing, clicks, moves and presses at points the input
// picks, with and without each of the tools, activations, locks and unlocks), then the
// space's state saved and restored into a fresh space of the same objects, and that record
// cut short restored as well.

#include <memory>

#include "core/message_bus.h"
#include "data/buffer.h"
#include "fuzz_support.h"
#include "game/user_info.h"
#include "scene/engine_context.h"
#include "scene/executer.h"
#include "scene/game_command.h"
#include "data/xml.h"
#include "scene/game_space.h"
#include "scene/scene_mouse_event.h"
#include "scene/scene_random.h"
#include "scene/tool.h"

namespace {

constexpr const char* kRoomPath = "rooms/fuzz_puzzles.xml";

std::unique_ptr<TGameSpace> OpenSpace(const TiXmlElement* root) {
    auto space = std::make_unique<TGameSpace>();
    space->LoadAttributes(root->FirstChildElement("Common"));
    space->LoadObjects(root->FirstChildElement("Objects"), nullptr);
    space->LoadEffectors(root);
    space->BindEffectors();
    space->SetObjectsListener(space.get());
    space->LoadTextures(0);
    for (const auto& object : space->GetObjects()) object->Refresh();
    space->Enter();
    return space;
}

void Step(TGameSpace& room, float seconds) {
    GetMessageBus()->Dispatch(seconds);
    room.Update(seconds);
    room.Draw();
}

// Every object of the room's top level and below, each once.
template <class Call>
void ForEachObject(const std::vector<std::unique_ptr<TObject>>& objects, Call call, int32_t depth = 0) {
    if (depth > 64) return;
    for (const auto& object : objects) {
        call(*object);
        ForEachObject(object->GetChildren(), call, depth + 1);
    }
}

void Play(TGameSpace& room, const uint8_t* data, size_t size) {
    // Clicks at points the input's bytes pick, over the room's first 512 x 512 pixels.
    const size_t clicks = size < 24 ? size : 24;
    for (size_t i = 0; i < clicks; ++i) {
        TSceneMouseEvent event;
        event.x = (data[i] * 2) % 512;
        event.y = (data[size - 1 - i] * 2) % 512;
        event.kind = (data[i] & 1) != 0 ? kSceneMouseClick : 0;
        const TToolList& tools = SceneTools();
        if (!tools.empty() && (data[i] & 2) != 0) {
            TTool* tool = tools[data[i] % tools.size()].get();
            tool->sourceObject = nullptr;
            event.tool = tool;
        }
        room.OnClick(event);
        // The pointer moves on from where it clicked, and presses at some points: springs,
        // handles and grabbed controls follow it, and a press lets some go and shoots others.
        TSceneMouseEvent move = event;
        move.y = (move.y + data[i] % 64) % 512;
        room.OnMouseMove(move);
        if ((data[i] & 4) != 0) room.OnMouseDown(move);
        Step(room, 0.05f);
    }
    int32_t n = 0;
    ForEachObject(room.GetObjects(), [&](TObject& object) {
        if (n++ % 3 == 0) object.Activate();
    });
    for (int i = 0; i < 40; ++i) Step(room, 0.05f);
    ForEachObject(room.GetObjects(), [](TObject& object) {
        object.Lock();
        object.Unlock();
    });
    Step(room, 0.05f);
}

}  // namespace

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsRenderer, nullptr);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput(std::string("assets/") + kRoomPath, data, size);
    SeedSceneRandom(1);
    RegisterExecuters();
    TiXmlDocument document;
    const TiXmlElement* root = LoadXmlDocument(document, kRoomPath) ? document.RootElement() : nullptr;
    if (root != nullptr) {
        LoadTools(SceneTools(), root, true, "fuzz");
        std::unique_ptr<TGameSpace> space = OpenSpace(root);
        Play(*space, data, size);
        TBufferBin record;
        space->SaveState(record);
        space.reset();

        std::unique_ptr<TGameSpace> fresh = OpenSpace(root);
        fresh->LoadState(record);
        Step(*fresh, 0.05f);
        // The same record cut in the middle.
        TBufferBin cut;
        for (size_t i = 0; i < record.Bytes().size() / 2; ++i) cut.WriteByte(record.Bytes()[i]);
        fresh->LoadState(cut);
        Step(*fresh, 0.05f);
        TBufferBin again;
        fresh->SaveState(again);
    }
    ClearGameCommands();
    DestroyMessageBus();
    ReleaseSceneGlobals();
    GetUserInfo()->ResetAll();
    return 0;
}
