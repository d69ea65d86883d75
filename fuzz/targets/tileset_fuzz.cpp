// A tileset file ("tilesets/watercolor.xml"): its tiles, number shapes and number fonts
// read as the tileset list reads them, the tile textures loaded as selecting the tileset
// loads them, every tile drawn and every number font measured with, and released again.

#include "fuzz_support.h"
#include "game/tile_set.h"
#include "gfx/fonts/font_registry.h"

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsTexts, nullptr);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("assets/fuzz/tileset.xml", data, size);
    TTileSet set;
    set.LoadFile("fuzz/tileset.xml");
    set.LoadTextures();
    for (const auto& tile : set.tiles) {
        tile->image.SetPosition(static_cast<float>(tile->group), static_cast<float>(tile->type), false);
        tile->image.Draw(1.0f);
    }
    for (const TTileNumberFont& number : set.numberFonts) {
        if (number.font != nullptr) number.font->MeasureString(u"12");
    }
    set.ReleaseTextures();
    return 0;
}
