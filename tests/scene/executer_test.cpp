// The eight click executers on plain objects in a space that answers as a room would.

#include <typeinfo>

#include "game/effect_hint.h"
#include "scene/executer.h"
#include "scene/executers.h"
#include "scene/room_controller.h"
#include "scene/tool.h"
#include "scene_fixture.h"
#include "scene_recorder.h"

namespace {

// Writes each callback as a verb plus the object's name into one shared list, so a single
// comparison checks which callback ran, for which object and in what order.
struct ItemController : TRoomController {
    std::vector<std::string> calls;
    void OnItemFound(TGameSpace*, TObject* o) override { calls.push_back("found " + o->GetName()); }
    void OnItemMissed(TGameSpace*, TObject* o) override { calls.push_back("missed " + o->GetName()); }
    void OnItemInteraction(TGameSpace*, TObject* o) override { calls.push_back("interaction " + o->GetName()); }
};

// Gives each test a fresh recording space that already counts as a room and reports to the
// recording controller. A space lacking both leaves a findable item visible, as the plain space
// with the bowl shows.
class ExecuterTest : public SceneObjectTest {
protected:
    void SetUp() override {
        SceneObjectTest::SetUp();
        room.type = kSpaceTypeRoom;
        room.SetController(&controller);
    }
    using SceneObjectTest::Add;
    // This overload would hide the inherited Add that takes a space; the using declaration keeps
    // that one visible, and the body depends on it.
    TObject* Add(const std::string& attributes) { return Add(room, attributes); }
    // Starts from an empty string, so "" means that no hint was given. Asking changes the object:
    // each call can move its hint rotation on, so the number and order of calls matter.
    std::string Hint(TObject& object, TTool* tool = nullptr) {
        std::string text;
        object.GetHintText(text, MouseAt(0, 0, tool));
        return text;
    }

    TRecordingSpace room;
    ItemController controller;
};

}  // namespace

TEST_F(ExecuterTest, EveryKeyNamesItsKind) {
    const struct {
        const char* key;
        const std::type_info& kind;
    } keys[] = {
        {"xo", typeid(TXOExecuter)},
        {"xomiss", typeid(TXOMissExecuter)},
        {"xodouble", typeid(TXODoubleScoresExecuter)},
        {"tool", typeid(TGiveTool)},
        {"toolaftertool", typeid(TGiveToolAfterTool)},
        {"tooltool", typeid(TToolToolExecuter)},
        {"hint", typeid(THintExecuter)},
        {"iteraction", typeid(TIteractionExecuter)},
    };
    for (const auto& k : keys) {
        TExecuter* executer = FindExecuter(k.key);
        ASSERT_NE(executer, nullptr) << k.key;
        // typeid on the dereferenced pointer gives the class of the actual object, not TExecuter.
        // The assertion before it has to stop the test on null, because typeid of a dereferenced
        // null pointer throws.
        EXPECT_EQ(typeid(*executer), k.kind) << k.key;
        // Compares addresses: an object refers to the same executer that the lookup returns and
        // does not get one of its own.
        EXPECT_EQ(Add(std::string("exe=\"") + k.key + "\"")->GetClickExecuter(), executer);
    }
    EXPECT_EQ(FindExecuter("XO"), nullptr);
    EXPECT_EQ(Add(R"(exe="nonesuch" uac="a")")->GetClickExecuter(), nullptr);
    // Clearing comes last because the lookup does not build the executers again afterwards.
    ClearExecuters();
    EXPECT_EQ(FindExecuter("xo"), nullptr);
}

TEST_F(ExecuterTest, AFoundItemIsHiddenWithItsSoundItsHintAndItsReport) {
    TObject* vase = Add(R"(id="vase" exe="xo")");
    room.SetTransientEffect(0, std::make_unique<EffectHint>(50, 50, vase));

    // Not findable yet: a miss; nothing else changes.
    room.item = TItemLookup::kNotFindable;
    // A miss still consumes the click, so the result is true although the object stays as it was;
    // the controller hears "missed vase".
    EXPECT_TRUE(Click(*vase));
    EXPECT_TRUE(vase->IsVisible());
    EXPECT_EQ(vase->clickCounter, 0);
    EXPECT_TRUE(room.sounds.empty());
    // Locked: the click does not reach it at all.
    room.item = TItemLookup::kFindable;
    // The item is already findable here, so the lock alone explains the refusal. The controller
    // list further down has no entry for this click.
    vase->Lock();
    EXPECT_FALSE(Click(*vase));
    vase->Unlock();
    EXPECT_TRUE(Click(*vase));
    EXPECT_FALSE(vase->IsVisible());
    // Finding sets the counter to the unlimited mark instead of raising it from 0 to 1.
    EXPECT_EQ(vase->clickCounter, kUnlimitedClicks);
    EXPECT_EQ(room.sounds, std::vector<std::string>{"ho_item_found"});
    EXPECT_EQ(room.GetTransientEffect(0), nullptr);
    EXPECT_EQ(controller.calls, (std::vector<std::string>{"missed vase", "found vase"}));

    // A hint pointing elsewhere stays; no list, or a plain space, does nothing.
    TObject* cup = Add(R"(id="cup" exe="xo")");
    // The find above emptied slot 0, so a new effect is needed. It points at the vase while the
    // cup is clicked, which shows that a find removes only a hint for its own object.
    room.SetTransientEffect(0, std::make_unique<EffectHint>(50, 50, vase));
    Click(*cup);
    EXPECT_NE(room.GetTransientEffect(0), nullptr);
    room.item = TItemLookup::kNoList;
    TObject* plate = Add(R"(id="plate" exe="xo")");
    Click(*plate);
    TRecordingSpace plain;
    // The lookup would allow a find here, so the bowl stays visible because of the space and not
    // because of the item state.
    plain.item = TItemLookup::kFindable;
    TObject* bowl = Add(plain, R"(id="bowl" exe="xo")");
    Click(*bowl);
    EXPECT_TRUE(plate->IsVisible());
    EXPECT_TRUE(bowl->IsVisible());
    // The three calls are the vase's miss, the vase's find and the cup's find; plate and bowl add
    // none.
    EXPECT_EQ(controller.calls.size(), 3u);
}

TEST_F(ExecuterTest, MissesDoubleScoresAndInteractions) {
    // A pocket passes these reports to the controller just as a room does.
    room.type = kSpaceTypePocket;
    Click(*Add(R"(id="wall" exe="xomiss")"));

    // Found without the list and without a sound.
    TObject* coin = Add(R"(id="coin" exe="xodouble")");
    Click(*coin);
    EXPECT_FALSE(coin->IsVisible());

    // Part of an item: its findable flag does not matter, a missing item does.
    room.item = TItemLookup::kNoItem;
    TObject* stray = Add(R"(id="stray" exe="iteraction")");
    Click(*stray);
    EXPECT_TRUE(stray->IsVisible());
    // The same lookup answer made the vase a miss with "xo"; here the handle is hidden and
    // reported as an interaction.
    room.item = TItemLookup::kNotFindable;
    TObject* handle = Add(R"(id="handle" exe="iteraction")");
    Click(*handle);
    EXPECT_FALSE(handle->IsVisible());

    // Four clicks give three entries, since the stray object without an item is not reported at
    // all.
    EXPECT_EQ(controller.calls, (std::vector<std::string>{"missed wall", "found coin", "interaction handle"}));
    EXPECT_TRUE(room.sounds.empty());
}

TEST_F(ExecuterTest, ToolEntriesAreHandedOutByTheirCounterAndModeAndHideTheirObject) {
    // "tools" without "tool" makes the "tool" executer: one entry per click.
    TObject* pot = Add(R"(id="pot" tools="key;lamp,false;rope,maybe,x")");
    // Semicolons separate entries and commas the fields within one. The limit of 3 comes from the
    // three entries, as the object states no limit itself.
    ASSERT_EQ(pot->clickLimit, 3);
    Click(*pot);
    Click(*pot);
    EXPECT_TRUE(pot->IsVisible());
    Click(*pot);
    EXPECT_FALSE(pot->IsVisible());
    // Only mode 0 is taken at once; every entry counts as a click.
    std::vector<std::string> reports;
    // The listener hears other events too. rfind with position 0 can match only at the start of
    // the line, so it works as a prefix test.
    for (const std::string& line : listener.lines) {
        if (line.rfind("taken", 0) == 0 || line.rfind("clicked", 0) == 0) reports.push_back(line);
    }
    // Each of the three clicks leaves two "clicked" lines, one for the click and one for the entry
    // handed out, which makes six. Only "key", which has no second field, is also taken.
    EXPECT_EQ(reports, (std::vector<std::string>{"taken key from pot", "clicked pot", "clicked pot", "clicked pot",
                                                 "clicked pot", "clicked pot", "clicked pot"}));
    EXPECT_TRUE(pot->AllToolsUsed());
    ASSERT_EQ(UsedToolEntries().size(), 3u);
    EXPECT_EQ(UsedToolEntries()[2].extra, "x");

    // A single entry is used up by the first click, which would hide the object as it did the pot;
    // the attribute set to 0 prevents that.
    TObject* kept = Add(R"(id="kept" tools="key" hideaftertaketool="0")");
    Click(*kept);
    EXPECT_TRUE(kept->IsVisible());

    // With "tool" too: "toolaftertool", the entry of the tool-click counter; it hides the
    // object with "hideaftertaketool" even with nothing to hand out.
    auto box = std::make_unique<TTool>();
    box->id = "box";
    box->roomBound = true;
    TObject* safe = Add(R"(id="safe" tool="box" tools="coin")");
    EXPECT_EQ(safe->GetClickExecuterName(), "toolaftertool");
    Click(*safe, box.get());
    EXPECT_FALSE(safe->IsVisible());
    EXPECT_TRUE(safe->HasUsedToolEntry("coin"));
    TObject* empty = Add(R"(id="empty" tool="box" exe="toolaftertool" ftc="1")");
    // Starting at 3, well under the limit of 10, separates a reset from normal counting: one more
    // click would otherwise leave 4.
    empty->toolClickCounter = 3;
    empty->toolClickLimit = 10;
    Click(*empty, box.get());
    EXPECT_EQ(empty->toolClickCounter, 0);
    EXPECT_FALSE(empty->IsVisible());

    // "tooltool": clicks and tools each hand out the entry of their own counter.
    TObject* chest = Add(R"(id="chest" exe="tooltool" tool="box" allowclickwithtool="1" tools="a;b;c" maxclickstool="3")");
    // The plain click hands out entry 0 by the click counter. The two tool clicks hand out entries
    // 0 and 1 by the tool counter, so "c" stays unused; one shared counter would have reached it.
    Click(*chest);
    Click(*chest, box.get());
    Click(*chest, box.get());
    EXPECT_TRUE(chest->GetToolEntries()[0].used);
    EXPECT_TRUE(chest->GetToolEntries()[1].used);
    EXPECT_FALSE(chest->GetToolEntries()[2].used);
}

TEST_F(ExecuterTest, HintTextsFollowTheirRules) {
    const struct {
        const char* hints;
        std::vector<std::string> expected;
    } rotations[] = {
        {"h0,h1,h2", {"h0", "h1", "h2", "h1", "h2", "h1"}},
        {"h0,h1", {"h0", "h1", "h1", "h1"}},
        {"h0", {"h0", "h0", "h0"}},
    };
    for (const auto& r : rotations) {
        TObject* lamp = Add(std::string("hint=\"") + r.hints + "\"");
        std::vector<std::string> shown;
        // Each row uses a new object, so its rotation begins at the first hint. That hint appears
        // once and the rest then cycle: three hints give h0, h1, h2, h1, h2, h1. A lone hint
        // simply repeats.
        for (size_t i = 0; i < r.expected.size(); ++i) shown.push_back(Hint(*lamp));
        EXPECT_EQ(shown, r.expected) << r.hints;
    }

    TObject* gate = Add(R"(hint="open" hintlocked="shut,barred" hinttool="needkey" tool="key")");
    auto key = std::make_unique<TTool>();
    key->id = "key";
    key->roomBound = true;
    // Until the tool has been applied, an empty hand gets the tool hint instead of "open"; holding
    // the right tool gives no text.
    EXPECT_EQ(Hint(*gate), "needkey");
    EXPECT_EQ(Hint(*gate, key.get()), "");
    gate->toolApplied = true;
    EXPECT_EQ(Hint(*gate), "open");
    // The lock outranks the applied tool, so the locked hints replace "open".
    gate->Lock();
    EXPECT_EQ(Hint(*gate), "shut");

    // A refused tool: its own hints when there are any, else the wrong-tool text.
    auto* chest = new TObject();
    chest->LoadFromXml(Xml(R"(<object tool="key"><wrongtoolhint tool="rope" hints="tooshort"/>
                                <wrongtoolhint tool="pin" hints=""/></object>)"),
                       "");
    auto rope = std::make_unique<TTool>();
    rope->id = "rope";
    auto pin = std::make_unique<TTool>();
    pin->id = "pin";
    // The refusal is set by hand, without a click. The pin has an entry with empty hints, which
    // counts as having none and leads to the general text.
    chest->wrongTool = true;
    EXPECT_EQ(Hint(*chest, rope.get()), "tooshort");
    EXPECT_EQ(Hint(*chest, rope.get()), "tooshort");
    EXPECT_EQ(Hint(*chest, pin.get()), "WrongTool1");
    // The flag has to be down before the parent check below, which expects the shelf's text and
    // not a wrong-tool one.
    EXPECT_FALSE(chest->wrongTool);

    // No hints of its own: the parent's, with "phint".
    TObject* shelf = Add(R"(hint="shelf")");
    shelf->AddChild(chest);
    chest->SetParent(shelf);
    EXPECT_EQ(Hint(*chest), "shelf");
    chest->parentHint = false;
    EXPECT_EQ(Hint(*chest), "");
}
