/*
 * Exercises TClassicWindow from XML description to pixels: most tests write a small description,
 * build the window with MakeWindow and compare geometry, alpha, child controls or listener calls
 * with worked-out values. The screen is 1366 x 768, and a box's x and y name the window's centre,
 * so expected corners are the centre minus half the size. Input is handed straight to the
 * controls, which report to the window as their listener. The global UI holder is state shared
 * between tests, so the fixture empties it before and after each one.
 */
#include "ui/classic_window.h"

#include <gtest/gtest.h>

#include "ui/base_slider.h"
#include "ui/control_fixture.h"
#include "ui/fly_window.h"
#include "ui/my_button.h"
#include "ui/my_edit_window.h"
#include "ui/my_image.h"
#include "ui/simple_text_image.h"
#include "ui/ui_text_boxes.h"
#include "ui/window_probe.h"

namespace {

using controltest::ControlTest;

class ClassicWindowTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        GlobalUIHolder().Clear();
        // Expected sizes and colours below rest on these two pictures: a 600 x 400 blue background
        // and a 20 x 20 white image.
        SavePng("assets/back.png", 600, 400, [](int, int) { return 0xFF336699u; });
        SavePng("assets/pic.png", 20, 20, [](int, int) { return 0xFFFFFFFFu; });
    }
    void TearDown() override {
        GlobalUIHolder().Clear();
        ControlTest::TearDown();
    }
    // Each call overwrites the same description file. A window built earlier keeps what it has
    // already read, so one test can build several in turn.
    std::unique_ptr<TClassicWindow> Window(const std::string& xml) {
        Box().WriteFile("assets/ui/w.xml", xml);
        return MakeWindow<TClassicWindow>("ui/w.xml");
    }
};

TEST_F(ClassicWindowTest, TheWindowBoxGivesTheCentreAndTheBackgroundTheSize) {
    auto window = Window(
        "<w><object name=\"window\" type=\"window\" x=\"683\" y=\"384\" image=\"back\"/>"
        "<object name=\"pic\" type=\"image\" image=\"pic\" x=\"10\" y=\"20\"/></w>");
    EXPECT_EQ(window->GetWidth(), 600);
    EXPECT_EQ(window->GetHeight(), 400);
    // The centre less half the background: 683 - 300 = 383 and 384 - 200 = 184.
    EXPECT_EQ(window->GetX(), 383);
    EXPECT_EQ(window->GetY(), 184);
    EXPECT_TRUE(window->IsAutoDelete());
    EXPECT_EQ(window->GetResult(), -1);
    EXPECT_EQ(window->GetType(), kWindowKindClassic);
    // The kind must also be right when asked through the button listener base, which is how a
    // control sees its window.
    EXPECT_EQ(static_cast<TMyButtonListener*>(window.get())->GetType(), kWindowKindClassic);
    // The background stands at the screen's corner until PlaceAt centres it.
    EXPECT_FLOAT_EQ(window->GetBackground().GetX(), 0.0f);
    EXPECT_FALSE(window->GetBackground().GetTexture()->HasAlphaCopy());
    BeginTarget(1366, 768, 0xFF000000);
    window->Draw();
    auto pixels = ReadTarget();
    // Index 10 is row 0, column 10. It is blue only while the background is still at the screen's
    // corner, far outside the window's own rectangle.
    EXPECT_EQ(pixels[10], 0xFF336699u);
    // The image control stands relative to the window's corner.
    EXPECT_EQ(pixels[static_cast<size_t>((184 + 25) * 1366 + 383 + 15)], 0xFFFFFFFFu);
    window->PlaceAt(683, 384);
    EXPECT_EQ(window->GetX(), 383);
    // The background's position is its centre, while GetX of the window is its left edge, hence
    // 683 against 383.
    EXPECT_FLOAT_EQ(window->GetBackground().GetX(), 683.0f);
    BeginTarget(1366, 768, 0xFF000000);
    window->Draw();
    pixels = ReadTarget();
    EXPECT_EQ(pixels[10], 0xFF000000u);
    // Column 390, row 190 lies just inside the window's corner at (383, 184) and before the white
    // image, which begins at (393, 204).
    EXPECT_EQ(pixels[static_cast<size_t>(190 * 1366 + 390)], 0xFF336699u);
}

TEST_F(ClassicWindowTest, TheBoxSizeWinsAndNoBoxOrNoFileMeansTheWholeScreen) {
    auto wide = Window("<w><object name=\"window\" type=\"window\" x=\"683\" y=\"384\" w=\"800\" image=\"back\"/></w>");
    // The two dimensions are settled separately: the width comes from the box, the missing height
    // from the 400 rows of the background, which itself stays 600 wide.
    EXPECT_EQ(wide->GetWidth(), 800);
    EXPECT_EQ(wide->GetHeight(), 400);
    EXPECT_EQ(wide->GetBackground().GetWidth(), 600);
    auto bare = Window("<w><object name=\"window\" type=\"button\"/></w>");
    EXPECT_EQ(bare->GetWindowBox(), nullptr);  // a "window" box of another kind is none
    EXPECT_EQ(bare->GetWidth(), 1366);
    EXPECT_EQ(bare->GetHeight(), 768);
    EXPECT_EQ(bare->GetX(), 0);
    // A file that can't be read still yields a usable window, without children and covering the
    // screen.
    auto missing = MakeWindow<TClassicWindow>("ui/missing.xml");
    EXPECT_EQ(missing->GetChildCount(), 0u);
    EXPECT_EQ(missing->GetWidth(), 1366);
    EXPECT_FLOAT_EQ(missing->GetAlpha(), 1.0f);
    // With no fade time described, activation must not drop the alpha to 0, or the window would
    // stay invisible.
    missing->Activate();
    EXPECT_FLOAT_EQ(missing->GetAlpha(), 1.0f);
}

TEST_F(ClassicWindowTest, TheFadeRunsInWhenShownAndOutFromWhereItStands) {
    auto window = Window("<w><object name=\"window\" type=\"window\" x=\"683\" y=\"384\" alphatime=\"0.5\"/></w>");
    EXPECT_FLOAT_EQ(window->GetAlpha(), 1.0f);
    window->Activate();
    EXPECT_FLOAT_EQ(window->GetAlpha(), 0.0f);
    // Alpha is elapsed time over the fade time: 0.25 / 0.5 = 0.5, then 0.30 / 0.5 = 0.6.
    window->Update(0.25f);
    EXPECT_FLOAT_EQ(window->GetAlpha(), 0.5f);
    window->Update(0.05f);
    EXPECT_FLOAT_EQ(window->GetAlpha(), 0.6f);
    // SetAlpha lasts only until the next update.
    window->SetAlpha(0.4f);
    EXPECT_FLOAT_EQ(window->GetAlpha(), 0.4f);
    // Even a step of zero seconds writes the tween's value back over the 0.4 set by hand.
    window->Update(0.0f);
    EXPECT_FLOAT_EQ(window->GetAlpha(), 0.6f);
    window->Deactivate();
    // Fading out from 0.6 takes 0.6 of the full 0.5 s, so the speed is the same as on the way in.
    EXPECT_FLOAT_EQ(window->GetAlphaTween().duration, 0.3f);
    window->Update(0.3f);
    EXPECT_FLOAT_EQ(window->GetAlpha(), 0.0f);
    EXPECT_FALSE(window->IsVisible());
}

// A window that logs the listener calls of its controls.
class TLoggingWindow : public TClassicWindow {
public:
    using TClassicWindow::TClassicWindow;
    void OnClick(int32_t, TMyWindow*, int32_t id, TMyButton*) override { log.push_back("click " + std::to_string(id)); }
    void OnSliderReleased(int32_t id, float, TBaseSlider*) override { log.push_back("slider " + std::to_string(id)); }
    void OnSubmit(int32_t id, const std::u16string&) override { log.push_back("submit " + std::to_string(id)); }
    TCallLog log;
};

TEST_F(ClassicWindowTest, EveryBoxWithAControlBuildsItAndTheWindowListensToIt) {
    Box().WriteFile("assets/ui/w.xml",
                    "<w><object name=\"window\" type=\"window\" x=\"683\" y=\"384\" w=\"400\" h=\"300\"/>"
                    "<object name=\"ok\" type=\"button\" image=\"pic\" states=\"1\" id=\"3\" x=\"10\" y=\"10\"/>"
                    "<object name=\"title\" type=\"imagetext\" font=\"test\" text=\"Hello\"/>"
                    "<object name=\"volume\" type=\"slider\" id=\"4\" image=\"pic\"/>"
                    "<object name=\"name\" type=\"edit\" id=\"5\" w=\"100\" h=\"30\"/>"
                    "<object name=\"pic\" type=\"image\" image=\"pic\"/>"
                    "<object name=\"plain\" type=\"text\"/>"
                    "<object name=\"skipped\" type=\"button\" image=\"pic\" create=\"0\"/>"
                    "<object name=\"lock\" type=\"lockinterfbtn\" image=\"pic\"/></w>");
    auto window = MakeWindow<TLoggingWindow>("ui/w.xml");
    // Of the eight boxes after the window's own, five give a child. The plain text box and the
    // lockinterfbtn box build no control here, and create="0" suppresses a button that would
    // otherwise be built.
    ASSERT_EQ(window->GetChildCount(), 5u);
    // Children keep the order of the file. The slider and the edit window report the plain kind,
    // so GetType can't tell them apart and the casts below are needed.
    const int32_t kinds[] = {kWindowKindButton, kWindowKindText, kWindowKindPlain, kWindowKindPlain, kWindowKindImage};
    const char* names[] = {"ok", "title", "volume", "name", "pic"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(window->GetChild(i)->GetType(), kinds[i]) << i;
        EXPECT_EQ(window->GetChild(i)->GetName(), names[i]) << i;
        EXPECT_EQ(window->GetChild(i)->GetParent(), window.get());
    }
    auto* ok = dynamic_cast<TMyButton*>(window->FindChild("ok"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->GetButtonListener(), window.get());
    // A click needs both halves, the press and then the release on the same button. The slider
    // reports on release alone.
    ok->OnMouseDown(TWindowMouseEvent{});
    ok->OnMouseUp(TWindowMouseEvent{});
    auto* slider = dynamic_cast<TBaseSlider*>(window->FindChild("volume"));
    ASSERT_NE(slider, nullptr);
    slider->OnMouseUp(TWindowMouseEvent{});
    auto* edit = dynamic_cast<TMyEditWindow*>(window->FindChild("name"));
    ASSERT_NE(edit, nullptr);
    // Key code 13 submits the edit window's text.
    edit->OnKeyDown(TWindowKeyEvent{13, 0});
    EXPECT_EQ(window->log, (TCallLog{"click 3", "slider 4", "submit 5"}));
    // The text attribute is a terminology key: the fixture maps "Hello" to "abc", and the label
    // must show the latter.
    EXPECT_EQ(dynamic_cast<TSimpleTextImage*>(window->FindChild("title"))->GetText(), u"abc");

    TMyButtonListener other;
    // Replacing the listener must reach buttons that already exist, not just those built later.
    window->SetButtonsListener(&other);
    EXPECT_EQ(ok->GetButtonListener(), &other);
}

TEST_F(ClassicWindowTest, AClosedWindowIsGoneAfterTheManagersNextUpdate) {
    // Ownership passes to the window manager, which deletes the window, so the test must give up
    // its own pointer first.
    TClassicWindow* window = Window("<w/>").release();
    bool destroyed = false;
    // The probe is a child of the window and dies with it. Its flag lives in the test and can be
    // read after the window pointer has become invalid.
    auto* marker = new TProbeWindow("M", nullptr, window);
    marker->destroyed = &destroyed;
    GetWindowManager()->AddTopWindow(window, 0.0f);
    window->Close(3);
    EXPECT_EQ(window->GetResult(), 3);
    // Close only records the result and asks for removal. Deletion waits for the manager's update,
    // so a handler may close its own window and still return through it.
    EXPECT_FALSE(destroyed);
    GetWindowManager()->Update(0.016f);
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(GetWindowManager()->GetTopList().empty());
}

TEST_F(ClassicWindowTest, AWindowOfAGlobalBoxTakesItsPlaceAndIdFromIt) {
    Box().WriteFile("assets/ui/interface.xml",
                    "<i><object name=\"board\" type=\"window\" x=\"683\" y=\"384\" w=\"1000\" h=\"600\"/></i>");
    ASSERT_TRUE(GlobalUIHolder().LoadFile("ui/interface.xml"));
    // The box is looked up by name in the global holder, so the window has no holder of its own
    // and relies on the global one keeping the box.
    auto board = MakeWindow<TClassicWindow>(TGlobalWindowBox{"board"});
    EXPECT_EQ(board->GetId(), 4);
    EXPECT_FALSE(board->IsAutoDelete());
    EXPECT_EQ(board->GetHolder(), nullptr);
    EXPECT_NE(board->GetWindowBox(), nullptr);
    // 683 - 1000 / 2 = 183.
    EXPECT_EQ(board->GetX(), 183);
    EXPECT_EQ(board->GetWidth(), 1000);
    // An unknown name is no error: the window falls back to the whole screen, as with a missing
    // file.
    auto none = MakeWindow<TClassicWindow>(TGlobalWindowBox{"nosuchbox"});
    EXPECT_EQ(none->GetWindowBox(), nullptr);
    EXPECT_EQ(none->GetWidth(), 1366);
    EXPECT_EQ(none->GetX(), 0);
}

// A holder with a kind of its own, and a window that reads into it.
class TSpecialHolder : public TUIInfoHolder {};
// During a base constructor, virtual calls don't reach a derived class. These two overrides can
// therefore run only if MakeWindow loads the description once the object is complete.
class TOwnHolderWindow : public TFlyWindow {
public:
    TOwnHolderWindow() : TFlyWindow(nullptr, "ui/w.xml") {}
    std::unique_ptr<TUIInfoHolder> CreateInfoHolder() override { return std::make_unique<TSpecialHolder>(); }
    void OnLoaded(TFlyWindow*, int32_t) override { loadedWith = GetHolder(); }
    // Had OnLoaded run from the base constructor, this initialiser would have reset the pointer
    // afterwards.
    TUIInfoHolder* loadedWith = nullptr;
};

TEST_F(ClassicWindowTest, LoadingAfterConstructionReachesTheWindowsOwnHooks) {
    Box().WriteFile("assets/ui/w.xml", "<w><object name=\"window\" type=\"flywindow\" x=\"683\" y=\"384\"/></w>");
    auto window = MakeWindow<TOwnHolderWindow>();
    EXPECT_NE(dynamic_cast<TSpecialHolder*>(window->GetHolder()), nullptr);
    EXPECT_EQ(window->loadedWith, window->GetHolder());
}

// Each control takes a rectangle record and four numbers alike, through a base pointer too.
template <class Control>
void ExpectBothSetRects() {
    Control direct;
    // The first alignment is vertical, the second horizontal. With a 40 x 20 rectangle at (100,
    // 80), the end alignment gives x = 100 - 40 = 60 and the centre alignment y = 80 - 20 / 2 =
    // 70.
    direct.SetAlignment(kAlignCentre, kAlignEnd);
    direct.SetRect(TWindowRect{100, 80, 40, 20});
    Control numbers;
    numbers.SetAlignment(kAlignCentre, kAlignEnd);
    // A class that overrides one SetRect hides its base's other overload. The call on the
    // control's own type above fails to compile if the record form is hidden, and this one checks
    // that the base form reaches the same result.
    static_cast<TMyWindow&>(numbers).SetRect(100, 80, 40, 20);
    EXPECT_EQ(direct.GetX(), 60);
    EXPECT_EQ(direct.GetY(), 70);
    EXPECT_EQ(numbers.GetX(), direct.GetX());
    EXPECT_EQ(numbers.GetWidth(), 40);
}

TEST_F(ClassicWindowTest, EveryWindowKindKeepsBothRectangleSetters) {
    ExpectBothSetRects<TMyButton>();
    ExpectBothSetRects<TMyImage>();
    ExpectBothSetRects<TSimpleTextImage>();
    ExpectBothSetRects<TBaseSlider>();
    ExpectBothSetRects<TMyEditWindow>();
    ExpectBothSetRects<TClassicWindow>();
    // The template default-constructs its control, which TFlyWindow needs a wrapper for.
    struct TFly : TFlyWindow {
        TFly() : TFlyWindow(nullptr, "") {}
    };
    ExpectBothSetRects<TFly>();
}

}  // namespace
