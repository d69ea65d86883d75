// The shipped demo room, loaded from the staged asset tree as a room loads its file.

#include <filesystem>

#include "core/environment.h"
#include "core/file_layer.h"
#include "gfx/trajectory_library.h"
#include "gfx/video_fixture.h"
#include "data/buffer.h"
#include "scene/effector.h"
#include "scene/engine_context.h"
#include "scene/executer.h"
#include "scene/game_space.h"
#include "scene/hint_effects.h"
#include "scene/scene_mouse_event.h"
#include "scene/tool.h"
#include "scene/trajectory_mover_cadr_image2.h"

namespace {

namespace fs = std::filesystem;

// Tests share the staged asset tree, the trajectory library and the registered executers.
// LoadGarden fills the caller's TGameSpace but puts the tools into the shared SceneTools() list,
// so they are reached through that list and not through the garden.
class DemoRoomTest : public VideoTest {
protected:
    void SetUp() override {
        VideoTest::SetUp();
        const std::string staged = LUMOVEX_BINARY_DIR "/assets/";
        for (const char* name : {"rooms/garden.xml", "textures/rooms/garden/sky.png", "textures/tools/gatekey/inv.png",
                                 "trajectories.dat"}) {
            // FAIL ends SetUp here, and a fatal failure in SetUp makes the test body be skipped.
            // TearDown still runs, so it has to cope with a library that was never loaded.
            if (!fs::exists(staged + name)) FAIL() << "the staged demo room has not been generated";
        }
        // The link comes before the loads: the names used from here on, such as trajectories.dat
        // and rooms/garden.xml, are relative to the staged folder.
        ASSERT_TRUE(Box().Link(staged, "assets"));
        GetTrajectoryLibrary().Load("trajectories.dat");
        RegisterExecuters();
    }
    // Loads the shipped garden as a room loads its file, without textures.
    void LoadGarden(TGameSpace& garden) {
        garden.LoadDescription("rooms/garden.xml");
        TiXmlDocument document;
        ASSERT_TRUE(LoadXmlDocument(document, "rooms/garden.xml"));
        const TiXmlElement* root = document.RootElement();
        garden.LoadAttributes(root->FirstChildElement("Common"));
        garden.LoadObjects(root->FirstChildElement("Objects"), nullptr);
        garden.LoadEffectors(root);
        garden.LoadItemsToFind(root);
        LoadTools(SceneTools(), root, true, garden.GetSpaceName());
        // Binding matches the objects with the effectors they name, so it waits until LoadObjects
        // and LoadEffectors have both run.
        garden.BindEffectors();
        garden.SetObjectsListener(&garden);
    }
    void TearDown() override {
        GetTrajectoryLibrary().Clear();
        ReleaseSceneGlobals();
        DestroyEngineFactories();
        VideoTest::TearDown();
    }
};

}  // namespace

TEST_F(DemoRoomTest, TheGardenLoadsWithItsObjectsEffectorsToolsAndPictures) {
    TGameSpace garden;
    LoadGarden(garden);
    ASSERT_EQ(garden.GetName(), "garden");
    // LoadGarden leaves the pictures out, so they are loaded here, the objects' by the space and
    // the tools' by their own call; the texture checks below depend on both.
    garden.LoadResources(0);
    LoadToolTextures(SceneTools(), true, garden.GetSpaceName());

    ASSERT_EQ(garden.GetObjects().size(), 10u);
    for (const auto& object : garden.GetObjects()) {
        if (object->GetImageName().empty()) continue;
        ASSERT_NE(object->GetImage(), nullptr) << object->GetName();
        EXPECT_TRUE(object->GetImage()->GetTexture()) << object->GetImageName();
        EXPECT_GT(object->GetWidth(), 0) << object->GetName();
    }
    EXPECT_EQ(garden.w, 1366);
    EXPECT_EQ(garden.FindObject("sky")->GetWidth(), 1366);

    // The two lanterns sway on copies of one effector; the moon waits for its repeater.
    std::vector<std::string> names;
    for (const auto& e : garden.GetEffectors()) names.push_back(e->GetName());
    // The order matters because the checks below fetch by index: sway_2 at 0 belongs to the left
    // lantern, sway at 1 to the right one, and moonglow at 2 has the repeater.
    EXPECT_EQ(names, (std::vector<std::string>{"sway_2", "sway", "moonglow"}));
    EXPECT_EQ(garden.FindObject("lanternleft")->GetBoundEffector(), garden.GetEffector(0));
    EXPECT_EQ(garden.FindObject("lanternright")->GetBoundEffector(), garden.GetEffector(1));
    EXPECT_NE(garden.GetEffector(2)->GetRepeater(), nullptr);

    // The gate needs the key the pot hands out.
    TObject* gate = garden.FindObject("gate");
    EXPECT_EQ(gate->GetToolList(), TNameList{"gatekey"});
    EXPECT_EQ(gate->toolClickLimit, 1);
    EXPECT_EQ(garden.FindObjectTakingTool("gatekey"), gate);
    EXPECT_EQ(garden.FindObject("pot")->GetToolEntries()[0].toolName, "gatekey");
    EXPECT_EQ(garden.FindObject("pot")->GetClickExecuterName(), "tool");
    ASSERT_EQ(SceneTools().size(), 1u);
    TTool* key = SceneTools()[0].get();
    EXPECT_TRUE(key->TexturesLoaded());
    ASSERT_NE(key->GetInventoryImage(""), nullptr);
    EXPECT_TRUE(key->GetInventoryImage("")->GetTexture());
    EXPECT_TRUE(key->GetPointerImage()->GetTexture());
    EXPECT_EQ(key->GetHotSpot().x, 52);
    EXPECT_EQ(garden.GetItemsToFind().size(), 2u);
    std::string cursor;
    EXPECT_TRUE(garden.GetCursorKind(690, 420, cursor));
    EXPECT_EQ(cursor, "tool");

    // The fireflies' pictures fly on the shipped trajectory and on their straight moves.
    TiXmlDocument document;
    // The fireflies are built again from the XML, apart from the garden's own objects, so that
    // each picture can be stepped by itself. The file is parsed anew because LoadGarden's document
    // was local to it.
    ASSERT_TRUE(LoadXmlDocument(document, "rooms/garden.xml"));
    const TiXmlElement* objects = document.RootElement()->FirstChildElement("Objects");
    int flying = 0;
    for (const TiXmlElement* e = objects->FirstChildElement("object"); e != nullptr;
         e = e->NextSiblingElement("object")) {
        if (XmlAttrString(e, "type", "") != "trajectorymovercadr2") continue;
        TrajectoryMoverCadrImage2 picture;
        LoadTrajectoryMoverCadrImage2(e, picture, 0.0f, 0.0f);
        picture.LoadTextures();
        EXPECT_TRUE(picture.GetSheet().GetImage().GetTexture());
        EXPECT_EQ(picture.GetSheet().GetFrames().size(), 4u);
        // The comma makes Update(0) run before the point is read, so startX is the place at time
        // zero; a second later x must differ.
        const float startX = (picture.Update(0.0f), picture.GetPointX());
        picture.Update(1.0f);
        EXPECT_NE(picture.GetPointX(), startX);
        ++flying;
    }
    // Without this count the loop would pass even if no element had the wanted type.
    EXPECT_EQ(flying, 2);

    // A few seconds of the scene, drawn.
    BeginTarget(64, 64);
    for (int i = 0; i < 120; ++i) garden.Update(1.0f / 30.0f);
    EXPECT_NE(garden.FindObject("lanternleft")->GetAngle(), 0.0f);
    garden.Draw();
    UnloadToolTextures(SceneTools(), true, garden.GetSpaceName());
    garden.UnloadResources();
}

TEST_F(DemoRoomTest, TheHintEffectsFindTheirPictures) {
    TEffectRoomXoItemHint sparkle(100, 100);
    const TTextureHandle sheet = sparkle.GetImage().GetTexture();
    ASSERT_TRUE(sheet);
    // The hint sparkle's cell of the effect sheet.
    EXPECT_GE(sheet->GetHeight(), 96u);
    EXPECT_GT(sheet->AlphaAt(48, 80), 200);
    EXPECT_TRUE(TEffectBackHint(0, 0, "textures/gui/backarrow", 6.0f).GetImage().GetTexture());
    EXPECT_TRUE(EffectBlink(0, 0, 2.0f, "textures/effect/single_particle", 5.0f).GetImage().GetTexture());
}

// Three seconds of play are saved, loaded into a second garden and saved again. Comparing the
// bytes covers everything the record holds without naming a field; the later checks look at the
// used key and at the lantern itself.
TEST_F(DemoRoomTest, TheGardensStateComesBackWholeInAFreshlyLoadedGarden) {
    TGameSpace played;
    LoadGarden(played);
    // The pot hands out the key; the lanterns sway and the moon waits a while.
    TSceneMouseEvent click;
    click.x = 240;
    click.y = 610;
    played.FindObject("pot")->LoadTextures();
    played.FindObject("pot")->boundsOnly = true;
    EXPECT_TRUE(played.OnClick(click));
    for (int i = 0; i < 90; ++i) {
        played.Update(1.0f / 30.0f);
        played.AddTime(1.0f / 30.0f);
    }
    TBufferBin saved;
    played.SaveState(saved);

    TGameSpace fresh;
    LoadGarden(fresh);
    // This record, taken before loading, must differ from the played one. If the two were equal,
    // the match after LoadState would prove nothing.
    TBufferBin empty;
    fresh.SaveState(empty);
    EXPECT_NE(empty.Bytes(), saved.Bytes());
    TBufferBin reader;
    // Loading reads from a copy, so saved stays whole for the comparison below.
    for (uint8_t b : saved.Bytes()) reader.WriteByte(b);
    fresh.LoadState(reader);
    TBufferBin again;
    fresh.SaveState(again);
    EXPECT_EQ(again.Bytes(), saved.Bytes());
    EXPECT_TRUE(fresh.FindObject("pot")->GetToolEntries()[0].used);
    // The effectors put their channels on their objects at the next update, to the
    // record's thousandths.
    fresh.Update(0.0f);
    played.Update(0.0f);
    EXPECT_NEAR(fresh.FindObject("lanternleft")->GetAngle(), played.FindObject("lanternleft")->GetAngle(), 0.001f);
}
