/*
 * Builds small object trees and spaces by hand and checks how TObject behaves within them:
 * ownership of children, lookup by id, names built from owner spaces, effector binding, screen
 * geometry and click counters. Parents own their children, so the raw pointers kept by the tests
 * stay valid only while the child is in the tree or held by a unique_ptr. Positions come in two
 * kinds, a base position and one that adds the space's offset, and several tests depend on the
 * difference. The last test looks at the list of used tool entries, which lives outside the
 * objects and goes on after they are gone.
 */
#include "scene/objects/object.h"

#include "scene/effector.h"
#include "scene/game_space.h"
#include "scene/object_listener.h"
#include "scene_fixture.h"

namespace {

// AddChild takes over the raw pointer and the parent keeps it in a unique_ptr, so the result is
// only borrowed and must not be deleted. The parent is set before the child is added.
TObject* Child(TObject& parent, const std::string& id) {
    auto* child = new TObject();
    child->SetName(id);
    child->SetParent(&parent);
    parent.AddChild(child);
    return child;
}

class ObjectTreeTest : public SceneTest {};

// Overrides nothing; the test compares its address to see that a listener reaches the children.
struct CountingListener : TObjectListener {};

}  // namespace

TEST_F(ObjectTreeTest, ChildrenAreAddedOnceAndFoundDepthFirst) {
    TObject root;
    root.SetName("lamp");
    TObject* a = Child(root, "a");
    TObject* b = Child(root, "b");
    // Shares the root's id on purpose, so a search that compared the root itself would return the
    // wrong object.
    TObject* deep = Child(*a, "lamp");
    Child(*b, "b2");
    // Already a grandchild: nothing changes.
    root.AddChild(deep);
    ASSERT_EQ(root.GetChildren().size(), 2u);
    EXPECT_EQ(a->GetChildren().size(), 1u);

    // The object's own id is not compared; each child comes before its own children.
    EXPECT_EQ(root.FindChildById("lamp"), deep);
    EXPECT_EQ(root.FindChildById("b2"), b->GetChildren()[0].get());
    EXPECT_EQ(root.FindChildById("none"), nullptr);
    EXPECT_EQ(root.FindParentOf(deep), a);
    EXPECT_EQ(root.FindParentOf(&root), nullptr);
    EXPECT_TRUE(root.ContainsObject(deep));

    // Removing hands the object over; the rest keeps its order.
    Child(root, "c");
    // RemoveChild gives up ownership, so the pointer has to go into a unique_ptr at once or it
    // leaks. The subtree leaves with it, here b together with b2.
    EXPECT_TRUE(root.RemoveChild(b));
    std::unique_ptr<TObject> taken(b);
    ASSERT_EQ(root.GetChildren().size(), 2u);
    EXPECT_EQ(root.GetChildren()[0]->GetName(), "a");
    EXPECT_EQ(root.GetChildren()[1]->GetName(), "c");
    // Removal also works below the first level: deep is a child of a, not of root. A second try
    // finds nothing and returns false.
    EXPECT_TRUE(root.RemoveChild(deep));
    std::unique_ptr<TObject> takenDeep(deep);
    EXPECT_FALSE(root.RemoveChild(deep));

    CountingListener listener;
    root.SetListener(&listener);
    // Setting the listener on the root passes it on to children that are already there.
    EXPECT_EQ(root.GetChildren()[0]->GetListener(), &listener);

    root.ReleaseAll();
    EXPECT_TRUE(root.GetChildren().empty());
}

// The full name runs from the outermost space to the object, joined by dots. Without an owner it
// is just the object's own name and there is no root owner.
TEST_F(ObjectTreeTest, FullNamesFollowTheOwnerSpaces) {
    TGameSpace hall;
    hall.SetSpaceName("hall");
    TGameSpace desk;
    desk.SetSpaceName("desk");
    desk.SetParentSpace(&hall);
    TObject lamp;
    lamp.SetName("lamp");
    EXPECT_EQ(lamp.GetFullName(), "lamp");
    EXPECT_EQ(lamp.GetRootOwner(), nullptr);
    lamp.SetOwner(&desk);
    EXPECT_EQ(lamp.GetFullName(), "hall.desk.lamp");
    EXPECT_EQ(lamp.GetRootOwner(), &hall);
    // The state key falls back to the full name until one is set, so moving an object to another
    // space changes the key of an object without its own.
    EXPECT_EQ(lamp.GetStateKey(), "hall.desk.lamp");
    lamp.SetStateKey("k");
    EXPECT_EQ(lamp.GetStateKey(), "k");
}

TEST_F(ObjectTreeTest, EffectorsBindByNameToTheObjectOrItsChildren) {
    TEffector fly;
    fly.SetName("fly");

    // The parent's own name differs: both matching children bind, the last one offered
    // is the target.
    TObject parent;
    TObject* first = Child(parent, "first");
    TObject* second = Child(parent, "second");
    first->EffectorNameRef() = "fly";
    second->EffectorNameRef() = "fly";
    // The effector is offered to the children in order. Each match stores it, but the effector has
    // a single target that each new match overwrites, so second ends up as the target although
    // first is bound too.
    parent.BindEffector(&fly);
    EXPECT_EQ(first->GetBoundEffector(), &fly);
    EXPECT_EQ(second->GetBoundEffector(), &fly);
    EXPECT_EQ(parent.GetBoundEffector(), nullptr);
    EXPECT_EQ(fly.GetTarget(), second);

    // A parent whose name matches keeps it; its children are not offered it.
    TObject owner;
    owner.EffectorNameRef() = "fly";
    TObject* inner = Child(owner, "inner");
    inner->EffectorNameRef() = "fly";
    owner.BindEffector(&fly);
    EXPECT_EQ(owner.GetBoundEffector(), &fly);
    EXPECT_EQ(inner->GetBoundEffector(), nullptr);
    EXPECT_EQ(fly.GetTarget(), &owner);
    // Having an effector is enough for the position to be saved, and so is being moveable; a plain
    // object has neither.
    EXPECT_TRUE(owner.SavesPosition());

    TObject plain;
    EXPECT_FALSE(plain.SavesPosition());
    plain.moveable = true;
    EXPECT_TRUE(plain.SavesPosition());
}

TEST_F(ObjectTreeTest, GeometryFollowsTheAnchoringModeAndTheSpaceOffset) {
    TGameSpace space;
    TObject o;
    o.SetPosition(200, 100, false);
    o.SetWidth(100);
    o.SetHeight(50);
    // The object is 100 by 50 at (200, 100). Mode 1 centres it: x is 200 - 100 / 2 = 150, and at
    // scale 2 it is 200 - 100 = 100. Mode 2 takes off the full height only, mode 4 half the width
    // and the full height, and modes 0 and 5 nothing.
    const struct {
        int32_t mode;
        float scale;
        float x;
        float y;
    } cases[] = {
        {0, 1.0f, 200, 100}, {1, 1.0f, 150, 75}, {1, 2.0f, 100, 50},
        {2, 1.0f, 200, 50},  {4, 1.0f, 150, 50}, {5, 2.0f, 200, 100},
    };
    for (const auto& c : cases) {
        o.drawType = c.mode;
        o.SetScale(c.scale);
        EXPECT_FLOAT_EQ(o.GetScreenX(), c.x) << c.mode;
        EXPECT_FLOAT_EQ(o.GetScreenY(), c.y) << c.mode;
    }
    o.drawType = 0;
    o.SetScale(1.0f);
    o.SetOwner(&space);
    space.OffsetXTween().SetValue(30.0f);
    // A step of zero runs the space once without letting time pass, so the offset set above is in
    // force for the checks.
    space.Update(0.0f);
    EXPECT_FLOAT_EQ(o.GetX(), 230.0f);
    o.skipOwnerOffset = true;
    EXPECT_FLOAT_EQ(o.GetX(), 200.0f);
    o.skipOwnerOffset = false;
    o.tcx = 10;
    EXPECT_FLOAT_EQ(o.GetX(), 240.0f);
    o.drawType = 5;
    // Mode 5 ignores both the space's offset and the centre: the same object is at 240 in mode 0
    // and at 200 here.
    EXPECT_FLOAT_EQ(o.GetX(), 200.0f);
    o.drawType = 0;
    // The centre is taken from the base position, 200 + 100 / 2 = 250, without offset or tcx,
    // while the rectangle below starts at the shifted x of 240.
    EXPECT_EQ(o.GetCenterX(), 250);
    const TFloatRect rect = o.GetRect();
    EXPECT_FLOAT_EQ(rect.x, 240.0f);
    EXPECT_FLOAT_EQ(rect.w, 100.0f);
}

TEST_F(ObjectTreeTest, MovingAnObjectMovesItsWholeSubtreeOnce) {
    TGameSpace space;
    space.OffsetXTween().SetValue(30.0f);
    space.Update(0.0f);
    TObject parent;
    parent.SetOwner(&space);
    TObject* child = Child(parent, "child");
    child->SetOwner(&space);
    TObject* grandchild = Child(*child, "grandchild");
    child->SetPosition(10, 10, false);
    grandchild->SetPosition(20, 20, false);

    // The last argument carries the subtree along. Every descendant shifts by (5, 7) exactly once:
    // the grandchild goes from 20 to 25, and would reach 30 if both of its ancestors moved it.
    parent.SetPosition(5, 7, true);
    EXPECT_FLOAT_EQ(child->GetBaseX(), 15.0f);
    EXPECT_FLOAT_EQ(child->GetBaseY(), 17.0f);
    EXPECT_FLOAT_EQ(grandchild->GetBaseX(), 25.0f);

    parent.MoveBy(10, 0);
    EXPECT_FLOAT_EQ(parent.GetBaseX(), 15.0f);
    EXPECT_FLOAT_EQ(child->GetBaseX(), 25.0f);
    EXPECT_FLOAT_EQ(grandchild->GetBaseX(), 35.0f);
    // MoveBy also renews the start position, which includes the space's offset: 15 + 30 = 45 for
    // the parent and 25 + 30 = 55 for the child.
    EXPECT_EQ(parent.startScreenX, 45);
    EXPECT_EQ(child->startScreenX, 55);
}

TEST_F(ObjectTreeTest, CountersLimitsAndFlags) {
    TObject o;
    EXPECT_EQ(o.GetObjectType(), kKindObject);
    o.clickLimit = 2;
    EXPECT_TRUE(o.HasClicksLeft());
    // A counter starts at -1 and counts up to limit - 1. With a limit of 2 the two allowed clicks
    // give 0 and 1; the third call returns false and leaves the counter alone.
    EXPECT_TRUE(TObject::AdvanceCounter(o.clickCounter, o.clickLimit));
    EXPECT_FALSE(o.IsLastAllowedClick());
    EXPECT_TRUE(TObject::AdvanceCounter(o.clickCounter, o.clickLimit));
    EXPECT_TRUE(o.IsLastAllowedClick());
    EXPECT_FALSE(TObject::AdvanceCounter(o.clickCounter, o.clickLimit));
    EXPECT_EQ(o.clickCounter, 1);
    // Puts the counter on the limit itself, one past the last allowed click, without going through
    // the clicks.
    o.ExhaustClicks();
    EXPECT_EQ(o.clickCounter, 2);
    o.SetVisible(false);
    o.Reset();
    EXPECT_TRUE(o.IsVisible());
    EXPECT_EQ(o.clickCounter, -1);
    o.Lock();
    EXPECT_TRUE(o.IsLocked());
    o.Unlock();
    EXPECT_FALSE(o.IsLocked());
    o.SetAlpha(1.5f);
    EXPECT_FLOAT_EQ(o.GetAlpha(), 1.0f);
    o.SetAlpha(0.25f);
    EXPECT_FLOAT_EQ(o.GetAlpha(), 0.25f);
    o.SetWidth(40);
    o.SetHeight(20);
    o.SetPosition(100, 100, false);
    // Centring moves the base position by half the size, 100 + 40 / 2 = 120, so the picture stays
    // where it was on screen. A second call must change nothing, or the object would drift by 20
    // each time.
    o.SetCentred();
    EXPECT_EQ(o.drawType, 1);
    EXPECT_FLOAT_EQ(o.GetBaseX(), 120.0f);
    o.SetCentred();
    EXPECT_FLOAT_EQ(o.GetBaseX(), 120.0f);
    EXPECT_TRUE(o.IsDecoration());
}

namespace {
// Copies the tool names out of the entries and counts the clicks, so the results can be read after
// the object that reported them is gone.
struct ToolReports : TObjectListener {
    std::vector<std::string> taken;
    int clicked = 0;
    bool OnToolsTaken(const std::vector<TObjectToolEntry>& entries, TObject*, float) override {
        for (const auto& e : entries) taken.push_back(e.toolName);
        return false;
    }
    bool OnObjectClicked(TObject*) override {
        ++clicked;
        return false;
    }
};
}  // namespace

TEST_F(ObjectTreeTest, UsedToolEntriesOutliveTheObjectsThatHandedThemOut) {
    TGameSpace hall;
    hall.SetSpaceName("hall");
    ToolReports reports;
    auto pot = std::make_unique<TObject>();
    pot->SetOwner(&hall);
    pot->LoadFromXml(Xml(R"(<object id="pot" tools="key;lamp,false"/>)"), "");
    pot->SetListener(&reports);
    // The object has two entries, 0 and 1; an index past the end is refused and records nothing.
    EXPECT_FALSE(pot->MarkToolUsed(2, pot->ToolEntries()));
    EXPECT_TRUE(pot->MarkToolUsed(0, pot->ToolEntries()));
    EXPECT_TRUE(pot->MarkToolUsed(1, pot->ToolEntries()));
    // Only entries of mode 0 are taken at once; both count as clicks.
    EXPECT_EQ(reports.taken, std::vector<std::string>{"key"});
    EXPECT_EQ(reports.clicked, 2);
    EXPECT_TRUE(pot->HasUsedToolEntry("lamp"));
    EXPECT_TRUE(pot->AllToolsUsed());
    // Destroying the object must clear the owner pointer in the shared list, or it would dangle.
    // The owner's full name was stored as text, so "hall.pot" is still there.
    pot.reset();
    ASSERT_EQ(UsedToolEntries().size(), 2u);
    EXPECT_EQ(UsedToolEntries()[0].owner, nullptr);
    EXPECT_EQ(UsedToolEntries()[0].ownerName, "hall.pot");
    EXPECT_EQ(UsedToolEntries()[1].toolName, "lamp");
    EXPECT_EQ(UsedToolEntries()[1].mode, 1);
}
