// "tilesets/tilesets.xml": the list read as start-up reads it (each tileset reading its
// file and loading its preview), then every tileset selected in turn as the board selects
// a level's (its tile textures loaded), drawn, and unloaded again; and one chosen by name.

#include "fuzz_support.h"
#include "game/tile_set.h"

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsRenderer, nullptr);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("assets/fuzz/tilesets.xml", data, size);
    LoadTileSets("fuzz/tilesets.xml");
    const auto& sets = GetTileSets();
    for (size_t i = 0; i < sets.size(); ++i) {
        SelectTileSet(static_cast<int32_t>(i));
        TTileSet* set = GetCurrentTileSet();
        set->preview.Draw(1.0f);
        for (const auto& tile : set->tiles) tile->image.Draw(1.0f);
        UnloadCurrentTileSet();
    }
    if (!sets.empty()) SelectTileSetByName(sets.back()->name);
    SelectTileSet(static_cast<int32_t>(sets.size()));
    UnloadCurrentTileSet();
    FreeTileSets();
    return 0;
}
