// Collection items, note collections and map markers: without the host's collection list
// and space registry (this game's case), and with stand-ins a test installs.

#include "controls_fixture.h"
#include "core/message_bus.h"
#include "data/string_utils.h"
#include "scene/collection_list.h"
#include "scene/objects/collection_item_object.h"
#include "scene/objects/map_object.h"
#include "scene/objects/note_collection_object.h"
#include "scene/room.h"
#include "ui/simple_text_image.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace {

using Lines = std::vector<std::string>;

// A registry that knows one room and writes down what it is asked.
struct TRecordingRegistry : TGameSpaceRegistry {
    TGameSpace* room = nullptr;
    Lines asked;

    TGameSpace* Find(const std::string& name) override {
        return room != nullptr && room->GetName() == name ? room : nullptr;
    }
    void StartCollectionEffect(int32_t x, int32_t y, const std::string& image, float scale, const std::string& message,
                               const std::string& value, const std::string& id) override {
        asked.push_back(FormatString("fly %s %d,%d %s %.1f %s %s", id.c_str(), x, y, image.c_str(), scale,
                                     message.c_str(), value.c_str()));
    }
    void OnCollectionEffectDone(const std::string& id) override { asked.push_back("done " + id); }
};

class CollectionObjectsTest : public ControlsTest {
protected:
    void TearDown() override {
        GetEngineContext().collectionList = nullptr;
        GetEngineContext().spaceRegistry = nullptr;
        space.reset();
        if (MessageBusExists()) DestroyMessageBus();
        ControlsTest::TearDown();
    }
    // The shells: "shell" with a found "pearl" (25 points) and an unfound "coral"; "empty"
    // with nothing found.
    void InstallCollections() {
        auto shells = std::make_unique<TCollection>();
        shells->name = "shells";
        shells->pictureName = "textures/controls/square";
        for (const char* item : {"pearl", "coral"}) {
            auto entry = std::make_unique<TCollectionItem>();
            entry->name = item;
            entry->imageName = "textures/controls/knob";
            entry->value = "25";
            entry->found = entry->name == "pearl";
            shells->items.push_back(std::move(entry));
        }
        auto empty = std::make_unique<TCollection>();
        empty->name = "empty";
        collections.collections.push_back(std::move(shells));
        collections.collections.push_back(std::move(empty));
        GetEngineContext().collectionList = &collections;
    }

    TCollectionList collections;
    TRecordingRegistry registry;
};

}  // namespace

TEST_F(CollectionObjectsTest, WithoutACollectionListAnItemIsClickedPlainlyAndStays) {
    Load(R"(<object id="shell" type="collection_item" iid="pearl" name="knob" x="10" y="10" uac="x"/>)");
    auto* shell = Find<TCollectionItemObject>("shell");
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->GetObjectType(), 64);
    EXPECT_EQ(shell->GetCursorName(), "active");
    EXPECT_TRUE(GetMessageBus()->IsSubscribed(shell, "CollectionEffectDonepearl"));
    EXPECT_FALSE(Click(15, 15));
    EXPECT_EQ(shell->clickCounter, 0);
    EXPECT_EQ(Take(), (Lines{"unlock x", "clicked shell", "click shell"}));
    EXPECT_TRUE(shell->IsVisible());
}

TEST_F(CollectionObjectsTest, AListedItemIsFoundFliesOffThroughTheRegistryAndHearsItsFlightEnd) {
    InstallCollections();
    GetEngineContext().spaceRegistry = &registry;
    Load(R"(<object id="shell" type="collection_item" iid="coral" name="knob" x="10" y="10"/>
            <object id="stone" type="collection_item" iid="nothing" name="knob" x="100" y="10"/>)");
    auto* shell = Find<TCollectionItemObject>("shell");
    EXPECT_TRUE(Click(15, 15));
    EXPECT_TRUE(collections.FindItem("coral")->found);
    EXPECT_FALSE(shell->IsVisible());
    EXPECT_EQ(registry.asked,
              Lines{"fly coral 15,15 textures/controls/knob 0.5 CollectionEffectDonecoral 25"});
    // With a tool held, or for an id the list does not hold, the click is not the item's.
    auto net = Tool("net");
    EXPECT_FALSE(Click(105, 15, net.get()));
    EXPECT_FALSE(Click(105, 15));

    GetMessageBus()->Post(0.0f, "CollectionEffectDonecoral");
    GetMessageBus()->Dispatch(0.1f);
    EXPECT_EQ(registry.asked.back(), "done coral");
    // Gone, the item hears nothing more.
    space.reset();
    EXPECT_FALSE(GetMessageBus()->IsSubscribed(shell, "CollectionEffectDonecoral"));
    GetMessageBus()->Post(0.0f, "CollectionEffectDonecoral");
    GetMessageBus()->Dispatch(0.1f);
    EXPECT_EQ(registry.asked.size(), 2u);
}

TEST_F(CollectionObjectsTest, NotesAreTransparentWithoutTheListAndDimmedUntilFoundWithIt) {
    const std::string notes = R"(<object id="shells" type="note_collection" name="ring"/>
            <object id="empty" type="note_collection" name="ring"/>
            <object id="pearl" type="note_collection_item" name="ring" x="200" y="0" tx="5" ty="6"
                    text_alpha_time="0.5"/>
            <object id="coral" type="note_collection_item" name="ring" x="300" y="0"/>)";
    Load(notes);
    EXPECT_EQ(Find("shells")->GetObjectType(), 65);
    EXPECT_EQ(Find("pearl")->GetObjectType(), 66);
    for (const char* id : {"shells", "pearl"}) {
        EXPECT_EQ(Find<TNoteCollectionObject>(id)->GetAlphaFactor(), 0.0f) << id;
        EXPECT_EQ(Find(id)->GetAlpha(), 0.0f) << id;
    }
    Find("shells")->SetAlpha(1.0f);
    EXPECT_EQ(Find("shells")->GetAlpha(), 0.0f);
    space->Draw();

    InstallCollections();
    Load(notes);
    // The collection shows its own picture at full alpha with a found item, dimmed without.
    EXPECT_EQ(Find("shells")->GetImageName(), "textures/controls/square");
    EXPECT_EQ(Find("shells")->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(Find("empty")->GetAlpha(), 0.3f);
    auto* pearl = Find<TNoteCollectionItemObject>("pearl");
    EXPECT_EQ(pearl->GetImageName(), "textures/controls/knob");
    EXPECT_TRUE(pearl->boundsOnly);
    EXPECT_EQ(pearl->GetLabel().GetText(), u"25 points");
    EXPECT_EQ(pearl->GetLabel().GetX(), 5);
    EXPECT_FLOAT_EQ(Find("coral")->GetAlpha(), 0.3f);

    // Over a found item the points fade in, and out again when the pointer leaves.
    Move(205, 5);
    Run(0.25f);
    EXPECT_NEAR(pearl->GetLabel().GetAlpha(), 0.5f, 0.04f);
    Run(0.25f);
    EXPECT_EQ(pearl->GetLabel().GetAlpha(), 1.0f);
    Move(500, 500);
    Run(0.5f);
    EXPECT_EQ(pearl->GetLabel().GetAlpha(), 0.0f);
    // An item not found yet shows no points.
    Move(305, 5);
    Run(0.5f);
    EXPECT_EQ(Find<TNoteCollectionItemObject>("coral")->GetLabel().GetAlpha(), 0.0f);
    space->Draw();
    RoundTrip();
}

TEST_F(CollectionObjectsTest, AMapMarkerShowsItsRoomAndLeadsToItOnceTheRoomIsAvailable) {
    const std::string marker = R"(<object id="garden" type="map_obj" x="100" y="100" w="50" h="50" cob="1">
              <cur_img filename="square" x="100" y="100"/><unav_img filename="ring" x="100" y="100"/>
              <out_img filename="knob" x="100" y="100"/><prev_img filename="knob" x="20" y="30"/>
            </object>)";
    Load(marker);
    auto* map = Find<TMapObject>("garden");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetObjectType(), 53);
    EXPECT_TRUE(map->IsUnavailable());
    EXPECT_EQ(map->GetMouseEnterSound(), "mapmouseenter");
    EXPECT_EQ(map->GetLabel().GetTextKey(), "roomgarden");
    EXPECT_EQ(map->GetLabel().GetX(), 35);
    EXPECT_EQ(map->GetLabel().GetY(), 145);
    // Without a registry the click is the plain one.
    EXPECT_TRUE(Click(110, 110));
    EXPECT_EQ(map->clickCounter, 0);
    EXPECT_EQ(map->GetTransition(kTransitionRoom), "");
    space->Draw();

    // A room of that name in the registry, entered once: available, and not current.
    TRoom room;
    room.SetSpaceName("garden");
    registry.room = &room;
    GetEngineContext().spaceRegistry = &registry;
    Load(marker);
    map = Find<TMapObject>("garden");
    EXPECT_TRUE(map->IsUnavailable());
    room.Enter();
    map->Refresh();
    EXPECT_FALSE(map->IsUnavailable() || map->IsCurrent() || map->HasTasks());
    // The host's map screen closes and the click leads to the room.
    auto* screen = new TMyWindow();
    screen->SetId(6);
    GetWindowManager()->ShowWindow(screen, false, 0);
    EXPECT_TRUE(Click(110, 110));
    EXPECT_FALSE(screen->IsVisible());
    EXPECT_EQ(map->GetTransition(kTransitionRoom), "garden");
    room.SetCurrent(true);
    map->Refresh();
    Click(110, 110);
    EXPECT_EQ(map->GetTransition(kTransitionRoom), "");
    space->Draw();

    // Hidden, its pictures go transparent; its alpha reaches the marker pictures.
    map->OnHide();
    map->SetAlpha(0.5f);
    EXPECT_EQ(map->GetAlpha(), 0.5f);
    DestroyWindowManager();
}
