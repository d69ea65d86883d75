// The controls that windows build from the boxes of this folder's other kinds: a button
// from a regenerating video button box, the player list's rows through a window with the
// player-selection holder, and the page dots from a button box the window does not build.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ui/classic_window.h"
#include "ui/control_fixture.h"
#include "ui/point_page_shower.h"
#include "ui/simple_text_selected.h"
#include "ui/ui_select_user_boxes.h"

namespace {

using controltest::ControlTest;

// A window of the player-selection kind: its holder knows the rows, and it builds a row
// from every row box, whatever the box's create flag says.
class TRowsWindow : public TClassicWindow {
public:
    using TClassicWindow::TClassicWindow;
    // The holder decides which box types the window's description can yield, so the row type needs
    // this one.
    std::unique_ptr<TUIInfoHolder> CreateInfoHolder() override { return std::make_unique<TUIInfoHolderSelectUser>(); }
    TMyWindow* CreateControl(TUIBaseBox* box) override {
        // Row boxes are caught before the base class sees them, since the base honours the create
        // flag. Everything else, a null box included, goes on to it.
        if (box != nullptr && box->kind == kUIBoxSelectableText) {
            return CreateSelectableTextFromBox(dynamic_cast<TUITextSelected*>(box), this);
        }
        return TClassicWindow::CreateControl(box);
    }
};

class BoxControlsTest : public ControlTest {
protected:
    // The global holder outlives a single test, so it is emptied on both sides: boxes from an
    // earlier test cannot leak in, nor this one's out.
    void SetUp() override {
        ControlTest::SetUp();
        GlobalUIHolder().Clear();
        SavePng("assets/gui/dots.png", 24, 12, [](int, int) { return 0xFFFFFFFFu; });
    }
    void TearDown() override {
        GlobalUIHolder().Clear();
        ControlTest::TearDown();
    }
    // Writes a description around the given objects and loads it as the window class asked for,
    // which brings its own holder. The window's x and y are its centre: 683 - 300 and 384 - 200
    // put its corner at 383, 184.
    template <class Window>
    std::unique_ptr<Window> Make(const std::string& objects) {
        Box().WriteFile("assets/ui/w.xml",
                        "<w><object name=\"window\" type=\"window\" x=\"683\" y=\"384\" w=\"600\" h=\"400\"/>" + objects +
                            "</w>");
        return MakeWindow<Window>("ui/w.xml");
    }
};

// Ten objects go in and one control comes out. The row box is among those left out, because a
// plain TClassicWindow does not build rows as TRowsWindow does.
TEST_F(BoxControlsTest, OnlyTheRegeneratingVideoButtonBecomesAControl) {
    auto window = Make<TClassicWindow>(
        "<object name=\"video\" type=\"regenervideobutton2\" x=\"10\" y=\"20\" w=\"50\" h=\"30\" id=\"7\"/>"
        "<object name=\"regen\" type=\"regenerbutton2\"/><object name=\"tip\" type=\"tutorial\"/>"
        "<object name=\"tw\" type=\"tutorialwindow\"/><object name=\"hint\" type=\"hintbox\"/>"
        "<object name=\"back\" type=\"backbox\"/><object name=\"task\" type=\"taskbox\"/>"
        "<object name=\"list\" type=\"listbox\"/><object name=\"tools\" type=\"toolholder\"/>"
        "<object name=\"row\" type=\"textselectuser\"/>");
    // An assertion rather than an expectation, as the next line takes child 0.
    ASSERT_EQ(window->GetChildCount(), 1u);
    TMyWindow* button = window->GetChild(0);
    EXPECT_EQ(button->GetType(), kWindowKindButton);
    EXPECT_EQ(button->GetName(), "video");
    EXPECT_EQ(button->GetId(), 7);
}

TEST_F(BoxControlsTest, AWindowWithThePlayerSelectionHolderBuildsEveryRow) {
    auto window = Make<TRowsWindow>(
        "<style name=\"row\" type=\"textselectuser\" font=\"test\" framecolor=\"255.0.0.255\"/>"
        "<object name=\"name1\" type=\"textselectuser\" style=\"row\" y=\"10\" w=\"200\" h=\"30\"/>"
        "<object name=\"name2\" type=\"textselectuser\" style=\"row\" y=\"40\" w=\"200\" h=\"30\" create=\"0\"/>"
        "<object name=\"ok\" type=\"button\" id=\"3\"/><object name=\"gone\" type=\"button\" create=\"0\"/>");
    // Two rows and the ok button. Both name2 and gone have create="0", but only the row is built
    // in spite of it.
    ASSERT_EQ(window->GetChildCount(), 3u);
    for (const char* name : {"name1", "name2"}) {
        auto* row = dynamic_cast<TSimpleTextSelected*>(window->FindChild(name));
        ASSERT_NE(row, nullptr) << name;
        // Neither row names a colour or font itself, so both checks show that the style was
        // applied; its red of 255 reads as 1.0.
        EXPECT_EQ(row->GetFrameColor().r, 1.0f);
        EXPECT_NE(row->GetFont(), nullptr);
    }
    EXPECT_EQ(window->FindChild("ok")->GetType(), kWindowKindButton);
    EXPECT_EQ(window->FindChild("gone"), nullptr);
}

TEST_F(BoxControlsTest, ThePageDotsComeFromAButtonBoxTheWindowLeavesUnbuilt) {
    auto window = Make<TClassicWindow>(
        "<object name=\"pagescounter\" type=\"button\" image=\"gui/dots\" create=\"0\" x=\"300\" y=\"360\" w=\"120\""
        " h=\"20\" halign=\"0\"/>");
    // The box is not built but stays in the holder, where FindBox can still reach it below.
    EXPECT_EQ(window->GetChildCount(), 0u);
    // The window is passed as parent and counts the dots as its child further down, with no
    // AddChild call here.
    auto* dots = new TPointPageShower(window.get());
    dots->SetupFromBox(window->GetHolder()->FindBox("pagescounter"));
    dots->SetPageCount(3);
    EXPECT_EQ(window->GetChildCount(), 1u);
    // The box's x is the middle of the control: 300 - 120 / 2 = 240.
    EXPECT_EQ(dots->GetX(), 240);
    EXPECT_EQ(dots->GetDots()[1].x, 60);
    // Releases arrive in screen coordinates: the window at 383, 184.
    TWindowMouseEvent release;
    // Taking off the window's 383 and the control's 240 leaves 100 of its 120 width, past the
    // middle dot at 60. That is the last of three pages, number 2 as they count from 0.
    release.x = 383 + 240 + 100;
    release.y = 184 + 360 + 10;
    dots->OnMouseUp(release);
    EXPECT_EQ(dots->GetCurrentPage(), 2);
}

}  // namespace
