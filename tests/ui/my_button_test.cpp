/*
 * Checks TMyButton in two ways: by calling its own handlers, and by sending application messages
 * through the window manager to a button on a full screen. Buttons are set up by hand or from
 * small XML descriptions. Results are read from getters, from single pixels of a render target,
 * and from one log that the listener fills in the order of the button's reports, so a test can
 * compare whole sequences. Within a test the log and the listener's switches carry over from step
 * to step.
 */
#include "ui/my_button.h"

#include <gtest/gtest.h>

#include "ui/control_fixture.h"
#include "ui/simple_text_image.h"
#include "ui/ui_button_boxes.h"
#include "ui/window_probe.h"

namespace {

using controltest::ControlTest;
using controltest::AppMessage;
using controltest::Send;

// A button listener that writes its calls into a log ("click 5"), may veto clicks and may
// override the drawn state.
class TButtonLog : public TMyButtonListener {
public:
    explicit TButtonLog(TCallLog* log) : mLog(log) {}
    // The call is logged before the verdict is given, so a vetoed click still leaves "before 5" in
    // the log, with no "click 5" after it.
    void OnBeforeClick(int32_t, TMyWindow*, int32_t id, TMyButton*, bool* allow) override {
        Note("before", id);
        *allow = allowClick;
    }
    void OnClick(int32_t parentId, TMyWindow*, int32_t id, TMyButton*) override {
        Note("click", id);
        lastParentId = parentId;
    }
    void OnDisabledClick(int32_t, TMyWindow*, int32_t id, TMyButton*) override { Note("disabled", id); }
    // Leaves no trace in the log, like GetStateOverride: the button is asking here, not reporting,
    // and the exact log comparisons must not depend on how often it asks.
    bool IgnoreDisabledHover(int32_t, TMyWindow*, int32_t, TMyButton*) override { return ignoreDisabled; }
    void OnPress(int32_t, TMyWindow*, int32_t id, TMyButton*) override { Note("press", id); }
    void OnEnter(int32_t, TMyWindow*, int32_t id, TMyButton*) override { Note("enter", id); }
    void OnLeave(int32_t, TMyWindow*, int32_t id, TMyButton*) override { Note("leave", id); }
    void OnMoveStarted(TMyButton*) override { mLog->push_back("move started"); }
    void OnMoveFinished(TMyButton*) override { mLog->push_back("move finished"); }
    // False leaves *state unwritten and the button with its own state. A value from 0 up is passed
    // on as it is, so 9 reaches the button although it names no state.
    bool GetStateOverride(TMyButton*, int32_t* state) override {
        if (overrideState < 0) return false;
        *state = overrideState;
        return true;
    }

    bool allowClick = true;
    bool ignoreDisabled = true;
    int32_t overrideState = -1;
    int32_t lastParentId = 0;

private:
    void Note(const char* what, int32_t id) { mLog->push_back(std::string(what) + " " + std::to_string(id)); }
    TCallLog* mLog;
};

class ButtonTest : public ControlTest {
protected:
    // A sheet of four stacked 40 x 20 pictures in the colours of the states.
    void SaveStateSheet(const std::string& name, int h = 80) {
        // The band is y / 20: rows 0 to 19 are red (normal), 20 to 39 green (over), 40 to 59 blue
        // (down), 60 to 79 yellow (disabled). A larger h starts again at red.
        SavePng("assets/" + name + ".png", 40, h, [](int, int y) {
            static const uint32_t kBands[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
            return kBands[(y / 20) % 4];
        });
    }
    // The box belongs to mHolder, so the reference is good only until the next call, which
    // replaces the holder. Further objects in xml are reached through mHolder->GetBox(1).
    TUIMyButton& ButtonBox(const std::string& xml) {
        mHolder = Holder("<d>" + xml + "</d>");
        auto* box = dynamic_cast<TUIMyButton*>(mHolder->GetBox(0));
        EXPECT_NE(box, nullptr);
        return *box;
    }
    // A full screen with one button, as the manager routes clicks to it.
    TMyButton* ScreenButton(int32_t x, int32_t y, int32_t w, int32_t h) {
        // The tests look for the ids set here: 30 arrives as the parent id of a click, 5 in the
        // log entries.
        mScreen = new TMyWindow();
        mScreen->SetRect(0, 0, 1366, 768);
        mScreen->SetId(30);
        GetWindowManager()->ShowWindow(mScreen, false, 0);
        auto* button = new TMyButton(mScreen);
        button->SetRectWithStates(x, y, w, h, 4);
        button->SetId(5);
        button->SetButtonListener(&mButtonLog);
        return button;
    }
    // Samples the one pixel (5, 5), so the button has to cover that point. The target starts
    // black, a colour the state sheet does not use, so a button that drew nothing cannot pass for
    // a state.
    uint32_t DrawnColour(TMyButton& button) {
        BeginTarget(60, 40, 0xFF000000);
        button.Draw();
        return ReadTarget()[static_cast<size_t>(5 * TargetW() + 5)];
    }

    std::unique_ptr<TUIInfoHolder> mHolder;
    TMyWindow* mScreen = nullptr;
    TCallLog mLog;
    TButtonLog mButtonLog{&mLog};
};

TEST_F(ButtonTest, TheStatePicturesAreCutFromTheImageStackedFromTheTop) {
    struct TCase {
        int32_t imageH, states, h, over, down, disabled;
    };
    // The height is the image height over the states, 90 / 3 = 30, and each further state starts
    // one height lower. A state beyond the count takes the last picture: with 3 states disabled
    // shares 60 with down, with 2 down and disabled share 30 with over.
    const TCase cases[] = {
        {90, 3, 30, 30, 60, 60},   // no picture of its own for disabled
        {120, 4, 30, 30, 60, 90},
        {60, 2, 30, 30, 30, 30},
        {30, 1, 30, 0, 0, 0},
        {30, 0, 30, 0, 0, 0},  // a description's 0 is one picture, not a division by 0
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.states);
        SavePng("assets/sheet.png", 100, c.imageH, [](int, int) { return 0xFFFFFFFFu; });
        TUIMyButton& box =
            ButtonBox("<object name=\"b\" type=\"button\" image=\"sheet\" x=\"10\" y=\"20\" states=\"" +
                      std::to_string(c.states) + "\"/>");
        TMyButton button;
        button.SetupFromBox(&box);
        EXPECT_EQ(button.GetWidth(), 100);
        EXPECT_EQ(button.GetHeight(), c.h);
        EXPECT_EQ(box.w, 100);  // written back into the box
        EXPECT_EQ(box.h, c.h);
        EXPECT_EQ(button.GetStateRect(kButtonNormal).y, 0);
        EXPECT_EQ(button.GetStateRect(kButtonOver).y, c.over);
        EXPECT_EQ(button.GetStateRect(kButtonDown).y, c.down);
        EXPECT_EQ(button.GetStateRect(kButtonDisabled).y, c.disabled);
        EXPECT_EQ(button.GetStateRect(kButtonDisabled).w, 100);
    }
}

// Shows which condition wins: the listener's override over checked, checked over disabled,
// disabled over pressed. The press, the disabling and the check all stay set as the test goes on,
// so each new result comes from the condition added last.
TEST_F(ButtonTest, EachStateDrawsItsPictureAndAMissingOneTheNormalPicture) {
    SaveStateSheet("sheet");
    TUIMyButton& box = ButtonBox("<object name=\"b\" type=\"button\" image=\"sheet\" states=\"4\"/>");
    TMyButton button;
    button.SetupFromBox(&box);
    button.SetButtonListener(&mButtonLog);
    EXPECT_EQ(DrawnColour(button), 0xFFFF0000u);
    button.SetHovered(true);
    EXPECT_EQ(DrawnColour(button), 0xFF00FF00u);
    button.OnMouseDown(TWindowMouseEvent{});
    EXPECT_EQ(DrawnColour(button), 0xFF0000FFu);
    button.SetHovered(false);
    EXPECT_EQ(button.GetState(), kButtonOver);  // pressed, pointer away
    button.SetDisabled(true);
    EXPECT_EQ(DrawnColour(button), 0xFFFFFF00u);
    button.SetChecked(true);
    EXPECT_EQ(button.GetState(), kButtonDown);
    mButtonLog.overrideState = kButtonOver;
    EXPECT_EQ(DrawnColour(button), 0xFF00FF00u);
    // A state no picture stands for, and a picture below the image's end, draw the normal one.
    mButtonLog.overrideState = 9;
    EXPECT_EQ(DrawnColour(button), 0xFFFF0000u);
    mButtonLog.overrideState = kButtonDisabled;
    button.SetStateRect(kButtonDisabled, TWindowRect{0, 80, 40, 20});
    EXPECT_EQ(DrawnColour(button), 0xFFFF0000u);
}

// The point (110, 110) is inside the 40 x 20 button at (100, 100), and (300, 300) is outside.
// Leaving drops the press, so coming back and releasing gives a second "enter 5" but no click.
TEST_F(ButtonTest, AClickNeedsAPressAndAReleaseOverTheButton) {
    struct TCase {
        const char* name;
        std::vector<TAppMessage> messages;
        bool disabled, veto, checkBox;
        TCallLog want;
        bool checked;
    };
    const TAppMessage over = AppMessage(kMsgMotion, 0, 110, 110);
    const TAppMessage down = AppMessage(kMsgLeftDown, 1, 110, 110);
    const TAppMessage up = AppMessage(kMsgLeftUp, 1, 110, 110);
    // The vetoed case is a check box, which shows that a refused click does not toggle it either.
    // A disabled button reports "disabled 5" in place of press and click, and the right button
    // gives the same calls as the left.
    const TCase cases[] = {
        {"plain", {over, down, up}, false, false, false, {"enter 5", "press 5", "before 5", "click 5"}, false},
        {"leave and return",
         {over, down, AppMessage(kMsgMotion, 1, 300, 300), AppMessage(kMsgMotion, 1, 110, 110), up},
         false,
         false,
         false,
         {"enter 5", "press 5", "leave 5", "enter 5"},
         false},
        {"released elsewhere",
         {over, down, AppMessage(kMsgMotion, 1, 300, 300), AppMessage(kMsgLeftUp, 1, 300, 300)},
         false,
         false,
         false,
         {"enter 5", "press 5", "leave 5"},
         false},
        {"disabled", {over, down, up}, true, false, false, {"enter 5", "disabled 5"}, false},
        {"vetoed", {over, down, up}, false, true, true, {"enter 5", "press 5", "before 5"}, false},
        {"check box", {over, down, up}, false, false, true, {"enter 5", "press 5", "before 5", "click 5"}, true},
        {"right button",
         {over, AppMessage(kMsgRightButton, 1, 110, 110), AppMessage(kMsgRightButton, 0, 110, 110)},
         false,
         false,
         false,
         {"enter 5", "press 5", "before 5", "click 5"},
         false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window manager for each case, so no earlier screen can take the messages. The log
        // is cleared after the teardown, so nothing reported during it counts.
        DestroyWindowManager();
        mLog.clear();
        TMyButton* button = ScreenButton(100, 100, 40, 20);
        button->SetDisabled(c.disabled);
        button->SetCheckBox(c.checkBox);
        mButtonLog.allowClick = !c.veto;
        for (const TAppMessage& m : c.messages) GetWindowManager()->DispatchEvent(m);
        EXPECT_EQ(mLog, c.want);
        EXPECT_EQ(button->IsChecked(), c.checked);
        if (mLog.back() == "click 5") {
            EXPECT_EQ(mButtonLog.lastParentId, 30);
            // Not hovered after the click until the pointer moves over it again.
            EXPECT_FALSE(button->IsHovered());
            Send(kMsgMotion, 0, 111, 110);
            EXPECT_EQ(mLog.back(), "enter 5");
            EXPECT_TRUE(button->IsHovered());
        }
    }
}

TEST_F(ButtonTest, ACheckBoxTogglesAndStaysDownWhileChecked) {
    TMyButton* button = ScreenButton(100, 100, 40, 20);
    button->SetCheckBox(true);
    for (bool want : {true, false}) {
        Send(kMsgLeftDown, 1, 110, 110);
        Send(kMsgLeftUp, 1, 110, 110);
        EXPECT_EQ(button->IsChecked(), want);
    }
    // A third click checks the box again. Moving away then ends the hover, so only the check can
    // hold the down state.
    Send(kMsgLeftDown, 1, 110, 110);
    Send(kMsgLeftUp, 1, 110, 110);
    Send(kMsgMotion, 0, 500, 500);
    EXPECT_FALSE(button->IsHovered());
    EXPECT_EQ(button->GetState(), kButtonDown);
}

TEST_F(ButtonTest, ADisabledButtonReactsToThePointerOnlyWhenItsListenerLetsIt) {
    TMyButton* button = ScreenButton(100, 100, 40, 20);
    button->SetDisabled(true);
    // The first move is swallowed because the listener says to ignore it, and the single "enter 5"
    // at the end shows that it logged nothing. In the click test a disabled button logs its enter
    // despite ignoreDisabled, because there the motion goes through the manager.
    const TWindowMouseEvent move;
    button->OnMouseMove(move);
    EXPECT_FALSE(button->IsHovered());
    mButtonLog.ignoreDisabled = false;
    button->OnMouseMove(move);
    EXPECT_TRUE(button->IsHovered());
    EXPECT_EQ(mLog, (TCallLog{"enter 5"}));
}

// Width 60 around a 40 wide button adds 10 on each side, so x 90 to 149 reacts and 150 does not. A
// width of 30 is less than the button's and changes nothing. Scale 2 grows from the top left
// corner to 80 x 40, so 179 and 139 are the last coordinates inside.
TEST_F(ButtonTest, TheReactingAreaIsWidenedAboutTheMiddleAndScaled) {
    struct TCase {
        int32_t vw, vh;
        float scale;
        int32_t x, y;
        bool inside;
    };
    // A button 40 x 20 at (100, 100).
    const TCase cases[] = {
        {60, 0, 1.0f, 90, 100, true},   {60, 0, 1.0f, 89, 100, false}, {60, 0, 1.0f, 149, 119, true},
        {60, 0, 1.0f, 150, 100, false}, {30, 0, 1.0f, 100, 100, true}, {30, 0, 1.0f, 99, 100, false},
        {0, 40, 1.0f, 100, 90, true},   {0, 40, 1.0f, 100, 89, false}, {0, 0, 2.0f, 179, 139, true},
        {0, 0, 2.0f, 180, 120, false},  {0, 0, 2.0f, 100, 140, false}, {0, 0, 1.0f, 140, 100, false},
    };
    for (const TCase& c : cases) {
        TMyButton button;
        button.SetRectWithStates(100, 100, 40, 20, 4);
        button.SetReactArea(c.vw, c.vh);
        button.SetScale(c.scale);
        EXPECT_EQ(button.ContainsPoint(c.x, c.y), c.inside) << c.vw << " " << c.vh << " " << c.x << "," << c.y;
    }
}

TEST_F(ButtonTest, AMinimumAlphaLetOnlyOpaqueEnoughPixelsReact) {
    // Column x has alpha 2 x: 126 at 63, 128 at 64.
    SavePng("assets/ramp.png", 128, 20, [](int x, int) { return (static_cast<uint32_t>(2 * x) << 24) | 0xFFFFFFu; });
    TUIMyButton& box =
        ButtonBox("<object name=\"b\" type=\"button\" image=\"ramp\" states=\"1\" minalpha=\"0.5\" x=\"10\"/>");
    TMyButton button;
    // 0.5 of 255 is 127.5, cut to 127. The ramp holds only even alphas, so no pixel sits on the
    // threshold itself. The button is at x 10, hence 10 + column in the hit tests.
    button.SetupFromBox(&box);
    EXPECT_FALSE(button.HitTest(10 + 63, 5));
    EXPECT_TRUE(button.HitTest(10 + 64, 5));  // the threshold is 127
    button.SetMinAlpha(0.0f);
    EXPECT_TRUE(button.HitTest(10, 5));
    // A "minalpha" far above 1 makes a threshold no pixel reaches.
    button.SetMinAlpha(99999999.0f);
    EXPECT_FALSE(button.HitTest(10 + 127, 5));
    // Without a picture nothing reacts.
    button.GetStateImage().ReleaseTexture();
    // Back to 0.5, where column 100 with its alpha of 200 would react, so the miss comes from the
    // released texture alone.
    button.SetMinAlpha(0.5f);
    EXPECT_FALSE(button.HitTest(10 + 100, 5));
}

TEST_F(ButtonTest, AGlideReachesItsPointAndTheWayBackEndsWhereTheButtonWasBuilt) {
    TMyButton button;
    button.SetButtonListener(&mButtonLog);
    // Set before the rectangle, which is placed by it: x is centred, so 120 with a width of 40
    // becomes 120 - 20 = 100, while y stays 50. MoveBack returns to this aligned corner.
    button.SetAlignment(kAlignNone, kAlignCentre);
    button.SetRectWithStates(120, 50, 40, 20, 4);
    ASSERT_EQ(button.GetX(), 100);
    // The target is the corner itself and is not aligned again. Halfway through, x is 100 + 200 /
    // 2 = 200 and y is 50 + 150 / 2 = 125.
    button.MoveTo(300, 200, 0.5f);
    EXPECT_EQ(mLog, (TCallLog{"move started"}));
    button.Update(0.25f);
    EXPECT_EQ(button.GetX(), 200);
    EXPECT_EQ(button.GetY(), 125);
    EXPECT_FALSE(button.Update(0.25f));
    EXPECT_EQ(button.GetX(), 300);
    EXPECT_EQ(button.GetY(), 200);
    EXPECT_EQ(mLog, (TCallLog{"move started", "move finished"}));
    button.Update(0.1f);
    EXPECT_EQ(button.GetX(), 300);
    button.MoveBack(0.5f);
    // 12 steps of 0.05 make 0.6, more than the glide's 0.5, so rounding cannot leave it short, and
    // the surplus does not carry the button past its corner. MoveBack logs its finish but no
    // start, which makes three entries in all.
    for (int i = 0; i < 12; ++i) button.Update(0.05f);
    EXPECT_EQ(button.GetX(), 100);
    EXPECT_EQ(button.GetY(), 50);
    EXPECT_EQ(mLog.back(), "move finished");
    EXPECT_EQ(mLog.size(), 3u);
}

TEST_F(ButtonTest, TheCaptionMovesWhilePressedAndAHintShowsOnlyWhileHovered) {
    SaveStateSheet("sheet");
    TUIMyButton& box = ButtonBox(
        "<object name=\"b\" type=\"button\" image=\"sheet\" states=\"4\" text=\"Ok\" font=\"test\" x=\"10\" y=\"5\""
        " captionoffx=\"3\" captionoffy=\"4\" downtextoff=\"2\" color=\"255.0.0.255\"/>"
        "<object name=\"h\" type=\"button\" image=\"sheet\" states=\"4\" text=\"Ok\" textashint=\"1\" hintx=\"50\""
        " hinty=\"-30\" textrect=\"1.2.30.10\"/>");
    TMyButton button;
    button.SetupFromBox(&box);
    ASSERT_NE(button.GetCaption(), nullptr);
    button.GetCaption()->SetFontPointer(mFont.get());
    EXPECT_EQ(button.GetCaption()->GetText(), u"OK");
    EXPECT_EQ(button.GetCaption()->GetWidth(), 40);
    button.Draw();
    // Centred in 40 x 20 at (13, 9): "OK" measures 20.
    ASSERT_EQ(mFont->lines.size(), 1u);
    // 13 is the box's 10 plus the caption offset 3, and (40 - 20) / 2 = 10 centres the text.
    EXPECT_EQ(mFont->lines[0].x, 13 + 10);
    EXPECT_EQ(mFont->lines[0].y, 9 + 19);
    EXPECT_EQ(mFont->lines[0].color, 0xFFFF0000u);
    button.OnMouseDown(TWindowMouseEvent{});
    button.Draw();
    EXPECT_EQ(mFont->lines[1].x, 13 + 10 + 2);
    EXPECT_EQ(mFont->lines[1].y, 9 + 19 + 2);

    TMyButton hint;
    hint.SetupFromBox(dynamic_cast<TUIMyButton*>(mHolder->GetBox(1)));
    ASSERT_NE(hint.GetCaption(), nullptr);
    hint.GetCaption()->SetFontPointer(mFont.get());
    EXPECT_EQ(hint.GetCaption()->GetWidth(), 30);  // the text rectangle's size
    mFont->lines.clear();
    hint.Draw();
    EXPECT_TRUE(mFont->lines.empty());
    hint.SetHovered(true);
    hint.Draw();
    ASSERT_EQ(mFont->lines.size(), 1u);
    // The hint hangs at hintx 50, centred in the text rectangle's width: (30 - 20) / 2 = 5. The
    // rectangle's own x of 1 takes no part.
    EXPECT_EQ(mFont->lines[0].x, 50 + 5);
}

TEST_F(ButtonTest, AButtonBoxGivesTheButtonItsValues) {
    SaveStateSheet("sheet");
    TUIMyButton& box = ButtonBox(
        "<object name=\"go\" type=\"button\" image=\"sheet\" states=\"4\" id=\"9\" x=\"100\" y=\"60\" ascenter=\"1\""
        " disabled=\"1\" checkbox=\"1\" visible=\"0\" allowmousereaction=\"0\" soundmouseleave=\"out\" scale=\"2\""
        " normalrect=\"0.0.40.10\" overrect=\"0.20.40.10\" downrect=\"0.40.40.10\" disabledrect=\"0.60.40.10\"/>");
    TMyButton* button = CreateButtonFromBox(&box, nullptr);
    std::unique_ptr<TMyButton> owned(button);
    EXPECT_EQ(button->GetName(), "go");
    EXPECT_EQ(button->GetId(), 9);
    // The sheet gives a button of 40 x 80 / 4 = 20, so the corner is 100 - 20 and 60 - 10. Neither
    // the state rectangles' height of 10 nor the scale of 2 enters into the centring.
    EXPECT_EQ(button->GetX(), 80);  // x and y are the centre
    EXPECT_EQ(button->GetY(), 50);
    EXPECT_EQ(button->GetHomeX(), 80);
    EXPECT_TRUE(button->IsDisabled());
    EXPECT_TRUE(button->IsCheckBox());
    EXPECT_FALSE(button->IsVisible());
    EXPECT_FALSE(button->IsInputFlag());
    EXPECT_TRUE(button->HasHoverCursor());
    EXPECT_EQ(button->GetEnterSound(), "btnmouseenter");
    EXPECT_EQ(button->GetLeaveSound(), "out");
    EXPECT_FLOAT_EQ(button->GetScale(), 2.0f);
    EXPECT_EQ(button->GetStateRect(kButtonOver).y, 20);
    EXPECT_EQ(button->GetStateRect(kButtonDisabled).h, 10);
    EXPECT_EQ(button->GetCaption(), nullptr);
    EXPECT_EQ(button->GetType(), kWindowKindButton);
}

// A button box as a hostile description writes it: the button's places, sizes and scale
// stay where its arithmetic (UBSan checks it) can reach every corner.
TEST_F(ButtonTest, AButtonBoxOfHostileNumbersGivesAButtonThatCanBeComputedWith) {
    SaveStateSheet("sheet");
    // 2147483648 is INT32_MAX + 1 and -2147483649 is INT32_MIN - 1, so neither fits the fields as
    // it stands. The values are limited while the description is read: x, vh and scale hold their
    // maxima before a button exists.
    TUIMyButton& box = ButtonBox(
        "<object name=\"go\" type=\"button\" image=\"sheet\" x=\"2147483648\" y=\"-2147483649\" w=\"1e15\""
        " h=\"2147483648\" ascenter=\"1\" scale=\"1e15\" vw=\"-2147483649\" vh=\"2147483648\" states=\"2147483648\""
        " captionoffx=\"2147483648\" downtextoff=\"-2147483649\" text=\"Go\" minalpha=\"nan\"/>");
    EXPECT_FLOAT_EQ(box.scale, static_cast<float>(kMaxXmlFactor));
    EXPECT_EQ(box.x, kMaxCoordinate);
    EXPECT_EQ(box.vh, kMaxCoordinate);
    std::unique_ptr<TMyButton> button(CreateButtonFromBox(&box, nullptr));
    EXPECT_FLOAT_EQ(button->GetScale(), static_cast<float>(kMaxXmlFactor));
    // The answers do not matter, only that working them out overflows nothing. The extremes are
    // halved, which also keeps -x in range: INT32_MIN itself could not be negated.
    for (int32_t x : {INT32_MIN / 2, 0, kMaxCoordinate, INT32_MAX / 2}) {
        button->ContainsPoint(x, x);
        button->PixelTest(x, -x);
    }
    DrawnColour(*button);
}

TEST_F(ButtonTest, TheCursorFollowsTheOrderOfTheCalls) {
    LoadCursors();
    TMyButton* button = ScreenButton(100, 100, 40, 20);
    // Entered by the manager: the spot hand first, then the manager's hand.
    Send(kMsgMotion, 0, 110, 110);
    EXPECT_EQ(CurrentCursor(), "hand");
    Send(kMsgLeftDown, 1, 110, 110);
    Send(kMsgLeftUp, 1, 110, 110);
    // Entered again through its own move after the click.
    Send(kMsgMotion, 0, 112, 110);
    EXPECT_EQ(CurrentCursor(), "handspot");
    button->OnMouseLeave();
    EXPECT_EQ(CurrentCursor(), "default");
}

}  // namespace
