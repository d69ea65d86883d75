// Items lists with a host's items, the items panel's rules and the collection lookups.

#include "data/xml.h"
#include "scene/collection_list.h"
#include "scene/engine_context.h"
#include "scene/game_command.h"
#include "scene/items_list.h"
#include "scene/items_panel.h"
#include "scene/tool.h"
#include "scene_fixture.h"

namespace {

// An item whose element says whether it waits in reserve, which tool it carries and in
// which update it is found.
struct TScriptedItem : TListItem {
    std::string id;
    // Updates are counted from 0, so 0 means found in the first update and the default of -1 is
    // never reached.
    int32_t foundAt = -1;
    int32_t updates = 0;
    void LoadFromXml(const TiXmlElement* e, const std::string&) override {
        id = XmlAttrString(e, "id", "");
        reserve = XmlAttrBool(e, "reserve", false);
        toolEntry.toolName = XmlAttrString(e, "tool", "");
        foundAt = XmlAttrInt(e, "foundat", -1);
    }
    // The comparison uses the count before the increment, so the item reports its find in exactly
    // one update.
    bool Update(float) override { return updates++ == foundAt; }
};
// Makes a scripted item whatever type is asked for, which is what makes the static_casts to
// TScriptedItem in these tests valid.
struct TScriptedFactory : TListItemFactory {
    std::unique_ptr<TListItem> Create(const std::string&) override { return std::make_unique<TScriptedItem>(); }
};
struct TToolListener : TItemsListListener {
    std::vector<std::string> tools;
    void OnItemToolFound(const TObjectToolEntry& entry) override { tools.push_back(entry.toolName); }
};

class ItemsListTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The command queue is shared by the whole process, so it is emptied before and after a
        // test to keep one test's commands out of the next.
        ClearGameCommands();
        GetEngineContext().listItemFactory = &factory;
    }
    void TearDown() override {
        // The factory is a member of this fixture, so the engine context must let go of it before
        // the fixture is destroyed.
        GetEngineContext().listItemFactory = nullptr;
        ClearGameCommands();
        SceneTest::TearDown();
    }
    static std::vector<std::string> Ids(const ItemsList& list) {
        std::vector<std::string> ids;
        for (const auto& item : list.GetVisibleItems()) ids.push_back(static_cast<TScriptedItem&>(*item).id);
        return ids;
    }
    TScriptedFactory factory;
};

}  // namespace

TEST_F(ItemsListTest, ThePlacesInPlayComeFromRowsAndColumnsOrTheCount) {
    struct TCase {
        const char* attributes;
        int32_t inPlay;
    };
    // Rows times columns wins over count, so 2 by 5 gives 10 despite count 3; count applies when
    // rows and columns are 0. Oversized numbers are limited to kMaxXmlScreenCount before the
    // multiplication. The 1e15 case yields that limit once, so its columns count as 1. The last
    // case is -1 times 3, a negative result handed on as it is.
    const TCase cases[] = {{"", 12},
                           {R"(rows="2" cols="5" count="3")", 10},
                           {R"(rows="0" cols="0" count="3")", 3},
                           // As many as a screen can lay out, and a product that fits.
                           {R"(rows="2147483648" cols="1e15")", kMaxXmlScreenCount},
                           {R"(rows="2147483648" cols="2147483648")", kMaxXmlScreenCount * kMaxXmlScreenCount},
                           {R"(rows="-2147483649" cols="3")", -3}};
    for (const TCase& c : cases) {
        ItemsList list;
        list.LoadFromXml(Xml(std::string("<list ") + c.attributes + "/>"));
        EXPECT_EQ(list.ItemsInPlay(), c.inPlay) << c.attributes;
    }
    ItemsList list;
    list.LoadFromXml(Xml("<list/>"));
    EXPECT_TRUE(list.closeAfterComplete);
    EXPECT_EQ(list.offsetX, -100);
}

TEST_F(ItemsListTest, TheReserveFillsFreePlacesFromItsEndAndTheRestIsDropped) {
    ItemsList list;
    list.LoadFromXml(Xml(R"(<list rows="1" cols="3">
        <item id="a"/><item id="r1" reserve="1"/><item id="b"/><item id="r2" reserve="1"/><item id="r3" reserve="1"/>
      </list>)"));
    // Three places are in play and a and b take two of them. The one left goes to r3, the last of
    // the reserve, and r1 and r2 are dropped.
    EXPECT_EQ(Ids(list), (std::vector<std::string>{"a", "b", "r3"}));
    // Every item kept, in document order.
    ASSERT_EQ(list.GetAllItems().size(), 3u);
    EXPECT_EQ(static_cast<TScriptedItem*>(list.GetAllItems()[2])->id, "r3");
}

TEST_F(ItemsListTest, AFoundItemHandsOutItsToolOnce) {
    ItemsList list;
    TToolListener listener;
    list.SetListener(&listener);
    list.LoadFromXml(Xml(R"(<list>
        <item id="cup" tool="cup" foundat="0"/><item id="saucer" tool="saucer" foundat="0"/>
        <item id="crumb" foundat="1"/><item id="spoon" tool="spoon"/>
      </list>)"));
    // The result is 4, the number of items on the list, although only two are found in this
    // update.
    EXPECT_EQ(list.Update(0.1f), 4);
    // Two finds in one frame post one "findtool": the second finds the name queued.
    std::vector<std::string> names;
    for (const TGameCommand& c : QueuedGameCommands()) names.push_back(c.name + " " + std::to_string(c.delay));
    EXPECT_EQ(names, std::vector<std::string>{"findtool 500"});
    // The listener hears of both finds, even though they share one queued command.
    EXPECT_EQ(listener.tools, (std::vector<std::string>{"cup", "saucer"}));
    // The used entries are kept outside the list and may hold some from earlier, so only a minimum
    // size and the last entry are checked.
    ASSERT_GE(UsedToolEntries().size(), 2u);
    EXPECT_EQ(UsedToolEntries().back().toolName, "saucer");
    // An item found without a tool sets nothing.
    list.Update(0.1f);
    EXPECT_FALSE(list.GetVisibleItems()[2]->found);
    EXPECT_EQ(listener.tools.size(), 2u);
    EXPECT_EQ(list.FindItemOfObject(nullptr), nullptr);
}

TEST_F(ItemsListTest, DoneWhenEveryItemIsFoundAsOftenAsItNeeds) {
    ItemsList empty;
    // With no items there is nothing left to find, so an empty list is done at once.
    EXPECT_TRUE(empty.UpdateAndCheckDone(0.0f));
    ItemsList list;
    list.LoadFromXml(Xml(R"(<list><item id="a"/><item id="b"/></list>)"));
    EXPECT_FALSE(list.UpdateAndCheckDone(0.0f));
    // These items have no foundat and never report a find, so the counts are set by hand.
    for (const auto& item : list.GetVisibleItems()) item->foundCount = item->neededCount;
    EXPECT_TRUE(list.UpdateAndCheckDone(0.0f));
    // Without the host's factory nothing is made.
    GetEngineContext().listItemFactory = nullptr;
    list.LoadFromXml(Xml(R"(<list><item id="a"/></list>)"));
    EXPECT_TRUE(list.GetVisibleItems().empty());
}

namespace {

// Differs from a plain tool only in its kind, and that is what makes SetSlotTool give its slot an
// endless pulse.
struct TPulsingTool : TTool {
    int32_t GetKind() const override { return 1; }
};

class ItemsPanelTest : public SceneTest {
protected:
    // `count` plain tools t0, t1, ...; the `special` ones go to the fixed row.
    void MakeTools(int32_t count) {
        // Appends to what is there and numbers from t0 again, so a test that wants a new set has
        // to clear both owned and tools first.
        for (int32_t i = 0; i < count; ++i) {
            owned.push_back(std::make_unique<TTool>());
            owned.back()->id = "t" + std::to_string(i);
            tools.push_back(owned.back().get());
        }
        panel.tools = &tools;
    }
    // Owns the tools; the vector below and the slots hold plain pointers into it. Members are
    // destroyed in reverse order, so the panel goes before the tools it points to.
    TToolList owned;
    std::vector<TTool*> tools;
    TItemsPanel panel;
};

}  // namespace

TEST_F(ItemsPanelTest, RefreshScrollsToTheEndWithinTheCapacity) {
    MakeTools(7);
    panel.scrolledRow.resize(5);
    panel.capacity = 5;
    panel.Refresh(true);
    // Seven tools less five places puts t2 in the first slot and t6 in the last.
    EXPECT_EQ(panel.scrollIndex, 2);
    EXPECT_EQ(panel.scrolledRow[0].tool, tools[2]);
    EXPECT_TRUE(panel.refreshed);

    // From here until the next Refresh the slots still point to destroyed tools, so nothing may
    // read them in between.
    ItemsPanelTest::owned.clear();
    tools.clear();
    MakeTools(3);
    panel.scrollIndex = 0;
    panel.Refresh(true);
    // Three tools fit into five places, so the index stays at 0 instead of going to -2, and the
    // slots past the third tool are emptied.
    EXPECT_EQ(panel.scrollIndex, 0);
    EXPECT_EQ(panel.scrolledRow[3].tool, nullptr);
}

TEST_F(ItemsPanelTest, ScrollToBringsAToolIntoView) {
    MakeTools(10);
    tools[1]->special = true;
    panel.scrolledRow.resize(5);
    panel.fixedRow.resize(1);
    panel.Refresh(false);
    EXPECT_EQ(panel.fixedRow[0].tool, tools[1]);
    // In view: its slot, no scrolling.
    EXPECT_EQ(panel.ScrollTo(tools[3]), 2);
    EXPECT_EQ(panel.scrollIndex, 0);
    // The scroll index counts in the full tool list, special tools included: t5 to t9 fill the
    // five slots, so index 5 puts t9 into slot 4.
    EXPECT_EQ(panel.ScrollTo(tools[9]), 4);
    EXPECT_EQ(panel.scrollIndex, 5);
    TTool stranger;
    EXPECT_EQ(panel.ScrollTo(&stranger), -1);
    EXPECT_EQ(panel.FindSlot(tools[1]), &panel.fixedRow[0]);
    // Although t1 is flagged special and sits in the fixed row, nothing is found here, so that
    // flag alone is not what FindSpecialSlot looks for.
    EXPECT_EQ(panel.FindSpecialSlot(), nullptr);
}

TEST_F(ItemsPanelTest, APulsingToolsSlotPulsesWithoutEnd) {
    TPulsingTool pulsing;
    TTool plain;
    TItemsPanelSlot a;
    TItemsPanelSlot b;
    panel.SetSlotTool(a, &pulsing);
    panel.SetSlotTool(b, &plain);
    // 25 seconds in all. The endless pulse must neither finish nor fall below normal size, and the
    // plain slot must stay at exactly 1.
    for (int i = 0; i < 100; ++i) {
        a.pulse.Update(0.25f);
        b.pulse.Update(0.25f);
    }
    EXPECT_FALSE(a.pulse.IsFinished());
    EXPECT_GE(a.pulse.GetValue(), 1.0f);
    EXPECT_FLOAT_EQ(b.pulse.GetValue(), 1.0f);
}

TEST_F(SceneTest, CollectionLookupsTakeTheFirstMatch) {
    // No collection list is hooked in yet, and a lookup then has to answer null.
    EXPECT_EQ(FindCollectionItem("shell"), nullptr);
    TCollectionList collections;
    for (const char* name : {"beach", "reef"}) {
        auto collection = std::make_unique<TCollection>();
        collection->name = name;
        auto item = std::make_unique<TCollectionItem>();
        item->name = "shell";
        // Both collections hold an item named "shell"; the value carries the collection's name, so
        // the test can tell which one was returned.
        item->value = name;
        collection->items.push_back(std::move(item));
        collections.collections.push_back(std::move(collection));
    }
    GetEngineContext().collectionList = &collections;
    EXPECT_EQ(FindCollectionItem("shell")->value, "beach");
    EXPECT_EQ(FindCollection("reef"), collections.collections[1].get());
    EXPECT_EQ(FindCollection("moon"), nullptr);
    EXPECT_FALSE(collections.collections[0]->HasFlaggedItem());
    collections.collections[0]->items[0]->found = true;
    EXPECT_TRUE(collections.collections[0]->HasFlaggedItem());
    // The list is a local of this test, so the hook is cleared before it goes out of scope.
    GetEngineContext().collectionList = nullptr;
}
