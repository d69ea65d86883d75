// How a plain scene object takes clicks, tools, moves and presses, and what it hands to
// its listener for each.

#include <algorithm>

#include "scene/executer.h"
#include "scene/scene_profile.h"
#include "scene/game_command.h"
#include "scene/objects/object.h"
#include "scene/tool.h"
#include "scene_fixture.h"
#include "scene_recorder.h"

namespace {

// Objects are put into the recording space, clicked or moved over, and judged by the exact list of
// lines the listener wrote, so a changed order fails a test just as a missing report does. The
// click counters start at -1 and the first counted click makes them 0, which is also the number of
// the group it runs.
class ObjectBehaviourTest : public SceneObjectTest {
protected:
    // Hands out the lines and empties the listener, so an expectation covers just what was
    // reported since the last call. Leaving a call out mixes the earlier lines into the next
    // comparison.
    std::vector<std::string> Take() {
        std::vector<std::string> lines = listener.lines;
        listener.lines.clear();
        return lines;
    }
    // A tool the room owns, so it is always usable.
    static std::unique_ptr<TTool> Tool(const std::string& id) {
        auto tool = std::make_unique<TTool>();
        tool->id = id;
        tool->roomBound = true;
        return tool;
    }

    // Keeps the names of the sounds played in its own list, which Take does not empty. A test that
    // compares sounds twice either clears that list or expects the earlier names in front.
    TRecordingSpace space;
};

// An executer that writes down when the object asks it.
struct JournalExecuter : TExecuter {
    std::vector<std::string>* journal;
    bool allowClicks = true;
    std::string refusedTool;
    explicit JournalExecuter(std::vector<std::string>* lines) : journal(lines) {}
    bool AllowTool(const TObject&, const std::string& id) override { return id != refusedTool; }
    bool AllowClick(TObject&, TSceneMouseEvent&) override {
        journal->push_back("exe allow");
        return allowClicks;
    }
    bool OnClick(TObject&, TSceneMouseEvent&) override {
        journal->push_back("exe click");
        return false;
    }
    bool OnToolApplied(TObject&, TSceneMouseEvent&) override {
        journal->push_back("exe tool");
        return false;
    }
    bool OnMouseMove(TObject&, TSceneMouseEvent&) override {
        journal->push_back("exe move");
        return false;
    }
    bool OnMouseDown(TObject&, TSceneMouseEvent&) override {
        journal->push_back("exe down");
        return false;
    }
    void Update(TObject&, float) override { journal->push_back("exe update"); }
};

}  // namespace

// Groups in a list are split by semicolons and picked by the counter: clicks 1 to 3 make it 0, 1
// and 2 and run a, b and c. The fourth is past maxclicks, so it gives no unlock and no "clicked"
// line, just the closing "click box", and still answers true.
TEST_F(ObjectBehaviourTest, EachCountedClickRunsItsGroupAndClicksPastTheLimitStillAnswer) {
    TObject* box = Add(space, R"(id="box" maxclicks="3" uac="a;b;c")");
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Click(*box)) << i;
    EXPECT_EQ(Take(), (std::vector<std::string>{"unlock a", "clicked box", "click box", "unlock b", "clicked box",
                                                "click box", "unlock c", "clicked box", "click box", "click box"}));
    EXPECT_EQ(box->clickCounter, 2);

    // With a freeze limit of 2 every click from the second on runs group 1 again.
    TObject* frozen = Add(space, R"(id="frozen" freezeclicks="2" uac="a;b;c")");
    for (int i = 0; i < 4; ++i) Click(*frozen);
    std::vector<std::string> unlocked;
    for (const std::string& line : Take()) {
        if (line.rfind("unlock", 0) == 0) unlocked.push_back(line);
    }
    EXPECT_EQ(unlocked, (std::vector<std::string>{"unlock a", "unlock b", "unlock b", "unlock b"}));

    // A miss answers false and reports nothing; so does a click that "onclick" turns off
    // only in what it counts.
    TSceneMouseEvent away = MouseAt(500, 500);
    EXPECT_FALSE(box->OnClick(away));
    TObject* inert = Add(space, R"(id="inert" onclick="0" uac="a")");
    EXPECT_TRUE(Click(*inert));
    EXPECT_EQ(Take(), std::vector<std::string>{"click inert"});
    EXPECT_EQ(inert->clickCounter, -1);
}

TEST_F(ObjectBehaviourTest, ACountedClickHandsOverItsListsInTheirOrder) {
    std::vector<std::string> journal;
    JournalExecuter executer(&journal);
    RegisterExecuter("journal", &executer);
    TObject* all = Add(space, R"(id="all" exe="journal" lac="l" uac="u" vac="v" hac="h" vaccf="v2" haccf="h2"
        aac="a" dac="d" tasks="t" tasksr="tr" esac="es" eac="e" robjafterclick="r" cobjafterclick="c"
        aobjafterclick="ao" flags="f.3,g.text" states="k.v" sound="chime" hideonclick="1")");
    EXPECT_TRUE(Click(*all));
    // The order is what is tested: the lists first, then "clicked", then the flags, then "click".
    // A flag value after the dot that is a number comes as that number with an empty text, so f.3
    // gives "f 3 "; otherwise it comes as text with number 0, so g.text gives "g 0 text". The
    // states entry adds no line to the listener.
    EXPECT_EQ(Take(), (std::vector<std::string>{"lock l", "unlock u", "show v", "hide h", "show v2", "hide h2",
                                                "activate a", "deactivate d", "tasks t", "tasksr tr", "effectors es",
                                                "effector e", "robj r", "cobj c", "aobj ao", "clicked all",
                                                "flag f 3 ", "flag g 0 text", "flags posted", "click all"}));
    EXPECT_EQ(journal, (std::vector<std::string>{"exe allow", "exe click"}));
    EXPECT_FALSE(all->IsVisible());
    EXPECT_EQ(space.sounds, std::vector<std::string>{"chime"});

    // A refusing executer turns the click away before anything is counted.
    executer.allowClicks = false;
    all->SetVisible(true);
    // Unlike a click past the limit, which answers true and reports "click", a refused one answers
    // false and leaves no line at all. The counter keeps the 0 of the first click.
    EXPECT_FALSE(Click(*all));
    EXPECT_EQ(all->clickCounter, 0);
    EXPECT_TRUE(Take().empty());
}

TEST_F(ObjectBehaviourTest, NameListsGoWhileTheCounterIsWithinThemOneFurtherAfterAClick) {
    TObject* click = Add(space, R"(id="k" robjafterclick="r")");
    // The list has one entry, number 0. A click hands it over at counter 0 and once more at
    // counter 1, but not at 2, which makes two lines.
    for (int i = 0; i < 3; ++i) Click(*click);
    TObject* event = Add(space, R"(id="e" robjafterevent="r")");
    event->FireEvent(0);
    event->FireEvent(1);
    event->FireEvent(-1);
    const std::vector<std::string> lines = Take();
    // The "robj" lines do not say which object sent them, so both objects are counted together: 2
    // from the clicks and 1 from the events.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "robj r"), 3);  // clicks 0 and 1, event 0

    auto key = Tool("key");
    TObject* tool = Add(space, R"(id="t" tool="key" maxclickstool="3" robjaftertool="r")");
    for (int i = 0; i < 3; ++i) Click(*tool, key.get());
    const std::vector<std::string> toolLines = Take();
    EXPECT_EQ(std::count(toolLines.begin(), toolLines.end(), "robj r"), 1);
}

TEST_F(ObjectBehaviourTest, EventsHandOverTheirGroupFlagsAndStatesAndMinusOneNothing) {
    TObject* lock = Add(space, R"(id="lock" aae="a;a1" dae="d" lae="l" uae="u" vae="v" hae="h" eae="e" esae="es"
        etasks="t" etasksr="tr" cobjafterevent="c" aobjafterevent="ao" eflags="open.5;close" estates="k.v")");
    // aae and eflags hold two groups, the other lists one. That makes event 1 a test of lists that
    // are too short: they are skipped, and a1 still goes out.
    lock->FireEvent(0);
    // The order is not that of a click: activate and deactivate come before lock here, and
    // "effector" before "effectors".
    EXPECT_EQ(Take(), (std::vector<std::string>{"activate a", "deactivate d", "lock l", "unlock u", "show v",
                                                "hide h", "effector e", "effectors es", "tasks t", "tasksr tr",
                                                "cobj c", "aobj ao", "flag open 5 ", "flags posted"}));
    BlockGameCommandName("close");
    lock->FireEvent(1);
    EXPECT_EQ(Take(), std::vector<std::string>{"activate a1"});
    lock->FireEvent(-1);
    lock->FireEvent(7);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(lock->clickCounter, -1);

    // States go to the scene profile when the host installed one.
    struct Profile : THopaBaseUserInfo {
        std::vector<std::string> values;
        void SetValue(const std::string& key, const std::string& value) override { values.push_back(key + "=" + value); }
    } profile;
    // The context holds a plain pointer to a local, so it is set back to null right after the
    // event, before the profile goes out of scope. Code run later would otherwise reach a dead
    // object.
    GetEngineContext().sceneProfile = &profile;
    lock->FireEvent(0);
    GetEngineContext().sceneProfile = nullptr;
    EXPECT_EQ(profile.values, std::vector<std::string>{"k=v"});
}

TEST_F(ObjectBehaviourTest, AnObjectThatNeedsAToolCountsToolsNotClicks) {
    TObject* gate = Add(space, R"(id="gate" tool="key" uac="x" uat="door" tflags="opened")");
    EXPECT_TRUE(Click(*gate));
    EXPECT_EQ(gate->clickCounter, -1);
    EXPECT_EQ(space.sounds, std::vector<std::string>{"need_tool"});
    EXPECT_EQ(Take(), std::vector<std::string>{"click gate"});

    // The right tool: counted, applied, the gate activated with the tool-click number.
    auto key = Tool("key");
    EXPECT_TRUE(Click(*gate, key.get()));
    EXPECT_EQ(gate->toolClickCounter, 0);
    EXPECT_TRUE(gate->toolApplied);
    EXPECT_TRUE(gate->IsActive());
    EXPECT_EQ(key->useState, 0);
    // A tool click runs the uat list and reports "tool applied" where a plain one reports
    // "clicked". The flag without a dot comes with number 0 and an empty text. "click gate" closes
    // the list in both cases.
    EXPECT_EQ(Take(), (std::vector<std::string>{"unlock door", "tool applied gate", "flag opened 0 ", "flags posted",
                                                "click gate"}));
    // Its one tool click used, the plain click no longer asks for the tool.
    space.sounds.clear();
    Click(*gate);
    EXPECT_TRUE(space.sounds.empty());

    // A tool it does not take is refused and remembered until the next click.
    TObject* chest = Add(space, R"(id="chest" tool="key")");
    auto rope = Tool("rope");
    EXPECT_TRUE(Click(*chest, rope.get()));
    EXPECT_TRUE(chest->wrongTool);
    EXPECT_EQ(chest->toolClickCounter, -1);
    Click(*chest);
    EXPECT_FALSE(chest->wrongTool);

    // A tool that is not whole yet counts nothing and is not wrong either.
    auto broken = Tool("key");
    // Tool() makes a tool room-bound, which is enough to be usable; this takes that away again.
    // The plain click just above has already cleared wrongTool, so the false below shows that this
    // click did not set it.
    broken->roomBound = false;
    Click(*chest, broken.get());
    EXPECT_FALSE(chest->wrongTool);
    EXPECT_EQ(chest->toolClickCounter, -1);

    // A plain click counts with "allowclickwithtool".
    TObject* door = Add(space, R"(id="door" tool="key" allowclickwithtool="1" uac="x")");
    Take();
    Click(*door);
    EXPECT_EQ(door->clickCounter, 0);
    EXPECT_EQ(Take().front(), "unlock x");
}

TEST_F(ObjectBehaviourTest, APocketOrMiniGameToolIsReportedWithoutCountingAndTheExecuterFiltersTools) {
    TObject* desk = Add(space, R"(id="desk" tool="key" tooltoopenpocket="lens" uat="x")");
    auto lens = Tool("lens");
    EXPECT_TRUE(Click(*desk, lens.get()));
    EXPECT_EQ(Take(), (std::vector<std::string>{"clicked desk", "click desk"}));
    EXPECT_EQ(desk->toolClickCounter, -1);
    EXPECT_FALSE(desk->toolApplied);
    // The key is still counted as the gate's tool.
    auto key = Tool("key");
    Click(*desk, key.get());
    EXPECT_EQ(desk->toolClickCounter, 0);

    std::vector<std::string> journal;
    JournalExecuter executer(&journal);
    executer.refusedTool = "key";
    RegisterExecuter("picky", &executer);
    TObject* picky = Add(space, R"(id="picky" tool="key,pin" exe="picky")");
    EXPECT_FALSE(picky->WantsTool(key.get()));
    EXPECT_TRUE(picky->WantsTool(Tool("pin").get()));
    Click(*picky, key.get());
    EXPECT_TRUE(picky->wrongTool);
    // This search goes by the tool list alone, so it still finds the object for the key its
    // executer refuses.
    EXPECT_EQ(picky->FindObjectTakingTool("key"), picky);
}

TEST_F(ObjectBehaviourTest, EnterAndLeaveComeOnceEachTimeThePointerCrossesTheEdge) {
    TObject* under = Add(space, R"(id="under" soundmouseenter="tick" soundmouseleave="tock")");
    TObject* over = Add(space, R"(id="over" x="50" y="50")");
    space.SetObjectsListener(&listener);
    for (int i = 0; i < 3; ++i) {
        // All three moves lie where the two objects overlap. The first gives both their enter, the
        // upper object first; the two after it give just the upper one's "over", since neither
        // edge is crossed again.
        TSceneMouseEvent move = MouseAt(60 + i, 60);
        EXPECT_TRUE(space.OnMouseMove(move));
    }
    EXPECT_EQ(Take(), (std::vector<std::string>{"enter over", "over over", "enter under", "over over", "over over"}));
    EXPECT_TRUE(over->hovered);
    EXPECT_FALSE(under->hovered);
    EXPECT_EQ(space.sounds, std::vector<std::string>{"tick"});

    TSceneMouseEvent inUnderOnly = MouseAt(10, 10);
    space.OnMouseMove(inUnderOnly);
    TSceneMouseEvent out = MouseAt(500, 500);
    EXPECT_FALSE(space.OnMouseMove(out));
    EXPECT_EQ(Take(), (std::vector<std::string>{"leave over", "over under", "leave under"}));
    EXPECT_EQ(space.sounds, (std::vector<std::string>{"tick", "tock"}));
}

TEST_F(ObjectBehaviourTest, PressesMovesAndUpdatesReachTheExecuterAndLockedObjectsRefuseInput) {
    std::vector<std::string> journal;
    JournalExecuter executer(&journal);
    RegisterExecuter("journal", &executer);
    TObject* lamp = Add(space, R"(id="lamp" exe="journal")");
    TSceneMouseEvent press = MouseAt(10, 10);
    EXPECT_TRUE(lamp->OnMouseDown(press));
    bool first = false;
    EXPECT_TRUE(lamp->OnMouseMove(press, first));
    lamp->Update(0.1f);
    TSceneMouseEvent away = MouseAt(500, 10);
    EXPECT_FALSE(lamp->OnMouseDown(away));
    EXPECT_FALSE(lamp->OnMouseDrag(press));
    EXPECT_EQ(journal, (std::vector<std::string>{"exe down", "exe move", "exe update"}));
    // Two "down lamp" stand against a single "exe down": the second is reported to the listener
    // without the executer being told.
    EXPECT_EQ(Take(), (std::vector<std::string>{"down lamp", "enter lamp", "over lamp", "down lamp"}));

    lamp->Lock();
    EXPECT_FALSE(lamp->OnMouseDown(press));
    EXPECT_FALSE(Click(*lamp));
    EXPECT_EQ(lamp->FindChildAt(10, 10, false), nullptr);
    TObject holder;
    holder.AddChild(new TObject());
    TObject* child = holder.GetChildren()[0].get();
    child->LoadFromXml(Xml(R"(<object cob="1" w="10" h="10" l="1"/>)"), "");
    // The last argument decides about locked children: with false the locked child is found, with
    // true it is passed over.
    EXPECT_EQ(holder.FindChildAt(5, 5, false), child);
    EXPECT_EQ(holder.FindChildAt(5, 5, true), nullptr);

    // A bounds-only object answers while hidden; any other hides its children too.
    TObject* hidden = Add(space, R"(id="hidden" v="0")");
    EXPECT_TRUE(Click(*hidden));
    auto shy = std::make_unique<TObject>();
    shy->LoadFromXml(Xml(R"(<object w="100" h="100" v="0"/>)"), "");
    auto* inner = new TObject();
    inner->LoadFromXml(Xml(R"(<object cob="1" w="100" h="100"/>)"), "");
    shy->AddChild(inner);
    TSceneMouseEvent hit = MouseAt(10, 10);
    // The point lies inside both objects, but shy has no cob and is hidden, so the click does not
    // get as far as inner.
    EXPECT_FALSE(shy->OnClick(hit));
}

TEST_F(ObjectBehaviourTest, AClickDelayRefusesClicksUntilItHasRunDown) {
    TObject* bell = Add(space, R"(id="bell" uac="ring")");
    bell->clickDelayTimer = 0.5f;
    EXPECT_FALSE(Click(*bell));
    bell->Update(0.3f);
    // 0.5 less 0.3 leaves 0.2, so the click is still refused. The next 0.3 takes the timer past
    // zero.
    EXPECT_FALSE(Click(*bell));
    bell->Update(0.3f);
    EXPECT_TRUE(Click(*bell));
    EXPECT_EQ(Take().front(), "unlock ring");
}

TEST_F(ObjectBehaviourTest, ActivationPlaysTheActiveSoundsAndEnteringTheRoomReactivates) {
    TObject* fountain = Add(space, R"(id="fountain" sounda="water,birds" active="1" tcx="10" x="50")");
    fountain->OnEnterRoom();
    EXPECT_TRUE(fountain->IsActive());
    EXPECT_EQ(space.sounds, (std::vector<std::string>{"water", "birds"}));
    // The rotation centre is taken off the base place, 50 - 10 = 40, and comes back in the screen
    // place, so the x from the attributes stays the visible one.
    EXPECT_FLOAT_EQ(fountain->GetBaseX(), 40.0f);
    EXPECT_FLOAT_EQ(fountain->GetScreenX(), 50.0f);
    fountain->Deactivate();
    EXPECT_FALSE(fountain->IsActive());
}

TEST_F(ObjectBehaviourTest, ToolQueriesSearchTheTree) {
    TObject* cupboard = Add(space, R"(id="cupboard" tool="key")");
    auto* shelf = new TObject();
    shelf->LoadFromXml(Xml(R"(<object id="shelf" tool="pin,lens" l="1"/>)"), "");
    cupboard->AddChild(shelf);
    auto* box = new TObject();
    box->LoadFromXml(Xml(R"(<object id="box" tooltoopenminigame="coin"/>)"), "");
    shelf->AddChild(box);

    TNameList all;
    cupboard->CollectToolEntries(all, false);
    EXPECT_EQ(all, (TNameList{"key", "pin", "lens"}));
    TNameList unlocked;
    // With true the locked shelf is left out with its pin and lens, so the cupboard's own key is
    // what remains.
    cupboard->CollectToolEntries(unlocked, true);
    EXPECT_EQ(unlocked, TNameList{"key"});
    auto coin = Tool("coin");
    // This search goes through the locked shelf down to its child, and it counts the mini-game
    // tool as wanted.
    EXPECT_EQ(cupboard->FindChildWantingTool(coin.get()), box);
    EXPECT_TRUE(box->OpensMinigameWithTool(coin.get()));
    EXPECT_TRUE(box->AcceptsTools());
    // The direct child under which the taker is found, not the taker itself.
    EXPECT_EQ(cupboard->FindObjectTakingTool("lens"), shelf);
    EXPECT_EQ(cupboard->FindObjectTakingTool("coin"), nullptr);
    EXPECT_EQ(cupboard->GetWrongToolText(coin.get()), "WrongTool1");
}
