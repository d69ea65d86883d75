// The scene state of a shipped room: the first byte picks the room ("rooms/garden.xml",
// "rooms/study.xml" or "mainmenu.xml"), the rest is the record its LoadState reads — the
// space's fields, each effector's record, the offset tweens, one checked sub-buffer per
// object (restored whole or not at all), the room's fields, the objects once more and one
// sub-buffer per pocket. The restored room runs for a second (in two frames) and is saved;
// it then reads that save back and must save the very same bytes.

#include <cstdlib>

#include "data/buffer.h"
#include "fuzz_support.h"
#include "scene_events.h"
#include "gfx/trajectory_library.h"
#include "scene/engine_context.h"
#include "scene/pocket.h"
#include "scene/room.h"
#include "scene/scene_mouse_event.h"
#include "scene/scene_random.h"
#include "scene/tool.h"

namespace {

constexpr const char* kRooms[] = {"rooms/garden.xml", "rooms/study.xml", "mainmenu.xml"};
constexpr size_t kRoomCount = sizeof(kRooms) / sizeof(kRooms[0]);

std::vector<uint8_t> Save(TRoom& room) {
    TBufferBin buffer;
    room.SaveState(buffer);
    return buffer.Bytes();
}

// The record read from its file in one piece, as a save is.
void LoadBytes(TRoom& room, const uint8_t* data, size_t size) {
    constexpr const char* kRecord = "user:scene_state.dat";
    fuzz::WriteInput(kRecord, data, size);
    TBufferBin buffer;
    buffer.Load(kRecord, false, 0);
    room.LoadState(buffer);
}

void Release() {
    ReleaseSceneGlobals();
    DestroyEngineFactories();
}

// Each shipped room saved fresh, and saved after a visit with every object clicked (with
// and without the room's first tool) and pockets opened.
void WriteSeeds() {
    GetTrajectoryLibrary().Load("trajectories.dat");
    for (size_t r = 0; r < kRoomCount; ++r) {
        for (int visit = 0; visit < 2; ++visit) {
            {
                SeedSceneRandom(1 + static_cast<uint32_t>(visit));
                TRoom room;
                room.LoadFile(kRooms[r]);
                if (visit == 1) {
                    room.Show();
                    TTool* tool = SceneTools().empty() ? nullptr : SceneTools().front().get();
                    for (TTool* held : {static_cast<TTool*>(nullptr), tool}) {
                        for (size_t i = 0; i < room.GetObjects().size(); ++i) {
                            const TObject& object = *room.GetObjects()[i];
                            TSceneMouseEvent click = fuzz::MouseAt(object.GetCenterX(), object.GetCenterY(), kSceneMouseClick, held);
                            room.OnClick(click);
                            room.Update(0.2f);
                        }
                    }
                    room.AddTime(12.5f);
                }
                std::vector<uint8_t> bytes = Save(room);
                bytes.insert(bytes.begin(), static_cast<uint8_t>(r));
                fuzz::WriteSeed(std::string("room") + std::to_string(r) + "_visit" + std::to_string(visit), bytes);
            }
            Release();
        }
    }
}

}  // namespace

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsFiles, WriteSeeds);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool paths = GetTrajectoryLibrary().Load("trajectories.dat");
    (void)paths;
    if (size == 0) return 0;
    const char* file = kRooms[data[0] % kRoomCount];
    {
        SeedSceneRandom(5);
        TRoom room;
        room.LoadFile(file);
        LoadBytes(room, data + 1, size - 1);
        for (int step = 0; step < 2; ++step) room.Update(0.5f);
        TBufferBin saved;
        room.SaveState(saved);
        // What a room saves it reads back whole: the record survives a second round.
        room.LoadState(saved);
        if (Save(room) != saved.Bytes()) std::abort();
    }
    Release();
    return 0;
}
