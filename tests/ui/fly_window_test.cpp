/*
 * Drives TFlyWindow through its life: waiting at the start, flying in, staying, flying out and
 * closed. A dialog is built from a written description, stepped with Update by hand or through the
 * window manager, and checked by its centre, its state and the listener calls collected in a log.
 * Each axis leg of a flight takes half of the described time, so time="1" means 0.5 s per leg.
 * Tests that use the manager release the window to it, since it deletes the window after the
 * fly-out.
 */
#include "ui/fly_window.h"

#include <gtest/gtest.h>

#include "ui/control_fixture.h"
#include "ui/my_button.h"
#include "ui/window_probe.h"

namespace {

using controltest::ControlTest;

// Turns each listener call into a text entry, so one comparison checks both which calls came and
// their order. The log is borrowed and must outlive the calls.
class TFlyLog : public TFlyWindowListener {
public:
    explicit TFlyLog(TCallLog* log) : mLog(log) {}
    void OnLoaded(TFlyWindow*, int32_t) override { mLog->push_back("loaded"); }
    void OnArrived(TFlyWindow*, int32_t) override { mLog->push_back("arrived"); }
    void OnClosed(TFlyWindow*, int32_t id, int32_t result) override {
        mLog->push_back("closed " + std::to_string(id) + " " + std::to_string(result));
    }
    void OnButtonClicked(int32_t, TMyWindow*, int32_t id, TMyButton*) override {
        mLog->push_back("button " + std::to_string(id));
    }
    void OnFlyOutStarted(TFlyWindow*, int32_t) override { mLog->push_back("fly out"); }
    void OnShow(TFlyWindow*, int32_t) override { mLog->push_back("show"); }
    void OnHide(TFlyWindow*, int32_t) override { mLog->push_back("hide"); }

private:
    TCallLog* mLog;
};

class FlyWindowTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        SavePng("assets/back.png", 200, 100, [](int, int) { return 0xFF336699u; });
        SavePng("assets/btn.png", 40, 20, [](int, int) { return 0xFFFFFFFFu; });
    }
    // A dialog of 200 x 100 with an OK button (id 8) at (80, 40) inside it.
    TFlyWindow* Dialog(const std::string& flight) {
        // The flight text is pasted in as further attributes of the window box, so it must be
        // well-formed XML attributes.
        Box().WriteFile("assets/ui/fly.xml",
                        "<w><object name=\"window\" type=\"flywindow\" image=\"back\" " + flight +
                            "/><object name=\"ok\" type=\"button\" image=\"btn\" states=\"1\" id=\"8\" x=\"80\""
                            " y=\"40\"/></w>");
        mWindow = MakeWindow<TFlyWindow>(&mFlyLog, "ui/fly.xml");
        // The fixture keeps ownership. The returned pointer is good until the next Dialog call or
        // until mWindow is replaced.
        return mWindow.get();
    }
    // Flight coordinates describe the window's centre while GetX gives its left edge, so the tests
    // compare centres.
    int32_t CentreX() const { return mWindow->GetX() + mWindow->GetWidth() / 2; }
    // A press and a release at a screen point, through the window manager.
    static void ClickAt(int32_t x, int32_t y) {
        controltest::Send(kMsgLeftDown, 1, x, y);
        controltest::Send(kMsgLeftUp, 1, x, y);
    }
    int32_t CentreY() const { return mWindow->GetY() + mWindow->GetHeight() / 2; }
    // Updates in steps of 1/8 s, which add up without rounding.
    void Run(float seconds) {
        // The half rounds to the nearest whole step: 1.875 s gives 15 steps. A duration that isn't
        // a multiple of 1/8 s would run slightly long or short.
        const int steps = static_cast<int>(seconds * 8.0f + 0.5f);
        for (int i = 0; i < steps; ++i) mWindow->Update(0.125f);
    }

    std::unique_ptr<TFlyWindow> mWindow;
    TCallLog mLog;
    TFlyLog mFlyLog{&mLog};
};

TEST_F(FlyWindowTest, ADialogFliesDownToTheMiddleStaysAndAButtonClosesItWithItsId) {
    TFlyWindow* window = Dialog("x1=\"683\" y1=\"-300\" x2=\"683\" y2=\"1000\" time=\"1\" stay=\"-1\"");
    EXPECT_EQ(window->GetType(), kWindowKindFly);
    EXPECT_EQ(window->GetId(), 0);
    EXPECT_EQ(window->GetState(), kFlyStart);
    EXPECT_FALSE(window->IsInputEnabled());
    window->Activate();
    // A step of zero seconds starts the flight without moving the window, so the start position
    // can be checked exactly.
    window->Update(0.0f);
    EXPECT_EQ(window->GetState(), kFlyIn);
    EXPECT_EQ(CentreX(), 683);
    EXPECT_EQ(CentreY(), -300);
    Run(0.25f);
    // -300 + (384 + 300) / 2 = 42. The box names no resting place, and the dialog heads for the
    // middle of the screen.
    EXPECT_EQ(CentreY(), 42);  // half way
    Run(0.25f);
    EXPECT_EQ(window->GetState(), kFlyShown);
    EXPECT_EQ(CentreY(), 384);
    EXPECT_FLOAT_EQ(window->GetBackground().GetX(), 683.0f);
    EXPECT_TRUE(window->IsInputEnabled());
    // A stay of -1 has no time limit: the dialog waits for a button or a Close.
    Run(5.0f);
    EXPECT_EQ(window->GetState(), kFlyShown);
    EXPECT_EQ(CentreY(), 384);

    auto* ok = dynamic_cast<TMyButton*>(window->FindChild("ok"));
    ASSERT_NE(ok, nullptr);
    ok->OnMouseDown(TWindowMouseEvent{});
    ok->OnMouseUp(TWindowMouseEvent{});
    // The button's id becomes the result at once, but the window is finished only when the fly-out
    // has ended.
    EXPECT_EQ(window->GetState(), kFlyOut);
    Run(0.5f);
    EXPECT_EQ(CentreY(), 1000);
    EXPECT_TRUE(window->IsFinished());
    EXPECT_EQ(window->GetState(), kFlyClosed);
    EXPECT_EQ(window->GetResult(), 8);
    // The click is reported before the fly-out starts, and the closing call comes last with window
    // id 0 and result 8.
    EXPECT_EQ(mLog, (TCallLog{"loaded", "show", "arrived", "button 8", "fly out", "closed 0 8"}));
}

TEST_F(FlyWindowTest, TheTwoAxesMoveOneAfterTheOther) {
    Dialog("x1=\"-200\" y1=\"-200\" x=\"683\" y=\"384\" time=\"1\" stay=\"-1\"");
    mWindow->Update(0.0f);
    Run(0.25f);
    // -200 + 883 / 2 = 241.5, cut to 241. The y axis must not have moved yet.
    EXPECT_EQ(CentreX(), 241);  // half way along x
    EXPECT_EQ(CentreY(), -200);
    Run(0.25f);
    EXPECT_EQ(CentreX(), 683);
    // The y leg starts in the update that ends the x leg.
    EXPECT_EQ(CentreY(), -200 + 584 / 4);
    EXPECT_EQ(mWindow->GetState(), kFlyIn);
    Run(0.5f);
    EXPECT_EQ(CentreY(), 384);
    EXPECT_EQ(mWindow->GetState(), kFlyShown);
}

TEST_F(FlyWindowTest, AStayTimeFliesTheWindowOutByItself) {
    Dialog("x1=\"683\" y1=\"-300\" x2=\"683\" y2=\"-300\" time=\"1\" stay=\"2\"");
    mWindow->Update(0.0f);
    Run(0.5f);
    ASSERT_EQ(mWindow->GetState(), kFlyShown);
    // The stay is counted from arrival. After 1.875 s it still has one step to go, and the next
    // makes exactly 2 s, which works because the steps add up without rounding.
    Run(1.875f);
    EXPECT_EQ(mWindow->GetState(), kFlyShown);
    Run(0.125f);
    EXPECT_EQ(mWindow->GetState(), kFlyOut);
    Run(0.5f);
    // A window that leaves by itself, with no button pressed, closes with result 0.
    EXPECT_EQ(mLog.back(), "closed 0 0");
}

TEST_F(FlyWindowTest, AFadingFlyOutEndsWhenTheFadeHasEndedToo) {
    // The start equals the resting place, so there is no distance to cover on the way in, but the
    // fade takes a full second.
    Dialog("x1=\"683\" y1=\"384\" x2=\"683\" y2=\"-300\" time=\"1\" stay=\"-1\" fade=\"1\" alphatime=\"1\"");
    mWindow->Activate();
    Run(1.0f);
    ASSERT_EQ(mWindow->GetState(), kFlyShown);
    ASSERT_FLOAT_EQ(mWindow->GetAlpha(), 1.0f);
    mWindow->Close(2);
    Run(0.5f);
    EXPECT_EQ(CentreY(), -300);
    // The flight out is over after 0.5 s while the fade needs 1 s. Closing now would make a
    // half-transparent window vanish.
    EXPECT_EQ(mWindow->GetState(), kFlyOut);
    // Update returns whether the window is finished, which at 0.6 s it is not.
    EXPECT_FALSE(mWindow->Update(0.1f));
    Run(0.5f);
    EXPECT_EQ(mWindow->GetState(), kFlyClosed);
    EXPECT_FLOAT_EQ(mWindow->GetAlpha(), 0.0f);
    EXPECT_EQ(mLog.back(), "closed 0 2");
}

TEST_F(FlyWindowTest, ACloseWhileFlyingInFliesOutFromWhereItIs) {
    Dialog("x1=\"683\" y1=\"-300\" x2=\"683\" y2=\"-300\" time=\"1\" stay=\"-1\"");
    mWindow->Update(0.0f);
    Run(0.25f);
    mWindow->Close(7);
    // The way out begins at the current 42 rather than at the resting place, so the window doesn't
    // jump.
    EXPECT_FLOAT_EQ(mWindow->GetYTween().from, 42.0f);
    Run(0.5f);
    EXPECT_EQ(CentreY(), -300);
    // No "arrived" appears because the flight in was cut short, and no "show" because the test
    // never activates the window.
    EXPECT_EQ(mLog, (TCallLog{"loaded", "fly out", "closed 0 7"}));
}

TEST_F(FlyWindowTest, AClickWhileTheDialogFliesInReachesNeitherItNorTheScreenBelow) {
    Dialog("x1=\"683\" y1=\"-300\" x2=\"683\" y2=\"-300\" time=\"1\" stay=\"-1\"");
    TMyWindowManager* manager = GetWindowManager();
    TCallLog below;
    // This probe covers the whole screen, so a click that passes the dialog would be sure to show
    // up in its log.
    manager->ShowWindow(new TProbeWindow("S", &below, 0, 0, 1366, 768), false, 0);
    TFlyWindow* window = mWindow.release();
    manager->AddTopWindow(window, 0.0f);
    // 16 x 0.016 = 0.256 s, about half of the 0.5 s flight.
    for (int i = 0; i < 16; ++i) manager->Update(0.016f);
    ASSERT_EQ(window->GetState(), kFlyIn);
    mLog.clear();
    // On its button, half way down.
    ClickAt(window->GetX() + 85, window->GetY() + 45);
    EXPECT_EQ(window->GetState(), kFlyIn);
    EXPECT_EQ(mLog, TCallLog{});
    // The manager updates the lower window on every step. With those entries removed, anything
    // beyond "S show" would be a click that leaked through.
    std::erase(below, "S update");
    EXPECT_EQ(below, TCallLog{"S show"});
    // The step limit makes a flight that never ends fail the test instead of hanging it.
    for (int i = 0; i < 40 && window->GetState() == kFlyIn; ++i) manager->Update(0.016f);
    EXPECT_EQ(mLog, TCallLog{"arrived"});
}

TEST_F(FlyWindowTest, WithoutAFlightTheWindowStandsWhereItsBoxPutsIt) {
    // The second entry closes the type attribute itself and leaves its last one open, because the
    // text around it supplies the final quote.
    for (const char* type : {"window", "flywindow\" time=\"0\" stay=\"-1"}) {
        SCOPED_TRACE(type);
        mLog.clear();
        Box().WriteFile("assets/ui/fly.xml", std::string("<w><object name=\"window\" type=\"") + type +
                                                 "\" image=\"back\" x=\"300\" y=\"200\"/></w>");
        mWindow = MakeWindow<TFlyWindow>(&mFlyLog, "ui/fly.xml");
        // With nothing to fly, the window is shown and takes input from the moment it is loaded,
        // before any update.
        EXPECT_EQ(mWindow->GetState(), kFlyShown);
        EXPECT_TRUE(mWindow->IsInputEnabled());
        Run(1.0f);
        EXPECT_EQ(mWindow->GetState(), kFlyShown);
        if (mWindow->GetFlyBox() == nullptr) {
            // The box's centre less half the 200 x 100 background: 300 - 100 = 200 and 200 - 50 =
            // 150.
            EXPECT_EQ(mWindow->GetX(), 200);
            EXPECT_EQ(mWindow->GetY(), 150);
        }
        mWindow->Close(4);
        // With no flight out to wait for, a single short update finishes the window.
        mWindow->Update(0.016f);
        EXPECT_TRUE(mWindow->IsFinished());
        EXPECT_EQ(mLog.back(), "closed 0 4");
    }
    // No "window" box at all.
    Box().WriteFile("assets/ui/fly.xml", "<w/>");
    // A null listener is allowed, and the missing box gives the whole screen.
    mWindow = MakeWindow<TFlyWindow>(nullptr, "ui/fly.xml");
    EXPECT_EQ(mWindow->GetFlyBox(), nullptr);
    Run(0.5f);
    EXPECT_EQ(mWindow->GetX(), 0);
    EXPECT_EQ(mWindow->GetWidth(), 1366);
}

TEST_F(FlyWindowTest, TheManagerRemovesAndDeletesTheWindowOnceItHasFlownOut) {
    Dialog("x1=\"683\" y1=\"-300\" x2=\"683\" y2=\"-300\" time=\"1\" stay=\"-1\"");
    TFlyWindow* window = mWindow.release();
    // The flag is set by a child that dies with the window, so the loop below can stop without
    // touching the deleted window.
    bool destroyed = false;
    (new TProbeWindow("M", nullptr, window))->destroyed = &destroyed;
    TMyWindowManager* manager = GetWindowManager();
    manager->AddTopWindow(window, 0.0f);
    // 40 x 0.016 = 0.64 s, enough to pass the 0.5 s flight in.
    for (int i = 0; i < 40; ++i) manager->Update(0.016f);
    ASSERT_EQ(window->GetState(), kFlyShown);
    // A click on its button, now that it stays.
    ClickAt(683 - 100 + 85, 384 - 50 + 45);
    EXPECT_EQ(window->GetState(), kFlyOut);
    for (int i = 0; i < 40 && !destroyed; ++i) manager->Update(0.016f);
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(manager->GetTopList().empty());
    // "hide" follows "closed": the window first finishes its own flight, and then the manager
    // takes it off the list.
    EXPECT_EQ(mLog, (TCallLog{"loaded", "show", "arrived", "button 8", "fly out", "closed 0 8", "hide"}));
}

}  // namespace
