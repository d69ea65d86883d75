/*
 * Feeds hand-made mouse events to a TGameSpace and checks which objects are offered a click, a
 * move or a press, what cursor the space names and which reports go on to the room controller.
 * Probe objects built by the fixture's Add write every offer into one shared journal, so the order
 * in which the space walks its objects can be compared as a list of strings. A recording
 * controller stands at the far end: it is put into the engine context before the space is made,
 * and the teardown takes it out again.
 */
#include "scene/game_space.h"
#include "scene/room_controller.h"
#include "scene/scene_mouse_event.h"
#include "scene/tool.h"
#include "scene_fixture.h"
#include "scene_recorder.h"

namespace {

// An object that takes a click, a move or a press when the point hits it, and records
// what it was offered.
struct ProbeObject : TObject {
    // Borrowed from the fixture and shared by its probes. It must be set before the first event,
    // because the handlers write through it unchecked.
    std::vector<std::string>* journal = nullptr;
    bool refuse = false;
    bool OnClick(TSceneMouseEvent& event) override {
        // Written before the refusal and the hit test, so a declined offer shows too. A missing
        // line means that the space never offered the click.
        journal->push_back("click " + GetName());
        if (refuse || !HitTest(event.x, event.y, true)) return false;
        // Counts only clicks that were taken. With maxclicks="1" a single one uses the object up.
        TObject::AdvanceCounter(clickCounter, clickLimit);
        // The first group is taken by index, so a probe that has a listener needs a uac attribute.
        if (GetListener() != nullptr) GetListener()->UnlockObjects(GetActions(kVerbUnlock, kAfterClick)[0]);
        return true;
    }
    bool OnMouseMove(TSceneMouseEvent& event, bool& first) override {
        journal->push_back("move " + GetName());
        const bool hit = HitTest(event.x, event.y, true);
        // Cleared on every move, so an object that the pointer has left, or that is now covered,
        // loses its hover.
        hovered = false;
        // The flag is shared by the whole walk: the first hit sets it, and later hits find it set
        // and stay unhovered.
        if (hit && !first) {
            hovered = true;
            first = true;
        }
        // Answers the hit even when another object has the hover.
        return hit;
    }
    bool OnMouseDown(TSceneMouseEvent& event) override {
        journal->push_back("down " + GetName());
        return !refuse && HitTest(event.x, event.y, true);
    }
};

struct RecordingController : TRoomController {
    std::vector<std::string> calls;
    void UnlockObjects(TGameSpace*, const TObjectGroup& group) override {
        // Only the name of the first entry is kept, without its space: "hall.lock" is written as
        // "unlock lock".
        calls.push_back("unlock " + group[0].name);
    }
    void HideObjects(TGameSpace*, const TObjectGroup& group) override { calls.push_back("hide " + group[0].name); }
    void AddTasks(TGameSpace*, const TNameList& tasks, TObject*) override { calls.push_back("tasks " + tasks[0]); }
    void ApplyCObj(TGameSpace*, const TNameList& names, TObject*) override { calls.push_back("cobj " + names[0]); }
    void OnToolsTaken(const std::vector<TObjectToolEntry>& entries, TObject*, float delay) override {
        // The delay is written in whole tenths, which keeps float digits out of the expected text:
        // 0.1 gives "1".
        calls.push_back("tools " + entries[0].toolName + " " + std::to_string(static_cast<int>(delay * 10)));
    }
    void OnSpaceEntered(TGameSpace*) override { calls.push_back("entered"); }
};

class SceneInputTest : public SceneTest {
protected:
    void TearDown() override {
        // The controller is a local of the test, so the pointer must not outlive it in the engine
        // context.
        GetEngineContext().roomController = nullptr;
        SceneTest::TearDown();
    }
    ProbeObject* Add(TGameSpace& space, const std::string& attributes) {
        auto object = std::make_unique<ProbeObject>();
        object->journal = &journal;
        object->LoadFromXml(Xml("<object cob=\"1\" " + attributes + "/>"), "");
        // Taken before the move. The space owns the object from then on, and the pointer is good
        // for as long as the space keeps it.
        ProbeObject* raw = object.get();
        space.AddObject(std::move(object));
        return raw;
    }
    std::vector<std::string> journal;
};

}  // namespace

TEST_F(SceneInputTest, ClicksGoFromTheLastObjectToTheFirstSkippingUsedUpOnes) {
    TGameSpace space;
    ProbeObject* under = Add(space, R"(id="under" x="0" y="0" w="100" h="100" uac="door")");
    ProbeObject* over = Add(space, R"(id="over" x="50" y="50" w="100" h="100" maxclicks="1" uac="lid")");
    TTool tool;
    // (60, 60) lies in both rectangles, 0 to 100 and 50 to 150, so only the order of the walk
    // decides.
    TSceneMouseEvent click = MouseAt(60, 60, &tool);
    EXPECT_TRUE(space.OnClick(click));
    EXPECT_EQ(space.GetClickedObject(), over);
    EXPECT_EQ(space.GetHeldTool(), &tool);
    EXPECT_EQ(journal, std::vector<std::string>{"click over"});

    // One click allowed: the upper object is skipped from now on.
    journal.clear();
    // This event carries no tool, so the click also replaces the tool held since the first one.
    click = MouseAt(60, 60);
    EXPECT_TRUE(space.OnClick(click));
    EXPECT_EQ(space.GetClickedObject(), under);
    EXPECT_EQ(journal, std::vector<std::string>{"click under"});

    // A refusal passes the click down; nobody taking it answers false.
    journal.clear();
    under->refuse = true;
    click = MouseAt(60, 60);
    EXPECT_FALSE(space.OnClick(click));
    // A click that nobody takes clears the clicked object instead of leaving the one from before.
    EXPECT_EQ(space.GetClickedObject(), nullptr);
    EXPECT_EQ(space.GetHeldTool(), nullptr);

    // An object that needs a tool counts tool clicks.
    TGameSpace needing;
    ProbeObject* chest = Add(needing, R"(id="chest" w="10" h="10" tool="key")");
    journal.clear();
    // At 0 the tool clicks are used up and the object is not even offered the click, hence the
    // empty journal. At -1 it is offered again.
    chest->toolClickCounter = 0;
    click = MouseAt(5, 5);
    EXPECT_FALSE(needing.OnClick(click));
    EXPECT_TRUE(journal.empty());
    chest->toolClickCounter = -1;
    EXPECT_TRUE(needing.OnClick(click));
}

TEST_F(SceneInputTest, MovesReachEveryObjectButOnlyTheTopmostHitIsHovered) {
    TGameSpace space;
    ProbeObject* under = Add(space, R"(id="under" w="100" h="100")");
    ProbeObject* over = Add(space, R"(id="over" x="50" y="50" w="100" h="100")");
    // Added last and so asked first. It misses, which must leave the hover free for the next
    // object.
    Add(space, R"(id="away" x="500" w="10" h="10")");
    TSceneMouseEvent move = MouseAt(60, 60);
    EXPECT_TRUE(space.OnMouseMove(move));
    EXPECT_EQ(journal, (std::vector<std::string>{"move away", "move over", "move under"}));
    EXPECT_TRUE(over->hovered);
    EXPECT_FALSE(under->hovered);
    EXPECT_EQ(space.HoveredObject(), over);
    // No object covers this point, so the hover of the previous move has to go.
    move = MouseAt(300, 300);
    EXPECT_FALSE(space.OnMouseMove(move));
    EXPECT_EQ(space.HoveredObject(), nullptr);
}

TEST_F(SceneInputTest, APressStopsAtTheFirstObjectThatTakesIt) {
    TGameSpace space;
    Add(space, R"(id="under" w="100" h="100")");
    ProbeObject* over = Add(space, R"(id="over" w="100" h="100")");
    TSceneMouseEvent press = MouseAt(10, 10);
    EXPECT_TRUE(space.OnMouseDown(press));
    EXPECT_EQ(journal, std::vector<std::string>{"down over"});
    journal.clear();
    over->refuse = true;
    EXPECT_TRUE(space.OnMouseDown(press));
    EXPECT_EQ(journal, (std::vector<std::string>{"down over", "down under"}));
    // The upper object still refuses and the lower one is missed, so the walk runs to its end and
    // answers false.
    press = MouseAt(500, 500);
    EXPECT_FALSE(space.OnMouseDown(press));
}

TEST_F(SceneInputTest, ObjectAtFindsTheHitChildAndUsesAHeldToolsHotSpot) {
    TGameSpace space;
    // A child's position counts from the space's origin, not from its parent. The drawer and the
    // book lie outside their parents' rectangles, so children have to be tested even where the
    // parent is missed.
    space.LoadObjects(Xml(R"(<Objects>
        <object id="desk" cob="1" x="0" y="0" w="10" h="10">
          <object id="drawer" cob="1" x="100" y="100" w="50" h="50"/>
        </object>
        <object id="shelf" cob="1" ignoresubobjects="1" x="300" y="0" w="10" h="10">
          <object id="book" cob="1" x="300" y="100" w="50" h="50"/>
        </object>
      </Objects>)"),
                      nullptr);
    EXPECT_EQ(space.ObjectAt(120, 120)->GetName(), "drawer");
    EXPECT_EQ(space.ObjectAt(5, 5)->GetName(), "desk");
    // The point is inside the book, but ignoresubobjects makes the shelf answer for it.
    EXPECT_EQ(space.ObjectAt(320, 120)->GetName(), "shelf");
    EXPECT_EQ(space.ObjectAt(700, 700), nullptr);

    TTool tool;
    tool.LoadFromXml(Xml(R"(<tool id="key" hx="100" hy="100"/>)"));
    TSceneMouseEvent move = MouseAt(20, 20, &tool);
    // ObjectAt takes only a point. The space learns of the held tool from this move, and from here
    // on the hot spot is added: (20, 20) is tested as (120, 120), inside the drawer.
    space.OnMouseMove(move);
    EXPECT_EQ(space.ObjectAt(20, 20)->GetName(), "drawer");
    EXPECT_EQ(space.ObjectAt(5, 5)->GetName(), "drawer");
    // Tested as (305, 100), which is in the book, so the shelf answers. The next point, (-95,
    // -95), becomes (5, 5) on the desk.
    EXPECT_EQ(space.ObjectAt(205, 0)->GetName(), "shelf");
    EXPECT_EQ(space.ObjectAt(-95, -95)->GetName(), "desk");
}

TEST_F(SceneInputTest, TheCursorTellsWhatAnObjectOffers) {
    TGameSpace space;
    // The rows with two attributes fix the precedence: a needed tool wins over a pocket, and tools
    // to take win over roomxo. A plain room attribute answers true but names no cursor.
    const struct {
        const char* attributes;
        bool answer;
        const char* cursor;
    } cases[] = {
        {R"(locked="1")", false, ""},
        {R"(cursor="hand")", true, "hand"},
        {R"(tools="key")", true, "active"},
        {R"(tools="key" roomxo="attic")", true, "active"},
        {R"(tool="key")", true, "tool"},
        {R"(tool="key" pocket="drawer")", true, "tool"},
        {R"(pocket="drawer")", true, "glass"},
        {R"(roomxo="attic")", true, "glass"},
        {R"(room="attic")", true, ""},
        {R"(v="0")", false, ""},
    };
    for (const auto& c : cases) {
        TGameSpace one;
        Add(one, std::string(R"(w="10" h="10" )") + c.attributes);
        // A value that no case expects, so the check also proves that the cursor is overwritten
        // when the answer is false.
        std::string cursor = "unset";
        EXPECT_EQ(one.GetCursorKind(5, 5, cursor), c.answer) << c.attributes;
        EXPECT_EQ(cursor, c.cursor) << c.attributes;
    }
    // With its clicks used up an object that needs a tool shows what it leads to.
    TGameSpace spent;
    ProbeObject* box = Add(spent, R"(w="10" h="10" tool="key" dialog="cat")");
    box->toolClickCounter = 0;
    std::string cursor;
    EXPECT_TRUE(spent.GetCursorKind(5, 5, cursor));
    EXPECT_EQ(cursor, "glass");
    EXPECT_FALSE(space.GetCursorKind(5, 5, cursor));
}

TEST_F(SceneInputTest, ReportsTheSpaceDoesNotCarryOutReachTheController) {
    RecordingController controller;
    GetEngineContext().roomController = &controller;
    TGameSpace space;
    EXPECT_EQ(space.GetController(), &controller);
    ProbeObject* door = Add(space, R"(id="door" w="10" h="10" uac="hall.lock")");
    // The space listens to its own objects, so a click's unlock runs from the probe to the space
    // and from there to the controller.
    space.SetObjectsListener(&space);
    TSceneMouseEvent click = MouseAt(5, 5);
    EXPECT_TRUE(space.OnClick(click));
    TObjectListener& listener = space;
    // The door's unlock group serves here as a ready-made group with one entry.
    listener.HideObjects(door->GetActions(kVerbUnlock, kAfterClick)[0]);
    listener.AddTasks(TNameList{"find"}, door);
    listener.ApplyCObj(TNameList{"vase"}, door);
    TObjectToolEntry entry;
    entry.toolName = "key";
    listener.OnToolsTaken({entry}, door, 0.1f);
    // Reports without a controller answer are neutral.
    EXPECT_FALSE(listener.OnObjectClicked(door));
    EXPECT_FALSE(listener.PostCommand("goback", 100, door));
    space.Enter();
    // The calls are compared in order, and the two neutral reports above leave no entry.
    EXPECT_EQ(controller.calls, (std::vector<std::string>{"unlock lock", "hide lock", "tasks find", "cobj vase",
                                                          "tools key 1", "entered"}));

    // Without a controller nothing is passed on.
    GetEngineContext().roomController = nullptr;
    TGameSpace alone;
    ProbeObject* lid = Add(alone, R"(id="lid" w="10" h="10" uac="x")");
    alone.SetObjectsListener(&alone);
    EXPECT_EQ(lid->GetListener(), &alone);
    EXPECT_TRUE(alone.OnClick(click));
    // Still the six calls from before: the click was taken, but its unlock went no further than
    // the space.
    EXPECT_EQ(controller.calls.size(), 6u);
}
