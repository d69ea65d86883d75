/*
 * Loads single object elements through TObject::LoadFromXml and checks what each attribute
 * becomes: a plain field, a converted number, a list of groups or a transition. The Load helper
 * parses the text with the fixture's Xml, fills a fresh TObject and hands it back, so a test reads
 * results straight from the getters and public fields. No space is updated and no click is played
 * here, so what is seen is the state right after loading. One test also registers an executer,
 * because hint executers are found by name.
 */
#include "scene/objects/object.h"

#include <cmath>

#include "scene/executer.h"
#include "scene/game_space.h"
#include "scene_fixture.h"

namespace {

class ObjectLoaderTest : public SceneTest {
protected:
    // The caller owns the result, and the object has no parent or owner space. The default folder
    // matters to the name cases: "lamp" becomes textures/rooms/hall/lamp, while udf="0" leaves the
    // folder out and gives textures/lamp.
    std::unique_ptr<TObject> Load(const std::string& text, const std::string& folder = "textures/rooms/hall/") {
        auto object = std::make_unique<TObject>();
        object->LoadFromXml(Xml(text), folder);
        return object;
    }
};

// Flattens a group so that one comparison covers all three parts of every path. The bars keep
// empty parts visible: "door" gives "||door", while "pocket.key" gives "pocket||key", which shows
// that in a two-part path the first part lands in space1 and space2 stays empty.
std::vector<std::string> Names(const TObjectGroup& group) {
    std::vector<std::string> names;
    for (const TObjectPath& p : group) names.push_back(p.space1 + "|" + p.space2 + "|" + p.name);
    return names;
}

}  // namespace

// An element without attributes shows the value each field keeps when its attribute is missing.
// Changing a default changes every object whose XML leaves that attribute out.
TEST_F(ObjectLoaderTest, AFreshObjectHasTheDefaultsOfEveryAttribute) {
    auto o = Load("<object/>");
    EXPECT_EQ(o->GetImageName(), "");
    EXPECT_EQ(o->GetToolSound(), "drop_tool");
    EXPECT_EQ(o->GetNeedToolSound(), "need_tool");
    EXPECT_EQ(o->clickLimit, kUnlimitedClicks);
    EXPECT_EQ(o->toolClickLimit, kUnlimitedClicks);
    EXPECT_EQ(o->freezeClickLimit, kUnlimitedClicks);
    // The one finite limit among the four: clicks, tool clicks and freeze clicks are unlimited
    // until an attribute says otherwise.
    EXPECT_EQ(o->freezeToolClickLimit, 1);
    EXPECT_EQ(o->hitThreshold, 63);
    EXPECT_TRUE(o->IsVisible());
    EXPECT_TRUE(o->clickable);
    EXPECT_TRUE(o->parentHint);
    EXPECT_TRUE(o->hideAfterTakeTool);
    EXPECT_TRUE(o->canBeWrongClick);
    EXPECT_TRUE(o->showAfterTempTool);
    EXPECT_FALSE(o->IsLocked());
    EXPECT_FALSE(o->dummy);
    EXPECT_FLOAT_EQ(o->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(o->toolPower, -1.0f);
    EXPECT_EQ(o->blendMode, 1);
    EXPECT_EQ(o->hintMode, 0);
    EXPECT_EQ(o->GetHintExecuterName(), "hint");
    EXPECT_EQ(o->GetClickExecuterName(), "");
    // The click executer's name is empty by default, and then the pointer is null, so a caller has
    // to be ready for an object without one.
    EXPECT_EQ(o->GetClickExecuter(), nullptr);
    EXPECT_FALSE(o->IsSolved());
}

// Each row loads one element and tests one rule. Where two names set the same field, the first
// with a non-empty value wins: c="" falls through to cursor="hand", but c="glass" hides it. A
// present value wins even when it converts to false, so locked="yes" beats l="1" and leaves the
// object unlocked. An empty soundtool is different: it replaces the default "drop_tool" with
// nothing.
TEST_F(ObjectLoaderTest, LongNamesWinAliasesFillInAndValuesConvert) {
    const struct {
        const char* element;
        // Takes the loaded object and answers whether the row holds, so rows can look at fields of
        // different types in one table.
        std::function<bool(const TObject&)> check;
    } cases[] = {
        {R"(<object name="lamp"/>)", [](const TObject& o) { return o.GetImageName() == "textures/rooms/hall/lamp"; }},
        {R"(<object name="lamp" udf="0"/>)", [](const TObject& o) { return o.GetImageName() == "textures/lamp"; }},
        {R"(<object name="../../x"/>)", [](const TObject& o) { return o.GetImageName().empty(); }},
        {R"(<object soundtool=""/>)", [](const TObject& o) { return o.GetToolSound().empty(); }},
        {R"(<object c="" cursor="hand"/>)", [](const TObject& o) { return o.GetCursorName() == "hand"; }},
        {R"(<object c="glass" cursor="hand"/>)", [](const TObject& o) { return o.GetCursorName() == "glass"; }},
        {R"(<object v="" visible="0"/>)", [](const TObject& o) { return !o.IsVisible(); }},
        {R"(<object v="true" visible="0"/>)", [](const TObject& o) { return o.IsVisible(); }},
        {R"(<object l="1"/>)", [](const TObject& o) { return o.IsLocked(); }},
        {R"(<object locked="yes" l="1"/>)", [](const TObject& o) { return !o.IsLocked(); }},
        {R"(<object fc="4"/>)", [](const TObject& o) { return o.freezeClickLimit == 4; }},
        {R"(<object maxclicks="2+3"/>)", [](const TObject& o) { return o.clickLimit == 5; }},
        {R"(<object alpha="0.5"/>)", [](const TObject& o) { return o.GetAlpha() == 0.5f; }},
        {R"(<object angle="90"/>)",
         [](const TObject& o) { return std::fabs(o.GetAngle() * 57.2957763671875f - 90.0f) < 1e-3f; }},
        {R"(<object scale="2" scalex="1"/>)", [](const TObject& o) { return o.GetScaleX() == 2.0f; }},
        {R"(<object scale="2" scaley="3"/>)",
         [](const TObject& o) { return o.GetScaleX() == 2.0f && o.GetScaleY() == 3.0f; }},
        {R"(<object testalpha="100"/>)", [](const TObject& o) { return o.hitThreshold == 255; }},
        {R"(<object testalpha="0"/>)", [](const TObject& o) { return o.hitThreshold == 0; }},
        {R"(<object blendmode="additive"/>)", [](const TObject& o) { return o.blendMode == 2; }},
        {R"(<object blendmode="multiplicative"/>)", [](const TObject& o) { return o.blendMode == 3; }},
        {R"(<object hint_mod="no_hint"/>)", [](const TObject& o) { return o.hintMode == 1; }},
        {R"(<object hint_mod="show_hint"/>)", [](const TObject& o) { return o.hintMode == 2; }},
        {R"(<object tool="key"/>)", [](const TObject& o) { return o.toolClickLimit == 1; }},
        {R"(<object tool="key" maxclickstool="3"/>)", [](const TObject& o) { return o.toolClickLimit == 3; }},
        {R"(<object x="10.5" y="20" w="30" h="40" tag="2.5"/>)",
         [](const TObject& o) {
             // startScreenX holds whole pixels: x="10.5" is kept as 10.5 in the base position but
             // as 10 here.
             return o.GetBaseX() == 10.5f && o.GetHeight() == 40 && o.startScreenX == 10 && o.GetUserValue() == 2.5f;
         }},
        // The start screen position is stored before the rotation centre is read.
        {R"(<object x="100" y="50" tcx="10" tcy="5"/>)",
         [](const TObject& o) {
             // The centre tcx is added to the screen position, 100 + 10 = 110, but the stored
             // start stays at 100. Reading the centre before storing the start would make it 110
             // as well.
             return o.startScreenX == 100 && o.startScreenY == 50 && o.tcx == 10 && o.GetScreenX() == 110.0f;
         }},
        {R"(<object cliprect="1.2.3"/>)",
         [](const TObject& o) { return o.GetClipRect()[0] == 1 && o.GetClipRect()[2] == 3 && o.GetClipRect()[3] == 0; }},
        {R"(<object sounda="a, b,,c" hint="h1,h2"/>)",
         [](const TObject& o) { return o.GetActiveSounds().size() == 3 && o.GetHints().size() == 2; }},
    };
    // The object returned by Load is a temporary that lives until the end of the full expression,
    // long enough for the check. The element text is printed on failure, since all rows share this
    // line.
    for (const auto& c : cases) EXPECT_TRUE(c.check(*Load(c.element))) << c.element;
}

// Three separators nest: a semicolon starts a new group, a comma a new item and a dot a new path
// part. Blanks after a separator are dropped, so " hall.desk.drawer" yields the space "hall" and
// not " hall".
TEST_F(ObjectLoaderTest, ActionListsSplitIntoGroupsItemsAndPaths) {
    auto o = Load(R"(<object unlockafterclick="door, hall.desk.drawer; pocket.key" uac="ignored"
                             hac="a.b.c.d,lamp" vaccf="x" esae="e1;e2;e3"/>)");
    // Both unlockafterclick and its short form uac are given; the long one is used and "ignored"
    // shows up in neither group.
    const TObjectActionList& unlock = o->GetActions(kVerbUnlock, kAfterClick);
    ASSERT_EQ(unlock.size(), 2u);
    EXPECT_EQ(Names(unlock[0]), (std::vector<std::string>{"||door", "hall|desk|drawer"}));
    EXPECT_EQ(Names(unlock[1]), (std::vector<std::string>{"pocket||key"}));
    // Four parts give an empty path that keeps its place.
    EXPECT_EQ(Names(o->GetActions(kVerbHide, kAfterClick)[0]), (std::vector<std::string>{"||", "||lamp"}));
    EXPECT_EQ(o->GetActions(kVerbShow2, kAfterClick).size(), 1u);
    // Semicolons make three groups of one effector each; commas would have made one group of
    // three.
    EXPECT_EQ(o->GetActions(kVerbEffectors, kAfterEvent).size(), 3u);
    // A verb and moment without an attribute give an empty list, so a caller must check the size
    // before taking group 0.
    EXPECT_TRUE(o->GetActions(kVerbLock, kAfterTool).empty());
}

// Tasks, flags, states and name lists share the group and item separators but read the dotted
// parts in their own way. The attribute name also picks the moment: tasks is read back after a
// click, etasksr after an event and tstates after a tool.
TEST_F(ObjectLoaderTest, TasksFlagsStatesAndNameLists) {
    auto o = Load(R"(<object tasks="t1,t2;t3" etasksr="r" flags="f1.5,f2.0;f3.x.y,f4,f5.a.b.c" tstates="k.v,bad;s.t"
                             robjafterclick="a,b" aobjafterevent="c"/>)");
    const TTaskGroups& tasks = o->GetTasks(kAfterClick);
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0], (TNameList{"t1", "t2"}));
    EXPECT_EQ(o->GetRemoveTasks(kAfterEvent)[0], TNameList{"r"});

    const TFlagGroups& flags = o->GetFlags(kAfterClick);
    ASSERT_EQ(flags.size(), 2u);
    ASSERT_EQ(flags[0].size(), 2u);
    EXPECT_EQ(flags[0][0].name, "f1");
    // "f1.5" has a second part that is a number other than 0, so it goes into number and text
    // stays empty.
    EXPECT_EQ(flags[0][0].number, 5);
    EXPECT_EQ(flags[0][0].text, "");
    // A second part of 0 is kept as the text.
    EXPECT_EQ(flags[0][1].number, 0);
    EXPECT_EQ(flags[0][1].text, "0");
    ASSERT_EQ(flags[1].size(), 3u);
    // With three parts, as in "f3.x.y", the text is the last part and the number stays 0.
    EXPECT_EQ(flags[1][0].number, 0);
    EXPECT_EQ(flags[1][0].text, "y");
    EXPECT_EQ(flags[1][1].name, "f4");
    // "f5.a.b.c" has too many parts. It becomes an entry with an empty name instead of being
    // dropped, so the group still counts three items.
    EXPECT_EQ(flags[1][2].name, "");

    const TStateGroups& states = o->GetStates(kAfterTool);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0][0].name, "k");
    EXPECT_EQ(states[0][0].value, "v");
    // "bad" has no dot and so no value; like a malformed flag it leaves an empty entry in its
    // place.
    EXPECT_EQ(states[0][1].name, "");
    EXPECT_EQ(o->GetNames(kNamesR, kAfterClick), (TNameList{"a", "b"}));
    EXPECT_EQ(o->GetNames(kNamesA, kAfterEvent), TNameList{"c"});
}

// In tools, an entry without a second part has mode 0, "false" gives mode 1 and another word such
// as "maybe" gives mode 2 with the third part as extra. The toolsae list reads the word
// differently: there "true" gives mode 1.
TEST_F(ObjectLoaderTest, ToolEntriesSetModesLimitsAndTheExecuterName) {
    auto o = Load(R"(<object tools="key;lamp,false;rope,maybe,knot" toolsae="gem,true;coin;ring,no"/>)");
    const auto& entries = o->GetToolEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].mode, 0);
    EXPECT_EQ(entries[1].mode, 1);
    EXPECT_EQ(entries[2].mode, 2);
    EXPECT_EQ(entries[2].extra, "knot");
    // Entries of the tools list point back at their object, while those of the event list, checked
    // below, have no owner.
    EXPECT_EQ(entries[0].owner, o.get());
    // Without maxclicks the click limit is the number of tool entries, here 3, so each tool can be
    // used once. An explicit maxclicks="7" overrides this below.
    EXPECT_EQ(o->clickLimit, 3);
    const auto& after = o->GetEventToolEntries();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].toolName, "gem");
    EXPECT_EQ(after[0].mode, 1);
    EXPECT_EQ(after[1].mode, 0);
    EXPECT_EQ(after[1].owner, nullptr);
    // The executer name follows from the attributes: a tools list alone gives "tool", a tools list
    // together with a tool gives "toolaftertool", and an explicit exe beats both.
    EXPECT_EQ(o->GetClickExecuterName(), "tool");

    EXPECT_EQ(Load(R"(<object tools="key" tool="box"/>)")->GetClickExecuterName(), "toolaftertool");
    EXPECT_EQ(Load(R"(<object tools="key" maxclicks="7" exe="xo"/>)")->clickLimit, 7);
    EXPECT_EQ(Load(R"(<object tools="key" exe="xo"/>)")->GetClickExecuterName(), "xo");

    TExecuter hint;
    // The registry is given the address of a local, so the executer is declared before the objects
    // that find it and outlives them. An empty hintexe still finds the one under the default name
    // "hint"; an unknown name gives null.
    RegisterExecuter("hint", &hint);
    auto withHint = Load(R"(<object hintexe=""/>)");
    EXPECT_EQ(withHint->GetHintExecuter(), &hint);
    EXPECT_EQ(Load(R"(<object hintexe="other"/>)")->GetHintExecuter(), nullptr);
}

// The first two numbers of texrects are the corner and the last two the size of a frame; texw
// decides how many fit in a row. With 64 / 32 = 2 per row, frame 3 is column 1 of row 1, which
// gives left 32, top 16, right 64 and bottom 32.
TEST_F(ObjectLoaderTest, FrameSheetsNeedAllFourNumbersAndSurviveOddSizes) {
    auto o = Load(R"(<object texrects="0.0.32.16" frames="5" texw="64" startframe="1" framedelay="0.1" animmode="loop"/>)");
    ASSERT_EQ(o->GetFrames().size(), 5u);
    const TIntRect r = o->GetFrames()[3];
    EXPECT_EQ(r.left, 32);
    EXPECT_EQ(r.top, 16);
    EXPECT_EQ(r.right, 64);
    EXPECT_EQ(r.bottom, 32);
    EXPECT_EQ(o->GetCurrentFrame(), 1);
    EXPECT_EQ(o->GetFrameMode(), 1);

    // With only three of the four numbers no frame is built, even though frames, texw and animmode
    // are all there.
    EXPECT_TRUE(Load(R"(<object texrects="0.0.32" frames="5" texw="64" animmode="loop"/>)")->GetFrames().empty());
    EXPECT_EQ(Load(R"(<object texrects="0.0.32.16" animmode="noloop"/>)")->GetFrameMode(), 2);
    // A frame of width 0 and a sheet narrower than a frame load without faulting.
    auto zero = Load(R"(<object texrects="0.0.0.16" frames="2" texw="64" animmode="loop"/>)");
    EXPECT_EQ(zero->GetFrames()[1].right, 0);
    auto narrow = Load(R"(<object texrects="0.0.32.16" frames="2" texw="8" animmode="loop"/>)");
    // 8 / 32 is 0 frames per row, which counts as one: each frame then starts a new row, so frame
    // 1 has its top at 16.
    EXPECT_EQ(narrow->GetFrames()[1].top, 16);
}

TEST_F(ObjectLoaderTest, WrongToolHintsAndATransitionPerMoment) {
    auto o = Load(R"(<object pocket="drawer" roomaftertool="attic" dialog2="cat">
                       <wrongtoolhint tool="key" hints="h1,h2"/><wrongtoolhint hints="h3"/>
                     </object>)");
    EXPECT_EQ(o->GetTransition(kTransitionPocket), "drawer");
    EXPECT_EQ(o->GetTransition(kTransitionDialog2), "cat");
    EXPECT_EQ(o->GetToolTransition(kTransitionRoom), "attic");
    // A room given for the tool moment must not show up as the click transition, or a plain click
    // would already leave the room.
    EXPECT_TRUE(o->GetTransition(kTransitionRoom).empty());
    ASSERT_EQ(o->GetWrongToolHints().size(), 2u);
    EXPECT_EQ(o->GetWrongToolHints()[0].hints, (TNameList{"h1", "h2"}));
    // A hint element without a tool is kept with an empty tool name, in the order of the XML.
    EXPECT_EQ(o->GetWrongToolHints()[1].tool, "");
    EXPECT_FALSE(o->IsDecoration());
}
