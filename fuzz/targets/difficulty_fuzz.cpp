// "settings.xml": the difficulty ranges, the presets and the over colours read as start-up
// reads them, and each preset stored in a profile record and read back.

#include "data/buffer.h"
#include "fuzz_support.h"
#include "game/difficulty.h"

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsFiles, nullptr);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("assets/fuzz/settings.xml", data, size);
    LoadDifficultyTables("fuzz/settings.xml");
    for (const TBasePaintByNumberSettings& preset : GetDifficultyRanges()->presets) {
        TBufferBin record;
        preset.WriteBinary(record);
        TBasePaintByNumberSettings stored;
        stored.ReadBinary(record);
    }
    GetOverColorTable()->colors.find("board");
    DestroyDifficultyTables();
    return 0;
}
