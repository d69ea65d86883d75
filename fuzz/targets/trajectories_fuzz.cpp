// "trajectories.dat": the paths loaded from the bytes, their splines solved, and a sprite
// sent along each one as the board's effects and the scene movers do; a sprite given
// more than the path's length of travel must be at the end and have told its listener.

#include <cmath>
#include <cstdlib>

#include "fuzz_support.h"
#include "gfx/move_obj.h"
#include "gfx/trajectory_library.h"

namespace {

struct TFinishCounter : TMoveObjListener {
    void OnMoveObjFinished(MoveObj_t&) override { ++calls; }
    int32_t calls = 0;
};

}  // namespace

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsFiles, nullptr);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TTrajectoryLibrary library;
    library.LoadFromMemory(data, size, "trajectories.dat");
    for (uint32_t i = 0; i < library.GetCount(); ++i) {
        TSplinePath* path = library.GetPath(i);
        library.FindPath(path->name);
        for (bool angles : {false, true}) {
            TFinishCounter counter;
            MoveObj_t sprite(1.0f, path);
            sprite.angleFixed = !angles;
            // Stepping walks every unit of a segment: only for paths of a real length.
            sprite.exactStepping = angles && path->totalLength < 100000.0f;
            sprite.listener = &counter;
            for (int step = 0; step < 8; ++step) sprite.Update(path->totalLength / 8.0f);
            sprite.Update(std::fabs(path->totalLength) * 2.0f + 1.0f);
            if (!sprite.IsAtEnd() || counter.calls == 0) std::abort();
        }
    }
    TSplinePath* first = library.GetPath(0);
    if (first != nullptr) {
        first->MoveTo(10, 20);
        ScaleSplinePath(*first, 1.5f);
        ComputeSegmentLengths(*first);
    }
    return 0;
}
