/*
 * Drives the window manager with hand-made messages and time steps and checks who receives what.
 * The probe windows and listeners write a line to one shared log when they are called, so
 * comparing the log checks the receiver, the coordinates and the order at once. The first group
 * follows clicks, drags, hover, wheel and keys to their window; the second covers the main stack,
 * the top list, fades, delays and updates; the last checks that no pointer to a departed window is
 * kept. Ownership matters throughout: auto-delete windows are deleted by the manager, and the
 * others mostly come back to the test.
 */
#include "ui/window_manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/message_bus.h"
#include "gfx/cursors.h"
#include "support/sandbox.h"
#include "ui/window.h"
#include "ui/window_probe.h"

namespace {

class WindowManagerTest : public testsupport::SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        // Drops a manager left over from earlier, so the next call makes a new one with empty
        // lists and no pressed or hovered window.
        DestroyWindowManager();
        mManager = GetWindowManager();
    }
    void TearDown() override {
        // The manager goes first here, while cursors and message bus still exist. The last test
        // covers the opposite order.
        DestroyWindowManager();
        DestroyGameCursors();
        DestroyMessageBus();
        SandboxTest::TearDown();
    }

    void Send(int32_t type, int32_t param, int32_t x = 0, int32_t y = 0, int32_t modifiers = 0) {
        // Dispatches directly, without a queue, so the log can be checked as soon as this returns.
        // In these tests a right button message with param 1 is a press and with 0 a release.
        mManager->DispatchEvent(controltest::AppMessage(type, param, x, y, modifiers));
    }
    // A full screen on the main stack.
    TProbeWindow* Screen(const std::string& tag) {
        auto* screen = new TProbeWindow(tag, &mLog, 0, 0, 1366, 768);
        // False keeps the screens already on the stack beneath the new one, and 0 means at once,
        // without a fade. Calling Screen twice therefore stacks two screens.
        mManager->ShowWindow(screen, false, 0);
        return screen;
    }
    // A dialog in the top list, which the manager deletes.
    TProbeWindow* Dialog(const std::string& tag, int32_t x, int32_t y, int32_t w, int32_t h) {
        auto* dialog = new TProbeWindow(tag, &mLog, x, y, w, h);
        dialog->SetAutoDelete(true);
        // A delay of 0 puts the dialog in the top list immediately instead of after a later
        // Update.
        mManager->AddTopWindow(dialog, 0.0f);
        return dialog;
    }
    void LoadCursors() {
        Box().WriteFile("assets/cursors.xml",
                        "<cursors><cursor name=\"default\" filename=\"none\"/>"
                        "<cursor name=\"hand\" filename=\"none\"/></cursors>");
        GetGameCursors()->LoadCursors("cursors.xml");
    }
    // Follows the current cursor without a null check, so load the cursors before calling it.
    const std::string& CurrentCursor() { return GetGameCursors()->GetCurrent()->name; }

    TMyWindowManager* mManager = nullptr;
    // Shared by all the probes of a test. Tests clear it after building their windows, because
    // showing a window writes lines of its own.
    TCallLog mLog;
};

// ---- the road of a click ----------------------------------------------------------------

TEST_F(WindowManagerTest, TheReleaseGoesToThePressedWindowWhereverThePointerIs) {
    TProbeWindow* screen = Screen("S");
    auto* button = new TProbeWindow("B", &mLog, 100, 100, 50, 20, screen);
    mLog.clear();
    Send(kMsgLeftDown, 1, 110, 105, 64);
    EXPECT_EQ(mManager->GetPressedWindow(), button);
    // Positions arrive relative to the window: 110 - 100 = 10 and 105 - 100 = 5. The screen
    // position travels beside them.
    EXPECT_EQ(button->last.x, 10);
    EXPECT_EQ(button->last.y, 5);
    EXPECT_EQ(button->last.screenX, 110);
    EXPECT_EQ(button->last.buttons, kMouseButtonLeft);
    EXPECT_EQ(button->last.modifiers, 64);
    Send(kMsgMotion, 1, 400, 400);
    Send(kMsgLeftUp, 1, 400, 400);
    // The release carries the screen position.
    EXPECT_EQ(mLog.back(), "B up 400,400");
    EXPECT_EQ(mManager->GetPressedWindow(), nullptr);
    EXPECT_EQ(mManager->GetPressedButtons(), 0);
}

TEST_F(WindowManagerTest, AWindowClosedBetweenPressAndReleaseGetsNothing) {
    TProbeWindow* screen = Screen("S");
    TProbeWindow* dialog = Dialog("D", 100, 100, 200, 200);
    Send(kMsgLeftDown, 1, 150, 150);
    ASSERT_EQ(mManager->GetPressedWindow(), dialog);
    // RemoveWindow hands the window back without deleting it, even with auto-delete set, so the
    // caller deletes it. Removal also has to clear the pressed window, or the release below would
    // go to freed memory.
    delete mManager->RemoveWindow(dialog);
    EXPECT_EQ(mManager->GetPressedWindow(), nullptr);
    mLog.clear();
    Send(kMsgLeftUp, 1, 150, 150);
    EXPECT_EQ(mLog, TCallLog{});
    // The release still clears the button mask though no window received it, and the screen now
    // under the pointer gets no stray "up".
    EXPECT_EQ(mManager->GetPressedButtons(), 0);
    (void)screen;
}

TEST_F(WindowManagerTest, AnotherButtonsPressReplacesTheMask) {
    TProbeWindow* screen = Screen("S");
    Send(kMsgLeftDown, 1, 10, 10);
    Send(kMsgRightButton, 1, 10, 10);
    mLog.clear();
    Send(kMsgLeftUp, 1, 10, 10);
    // The right press overwrote the mask, so it holds only the right button. The left release
    // finds no bit of its own to clear, sends nothing and keeps the pressed window; the right
    // release then ends the press.
    EXPECT_EQ(mLog, TCallLog{});
    EXPECT_EQ(mManager->GetPressedWindow(), screen);
    Send(kMsgRightButton, 0, 10, 10);
    EXPECT_EQ(mLog, TCallLog{"S up 10,10"});
    EXPECT_EQ(mManager->GetPressedWindow(), nullptr);
}

TEST_F(WindowManagerTest, DragsGoToThePressedWindowWhichAloneIsHoveredWhileThePointerIsOverIt) {
    TProbeWindow* screen = Screen("S");
    auto* a = new TProbeWindow("A", &mLog, 100, 100, 50, 50, screen);
    new TProbeWindow("B", &mLog, 300, 100, 50, 50, screen);
    Send(kMsgMotion, 0, 110, 110);
    Send(kMsgLeftDown, 1, 110, 110);
    mLog.clear();
    // Over B, still dragging A: the hover pass enters B, the drag takes it away again.
    Send(kMsgMotion, 1, 320, 120);
    // The same pointer is measured from each window's corner: for B 320 - 300 = 20, for A 320 -
    // 100 = 220. A drag can therefore report positions outside the 50 by 50 window it belongs to.
    EXPECT_EQ(mLog, (TCallLog{"A leave", "B enter", "B move 20,20", "B leave", "A drag 220,20"}));
    EXPECT_EQ(a->last.buttons, kMouseButtonLeft);
    // B has been left again and A is not under the pointer, so no window counts as hovered during
    // this part of the drag.
    EXPECT_EQ(mManager->GetHoveredWindow(), nullptr);
    mLog.clear();
    Send(kMsgMotion, 1, 120, 120);  // back over A
    EXPECT_EQ(mLog, (TCallLog{"A enter", "A move 20,20", "A drag 20,20"}));
    EXPECT_EQ(mManager->GetHoveredWindow(), a);
}

TEST_F(WindowManagerTest, HoverEntersAndLeavesWithTheHandCursor) {
    LoadCursors();
    TProbeWindow* screen = Screen("S");
    auto* a = new TProbeWindow("A", &mLog, 100, 100, 50, 50, screen);
    // Only A asks for the hand. The screen does not, which is why moving on to it brings back the
    // default cursor.
    a->SetHoverCursorFlag(true);
    mLog.clear();
    Send(kMsgMotion, 0, 120, 130);
    EXPECT_EQ(mLog, (TCallLog{"A enter", "A move 20,30"}));
    EXPECT_EQ(CurrentCursor(), "hand");
    Send(kMsgMotion, 0, 120, 130);  // the same position: no move
    EXPECT_EQ(mLog.size(), 2u);
    Send(kMsgMotion, 0, 500, 500);
    EXPECT_EQ(mLog, (TCallLog{"A enter", "A move 20,30", "A leave", "S enter", "S move 500,500"}));
    EXPECT_EQ(CurrentCursor(), "default");
}

TEST_F(WindowManagerTest, AModalDialogTakesTheClicksUnlessItIsTransparent) {
    Screen("S");
    TProbeWindow* dialog = Dialog("D", 500, 300, 200, 100);
    mLog.clear();
    Send(kMsgLeftDown, 1, 10, 10);  // outside the dialog: nobody
    EXPECT_EQ(mLog, TCallLog{});
    // A click that the modal dialog blocks leaves no pressed window either, so its release would
    // have no receiver.
    EXPECT_EQ(mManager->GetPressedWindow(), nullptr);
    Send(kMsgLeftDown, 1, 510, 320);
    EXPECT_EQ(mLog, TCallLog{"D down 10,20"});
    mLog.clear();
    // A fully transparent dialog stops being modal, and the click at 10,10 reaches the screen that
    // was blocked a moment ago.
    dialog->SetAlpha(0.0f);
    Send(kMsgLeftDown, 1, 10, 10);
    EXPECT_EQ(mLog, TCallLog{"S down 10,10"});
    mLog.clear();
    dialog->SetAlpha(1.0f);
    dialog->SetDisabled(true);  // a disabled dialog is not modal either
    Send(kMsgLeftDown, 1, 10, 10);
    EXPECT_EQ(mLog, TCallLog{"S down 10,10"});
}

TEST_F(WindowManagerTest, ATopLevelWindowThatTakesNoInputTakesNoClick) {
    Screen("S");
    TProbeWindow* upper = Screen("T");
    new TProbeWindow("B", &mLog, 10, 10, 50, 50, upper);
    TProbeWindow* dialog = Dialog("D", 500, 300, 200, 100);
    // K covers 510,310 to 560,360 on the screen, so the first click below, at 520,320, is right on
    // it. The second, at 20,20, is over B on the upper screen.
    new TProbeWindow("K", &mLog, 10, 10, 50, 50, dialog);
    dialog->SetInputEnabled(false);
    mLog.clear();
    // Still the modal dialog, it passes nothing on: neither to its button nor below.
    Send(kMsgLeftDown, 1, 520, 320);
    Send(kMsgLeftDown, 1, 20, 20);
    EXPECT_EQ(mLog, TCallLog{});
    // A screen that takes no input is passed over, its controls with it.
    delete mManager->RemoveWindow(dialog);
    upper->SetInputEnabled(false);
    Send(kMsgLeftDown, 1, 20, 20);
    // The same point lies over B, but B belongs to the screen that was passed over, so the lower
    // screen gets the click.
    EXPECT_EQ(mLog, TCallLog{"S down 20,20"});
}

TEST_F(WindowManagerTest, TheCapturedWindowTakesEveryHit) {
    TProbeWindow* screen = Screen("S");
    auto* captured = new TProbeWindow("C", &mLog, 100, 100, 10, 10, screen);
    mManager->SetCapturedWindow(captured);
    mLog.clear();
    Send(kMsgLeftDown, 1, 500, 500);
    // The click is far outside the 10 by 10 window and still goes to it, measured from its corner:
    // 500 - 100 = 400.
    EXPECT_EQ(mLog, TCallLog{"C down 400,400"});
}

TEST_F(WindowManagerTest, ADoubleClickTakesThePlaceOfTheSecondRelease) {
    TProbeWindow* screen = Screen("S");
    Send(kMsgLeftDown, 1, 10, 10);
    Send(kMsgLeftUp, 1, 10, 10);
    Send(kMsgLeftDown, 1, 10, 10);
    mLog.clear();
    // No second release is sent: the messages are down, up, down, double. The double click has to
    // clear the button mask itself, or the mask would stay set.
    Send(kMsgDoubleClick, 1, 12, 10);
    EXPECT_EQ(mLog, TCallLog{"S double 12,10"});
    // The event still names the left button, although the manager's mask is already empty.
    EXPECT_EQ(screen->last.buttons, kMouseButtonLeft);
    EXPECT_EQ(mManager->GetPressedButtons(), 0);
    // The pressed window stays set after a double click. It is the empty mask that keeps the next
    // motion from becoming a drag.
    EXPECT_EQ(mManager->GetPressedWindow(), screen);
    mLog.clear();
    Send(kMsgMotion, 0, 30, 30);  // a plain move, no drag
    EXPECT_EQ(mLog, (TCallLog{"S enter", "S move 30,30"}));
}

// The right button's double click comes with button 0: the old rule cleared no bit, and
// every later pointer move was a drag of the pressed window until the next press.
TEST_F(WindowManagerTest, ARightDoubleClickEndsTheRightButtonsPress) {
    Screen("S");
    Send(kMsgRightButton, 1, 10, 10);
    Send(kMsgRightButton, 0, 10, 10);
    Send(kMsgRightButton, 1, 10, 10);
    Send(kMsgDoubleClick, 0, 10, 10);
    // The second right press set the bit again after the release had cleared it, so this zero
    // comes from the double click alone.
    EXPECT_EQ(mManager->GetPressedButtons(), 0);
    mLog.clear();
    Send(kMsgMotion, 0, 40, 40);
    EXPECT_EQ(mLog, (TCallLog{"S enter", "S move 40,40"}));
}

TEST_F(WindowManagerTest, TheWheelGoesToTheWindowUnderTheLastKnownPosition) {
    TProbeWindow* screen = Screen("S");
    new TProbeWindow("A", &mLog, 100, 100, 50, 50, screen);
    // This motion is what stores the position. The wheel message's own 0,0 would hit the screen
    // instead of A; the stored 110,120 gives A's local 10,20.
    Send(kMsgMotion, 0, 110, 120);
    mLog.clear();
    Send(kMsgWheel, -1, 0, 0);  // wheel messages carry no position
    EXPECT_EQ(mLog, TCallLog{"A wheel 10,20"});
}

TEST_F(WindowManagerTest, KeysAndTextGoToTheModalDialogElseToTheTopScreen) {
    Send(kMsgKeyDown, 65);  // nobody to take it
    EXPECT_EQ(mLog, TCallLog{});
    Screen("S1");
    Screen("S2");
    mLog.clear();
    Send(kMsgKeyDown, 65);
    Send(kMsgKeyUp, 65);
    Send(kMsgTextInput, 0x44F);
    // The code 0x44F is 1103 in decimal, passed on as one character. S1 below gets none of the
    // three messages.
    EXPECT_EQ(mLog, (TCallLog{"S2 key 65", "S2 keyup 65", "S2 text 1103"}));
    mLog.clear();
    Dialog("D", 0, 0, 10, 10);
    // Adding the dialog logs its "show", which is not part of what is checked.
    mLog.clear();
    Send(kMsgKeyDown, 66);
    EXPECT_EQ(mLog, TCallLog{"D key 66"});
}

// ---- screens, dialogs and fades ---------------------------------------------------------

TEST_F(WindowManagerTest, ShowingAtOnceTellsTheListenerBeforeActivating) {
    TProbeListener listener(&mLog, "W");
    TProbeWindow* old = Screen("S");
    auto* next = new TProbeWindow("N", &mLog);
    next->SetListener(&listener);
    mLog.clear();
    // True replaces the top screen instead of stacking on it, and 0 swaps without a fade, so the
    // whole change is done when this returns.
    mManager->ShowWindow(next, true, 0);
    EXPECT_EQ(mLog, (TCallLog{"W shown", "N show"}));
    ASSERT_EQ(mManager->GetMainStack().size(), 1u);
    EXPECT_EQ(mManager->GetMainStack()[0], next);
    // The old top is the caller's again, alive and untouched.
    EXPECT_TRUE(old->IsVisible());
    // The replaced screen has no auto-delete, so the manager let go of it and the test must delete
    // it.
    delete old;
    mManager->ShowWindow(next, false, 0);  // already on the stack
    EXPECT_EQ(mManager->GetMainStack().size(), 1u);
}

TEST_F(WindowManagerTest, AFadeSwapsTheScreensWhenTheScreenIsFullyDark) {
    // The fade tests add a fader of their own and then pass 1 instead of 0 to ShowWindow to have
    // the change run through it.
    mManager->AddFader(std::make_unique<TFaderShadow>(nullptr));
    TProbeListener listener(&mLog, "W");
    TProbeWindow* old = Screen("S");
    bool oldGone = false;
    // The probe sets this flag when it is destroyed, which lets the test ask about the window
    // without touching its pointer.
    old->destroyed = &oldGone;
    old->SetAutoDelete(true);
    auto* next = new TProbeWindow("N", &mLog);
    next->SetListener(&listener);
    mManager->ShowWindow(next, true, 1);
    ASSERT_NE(mManager->GetCurrentFader(), nullptr);
    mManager->Update(0.25f);  // a quarter dark
    EXPECT_EQ(mManager->GetMainStack().back(), old);
    EXPECT_FALSE(oldGone);
    mLog.clear();
    // 0.25 + 0.3 = 0.55, just past the halfway point of 0.5 where the swap happens.
    mManager->Update(0.3f);  // past the middle: the fader runs after the windows
    EXPECT_TRUE(oldGone);
    // The old screen still gets its update in the frame that removes it, and the new one is shown
    // but not yet updated. The listener has no line here, so the swap itself does not call it.
    EXPECT_EQ(mLog, (TCallLog{"S update", "S hide", "N show"}));
    ASSERT_EQ(mManager->GetMainStack().size(), 1u);
    EXPECT_EQ(mManager->GetMainStack()[0], next);
    for (int i = 0; i < 10; ++i) mManager->Update(0.1f);
    EXPECT_EQ(mManager->GetCurrentFader(), nullptr);
}

// A second change of screen during a fade used to overwrite the window the fade was
// about to show, which was then neither shown nor deleted.
TEST_F(WindowManagerTest, AScreenChangeDuringAFadeWaitsItsTurn) {
    mManager->AddFader(std::make_unique<TFaderShadow>(nullptr));
    TProbeWindow* start = Screen("S");
    start->SetAutoDelete(true);
    auto* first = new TProbeWindow("A", &mLog);
    auto* second = new TProbeWindow("B", &mLog);
    bool firstGone = false;
    first->destroyed = &firstGone;
    first->SetAutoDelete(true);
    mManager->ShowWindow(first, true, 1);
    mManager->Update(0.1f);
    mManager->ShowWindow(second, true, 1);
    // The second window is already waiting, and queuing it again would make the manager show it
    // twice.
    mManager->ShowWindow(second, true, 1);  // asked twice, shown once
    // Records each change of the top screen. The entries are only compared as addresses, since the
    // windows behind them may be deleted by then.
    std::vector<TMyWindow*> tops{start};
    // Sixty steps of 0.05 make 3 seconds, long enough for both fades to run one after the other.
    for (int i = 0; i < 60; ++i) {
        mManager->Update(0.05f);
        if (tops.back() != mManager->GetMainStack().back()) tops.push_back(mManager->GetMainStack().back());
    }
    EXPECT_EQ(tops, (std::vector<TMyWindow*>{start, first, second}));
    // The first window was really shown before it went: it appears in the recorded tops and was
    // deleted when the second replaced it.
    EXPECT_TRUE(firstGone);
    EXPECT_EQ(mManager->GetMainStack().size(), 1u);
    EXPECT_EQ(mManager->GetCurrentFader(), nullptr);
}

TEST_F(WindowManagerTest, AScreenWaitingForAFadeIsDeletedWithTheManager) {
    mManager->AddFader(std::make_unique<TFaderShadow>(nullptr));
    bool gone = false;
    auto* next = new TProbeWindow("N", &mLog);
    next->destroyed = &gone;
    mManager->ShowWindow(next, false, 1);
    // The waiting window is on no stack and has no auto-delete, yet the manager owns it until it
    // is shown. From here mManager points at a deleted object and must not be used.
    DestroyWindowManager();
    EXPECT_TRUE(gone);
}

TEST_F(WindowManagerTest, ADelayedDialogShowsOnceItsDelayHasRunOut) {
    TProbeListener listener(&mLog, "W");
    auto* dialog = new TProbeWindow("D", &mLog);
    dialog->SetAutoDelete(true);
    dialog->SetId(42);
    dialog->SetListener(&listener);
    mManager->AddTopWindow(dialog, 0.5f);
    // A waiting dialog can already be found by its id while the top list is still empty.
    EXPECT_EQ(mManager->FindWindowById(42), dialog);
    EXPECT_TRUE(mManager->GetTopList().empty());
    mManager->Update(0.3f);
    EXPECT_TRUE(mManager->GetTopList().empty());
    mLog.clear();
    // 0.3 + 0.3 = 0.6 passes the delay of 0.5. The dialog is shown and updated within this one
    // call.
    mManager->Update(0.3f);
    ASSERT_EQ(mManager->GetTopList().size(), 1u);
    // Here the window is shown before its listener hears of it, the reverse of the order in
    // ShowWindow without a fade.
    EXPECT_EQ(mLog, (TCallLog{"D show", "W shown", "D update"}));
}

TEST_F(WindowManagerTest, FinishedWindowsLeaveAndAutoDeleteOnesAreDeleted) {
    TProbeListener listener(&mLog, "W");
    Screen("S");
    auto* dialog = Dialog("D", 0, 0, 10, 10);
    bool gone = false;
    dialog->destroyed = &gone;
    dialog->SetAutoDelete(true);
    dialog->SetListener(&listener);
    dialog->SetFinished(true);
    mLog.clear();
    mManager->Update(0.016f);
    EXPECT_TRUE(gone);
    // A finished window still gets a last update. The listener is then told of the removal before
    // the window hides, and deletion comes last, so the listener can still look at a living
    // window.
    EXPECT_EQ(mLog, (TCallLog{"S update", "D update", "W removed", "D hide"}));
    EXPECT_TRUE(mManager->GetTopList().empty());
}

// Removing a window while the list is walked used to make the walk skip the next one.
TEST_F(WindowManagerTest, AWindowLeavingDuringTheUpdateSkipsNoOtherWindow) {
    TProbeWindow* below = Screen("S1");
    TProbeWindow* top = Screen("S2");
    // The screen takes itself off the stack inside its own update. RemoveWindow does not delete
    // it, so the running call stays valid and the test deletes it at the end.
    top->onUpdate = [this, top] { mManager->RemoveWindow(top); };
    TProbeWindow* a = Dialog("A", 0, 0, 10, 10);
    TProbeWindow* b = Dialog("B", 0, 0, 10, 10);
    TProbeWindow* c = Dialog("C", 0, 0, 10, 10);
    a->SetFinished(true);  // finishes: removed and deleted
    a->SetAutoDelete(true);
    // Deletes another window of the same list during the walk. The manager must neither update C
    // afterwards through its old pointer nor lose its place.
    b->onUpdate = [this, c] { delete mManager->RemoveWindow(c); };
    mManager->Update(0.016f);
    // One update, not zero and not two, shows that the walk neither skipped nor repeated the lower
    // screen when the upper one left.
    EXPECT_EQ(below->updates, 1);
    EXPECT_EQ(b->updates, 1);
    EXPECT_EQ(mManager->GetTopList(), std::vector<TMyWindow*>{b});
    delete top;
}

TEST_F(WindowManagerTest, PausingStopsUpdatesButANewDialogKeepsUpdating) {
    TProbeWindow* screen = Screen("S");
    mManager->SetPaused(true);
    // Added after pausing, which is what lets it update: the pause holds back the windows present
    // when it was set.
    TProbeWindow* pause = Dialog("P", 0, 0, 10, 10);
    mManager->Update(0.016f);
    EXPECT_EQ(screen->updates, 0);
    EXPECT_EQ(pause->updates, 1);
    mManager->SetPaused(false);
    mManager->Update(0.016f);
    EXPECT_EQ(screen->updates, 1);
}

TEST_F(WindowManagerTest, TopListOrderAndLookups) {
    TProbeWindow* screen = Screen("S");
    screen->SetId(5);
    TProbeWindow* a = Dialog("A", 0, 0, 10, 10);
    TProbeWindow* b = Dialog("B", 0, 0, 10, 10);
    b->SetId(5);
    mManager->BringToFront(b);
    // B was already last, so bringing it forward changes nothing. The end of the list is the
    // front, and the modal window below is taken from there.
    EXPECT_EQ(mManager->GetTopList(), (std::vector<TMyWindow*>{a, b}));
    mManager->BringToFront(a);
    EXPECT_EQ(mManager->GetTopList(), (std::vector<TMyWindow*>{b, a}));
    EXPECT_EQ(mManager->FindModalWindow(), a);
    // The id 5 belongs to both the screen and B, and the main stack's window wins.
    EXPECT_EQ(mManager->FindWindowById(5), screen);
    EXPECT_EQ(mManager->CloseWindowById(99), nullptr);
    auto* child = new TMyWindow(a);
    // The child is in neither list itself; it counts because its parent is in the top list.
    EXPECT_TRUE(mManager->Contains(child));
    EXPECT_FALSE(mManager->Contains(nullptr));
    mManager->CloseAllTopWindows();
    EXPECT_TRUE(mManager->GetTopList().empty());
    EXPECT_TRUE(mManager->Contains(screen));
}

TEST_F(WindowManagerTest, ClosingAllTopWindowsOrTheManagerLeavesTheirOwnersWindowsAlive) {
    // A dialog of the whole run (the tutorial window) is not the manager's to delete.
    bool keptGone = false;
    bool closedGone = false;
    // A local object without auto-delete, so a delete by the manager would be an error on memory
    // that was never allocated with new.
    TProbeWindow kept("K", &mLog, 0, 0, 10, 10);
    kept.destroyed = &keptGone;
    mManager->AddTopWindow(&kept, 0.0f);
    Dialog("D", 0, 0, 10, 10)->destroyed = &closedGone;
    mLog.clear();
    mManager->CloseAllTopWindows();
    EXPECT_FALSE(keptGone);
    EXPECT_TRUE(closedGone);
    EXPECT_FALSE(kept.IsVisible());
    // The kept window is told to hide, while the deleted dialog goes without a "hide" line.
    EXPECT_EQ(mLog, (TCallLog{"K hide"}));
    EXPECT_TRUE(mManager->GetTopList().empty());
    mManager->AddTopWindow(&kept, 0.0f);
    DestroyWindowManager();
    // The old pointer died with the manager, so a new one is fetched.
    mManager = GetWindowManager();
    EXPECT_FALSE(keptGone);
    // The probe is destroyed at the end of this scope and would write to its flag; letting go of
    // the flag first ends that link.
    kept.destroyed = nullptr;
}

TEST_F(WindowManagerTest, DrawGoesUpTheStackThenTheTopList) {
    TProbeWindow* below = Screen("S1");
    Screen("S2");
    TProbeWindow* dialog = Dialog("D", 0, 0, 10, 10);
    dialog->SetAutoDraw(false);
    Dialog("E", 0, 0, 10, 10);
    // Set explicitly, so the lower screen is drawn whatever showing S2 did to its visibility.
    below->SetVisible(true);
    mLog.clear();
    mManager->Draw();
    // A window finishes both its "draw" and its "over" before the next one begins, so a higher
    // window covers the lower one's "over" part. D is left out because its auto-draw is off.
    EXPECT_EQ(mLog, (TCallLog{"S1 draw 0,0", "S1 over", "S2 draw 0,0", "S2 over", "E draw 0,0", "E over"}));
}

TEST_F(WindowManagerTest, TheManagersUpdateDispatchesTheMessageBus) {
    int delivered = 0;
    struct TCount : TMyMessageListener {
        // A local class cannot use the function's own variables directly, hence the pointer to the
        // counter.
        int* count;
        explicit TCount(int* c) : count(c) {}
        void OnMessage(SharedPtr<TMyMessage>) override { ++*count; }
    } listener(&delivered);
    GetMessageBus()->Subscribe(&listener, "ping");
    GetMessageBus()->Post(0.0f, "ping");
    mManager->Update(0.016f);
    EXPECT_EQ(delivered, 1);
    // The listener is a local object and has to leave the bus before it goes out of scope.
    GetMessageBus()->Unsubscribe(&listener);
}

// ---- letting go of windows that have gone -----------------------------------------------

TEST_F(WindowManagerTest, HoveredPressedAndCapturedLetGoOfAWindowThatLeavesItsTree) {
    TProbeWindow* screen = Screen("S");
    auto* panel = new TProbeWindow("P", &mLog, 100, 100, 200, 200, screen);
    auto* button = new TProbeWindow("B", &mLog, 10, 10, 50, 50, panel);
    Send(kMsgMotion, 0, 120, 120);
    Send(kMsgLeftDown, 1, 120, 120);
    mManager->SetCapturedWindow(button);
    ASSERT_EQ(mManager->GetHoveredWindow(), button);
    ASSERT_EQ(mManager->GetPressedWindow(), button);
    // The button is a grandchild of the screen, so the manager has to let go of windows deeper in
    // the removed branch, not just of the direct children.
    screen->RemoveChildren(true, false);  // the panel and the button with it
    EXPECT_EQ(mManager->GetHoveredWindow(), nullptr);
    EXPECT_EQ(mManager->GetPressedWindow(), nullptr);
    EXPECT_EQ(mManager->GetCapturedWindow(), nullptr);

    // The same when the screen itself leaves the stack.
    auto* other = new TProbeWindow("O", &mLog, 100, 100, 50, 50, screen);
    // Ends the press begun before the panel went. With the button still held, the motion below
    // would count as part of a drag and not as a fresh hover.
    Send(kMsgLeftUp, 1, 120, 120);
    Send(kMsgMotion, 0, 110, 110);
    Send(kMsgLeftDown, 1, 110, 110);
    ASSERT_EQ(mManager->GetPressedWindow(), other);
    // The pressed window is the screen's child, not the screen, and must be let go all the same.
    // The screen itself comes back undeleted and is deleted below.
    mManager->RemoveWindow(screen);
    EXPECT_EQ(mManager->GetHoveredWindow(), nullptr);
    EXPECT_EQ(mManager->GetPressedWindow(), nullptr);
    delete screen;
}

TEST_F(WindowManagerTest, AWindowDeletedWhileListedLeavesTheLists) {
    TProbeWindow* screen = Screen("S");
    Send(kMsgMotion, 0, 10, 10);
    // Deleted without RemoveWindow: the window's own destruction has to take it off the stack and
    // out of the hover. The Update and Draw at the end would otherwise run into the freed window.
    delete screen;
    EXPECT_TRUE(mManager->GetMainStack().empty());
    EXPECT_EQ(mManager->GetHoveredWindow(), nullptr);
    mManager->Update(0.016f);
    mManager->Draw();
}

// The cursor set goes before the window manager at shutdown; a hovered window's
// destructor used to make the set again and leak it.
TEST_F(WindowManagerTest, WindowsDeletedAtShutdownMakeNoServiceAgain) {
    LoadCursors();
    TProbeWindow* screen = Screen("S");
    auto* button = new TProbeWindow("B", &mLog, 0, 0, 50, 50, screen);
    // With the hand cursor set for it, leaving the hovered button concerns the cursor set, which
    // no longer exists by the time the manager goes.
    button->SetHoverCursorFlag(true);
    Send(kMsgMotion, 0, 10, 10);
    ASSERT_TRUE(button->IsHovered());
    DestroyGameCursors();
    DestroyWindowManager();
    // Asks through the Exist functions, because the Get functions make a service on demand and
    // would hide the very thing being checked.
    EXPECT_FALSE(GameCursorsExist());
    EXPECT_FALSE(WindowManagerExists());
}

}  // namespace
