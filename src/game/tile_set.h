#pragma once
// Tilesets: named sets of tile images, number shapes and number fonts with a preview
// image, listed in "tilesets/tilesets.xml" and loaded at start-up. A level names its
// tileset; only the current tileset has its tile textures loaded, so the board unloads the
// current one before it selects the level's. The game menu shows the previews of the
// tilesets a game type offers.
//
//   tilesets/tilesets.xml   <tilesets> <tileset path=".." name=".." preview=".."/> </tilesets>
//   a tileset file          <tileset numbers="fontid, fontid">
//                             <tile group= type= mast= overcolor= sprite=/>
//                             <numbershapes .. the same attributes ../>
//                           </tileset>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/static_image.h"

class ImageFont;

struct TTileInfo {
    int32_t group = 0;
    int32_t type = 0;
    int32_t mast = 0;
    int32_t overColor = -1;
    std::string sprite;
    // Shows the sprite once the tileset is selected.
    StaticImage image;
};

// A number font of the tileset: its "fonts.xml" id and the font (null when the registry
// does not know the id).
struct TTileNumberFont {
    std::string id;
    ImageFont* font = nullptr;
};

class TTileSet {
public:
    TTileSet() = default;
    TTileSet(const TTileSet&) = delete;
    TTileSet& operator=(const TTileSet&) = delete;

    // Reads the tileset file; one that cannot be read, and the empty name, leave the set
    // empty. The caller hands it a name that passed SafeAssetName.
    void LoadFile(const std::string& path);
    // Every tile with a sprite takes its texture (colour and mask pair, else the plain
    // image); number shapes stay without.
    void LoadTextures();
    void ReleaseTextures();

    std::vector<std::unique_ptr<TTileInfo>> tiles;
    std::vector<std::unique_ptr<TTileInfo>> numberShapes;
    std::vector<TTileNumberFont> numberFonts;
    StaticImage preview;
    std::string name;
    uint8_t loaded = 0;
};

// Reads the list into a fresh one (the old list goes first); a file that cannot be read
// leaves it empty. Every preview image loads.
void LoadTileSets(const std::string& path);
// The index becomes current, even when the list has no tileset there; a tileset there that
// is not loaded yet loads its tile textures.
void SelectTileSet(int32_t index);
// The first tileset of exactly that name becomes current and is answered; null, with the
// current one kept, when none has it.
TTileSet* SelectTileSetByName(const std::string& name);
void SelectTileSetNamed(const std::string& name);
// Releases the current tileset's tile textures; the index stays. An index outside the
// list does nothing.
void UnloadCurrentTileSet();
// Every tileset deleted; no tileset is current.
void FreeTileSets();

const std::vector<std::unique_ptr<TTileSet>>& GetTileSets();
// -1 until one is selected.
int32_t GetCurrentTileSetIndex();
// Null when the current index is outside the list.
TTileSet* GetCurrentTileSet();
