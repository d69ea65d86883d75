// Tilesets: the list and its tileset files, the one current tileset whose tile textures
// are loaded, unloading, and the shipped tilesets.

#include <filesystem>

#include "core/environment.h"
#include "game/tile_set.h"
#include "game_data_fixture.h"
#include "gfx/video_fixture.h"

namespace fs = std::filesystem;

namespace {

class TileSetTest : public VideoTest {
protected:
    void TearDown() override {
        gamedatatest::FreeGameData();
        VideoTest::TearDown();
    }

    // Two tilesets, "leaf" and "stone", with two textured tiles each and an untextured one.
    void WriteTwoSets() {
        for (const char* set : {"leaf", "stone"}) {
            const std::string folder = std::string("assets/textures/ts/") + set;
            SavePng(folder + "/a.png", 4, 4, [](int, int) { return 0xFF336699u; });
            SavePng(folder + "/b.png", 2, 2, [](int, int) { return 0xFF996633u; });
            SavePng(folder + "/preview.png", 8, 6, [](int, int) { return 0xFFFFFFFFu; });
            SavePng(folder + "/shape.png", 3, 3, [](int, int) { return 0xFF000000u; });
            Box().WriteFile(std::string("assets/tilesets/") + set + ".xml",
                            "<tileset numbers='numbers, , unknownfont'>"
                            "<tile group='2' type='3' mast='4' overcolor='1' sprite='textures/ts/" + std::string(set) +
                                "/a'/>"
                                "<tile sprite='textures/ts/" + set + "/b'/>"
                                "<tile group='9'/>"
                                "<numbershapes type='7' sprite='textures/ts/" + set + "/shape'/>"
                                "</tileset>");
        }
        Box().WriteFile("assets/tilesets/tilesets.xml",
                        "<tilesets>"
                        "<tileset path='tilesets/leaf.xml' name='leaf' preview='textures/ts/leaf/preview'/>"
                        "<tileset path='tilesets/stone.xml' name='stone' preview='textures/ts/stone/preview'/>"
                        "</tilesets>");
        LoadTileSets("tilesets/tilesets.xml");
    }

    static TTileSet& Set(size_t index) { return *GetTileSets()[index]; }
    static bool Textured(const TTileSet& set) {
        return set.tiles[0]->image.GetTexture() && set.tiles[1]->image.GetTexture();
    }
    static bool Bare(const TTileSet& set) {
        for (const auto& tile : set.tiles) {
            if (tile->image.GetTexture()) return false;
        }
        return true;
    }
};

}  // namespace

TEST_F(TileSetTest, ReadsTheListWithItsTilesShapesFontsAndPreviews) {
    WriteTwoSets();
    ASSERT_EQ(GetTileSets().size(), 2u);
    EXPECT_EQ(GetCurrentTileSetIndex(), -1);
    EXPECT_EQ(GetCurrentTileSet(), nullptr);
    const TTileSet& leaf = Set(0);
    EXPECT_EQ(leaf.name, "leaf");
    EXPECT_EQ(Set(1).name, "stone");
    ASSERT_TRUE(leaf.preview.GetTexture());
    EXPECT_EQ(leaf.preview.GetWidth(), 8);
    EXPECT_EQ(leaf.loaded, 0);

    ASSERT_EQ(leaf.tiles.size(), 3u);
    const TTileInfo& a = *leaf.tiles[0];
    EXPECT_EQ(a.group, 2);
    EXPECT_EQ(a.type, 3);
    EXPECT_EQ(a.mast, 4);
    EXPECT_EQ(a.overColor, 1);
    EXPECT_EQ(a.sprite, "textures/ts/leaf/a");
    const TTileInfo& plain = *leaf.tiles[2];
    EXPECT_EQ(plain.group, 9);
    EXPECT_EQ(plain.type, 0);
    EXPECT_EQ(plain.overColor, -1);
    EXPECT_EQ(plain.sprite, "");

    ASSERT_EQ(leaf.numberShapes.size(), 1u);
    EXPECT_EQ(leaf.numberShapes[0]->type, 7);
    EXPECT_EQ(leaf.numberShapes[0]->overColor, -1);

    // Blank ids are dropped; ids the font registry does not know keep no font.
    ASSERT_EQ(leaf.numberFonts.size(), 2u);
    EXPECT_EQ(leaf.numberFonts[0].id, "numbers");
    EXPECT_EQ(leaf.numberFonts[1].id, "unknownfont");
    EXPECT_EQ(leaf.numberFonts[1].font, nullptr);
    EXPECT_TRUE(Bare(leaf));
}

TEST_F(TileSetTest, OnlyTheSelectedTileSetHoldsItsTileTextures) {
    WriteTwoSets();
    SelectTileSet(0);
    EXPECT_EQ(GetCurrentTileSet(), &Set(0));
    EXPECT_EQ(Set(0).loaded, 1);
    EXPECT_TRUE(Textured(Set(0)));
    EXPECT_EQ(Set(0).tiles[0]->image.GetTexture()->GetWidth(), 4u);
    EXPECT_FALSE(Set(0).tiles[2]->image.GetTexture());
    // Number shapes are read but never textured.
    EXPECT_FALSE(Set(0).numberShapes[0]->image.GetTexture());
    EXPECT_TRUE(Bare(Set(1)));

    // Selecting it again loads nothing: a texture dropped by hand stays dropped.
    Set(0).tiles[1]->image.ReleaseTexture();
    SelectTileSet(0);
    EXPECT_FALSE(Set(0).tiles[1]->image.GetTexture());

    // Unloading, then selecting once more, loads them again.
    UnloadCurrentTileSet();
    EXPECT_EQ(Set(0).loaded, 0);
    EXPECT_TRUE(Bare(Set(0)));
    EXPECT_EQ(GetCurrentTileSetIndex(), 0);
    SelectTileSet(0);
    EXPECT_TRUE(Textured(Set(0)));

    // The board's level start: unload the current one, select the level's by name.
    UnloadCurrentTileSet();
    SelectTileSetNamed("stone");
    EXPECT_EQ(GetCurrentTileSetIndex(), 1);
    EXPECT_TRUE(Bare(Set(0)));
    EXPECT_TRUE(Textured(Set(1)));
}

TEST_F(TileSetTest, NamesAndIndicesThatNoTileSetHasSelectNothing) {
    WriteTwoSets();
    EXPECT_EQ(SelectTileSetByName("stone"), &Set(1));
    EXPECT_EQ(SelectTileSetByName("Stone"), nullptr);
    EXPECT_EQ(SelectTileSetByName(""), nullptr);
    EXPECT_EQ(GetCurrentTileSetIndex(), 1);

    // An index outside the list is remembered; unloading then leaves the loaded set alone.
    SelectTileSet(7);
    EXPECT_EQ(GetCurrentTileSetIndex(), 7);
    EXPECT_EQ(GetCurrentTileSet(), nullptr);
    UnloadCurrentTileSet();
    EXPECT_EQ(Set(1).loaded, 1);
    EXPECT_TRUE(Textured(Set(1)));
    SelectTileSet(-1);
    EXPECT_TRUE(Bare(Set(0)));
}

TEST_F(TileSetTest, MissingFilesLeaveTheListOrTheTileSetEmpty) {
    LoadTileSets("tilesets/tilesets.xml");
    EXPECT_TRUE(GetTileSets().empty());
    SelectTileSet(0);
    UnloadCurrentTileSet();

    Box().WriteFile("assets/tilesets/tilesets.xml", "<t><tileset path='tilesets/gone.xml' name='gone'/></t>");
    LoadTileSets("tilesets/tilesets.xml");
    ASSERT_EQ(GetTileSets().size(), 1u);
    EXPECT_EQ(Set(0).name, "gone");
    EXPECT_TRUE(Set(0).tiles.empty());
    EXPECT_FALSE(Set(0).preview.GetTexture());
    SelectTileSet(0);
    EXPECT_EQ(Set(0).loaded, 1);

    // A tile whose sprite does not load keeps an image without a texture.
    Box().WriteFile("assets/tilesets/gone.xml", "<tileset><tile sprite='textures/none'/></tileset>");
    LoadTileSets("tilesets/tilesets.xml");
    SelectTileSet(0);
    EXPECT_EQ(Set(0).loaded, 1);
    EXPECT_TRUE(Bare(Set(0)));
}

// A tileset file named by the list is a data name: the save folder and anything outside the
// asset tree are never read for it.
TEST_F(TileSetTest, ATileSetFileOutsideTheAssetTreeIsNotRead) {
    GetAppEnvironment()->CreateUserFolders();
    const std::string tiles = "<tileset numbers='a'><tile sprite='textures/x'/></tileset>";
    Box().WriteFile("Quorvane/Lumovex1/evil.xml", tiles);
    Box().WriteFile("evil.xml", tiles);
    Box().WriteFile("assets/tilesets/good.xml", tiles);
    Box().WriteFile("assets/tilesets/tilesets.xml",
                    "<t><tileset path='user:evil.xml' name='save'/><tileset path='../evil.xml' name='up'/>"
                    "<tileset path='tilesets\\good.xml' name='slash'/><tileset path='tilesets/good.xml' name='good'/></t>");
    LoadTileSets("tilesets/tilesets.xml");
    ASSERT_EQ(GetTileSets().size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(Set(i).tiles.empty()) << Set(i).name;
        EXPECT_TRUE(Set(i).numberFonts.empty()) << Set(i).name;
    }
    EXPECT_EQ(Set(3).tiles.size(), 1u);
    const std::string log = Box().ReadFile("Quorvane/Lumovex1/log.txt");
    EXPECT_NE(log.find("unsafe file name in tilesets.xml: user:evil.xml"), std::string::npos) << log;
    EXPECT_NE(log.find("unsafe file name in tilesets.xml: tilesets\\good.xml"), std::string::npos) << log;
}

// The start-up list with its tileset files and every image they name, from the build tree.
TEST_F(TileSetTest, ShippedTileSetsLoadTheirImages) {
    const fs::path staged = fs::path(LUMOVEX_BINARY_DIR) / "assets";
    for (const char* folder : {"tilesets", "textures"}) {
        ASSERT_TRUE(Box().Link((staged / folder).string(), std::string("assets/") + folder)) << folder;
    }
    LoadTileSets("tilesets/tilesets.xml");
    ASSERT_GE(GetTileSets().size(), 2u);
    for (size_t i = 0; i < GetTileSets().size(); ++i) {
        TTileSet& set = Set(i);
        SCOPED_TRACE(set.name);
        EXPECT_TRUE(set.preview.GetTexture());
        EXPECT_FALSE(set.tiles.empty());
        EXPECT_FALSE(set.numberFonts.empty());
        SelectTileSet(static_cast<int32_t>(i));
        for (const auto& tile : set.tiles) EXPECT_TRUE(tile->image.GetTexture()) << tile->sprite;
        for (const auto& shape : set.numberShapes) {
            EXPECT_TRUE(fs::exists(staged / (shape->sprite + ".png"))) << shape->sprite;
        }
        UnloadCurrentTileSet();
    }
}
