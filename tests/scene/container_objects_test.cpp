// Objects that exist for their children or their shape: the transparent container, groups,
// the founded group, bring-to-top, the mouse-events group, shapes and multi-tools.

#include "controls_fixture.h"
#include "scene/objects/bring_to_top_object.h"
#include "scene/objects/group_object.h"
#include "scene/objects/multy_tool_object.h"
#include "scene/objects/object_records.h"
#include "scene/objects/shape_object.h"
#include "scene/objects/transparent_object.h"

namespace {

using Lines = std::vector<std::string>;

class ContainerObjectsTest : public ControlsTest {};

}  // namespace

TEST_F(ContainerObjectsTest, AContainerClicksItselfFirstThenTheTopmostChildThatTakesTheClick) {
    Load(R"(<object id="box" type="transp" x="100" y="100" w="200" h="100" cob="1" uac="boxed">
              <object id="low" x="120" y="110" w="60" h="60" cob="1" uac="lowhit"/>
              <object id="high" x="150" y="110" w="60" h="60" cob="1" uac="highhit"/>
            </object>)");
    ASSERT_NE(Find<TTransparentObject>("box"), nullptr);
    EXPECT_EQ(Find("box")->GetObjectType(), 40);

    // Where the two overlap only the later one, drawn on top, gets the click.
    EXPECT_TRUE(Click(160, 120));
    EXPECT_EQ(Take(),
              (Lines{"unlock boxed", "clicked box", "click box", "unlock highhit", "clicked high", "click high"}));
    EXPECT_TRUE(Click(125, 120));
    EXPECT_EQ(Take(), (Lines{"clicked box", "click box", "unlock lowhit", "clicked low", "click low"}));
    // Moves and presses take the same way: the container's own, then the child's.
    // Presses are reported to whatever they are offered to, hit or not.
    EXPECT_TRUE(Press(125, 120));
    EXPECT_EQ(Take(), (Lines{"down box", "down high", "down low"}));
    Move(125, 120);
    EXPECT_EQ(Take(), (Lines{"enter box", "over box", "enter low"}));

    // A hidden container passes nothing to its visible children.
    Find("box")->SetVisible(false);
    EXPECT_FALSE(Click(125, 120));
    EXPECT_FALSE(Press(125, 120));
    EXPECT_EQ(Take(), Lines{"down pad"});
    EXPECT_EQ(Find("low")->clickCounter, 0);
}

TEST_F(ContainerObjectsTest, AGroupHandsItsHintsCursorActivationLockAndVisibilityToItsChildren) {
    Load(R"(<object id="flowers" type="group" hint="HintFlowers" hinttool="HintVase" c="hand" hint_mod="show_hint">
              <object id="rose" x="10" y="10" w="20" h="20" cob="1"/>
              <object id="tulip" x="40" y="10" w="20" h="20" cob="1" c="own"/>
            </object>
            <object id="vase" type="group" x="200" y="0" w="50" h="50" cob="1" tool="water" soundtool="">
              <object id="stem" x="300" y="0" w="20" h="20" cob="1"/>
            </object>)");
    TObject* rose = Find("rose");
    TObject* tulip = Find("tulip");
    EXPECT_EQ(Find("flowers")->GetObjectType(), 42);
    EXPECT_EQ(rose->GetHints(), TNameList{"HintFlowers"});
    EXPECT_EQ(tulip->GetToolHints(), TNameList{"HintVase"});
    EXPECT_EQ(tulip->GetCursorName(), "hand");
    // A group that needs a tool and names no cursor gives its children the tool cursor.
    EXPECT_EQ(Find("stem")->GetCursorName(), "tool");

    TObject* group = Find("flowers");
    group->Activate();
    EXPECT_TRUE(rose->IsActive() && tulip->IsActive());
    group->Lock();
    EXPECT_TRUE(rose->IsLocked() && tulip->IsLocked());
    group->Unlock();
    EXPECT_FALSE(rose->IsLocked() || tulip->IsLocked());
    group->SetVisible(false);
    EXPECT_FALSE(rose->IsVisible() || tulip->IsVisible());
    group->SetVisible(true);

    // Only its first child stands for a hintable group.
    std::vector<TObject*> hintable;
    group->CollectHintables(hintable);
    EXPECT_EQ(hintable, std::vector<TObject*>{rose});

    // Its tool used up, its children keep no cursor of their own.
    auto water = Tool("water");
    EXPECT_TRUE(Click(210, 10, water.get()));
    EXPECT_TRUE(Find("vase")->toolApplied);
    EXPECT_EQ(Find("stem")->GetCursorName(), "");
}

TEST_F(ContainerObjectsTest, AFoundedGroupFiresOnceItsChildrenAreUsedUpAndHandsItsEventFlagsOverOnce) {
    Load(R"(<object id="shelf" type="fgroup" vae="prize" eflags="shelfdone">
              <object id="cup" x="0" y="0" w="50" h="50" cob="1" maxclicks="1"/>
              <object id="jug" x="100" y="0" w="50" h="50" cob="1" maxclicks="1"/>
            </object>)");
    EXPECT_TRUE(Click(10, 10));
    EXPECT_FALSE(Reported("show prize"));
    EXPECT_TRUE(Click(110, 10));
    // The group's own click counts too: its hit test holds its children.
    EXPECT_EQ(Take(), (Lines{"clicked shelf", "click shelf", "clicked jug", "click jug", "show prize",
                             "flag shelfdone 0 ", "flags posted"}));
    // Every further click it is offered fires again.
    Click(110, 10);
    EXPECT_TRUE(Reported("show prize"));
}

TEST_F(ContainerObjectsTest, BringToTopMovesTheClickedChildToTheEnd) {
    Load(R"(<object id="deck" type="bring_to_top">
              <object id="first" x="0" y="0" w="50" h="50" cob="1"/>
              <object id="second" x="40" y="0" w="50" h="50" cob="1"/>
              <object id="third" x="80" y="0" w="50" h="50" cob="1"/>
            </object>)");
    const auto order = [&] {
        Lines ids;
        for (const auto& child : Find("deck")->GetChildren()) ids.push_back(child->GetName());
        return ids;
    };
    EXPECT_EQ(Find("deck")->GetObjectType(), 41);
    // (60, 10) is under the second card only.
    EXPECT_TRUE(Click(60, 10));
    EXPECT_EQ(order(), (Lines{"first", "third", "second"}));
    // Where the second now lies over the third, the second takes the click and stays.
    EXPECT_TRUE(Click(85, 10));
    EXPECT_EQ(order(), (Lines{"first", "third", "second"}));
    EXPECT_EQ(Find("third")->clickCounter, -1);
    EXPECT_FALSE(Click(500, 10));
}

TEST_F(ContainerObjectsTest, AMouseEventsGroupGivesEveryEventToAllItsChildren) {
    Load(R"(<object id="all" type="me_group">
              <object id="a" x="0" y="0" w="50" h="50" cob="1"/>
              <object id="b" x="0" y="0" w="50" h="50" cob="1"/>
            </object>)");
    EXPECT_EQ(Find("all")->GetObjectType(), 55);
    EXPECT_TRUE(Click(10, 10));
    EXPECT_EQ(Take(), (Lines{"clicked all", "click all", "clicked a", "click a", "clicked b", "click b"}));
    EXPECT_TRUE(Press(10, 10));
    EXPECT_EQ(Take(), (Lines{"down all", "down a", "down b"}));
    EXPECT_FALSE(Press(200, 10));
}

TEST_F(ContainerObjectsTest, AShapeHitsInsideItsPolygonAndClosesAnyOpenOutline) {
    Load(R"(<object id="square" type="shape" points="0.0;100.0;100.100;0.100;7"/>
            <object id="wedge" type="shape" points="300.0;200.50;300.100"/>)");
    auto* square = Find<TShapeObject>("square");
    ASSERT_NE(square, nullptr);
    EXPECT_TRUE(square->dummy);
    EXPECT_EQ(square->GetRect().w, 101.0f);
    EXPECT_EQ(square->GetRect().h, 101.0f);
    // The last corner shares only x with the first: the outline is closed all the same.
    EXPECT_EQ(square->GetPoints().size(), 5u);
    EXPECT_TRUE(square->HitTestSelf(50, 50));
    EXPECT_FALSE(square->HitTestSelf(150, 50));

    // The wedge's closing edge is its right side: without it no point inside would hit.
    auto* wedge = Find<TShapeObject>("wedge");
    EXPECT_EQ(wedge->GetPoints().size(), 4u);
    EXPECT_TRUE(wedge->HitTestSelf(280, 40));
    EXPECT_FALSE(wedge->HitTestSelf(210, 40));
    EXPECT_TRUE(Click(280, 40));
    EXPECT_TRUE(Reported("click wedge"));

    // The space's draw offset moves the polygon; a locked shape hits nothing.
    EXPECT_TRUE(wedge->HitTestSelf(225, 40));
    space->SetOffset(30.0f, 0.0f);
    EXPECT_FALSE(wedge->HitTestSelf(225, 40));
    EXPECT_TRUE(wedge->HitTestSelf(255, 40));
    wedge->Lock();
    EXPECT_FALSE(wedge->HitTestSelf(255, 40));
}

TEST_F(ContainerObjectsTest, AMultiToolAppliesEachToolToItsChildAndIsDoneWhenAllHaveTheirs) {
    const std::string lock = R"(<object id="lock" type="multytool" w="300" h="100" cob="1" soundtool="" uat="opened"
                                    %>
              <object id="left" x="0" y="0" w="100" h="100" cob="1" tool="red" soundtool="" uat="leftdone"/>
              <object id="right" x="200" y="0" w="100" h="100" cob="1" tool="blue" soundtool=""/>
            </object>)";
    const auto with = [&](const std::string& attributes) {
        std::string text = lock;
        text.replace(text.find('%'), 1, attributes);
        return text;
    };
    auto red = Tool("red");
    auto blue = Tool("blue");
    Load(with(""));
    auto* multi = Find<TMultyToolObject>("lock");
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->GetObjectType(), 0);
    EXPECT_TRUE(Click(250, 50, red.get()));
    EXPECT_EQ(Take(), (Lines{"unlock leftdone", "tool applied left"}));
    EXPECT_FALSE(multi->IsDone());
    EXPECT_TRUE(Click(250, 50, blue.get()));
    EXPECT_EQ(Take(), (Lines{"tool applied right", "unlock opened", "tool applied lock"}));
    EXPECT_TRUE(multi->IsDone() && multi->IsSolved());
    // Done, it refuses every click.
    EXPECT_FALSE(Click(250, 50));
    std::unique_ptr<TRecordingSpace> fresh = RoundTrip();
    EXPECT_TRUE(dynamic_cast<TMultyToolObject*>(fresh->FindObject("lock"))->IsDone());

    // In order, the second tool waits for the first.
    Load(with(R"(keeporder="1")"));
    EXPECT_TRUE(Click(250, 50, blue.get()));
    EXPECT_TRUE(Find("lock")->wrongTool);
    EXPECT_FALSE(Find("right")->toolApplied);
    // Checking the pointer, a tool goes only to the child under it.
    Load(with(R"(checkcoords="1")"));
    Click(150, 50, red.get());
    EXPECT_FALSE(Find("left")->toolApplied);
    Click(50, 50, red.get());
    EXPECT_TRUE(Find("left")->toolApplied);
}

TEST_F(ContainerObjectsTest, AMultiToolsLastClickHandsOutItsToolEntryAndHidesIt) {
    Load(R"(<object id="chest" type="multytool" w="100" h="100" cob="1" tools="gem" uac="lid"/>)");
    EXPECT_TRUE(Click(50, 50));
    EXPECT_EQ(Take(), (Lines{"unlock lid", "clicked chest"}));
    TObject* chest = Find("chest");
    EXPECT_TRUE(!chest->IsVisible() && chest->IsLocked());
    ASSERT_EQ(UsedToolEntries().size(), 1u);
    EXPECT_EQ(UsedToolEntries()[0].toolName, "gem");
    // The entry itself is not marked used.
    EXPECT_FALSE(chest->GetToolEntries()[0].used);
}
