/*
 * Keeps the tilesets named by the list file in one record made on demand, together with the index
 * of the current one. LoadTileSets builds each set from its own file and loads its preview, while
 * tile textures wait for SelectTileSet, which marks the set as loaded. Selecting does not release
 * the textures of the set that was current before, so UnloadCurrentTileSet has to be called first,
 * while the old index is still in place.
 */
#include "game/tile_set.h"

#include <tinyxml.h>

#include "core/file_layer.h"
#include "game/xml_fields.h"
#include "gfx/fonts/font_registry.h"

namespace {

struct TTileSetData {
    std::vector<std::unique_ptr<TTileSet>> sets;
    // May hold an index outside sets, since SelectTileSet stores what it is given;
    // GetCurrentTileSet does the range check.
    int32_t current = -1;
};

// Made on first use and deleted by FreeTileSets, so that no texture outlives the renderer.
TTileSetData* gTileSets = nullptr;

TTileSetData& Data() {
    if (gTileSets == nullptr) gTileSets = new TTileSetData();
    return *gTileSets;
}

const TXmlField<TTileInfo> kTileFields[] = {
    {"group", &TTileInfo::group},         {"type", &TTileInfo::type},     {"mast", &TTileInfo::mast},
    {"overcolor", &TTileInfo::overColor}, {"sprite", &TTileInfo::sprite},
};

void ReadTiles(const TiXmlElement* root, const char* name, std::vector<std::unique_ptr<TTileInfo>>& tiles) {
    std::vector<const TiXmlElement*> children;
    XmlChildElements(root, name, children);
    for (const TiXmlElement* child : children) {
        auto tile = std::make_unique<TTileInfo>();
        ReadXmlFields<TTileInfo>(child, *tile, kTileFields);
        tiles.push_back(std::move(tile));
    }
}

}  // namespace

void TTileSet::LoadFile(const std::string& path) {
    if (path.empty()) return;
    std::unique_ptr<TiXmlDocument> document;
    const TiXmlElement* root = LoadXmlRoot(path, document);
    if (root == nullptr) return;
    ReadTiles(root, "tile", tiles);
    ReadTiles(root, "numbershapes", numberShapes);
    std::vector<std::string> ids;
    XmlAttrSplit(root, "numbers", ',', ids);
    // The font is looked up once, here, so the registry must be filled before the tilesets are
    // read.
    for (const std::string& id : ids) numberFonts.push_back(TTileNumberFont{id, FindFont(id)});
}

void TTileSet::LoadTextures() {
    for (const std::unique_ptr<TTileInfo>& tile : tiles) {
        if (!tile->sprite.empty()) tile->image.Load(tile->sprite);
    }
}

void TTileSet::ReleaseTextures() {
    for (const std::unique_ptr<TTileInfo>& tile : tiles) tile->image.ReleaseTexture();
}

void LoadTileSets(const std::string& path) {
    // This also puts the current index back to -1, so a tileset must be selected again after a
    // reload.
    FreeTileSets();
    TTileSetData& data = Data();
    std::unique_ptr<TiXmlDocument> document;
    const TiXmlElement* root = LoadXmlRoot(path, document);
    if (root == nullptr) return;
    std::vector<const TiXmlElement*> children;
    XmlChildElements(root, "tileset", children);
    for (const TiXmlElement* child : children) {
        auto set = std::make_unique<TTileSet>();
        set->LoadFile(SafeAssetName(XmlAttrString(child, "path", std::string()), "tilesets.xml"));
        set->name = XmlAttrString(child, "name", std::string());
        set->preview.Load(XmlAttrString(child, "preview", std::string()));
        // A set whose file gave nothing is added too, so indices follow the order of the list
        // file.
        data.sets.push_back(std::move(set));
    }
}

void SelectTileSet(int32_t index) {
    TTileSetData& data = Data();
    // Stored before the lookup because GetCurrentTileSet reads it.
    data.current = index;
    TTileSet* set = GetCurrentTileSet();
    if (set == nullptr || set->loaded != 0) return;
    set->LoadTextures();
    set->loaded = 1;
}

TTileSet* SelectTileSetByName(const std::string& name) {
    const std::vector<std::unique_ptr<TTileSet>>& sets = Data().sets;
    for (size_t i = 0; i < sets.size(); ++i) {
        if (sets[i]->name != name) continue;
        SelectTileSet(static_cast<int32_t>(i));
        return sets[i].get();
    }
    return nullptr;
}

void SelectTileSetNamed(const std::string& name) { SelectTileSetByName(name); }

void UnloadCurrentTileSet() {
    TTileSet* set = GetCurrentTileSet();
    if (set == nullptr) return;
    set->ReleaseTextures();
    // Without this the next SelectTileSet would take the set for loaded and leave it without
    // textures.
    set->loaded = 0;
}

void FreeTileSets() {
    delete gTileSets;
    gTileSets = nullptr;
}

const std::vector<std::unique_ptr<TTileSet>>& GetTileSets() { return Data().sets; }

int32_t GetCurrentTileSetIndex() { return Data().current; }

TTileSet* GetCurrentTileSet() {
    TTileSetData& data = Data();
    if (data.current < 0 || static_cast<size_t>(data.current) >= data.sets.size()) return nullptr;
    return data.sets[static_cast<size_t>(data.current)].get();
}
