// Loading a room file: attributes, objects, pockets, lists, tools, animation files, names,
// textures and the room's state record.

#include "core/global_context.h"
#include "data/buffer.h"
#include "data/xml.h"
#include "scene/effector.h"
#include "scene/engine_context.h"
#include "scene/items_list.h"
#include "scene/object_factory.h"
#include "scene/tool.h"
#include "room_fixture.h"

namespace {

// An `animfile` container as the room sees it: kind 39.
struct TAnimFileStub : TObject {
    TObjectKind GetObjectType() const override { return kKindAnimFile; }
};

// Only the "animfile" key is answered here. Other keys go to a stock TObjectFactory made for the
// call, so "sky" and "reeds" in the animation test are ordinary objects.
struct TStubObjectFactory : TBaseObjectFactory {
    std::unique_ptr<TObject> Create(const std::string& key) override {
        if (key == "animfile") return std::make_unique<TAnimFileStub>();
        return TObjectFactory().Create(key);
    }
};

// An item standing for the room objects its element names in `objects`.
struct TNamedItem : TListItem {
    // Filled by LoadFromXml and turned into object pointers by BindObjects, so the names must be
    // read before binding.
    TNameList names;
    void LoadFromXml(const TiXmlElement* e, const std::string&) override {
        XmlAttrSplit(e, "objects", ',', names);
        reserve = XmlAttrBool(e, "reserve", false);
        toolEntry.toolName = XmlAttrString(e, "tool", "");
    }
    // Walks the room's objects rather than the names, so `objects` follows the room's order:
    // "window,backdrop" binds the backdrop first, then the window. A name without an object adds
    // nothing. The pointers are borrowed from the unique_ptrs in `all`, so they must not outlive
    // those objects.
    void BindObjects(const std::vector<std::unique_ptr<TObject>>& all) override {
        for (const auto& o : all) {
            if (NameListHas(names, o->GetName())) objects.push_back(o.get());
        }
    }
};
// Ignores the key it is given: whatever kind a list asks for, the item is a TNamedItem.
struct TNamedItemFactory : TListItemFactory {
    std::unique_ptr<TListItem> Create(const std::string&) override { return std::make_unique<TNamedItem>(); }
};

// Shared by the whole-file, own-document and saved-state tests. The order of objects and pockets
// matters as much as the values: the backdrop precedes the lamp for the effector names, and the
// shelf comes last for the shortened record.
const char* const kHall = R"(<room>
  <Common name="hall" folder="textures/hall/" closeflag="hallclosed" tool="lens" subtool="rim" runsounds="wind, drip"
          hint_on_show="Look around" back_hint_x="40" objneedlockedtoclose="door" connectedroomsformap="attic"
          caatt="1" duplicatedcursor="true"/>
  <Objects>
    <object id="backdrop" cob="0" w="1366" h="768" effector="sway"/>
    <object id="lamp" x="10" y="10" w="50" h="50" uac="key;desk.key;attic.desk.key" pocket="desk" effector="sway"/>
    <object id="door" x="600" y="100" w="80" h="200" maxclicks="5"/>
    <object id="window" x="800" y="100" w="80" h="80"/>
  </Objects>
  <pockets>
    <pocket name="desk" boxobj="top" x="300">
      <object id="top" x="200" y="150" w="400" h="250"/>
      <object id="key" x="220" y="160" w="20" h="10" tool="none"/>
      <pocket name="drawer">
        <object id="box" x="250" y="300" w="120" h="60"/>
      </pocket>
    </pocket>
    <pocket name="shelf" y="40">
      <object id="vase" x="500" y="50" w="60" h="90"/>
    </pocket>
  </pockets>
  <lists>
    <list tool="medal" rows="2" cols="5" unlock="door" flags="win.50">
      <item objects="door"/>
      <item objects="window,backdrop"/>
    </list>
  </lists>
  <tools><tool id="key" parts="2"/></tools>
  <globaltools><tools><tool id="lens"/><tool id="rope" parts="3"/></tools></globaltools>
  <effector name="sway"><key id="a" time="0" value="0"/><key id="a" time="1" value="10"/></effector>
  <effector name="idle"/>
</room>)";

class RoomLoadingTest : public RoomTest {};

}  // namespace

TEST_F(RoomLoadingTest, TheRoomFileLoadsWhole) {
    TNamedItemFactory items;
    // The context receives the address of a local, set before the load because the list items are
    // created and bound during it.
    GetEngineContext().listItemFactory = &items;
    TRoom room;
    Load(room, kHall);
    // Cleared straight after the load rather than at the end: a failing ASSERT below returns early
    // and would leave the context pointing at a dead local.
    GetEngineContext().listItemFactory = nullptr;

    EXPECT_EQ(room.GetName(), "hall");
    EXPECT_EQ(room.GetDescriptionPath(), "rooms/test.xml");
    EXPECT_EQ(room.GetSpaceType(), kSpaceTypeRoom);
    EXPECT_EQ(room.GetCloseFlag(), "hallclosed");
    EXPECT_EQ(room.GetToolRef().toolId, "lens");
    EXPECT_EQ(room.GetToolRef().subtoolId, "rim");
    EXPECT_TRUE(room.HasDuplicatedCursor());
    EXPECT_EQ(room.GetHintOnShow(), "Look around");
    EXPECT_EQ(room.GetBackHintX(), 40);
    EXPECT_TRUE(room.ClosesAfterAllToolsTaken());
    // The blank after the comma in "wind, drip" is not part of the second name.
    EXPECT_EQ(room.SoundNames(), (std::vector<std::string>{"wind", "drip"}));
    // Counts top-level objects only; "top", "key", "box" and "vase" belong to their pockets.
    ASSERT_EQ(room.GetObjects().size(), 4u);
    // The backdrop is hit by its rectangle only, whatever its element says.
    EXPECT_TRUE(room.GetObjects()[0]->boundsOnly);
    EXPECT_EQ(room.GetObjects()[0]->GetListener(), &room);

    // Pockets: names, owners, folders, the rectangle from the box object.
    ASSERT_EQ(room.GetPockets().size(), 2u);
    TPocket* desk = room.GetPockets()[0].get();
    EXPECT_EQ(desk->GetSpaceType(), kSpaceTypePocket);
    EXPECT_EQ(desk->GetOwner(), &room);
    EXPECT_EQ(desk->FullName(), "hall.desk");
    EXPECT_EQ(desk->GetFolder(), "textures/hall/");
    // The desk's own x="300" wins over the 200 of its box object "top"; y, w and h are not given
    // on the pocket, so they come from "top" as 150, 400 and 250.
    EXPECT_EQ((std::vector<int32_t>{desk->x, desk->y, desk->w, desk->h}), (std::vector<int32_t>{300, 150, 400, 250}));
    // The desk's element mentions neither a zoom, a sound nor a back hint, so these three checks
    // pin what a pocket gets by default.
    EXPECT_NE(desk->GetZoom(), nullptr);
    EXPECT_EQ(desk->GetShowSound(), "showpocket");
    EXPECT_FALSE(desk->CanShowBackHint());
    EXPECT_EQ(desk->GetObjects()[0]->GetListener(), desk);
    TPocket* shelf = room.GetPockets()[1].get();
    // Without `boxobj` the first object gives the rectangle.
    EXPECT_EQ((std::vector<int32_t>{shelf->x, shelf->y, shelf->w, shelf->h}), (std::vector<int32_t>{500, 40, 60, 90}));
    // A pocket finds its direct nested pockets; the room finds those too, no deeper.
    EXPECT_EQ(room.FindPocket("drawer"), desk->GetPockets()[0].get());
    // A pocket's search also answers to its own name.
    EXPECT_EQ(desk->FindPocket("desk"), desk);
    // Unlike the search for pockets, the search for objects goes all the way down: "box" sits in
    // the drawer inside the desk.
    EXPECT_EQ(room.FindObject("box")->GetName(), "box");

    // Paths that name only an object become room.pocket.object; others stay.
    EXPECT_EQ(TRecordingController::Paths(room.FindObject("lamp")->GetActions(kVerbUnlock, kAfterClick)[0]),
              "hall.desk.key");
    EXPECT_EQ(TRecordingController::Paths(room.FindObject("lamp")->GetActions(kVerbUnlock, kAfterClick)[1]),
              "desk.key");
    EXPECT_EQ(TRecordingController::Paths(room.FindObject("lamp")->GetActions(kVerbUnlock, kAfterClick)[2]),
              "attic.desk.key");

    // Two objects name "sway": the first gets a copy of its own.
    std::vector<std::string> effectors;
    for (const auto& e : room.GetEffectors()) effectors.push_back(e->GetName());
    // The copy stands directly before its original, so the indices shift: sway_2 is 0, sway is 1
    // and idle is 2. The last object to name the effector keeps the original, which is why the
    // lamp is bound to index 1.
    EXPECT_EQ(effectors, (std::vector<std::string>{"sway_2", "sway", "idle"}));
    EXPECT_EQ(room.FindObject("backdrop")->GetBoundEffector(), room.GetEffector(0));
    EXPECT_EQ(room.FindObject("lamp")->GetBoundEffector(), room.GetEffector(1));

    // The room's tools join the engine's list bound to the room; the global tools start
    // with one part each.
    ASSERT_EQ(SceneTools().size(), 1u);
    EXPECT_TRUE(SceneTools()[0]->roomBound);
    EXPECT_EQ(SceneTools()[0]->ownerRoom, "hall");
    ASSERT_NE(room.GetGlobalTools(), nullptr);
    ASSERT_EQ(room.GetGlobalTools()->size(), 2u);
    // The rope's element says parts="3", which does not count as parts already collected.
    EXPECT_EQ((*room.GetGlobalTools())[1]->collected, 1);
    EXPECT_FALSE((*room.GetGlobalTools())[1]->roomBound);

    // The list: its layout, its items bound to the objects, and objects found with one click.
    ASSERT_EQ(room.GetItemsLists().size(), 1u);
    ItemsList* list = room.CurrentItemsList();
    ASSERT_EQ(list, room.GetItemsLists()[0].get());
    EXPECT_TRUE(room.HasItemsLists());
    // Two rows of five columns give ten places, although the file fills only two of them with
    // items.
    EXPECT_EQ(list->ItemsInPlay(), 10);
    EXPECT_EQ(list->tool.toolId, "medal");
    EXPECT_EQ(list->GetListener(), &room);
    ASSERT_EQ(list->GetVisibleItems().size(), 2u);
    EXPECT_EQ(list->GetVisibleItems()[1]->objects.size(), 2u);
    // The door's element asks for maxclicks="5", yet being the object of a list item brings it
    // down to 1. The window is listed too, but has no maxclicks and stays unlimited.
    EXPECT_EQ(room.FindObject("door")->clickLimit, 1);
    EXPECT_EQ(room.FindObject("window")->clickLimit, kUnlimitedClicks);
    EXPECT_EQ(room.LookUpItem(room.FindObject("door")), TItemLookup::kFindable);
    EXPECT_EQ(room.LookUpItem(room.FindObject("lamp")), TItemLookup::kNoItem);

    // The pocket-opening lamp accepts what the pocket's unlocked objects need.
    EXPECT_EQ(room.FindObject("lamp")->GetPocketTools(), TNameList{"none"});
}

TEST_F(RoomLoadingTest, AnimationFilesFillTheAnimFileObjectsThenAddObjects) {
    // Must be in place before the load, since the objects are created during it. The context takes
    // ownership of the factory.
    GetEngineContext().objectFactory = std::make_unique<TStubObjectFactory>();
    Box().WriteFile("assets/rooms/birds.xml", R"(<a><object id="crow"/><object id="owl"/><effector name="flap"/></a>)");
    Box().WriteFile("assets/rooms/fish.xml", R"(<a><object id="carp"/></a>)");
    TRoom room;
    // One object of the animfile kind faces three files. The flock takes the two birds from the
    // first file, so the four top-level objects are sky, flock, reeds and the carp from the third.
    Load(room, R"(<room><Common name="pond" animfiles="rooms/birds.xml, rooms/missing.xml, rooms/fish.xml"/>
        <Objects><object id="sky"/><object id="flock" type="animfile"/><object id="reeds"/></Objects></room>)");
    ASSERT_EQ(room.GetObjects().size(), 4u);
    const TObject* flock = room.FindObject("flock");
    ASSERT_EQ(flock->GetChildren().size(), 2u);
    EXPECT_EQ(flock->GetChildren()[1]->GetName(), "owl");
    // Children loaded from an animation file report to the room, not to the object that holds
    // them.
    EXPECT_EQ(flock->GetChildren()[0]->GetListener(), &room);
    // The missing file loads nothing; the third becomes a top-level object after the room's.
    EXPECT_EQ(room.GetObjects()[3]->GetName(), "carp");
    // An effector declared in an animation file joins the room's own list, even though the file's
    // objects went into the flock.
    ASSERT_EQ(room.GetEffectors().size(), 1u);
    EXPECT_EQ(room.GetEffectors()[0]->GetName(), "flap");
}

// Pockets nest at most kMaxPocketDepth deep below the room; the pockets of the deepest are
// left out, with a line. Each dotted name is its parent's with its own after it.
TEST_F(RoomLoadingTest, PocketsNestNoDeeperThanTheBound) {
    // Five levels past the bound, so the test sees both the deepest pocket kept and the cut below
    // it.
    const int32_t levels = TRoom::kMaxPocketDepth + 5;
    std::string text = R"(<room><Common name="hall"/><pockets>)";
    // Each pocket's tag is left open so that the next one nests inside it; the loop after this one
    // closes them all.
    for (int32_t i = 1; i <= levels; ++i) {
        text += "<pocket name=\"p" + std::to_string(i) + "\"><object id=\"o" + std::to_string(i) +
                "\" x=\"1\" y=\"1\" w=\"5\" h=\"5\"/>";
    }
    for (int32_t i = 1; i <= levels; ++i) text += "</pocket>";
    text += "</pockets></room>";
    TRoom room;
    Load(room, text);

    const TRoom* space = &room;
    std::string expected = "hall";
    int32_t depth = 0;
    // A pocket is itself a TRoom, so the walk steps from room to pocket through one pointer. It
    // stops at the first space without pockets, which makes `depth` the number of levels loaded.
    while (!space->GetPockets().empty()) {
        ASSERT_EQ(space->GetPockets().size(), 1u);
        TPocket* pocket = space->GetPockets()[0].get();
        ++depth;
        expected += ".p" + std::to_string(depth);
        EXPECT_EQ(pocket->FullName(), expected);
        ASSERT_EQ(pocket->GetObjects().size(), 1u);
        // At depth 2 the pocket is "hall.p1.p2" and its object "hall.p1.p2.o2".
        EXPECT_EQ(pocket->GetObjects()[0]->GetFullName(), expected + ".o" + std::to_string(depth));
        space = pocket;
    }
    EXPECT_EQ(depth, TRoom::kMaxPocketDepth);
    // After the walk `expected` names the deepest pocket kept, which is the one the log line
    // reports. The 32 is written out, so a change of kMaxPocketDepth needs this text changed too.
    EXPECT_NE(Box().ReadFile("Quorvane/Lumovex1/log.txt").find("pockets in " + expected + " nest deeper than 32: not loaded"),
              std::string::npos);
}

TEST_F(RoomLoadingTest, AFileThatDoesNotLoadLeavesTheRoomEmpty) {
    TRoom room;
    room.LoadFile("rooms/none.xml");
    EXPECT_TRUE(room.GetObjects().empty());
    // The path is kept only for a file that did load, so a failed load cannot be mistaken for a
    // loaded room.
    EXPECT_TRUE(room.GetDescriptionPath().empty());
    EXPECT_EQ(room.GetName(), "");
    // An empty `globaltools` leaves no global tools.
    TRoom bare;
    Load(bare, R"(<r><Common name="bare"/><globaltools><tools/></globaltools></r>)");
    // A `tools` element without a single tool gives a null list rather than an empty one, so
    // callers have to check the pointer.
    EXPECT_EQ(bare.GetGlobalTools(), nullptr);
    EXPECT_EQ(bare.GetName(), "bare");
}

TEST_F(RoomLoadingTest, TheRoomLoadsIntoADocumentOfItsOwn) {
    // An element of the process's current document stays valid through a room load.
    Box().WriteFile("assets/other.xml", R"(<other colour="teal"/>)");
    const TiXmlElement* other = LoadXmlFile("other.xml");
    ASSERT_NE(other, nullptr);
    const TiXmlDocument* current = gGlobalContext.currentDocument;
    TRoom room;
    Load(room, kHall);
    // The room must neither replace the current document nor leave its own in that place, because
    // `other` points into it.
    EXPECT_EQ(gGlobalContext.currentDocument, current);
    EXPECT_EQ(XmlAttrString(other, "colour", ""), "teal");
}

TEST_F(RoomLoadingTest, TexturesLoadOnceAndUnloadOnlyAfterALoad) {
    // The room needs one tool because the engine's `loadedTools` counter is what shows whether a
    // load was repeated.
    Box().WriteFile("assets/rooms/plain.xml", R"(<r><Common name="plain"/><tools><tool id="t"/></tools></r>)");
    TRoom room;
    // Unloading a room that was never loaded must do nothing; otherwise the counter would no
    // longer match the loads.
    room.UnloadTextures();
    EXPECT_FALSE(room.TexturesLoaded());
    room.LoadFile("rooms/plain.xml");
    room.LoadTextures(0);
    EXPECT_TRUE(room.TexturesLoaded());
    EXPECT_TRUE(SceneTools()[0]->TexturesLoaded());
    EXPECT_EQ(GetEngineContext().loadedTools, 1);
    // A second load is ignored, so the counter stays at 1 and the single unload below brings it to
    // 0.
    room.LoadTextures(0);
    EXPECT_EQ(GetEngineContext().loadedTools, 1);
    room.UnloadTextures();
    EXPECT_FALSE(SceneTools()[0]->TexturesLoaded());
    EXPECT_EQ(GetEngineContext().loadedTools, 0);
}

TEST_F(RoomLoadingTest, TheStateOfARoomWithPocketsComesBackInAFreshRoom) {
    TNamedItemFactory items;
    GetEngineContext().listItemFactory = &items;
    TRoom played;
    Load(played, kHall);
    // Shown twice so that the count differs from a first entry: the fresh room must read 2 and no
    // longer wait for its first enter.
    played.Show();
    played.Show();
    // The key is in the desk and the vase in the shelf, so the record has to carry the state of
    // both pockets.
    played.FindObject("key")->clickCounter = 3;
    played.FindObject("vase")->SetVisible(false);
    played.AddTime(2.5f);
    TBufferBin saved;
    played.SaveState(saved);

    TRoom fresh;
    Load(fresh, kHall);
    GetEngineContext().listItemFactory = nullptr;
    TBufferBin reader;
    // The bytes are copied into a separate buffer, leaving `saved` intact for the comparison and
    // the shortened record below.
    for (uint8_t b : saved.Bytes()) reader.WriteByte(b);
    fresh.LoadState(reader);
    EXPECT_EQ(fresh.GetShowCount(), 2);
    EXPECT_FALSE(fresh.IsFirstEnterPending());
    EXPECT_EQ(fresh.FindObject("key")->clickCounter, 3);
    EXPECT_FALSE(fresh.FindObject("vase")->IsVisible());
    EXPECT_FLOAT_EQ(fresh.GetPlayedTime(), 2.5f);
    TBufferBin again;
    fresh.SaveState(again);
    // Saving the restored room again must give the same bytes, which also covers saved fields that
    // have no check of their own here.
    EXPECT_EQ(again.Bytes(), saved.Bytes());

    // A record cut inside the last pocket's part restores all but that pocket.
    TRoom cut;
    Load(cut, kHall);
    TBufferBin shortReader;
    // One byte less is enough: the shelf is the last pocket, so only its part is incomplete. The
    // desk comes before it and keeps the key's 3 clicks, while the vase stays visible as loaded.
    const size_t keep = saved.Bytes().size() - 1;
    for (size_t i = 0; i < keep; ++i) shortReader.WriteByte(saved.Bytes()[i]);
    cut.LoadState(shortReader);
    EXPECT_EQ(cut.FindObject("key")->clickCounter, 3);
    EXPECT_TRUE(cut.FindObject("vase")->IsVisible());
}

TEST_F(RoomLoadingTest, ARoomObjectAndAPocketObjectNamingOneRandomEffectorEachDriftAboutTheirOwnPlace) {
    TRoom room;
    LoadFixture(room, "drift.xml");
    TObject* kite = room.FindObject("kite");
    TObject* moth = room.FindObject("moth");
    TEffector* kites = kite->GetBoundEffector();
    TEffector* moths = moth->GetBoundEffector();
    ASSERT_NE(kites, nullptr);
    ASSERT_NE(moths, nullptr);
    // A copy each, in load order: the room's object first.
    EXPECT_NE(kites, moths);
    // The naming of the hall's "sway" holds across a pocket boundary too: the earlier object gets
    // the numbered copy, and the last one keeps the plain name.
    EXPECT_EQ(kite->GetEffectorName(), "drift_2");
    EXPECT_EQ(moth->GetEffectorName(), "drift");
    EXPECT_EQ(kites->GetTarget(), kite);
    EXPECT_EQ(moths->GetTarget(), moth);
    TPocket* attic = room.GetPockets()[0].get();
    for (int i = 0; i < 10; ++i) {
        room.Update(0.25f);
        // The attic is never opened in this test, so it is stepped by hand alongside the room.
        attic->Update(0.25f);
        // Over ten steps, 2.5 seconds in all, the base position must stay put, so the drift may
        // not build up in it.
        EXPECT_FLOAT_EQ(kite->GetBaseX(), 100.0f);
        EXPECT_FLOAT_EQ(kite->GetBaseY(), 40.0f);
        EXPECT_FLOAT_EQ(moth->GetBaseX(), 500.0f);
        EXPECT_FLOAT_EQ(moth->GetBaseY(), 300.0f);
    }
}

TEST_F(RoomLoadingTest, TwoObjectsNamingOnePathEffectorBothFollowThePath) {
    TRoom room;
    LoadFixture(room, "flock.xml");
    TObject* heron = room.FindObject("heron");
    TObject* swan = room.FindObject("swan");
    ASSERT_NE(heron->GetBoundEffector(), nullptr);
    ASSERT_NE(swan->GetBoundEffector(), nullptr);
    EXPECT_NE(heron->GetBoundEffector(), swan->GetBoundEffector());
    for (int i = 0; i < 5; ++i) {
        room.Update(0.25f);
        // Both on the loop, side by side along it.
        EXPECT_GE(heron->GetBaseX(), 50.0f);
        EXPECT_GE(swan->GetBaseX(), 50.0f);
        // Separate effectors on the same path must still run in step: after each quarter second
        // both objects stand at the same point.
        EXPECT_FLOAT_EQ(heron->GetBaseX(), swan->GetBaseX());
        EXPECT_FLOAT_EQ(heron->GetBaseY(), swan->GetBaseY());
    }
}
