/*
 * Checks how a tree of TMyWindow objects places, updates, draws, finds and frees its members, and
 * how input travels through it. Each test builds its own small tree and calls the windows
 * directly, without the window manager. A window created with new and a parent is owned by that
 * parent, so tests delete nothing themselves and the raw pointers hold only while the owner lives.
 * Where order matters, probes share a log that is compared as a whole, so an extra call fails the
 * test just as a lost one does.
 */
#include "ui/window.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

#include "ui/window_probe.h"

namespace {

TEST(WindowTest, AlignmentMakesTheGivenPointTheCentreOrTheFarEdge) {
    struct TCase {
        int32_t halign, valign, x, y, w, h, wantX, wantY;
    };
    // Centring adds size / -2, which rounds toward zero: a height of 31 at y 100 gives 100 - 15 =
    // 85. The far edge takes off the whole size: 300 - 80 = 220.
    const TCase cases[] = {
        {kAlignCentre, kAlignNone, 200, 50, 101, 10, 150, 50},  // 101 / -2 is -50
        {kAlignEnd, kAlignNone, 300, 0, 80, 20, 220, 0},
        {kAlignNone, kAlignNone, 300, 0, 80, 20, 300, 0},
        {kAlignNone, kAlignCentre, 0, 100, 10, 31, 0, 85},
        {kAlignNone, kAlignEnd, 0, 100, 10, 30, 0, 70},
        {7, 7, 5, 6, 10, 10, 5, 6},  // unknown codes leave the point alone
    };
    for (const TCase& c : cases) {
        TMyWindow window;
        // The vertical code comes first in the call, though the table lists the horizontal one
        // first. It is set before SetRect, whose placement depends on it.
        window.SetAlignment(c.valign, c.halign);
        window.SetRect(c.x, c.y, c.w, c.h);
        EXPECT_EQ(window.GetX(), c.wantX) << c.halign << "/" << c.valign;
        EXPECT_EQ(window.GetY(), c.wantY) << c.halign << "/" << c.valign;
    }
}

TEST(WindowTest, EverySetSizeMovesACentredWindowAgain) {
    TMyWindow window;
    window.SetAlignment(kAlignNone, kAlignCentre);
    window.SetRect(400, 0, 100, 10);
    EXPECT_EQ(window.GetX(), 350);
    // The window keeps the shifted x, and each call takes off half the width again, even for an
    // unchanged size: 400 - 50 = 350, then 350 - 50 = 300, then 300 - 20 = 280.
    window.SetSize(100, 10);
    EXPECT_EQ(window.GetX(), 300);
    window.SetSize(40, 10);
    EXPECT_EQ(window.GetX(), 280);
    // Handing a window its own position is not neutral either: 280 - 20 = 260.
    window.SetPosition(window.GetX(), window.GetY());
    EXPECT_EQ(window.GetX(), 260);
}

TEST(WindowTest, ParentAlphaIsTheProductOfTheAncestorsAlone) {
    TMyWindow grandparent;
    auto* parent = new TMyWindow(&grandparent);
    auto* window = new TMyWindow(parent);
    grandparent.SetAlpha(0.8f);
    parent->SetAlpha(0.5f);
    window->SetAlpha(0.5f);
    // 0.8 * 0.5 = 0.4; the window's own 0.5 would make it 0.2. A window without a parent gets 1,
    // the neutral factor.
    EXPECT_FLOAT_EQ(window->GetParentAlpha(), 0.4f);
    EXPECT_FLOAT_EQ(grandparent.GetParentAlpha(), 1.0f);
}

TEST(WindowTest, StartDelayCountsDownToZeroAndNoFurther) {
    struct TCase {
        float delay, step, left;
        bool over;
    };
    // A step longer than the delay leaves 0, not -0.1, and a delay of zero counts as over at once.
    for (const TCase& c : {TCase{0.2f, 0.3f, 0.0f, true}, TCase{0.5f, 0.3f, 0.2f, false}, TCase{0.0f, 0.1f, 0.0f, true}}) {
        TMyWindow window;
        window.SetStartDelay(c.delay);
        EXPECT_EQ(window.UpdateDelay(c.step), c.over) << c.delay;
        EXPECT_FLOAT_EQ(window.GetStartDelay(), c.left) << c.delay;
    }
}

TEST(WindowTest, UpdateReachesEveryChildAndFixedStepChildrenGetTheirOwnStep) {
    TProbeWindow parent("P", nullptr);
    auto* plain = new TProbeWindow("A", nullptr, &parent);
    auto* fixed = new TProbeWindow("B", nullptr, &parent);
    fixed->SetFixedStep(true);
    plain->SetVisible(false);  // updates do not look at visibility
    EXPECT_FALSE(parent.Update(0.25f));
    EXPECT_FLOAT_EQ(plain->lastSeconds, 0.25f);
    // The child gets 0.016 in place of the parent's 0.25. lastSeconds holds only the latest step,
    // so this does not show how many there were.
    EXPECT_FLOAT_EQ(fixed->lastSeconds, 0.016f);
    // The answer of Update follows the finished flag, and setting it does not need a further frame
    // to take effect.
    parent.SetFinished(true);
    EXPECT_TRUE(parent.Update(0.1f));
}

TEST(WindowTest, DrawGoesSelfChildrenOverWithEachChildAtItsParentsOrigin) {
    TCallLog log;
    TProbeWindow parent("P", &log, 100, 50, 500, 500);
    new TProbeWindow("A", &log, 10, 10, 20, 20, &parent);
    auto* absolute = new TProbeWindow("B", &log, 10, 10, 20, 20, &parent);
    absolute->SetAbsolute(true);
    auto* skipped = new TProbeWindow("C", &log, 10, 10, 20, 20, &parent);
    skipped->SetAutoDraw(false);
    auto* hidden = new TProbeWindow("D", &log, 10, 10, 20, 20, &parent);
    hidden->SetVisible(false);
    parent.Draw();
    // Each child finishes with its own "over" before the next begins, and the parent's comes last,
    // on top of them all. A gets the parent's position as origin, the absolute B gets 0,0, and C
    // and D are left out.
    EXPECT_EQ(log, (TCallLog{"P draw 0,0", "A draw 100,50", "A over", "B draw 0,0", "B over", "P over"}));
    // The origin of 100,50 that A had while drawing is gone again after the draw.
    EXPECT_EQ(parent.GetChild(0)->GetDrawOriginX(), 0);
    log.clear();
    // A hidden parent keeps its visible children from being drawn too.
    parent.SetVisible(false);
    parent.Draw();
    EXPECT_TRUE(log.empty());
}

TEST(WindowTest, FindWindowAtGivesTheDeepestTopmostWindowWithLocalCoordinates) {
    TCallLog log;
    TMyWindow screen;
    screen.SetRect(100, 100, 400, 300);
    auto* lower = new TProbeWindow("lower", &log, 10, 10, 100, 100, &screen);
    auto* upper = new TProbeWindow("upper", &log, 50, 50, 100, 100, &screen);
    // Lies in the top left corner of upper and covers only 5 by 5, so it is hit at (152, 152) but
    // not at (160, 160).
    auto* inner = new TProbeWindow("inner", &log, 0, 0, 5, 5, upper);

    int32_t lx = -1;
    int32_t ly = -1;
    // Screen point (160, 160) is (60, 60) in the screen: both children hold it.
    EXPECT_EQ(screen.FindWindowAt(160, 160, &lx, &ly), upper);
    EXPECT_EQ(lx, 10);
    EXPECT_EQ(ly, 10);
    // 152 - 100 - 50 = 2 on both axes, counted from the corner of the window that was found.
    EXPECT_EQ(screen.FindWindowAt(152, 152, &lx, &ly), inner);
    EXPECT_EQ(lx, 2);
    EXPECT_EQ(ly, 2);

    // Each of the three states alone makes the search fall through to lower, so each is undone
    // before the next is tried. The coordinate pointers may be null.
    upper->SetVisible(false);
    EXPECT_EQ(screen.FindWindowAt(160, 160, nullptr, nullptr), lower);
    upper->SetVisible(true);
    upper->SetAlpha(0.0f);
    EXPECT_EQ(screen.FindWindowAt(160, 160, nullptr, nullptr), lower);
    upper->SetAlpha(1.0f);
    upper->SetInputEnabled(false);
    EXPECT_EQ(screen.FindWindowAt(160, 160, nullptr, nullptr), lower);
    upper->SetInputEnabled(true);

    // A listener that refuses the hit keeps the window out, not its children.
    TProbeListener refuse(&log);
    refuse.hittable = false;
    upper->SetListener(&refuse);
    EXPECT_EQ(screen.FindWindowAt(160, 160, nullptr, nullptr), lower);
    EXPECT_EQ(screen.FindWindowAt(152, 152, nullptr, nullptr), inner);

    // (390, 290) within the screen is inside its 400 by 300 but on no child, so the screen itself
    // is the answer. At 600 the local x is 500, past the right edge, and nothing is found.
    EXPECT_EQ(screen.FindWindowAt(490, 390, &lx, &ly), &screen);
    EXPECT_EQ(lx, 390);
    EXPECT_EQ(screen.FindWindowAt(600, 390, nullptr, nullptr), nullptr);
}

TEST(WindowTest, DisabledWindowsStillBecomeHoveredAndTellTheirListener) {
    TCallLog log;
    TProbeListener listener(&log);
    TMyWindow window;
    window.SetListener(&listener);
    window.SetDisabled(true);
    window.OnMouseEnter();
    EXPECT_TRUE(window.IsHovered());
    window.OnMouseLeave();
    EXPECT_FALSE(window.IsHovered());
    EXPECT_EQ(log, (TCallLog{"L enter", "L leave"}));
}

TEST(WindowTest, PressesPassToTheParentOnlyWhereTheFlagsSaySo) {
    TCallLog log;
    TProbeWindow parent("P", &log);
    // A plain window, so that only what reaches the parent is in the log.
    auto* child = new TMyWindow(&parent);
    // The move flag is missing, which is why no "P move" is expected below.
    child->SetPropagation(kPassMouseDown | kPassMouseUp);
    TWindowMouseEvent e;
    child->OnMouseDown(e);
    child->OnMouseMove(e);
    child->OnMouseUp(e);
    EXPECT_EQ(log, (TCallLog{"P down 0,0", "P up 0,0"}));
}

TEST(WindowTest, KeysGoToTheFirstChildThatTakesThem) {
    TCallLog log;
    TProbeWindow parent("P", &log);
    auto* first = new TProbeWindow("A", &log, &parent);
    auto* second = new TProbeWindow("B", &log, &parent);
    first->keyAnswer = true;
    second->keyAnswer = true;
    EXPECT_TRUE(parent.OnKeyDown({65, 0}));
    // The parent notes the key but does not take it, so it goes to the children in order; A takes
    // it and B is not asked.
    EXPECT_EQ(log, (TCallLog{"P key 65", "A key 65"}));
    log.clear();
    first->keyAnswer = false;
    second->keyAnswer = false;
    EXPECT_FALSE(parent.OnKeyUp({66, 0}));
    // With no taker the key visits the whole tree and the answer is false.
    EXPECT_EQ(log, (TCallLog{"P keyup 66", "A keyup 66", "B keyup 66"}));
    log.clear();
    // Text input has no answer that could stop it, so both children get it. 0x44F is 1103 in
    // decimal, as the log writes it.
    parent.OnTextInput(0x44F);
    EXPECT_EQ(log, (TCallLog{"P text 1103", "A text 1103", "B text 1103"}));
}

TEST(WindowTest, ActivateAndDeactivateRunDownTheTree) {
    TCallLog log;
    TProbeWindow parent("P", &log);
    new TProbeWindow("A", &log, &parent);
    parent.SetHovered(true);
    parent.Deactivate();
    EXPECT_FALSE(parent.IsVisible());
    EXPECT_FALSE(parent.IsHovered());
    parent.Activate();
    EXPECT_TRUE(parent.IsVisible());
    // The parent comes before its child both ways. There is no "P enter" or "P leave": SetHovered
    // and Deactivate change the hover state without those callbacks.
    EXPECT_EQ(log, (TCallLog{"P hide", "A hide", "P show", "A show"}));
}

TEST(WindowTest, RemovedChildrenLiveOnWithoutAParentOrAreDeleted) {
    TMyWindow parent;
    auto* a = new TProbeWindow("A", nullptr, &parent);
    auto* grandchild = new TMyWindow(a);
    // The first argument decides whether the children are deleted. With false only the direct
    // children are cut loose, and each keeps its own subtree.
    parent.RemoveChildren(false, false);
    EXPECT_EQ(parent.GetChildCount(), 0u);
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_EQ(grandchild->GetParent(), a);
    // Nothing owns a any more, so the test takes it over; its grandchild goes with it.
    std::unique_ptr<TMyWindow> kept(a);

    bool destroyed = false;
    auto* b = new TProbeWindow("B", nullptr, &parent);
    b->destroyed = &destroyed;
    parent.RemoveChildren(true, false);
    // b is dangling by now, so the test reads its own flag instead of the window.
    EXPECT_TRUE(destroyed);
}

TEST(WindowTest, TreeQueries) {
    TMyWindow root;
    root.SetRect(100, 200, 10, 10);
    auto* child = new TMyWindow(&root);
    child->SetRect(10, 20, 10, 10);
    child->SetName("child");
    child->SetId(7);
    auto* grandchild = new TMyWindow(child);
    grandchild->SetRect(1, 2, 3, 4);
    int32_t x = 0;
    int32_t y = 0;
    grandchild->GetAbsolutePosition(x, y);
    // The positions add up along the chain: 100 + 10 + 1 and 200 + 20 + 2.
    EXPECT_EQ(x, 111);
    EXPECT_EQ(y, 222);
    EXPECT_TRUE(root.IsDescendant(grandchild));
    EXPECT_FALSE(child->IsDescendant(&root));
    EXPECT_EQ(root.FindChild("child"), child);
    // Names are compared with regard to case.
    EXPECT_EQ(root.FindChild("Child"), nullptr);
    EXPECT_EQ(root.FindChildById(7), child);
    EXPECT_EQ(root.FindChildById(8), nullptr);
    // Reaches grandchildren as well, but leaves the window it is called on alone.
    root.SetChildrenDisabled(true);
    EXPECT_TRUE(grandchild->IsDisabled());
    EXPECT_FALSE(root.IsDisabled());
    child->SetHovered(true);
    // Hiding by name also clears the hover state; an unknown name, as in the last call, is
    // ignored.
    root.SetChildVisible("child", false);
    EXPECT_FALSE(child->IsVisible());
    EXPECT_FALSE(child->IsHovered());
    root.SetChildVisible("nobody", false);
}

TEST(WindowTest, BringToFrontMovesTheWindowToTheEndOfItsParentsChildren) {
    TMyWindow parent;
    auto* a = new TMyWindow(&parent);
    auto* b = new TMyWindow(&parent);
    auto* c = new TMyWindow(&parent);
    // Children draw in list order and hit tests prefer the later one, so the end of the list is
    // the front.
    a->BringToFront();
    EXPECT_EQ(parent.GetChild(0), b);
    EXPECT_EQ(parent.GetChild(1), c);
    EXPECT_EQ(parent.GetChild(2), a);
    parent.BringToFront();  // no parent: nothing
}

TEST(WindowTest, HoverLeavesChildrenThatAreNoLongerUnderThePointer) {
    TCallLog log;
    TMyWindow parent;
    parent.SetRect(100, 0, 300, 300);
    auto* under = new TProbeWindow("A", &log, 0, 0, 50, 50, &parent);
    auto* away = new TProbeWindow("B", &log, 100, 100, 50, 50, &parent);
    under->SetHovered(true);
    away->SetHovered(true);
    // Less the parent's 100, the pointer is at (10, 10): inside A, outside B. A stays hovered and
    // is not told again, so "B leave" is the only entry.
    parent.UpdateChildHover(110, 10);
    EXPECT_TRUE(under->IsHovered());
    EXPECT_FALSE(away->IsHovered());
    EXPECT_EQ(log, (TCallLog{"B leave"}));
}

// A copy of the old memberwise kind shared its parent's and children's pointers, and both
// copies deleted them.
TEST(WindowTest, WindowsAreNotCopyableAndAClonesNoTreeLinks) {
    // These are checked at compile time, so making windows copyable breaks the build rather than a
    // test run.
    static_assert(!std::is_copy_constructible_v<TMyWindow>);
    static_assert(!std::is_copy_assignable_v<TMyWindow>);
    static_assert(!std::is_copy_constructible_v<TProbeWindow>);

    TMyWindow parent;
    auto* source = new TMyWindow(&parent);
    new TMyWindow(source);
    source->SetName("label");
    source->SetId(12);
    source->SetAlignment(kAlignCentre, kAlignEnd);
    source->SetRect(40, 50, 60, 70);
    source->SetAlpha(0.25f);
    source->SetSounds("in", "out", "press");
    // Hover and draw origin belong to the moment, like the parent and the child above; they are
    // set so that the clone can be seen to drop them.
    source->SetHovered(true);
    source->SetDrawOrigin(3, 4);

    std::unique_ptr<TMyWindow> twin = source->Clone();
    EXPECT_EQ(twin->GetParent(), nullptr);
    EXPECT_EQ(twin->GetChildCount(), 0u);
    EXPECT_FALSE(twin->IsHovered());
    EXPECT_EQ(twin->GetDrawOriginX(), 0);
    EXPECT_EQ(twin->GetName(), "label");
    EXPECT_EQ(twin->GetId(), 12);
    // Alignment has already moved x to 40 - 60 = -20. The clone must take that value as it is;
    // applying the alignment once more would give -80.
    EXPECT_EQ(twin->GetX(), source->GetX());
    EXPECT_EQ(twin->GetY(), source->GetY());
    EXPECT_EQ(twin->GetWidth(), 60);
    EXPECT_EQ(twin->GetHorizontalAlignment(), kAlignEnd);
    EXPECT_FLOAT_EQ(twin->GetAlpha(), 0.25f);
    EXPECT_EQ(twin->GetDownSound(), "press");
    EXPECT_EQ(source->GetChildCount(), 1u);
    EXPECT_EQ(parent.GetChildCount(), 1u);
    // Both go away on their own (the sanitizer sees any second delete).
}

TEST(WindowTest, AChildGivenToAnotherParentMovesRatherThanBeingOwnedTwice) {
    TMyWindow first;
    TMyWindow second;
    auto* child = new TMyWindow(&first);
    // The first parent still lists the child when this pointer is made, so AddChild has to take it
    // off that list, or both parents would delete it.
    second.AddChild(std::unique_ptr<TMyWindow>(child));
    EXPECT_EQ(first.GetChildCount(), 0u);
    EXPECT_EQ(second.GetChildCount(), 1u);
    EXPECT_EQ(child->GetParent(), &second);
}

}  // namespace
