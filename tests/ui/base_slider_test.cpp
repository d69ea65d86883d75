/*
 * Tests a slider built from an XML box: where its thumb lies, how presses, drags and releases move
 * it, and what its listener hears. The fixture writes the pictures, builds the slider and attaches
 * a listener that turns each call into a line of text, so a test compares a whole sequence of
 * calls at once. Mouse handlers are called directly in the slider's own coordinates, except in one
 * test that sends screen messages through the window manager. The last test reads back drawn
 * pixels instead.
 */
#include "ui/base_slider.h"

#include <gtest/gtest.h>

#include <cmath>

#include "data/xml.h"
#include "ui/control_fixture.h"
#include "ui/ui_button_boxes.h"
#include "ui/window_probe.h"

namespace {

using controltest::ControlTest;

class TSliderLog : public TBaseSliderListener {
public:
    explicit TSliderLog(TCallLog* log) : mLog(log) {}
    void OnSliderChanged(int32_t id, float value, TBaseSlider*) override { Note("changed", id, value); }
    void OnSliderReleased(int32_t id, float value, TBaseSlider*) override { Note("released", id, value); }

private:
    void Note(const char* what, int32_t id, float value) {
        // Hundredths rounded to a whole number keep float noise out of the text: id 4 at 0.25
        // becomes "changed 4 25".
        mLog->push_back(std::string(what) + " " + std::to_string(id) + " " + std::to_string(std::lround(value * 100)));
    }
    TCallLog* mLog;
};

// The expected numbers follow from one rule: the thumb's centre is xoffset + (track width - 2 *
// xoffset) * position. With a track of 200 and an offset of 10 the thumb travels 180, so position
// 0.5 puts it at 100.
class SliderTest : public ControlTest {
protected:
    // A slider box over a track of that width (20 high) and a thumb of 20 x 30.
    TBaseSlider* Slider(int trackW, int xOffset, const std::string& more = "") {
        SavePng("assets/track.png", trackW, 20, [](int, int) { return 0xFF808080u; });
        SavePng("assets/thumb.png", 20, 30, [](int, int) { return 0xFFFFFFFFu; });
        mHolder = Holder("<d><object name=\"volume\" type=\"slider\" id=\"4\" x=\"100\" y=\"50\" image=\"track\""
                         " tumb=\"thumb\" xoffset=\"" + std::to_string(xOffset) + "\" " + more + "/></d>");
        // The box has no parent window, so the fixture owns the slider until a test moves it
        // elsewhere; a second call replaces the first slider.
        mSlider.reset(CreateSliderFromBox(dynamic_cast<const TUIBaseSlider*>(mHolder->GetBox(0)), nullptr));
        mSlider->SetSliderListener(&mSliderLog);
        return mSlider.get();
    }
    static TWindowMouseEvent At(int32_t x, int32_t y = 5) { return controltest::MouseAt(x, y); }

    std::unique_ptr<TUIInfoHolder> mHolder;
    std::unique_ptr<TBaseSlider> mSlider;
    TCallLog mLog;
    TSliderLog mSliderLog{&mLog};
};

TEST_F(SliderTest, APressOffTheThumbJumpsThereAndTheReleaseReportsIt) {
    TBaseSlider* slider = Slider(200, 10, "value=\"0.5\"");
    EXPECT_EQ(slider->GetWidth(), 200);
    EXPECT_EQ(slider->GetHeight(), 20);
    EXPECT_EQ(slider->GetThumbCentre(), 100);
    // The thumb covers about 90 to 110, so 55 is off it: (55 - 10) / 180 = 0.25.
    slider->OnMouseDown(At(55));
    EXPECT_FLOAT_EQ(slider->GetSliderPos(), 0.25f);
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_TRUE(mLog.empty());  // told at the release
    // The release point is not a new position: at 0 the slider still reports 25.
    slider->OnMouseUp(At(0));
    EXPECT_EQ(mLog, (TCallLog{"changed 4 25", "released 4 25"}));
}

TEST_F(SliderTest, APressOnTheThumbTakesHoldWhereItIs) {
    LoadCursors();
    TBaseSlider* slider = Slider(200, 10, "value=\"0.5\"");
    slider->OnMouseMove(At(95));
    EXPECT_EQ(CurrentCursor(), "drag");
    slider->OnMouseMove(At(50));
    EXPECT_EQ(CurrentCursor(), "default");
    // 95 is on the thumb but 5 left of its centre. Taking hold must not pull the centre to the
    // pointer, so the position stays 0.5.
    slider->OnMouseDown(At(95));
    EXPECT_TRUE(slider->IsDragging());
    EXPECT_FLOAT_EQ(slider->GetSliderPos(), 0.5f);
    slider->OnMouseMove(At(95));
    slider->OnMouseLeave();
    EXPECT_EQ(CurrentCursor(), "drag");  // kept while the thumb is held
    slider->OnMouseUp(At(0));
    EXPECT_EQ(CurrentCursor(), "default");
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_EQ(mLog, (TCallLog{"changed 4 50", "released 4 50"}));
}

TEST_F(SliderTest, DragsAreClampedToTheEndsAndOnlyChangesAreReported) {
    TBaseSlider* slider = Slider(200, 10);
    // Values run from 0.5 to 2.0 while positions stay 0 to 1: the right end gives 2.0, and a drag
    // to 100 gives 0.5 + 0.5 * 1.5 = 1.25. The drag to 900 finds the slider already at its end and
    // adds no line.
    slider->SetRange(0.5f, 2.0f);
    slider->OnMouseDrag(At(-40));
    EXPECT_TRUE(mLog.empty());  // already at 0
    slider->OnMouseDrag(At(500));
    slider->OnMouseDrag(At(900));
    slider->OnMouseDrag(At(100));
    EXPECT_EQ(mLog, (TCallLog{"changed 4 200", "changed 4 125"}));
    EXPECT_FLOAT_EQ(slider->GetValue(), 1.25f);
    // A range of no width gives the position itself, still 0.5 from the last drag, where scaling
    // would give 0.
    slider->SetRange(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
    slider->SetSliderPos(-3.0f);
    EXPECT_FLOAT_EQ(slider->GetSliderPos(), 0.0f);
}

TEST_F(SliderTest, ABoxValueBeyondTheEndStandsUntilThePointerMovesIt) {
    TBaseSlider* slider = Slider(200, 10, "value=\"1.5\"");
    EXPECT_FLOAT_EQ(slider->GetSliderPos(), 1.5f);
    // The box's value is not clamped, so the centre lies past the 200 wide track: 10 + 180 * 1.5 =
    // 280.
    EXPECT_EQ(slider->GetThumbCentre(), 280);
    slider->OnMouseDrag(At(400));
    EXPECT_FLOAT_EQ(slider->GetSliderPos(), 1.0f);
}

// The largest numbers a description may hold: the thumb's place is the offset plus the
// usable track times the position, within 32 bits.
TEST_F(SliderTest, HostileOffsetsAndValuesPlaceTheThumbWithinRange) {
    TBaseSlider* slider = Slider(200, 2147483647, "value=\"2147483648\"");
    const double offset = BoundXmlInt(2147483647);
    // Worked out in double so that the expectation itself cannot overflow. Only the travelled part
    // is truncated, before the offset is added.
    const double expected = offset + std::trunc((200.0 - 2.0 * offset) * slider->GetSliderPos());
    // Must stop the test here, since converting a double outside the 32-bit range is undefined.
    ASSERT_LT(std::fabs(expected), 2147483647.0);
    EXPECT_EQ(slider->GetThumbCentre(), static_cast<int32_t>(expected));
}

TEST_F(SliderTest, ATrackNoWiderThanItsOffsetsKeepsItsPosition) {
    // The thumb's travel is 20 - 2 * 10 = 0 for the first offset and 20 - 2 * 15 = -10 for the
    // second, so no pointer place can be divided into a position.
    for (int xOffset : {10, 15}) {
        SCOPED_TRACE(xOffset);
        mLog.clear();
        TBaseSlider* slider = Slider(20, xOffset, "value=\"0.5\"");
        slider->OnMouseDown(At(3, 40));  // below the thumb
        slider->OnMouseDrag(At(1));
        slider->OnMouseDrag(At(30));
        EXPECT_FLOAT_EQ(slider->GetSliderPos(), 0.5f);
        slider->OnMouseUp(At(0));
        EXPECT_EQ(mLog, (TCallLog{"changed 4 50", "released 4 50"}));
    }
}

TEST_F(SliderTest, ADragThroughTheManagerGoesOnOutsideTheSlider) {
    auto* screen = new TMyWindow();
    screen->SetRect(0, 0, 1366, 768);
    GetWindowManager()->ShowWindow(screen, false, 0);
    TBaseSlider* slider = Slider(200, 10);
    // The screen owns the slider from here and mSlider is empty, so the test goes on with the raw
    // pointer.
    screen->AddChild(std::move(mSlider));
    // The slider is at 100, 50, so this is 55, 5 inside it and sets 0.25 without a report. The
    // moves then give 0.5 and, clamped, 1.0, though y = 300 is far below the slider. The release
    // repeats the value as changed before it says released, hence 100 three times.
    controltest::Send(kMsgLeftDown, 1, 100 + 55, 55);
    controltest::Send(kMsgMotion, 1, 100 + 100, 300);
    controltest::Send(kMsgMotion, 1, 900, 300);
    controltest::Send(kMsgLeftUp, 1, 900, 300);
    EXPECT_EQ(mLog, (TCallLog{"changed 4 50", "changed 4 100", "changed 4 100", "released 4 100"}));
    EXPECT_FLOAT_EQ(slider->GetSliderPos(), 1.0f);
}

TEST_F(SliderTest, TheThumbIsCutToItsWidthAndCentredOnItsPosition) {
    SavePng("assets/track.png", 200, 20, [](int, int) { return 0xFF808080u; });
    // Three 30 x 30 pictures side by side: red, green, blue.
    SavePng("assets/thumbs.png", 90, 30, [](int x, int) {
        return x < 30 ? 0xFFFF0000u : (x < 60 ? 0xFF00FF00u : 0xFF0000FFu);
    });
    mHolder = Holder("<d><object name=\"s\" type=\"slider\" x=\"0\" y=\"0\" image=\"track\" tumb=\"thumbs\""
                     " xoffset=\"10\" yoffset=\"5\" ytumboffset=\"0\" tumbw=\"30\" tumbh=\"30\" value=\"0.5\"/></d>");
    std::unique_ptr<TBaseSlider> slider(
        CreateSliderFromBox(dynamic_cast<const TUIBaseSlider*>(mHolder->GetBox(0)), nullptr));
    BeginTarget(220, 40, 0xFF000000);
    slider->Draw();
    const auto pixels = ReadTarget();
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * TargetW() + x)]; };
    EXPECT_EQ(at(5, 10), 0xFF808080u);   // the track, five down
    EXPECT_EQ(at(5, 2), 0xFF000000u);
    EXPECT_EQ(at(85, 2), 0xFFFF0000u);   // the thumb from 100 - 15
    EXPECT_EQ(at(114, 28), 0xFFFF0000u);
    // Row 2 is above the track, which starts at row 5, so a green second picture would show here
    // against the black.
    EXPECT_EQ(at(115, 2), 0xFF000000u);  // no second picture
}

}  // namespace
