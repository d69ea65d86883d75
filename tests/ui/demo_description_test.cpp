// The demo dialog the game ships in "ui/demo.xml": it must build every control from its
// description and the global styles, fly in, take the player's input and close with the
// result of the button pressed. With the build's pictures and fonts staged, it is also
// drawn and clicked through the window manager.

#include <gtest/gtest.h>

#include <cstdlib>

#include "data/string_utils.h"
#include "data/terminology.h"
#include "data/xml.h"
#include "gfx/fonts/font_registry.h"
#include "gfx/video_fixture.h"
#include "ui/control_fixture.h"
#include "ui/shipped_dialog_fixture.h"
#include "ui/base_slider.h"
#include "ui/fly_window.h"
#include "ui/my_button.h"
#include "ui/my_edit_window.h"
#include "ui/my_image.h"
#include "ui/simple_text_image.h"
#include "ui/ui_info_holder.h"
#include "ui/window_manager.h"
#include "ui/window_probe.h"

namespace {

using controltest::Send;

// The screen around the dialog: the check box and the arrows keep it open.
class TDemoDialog : public TFlyWindow {
public:
    explicit TDemoDialog(TFlyWindowListener* listener) : TFlyWindow(listener, "ui/demo.xml") {}
    void OnClick(int32_t parentId, TMyWindow* parent, int32_t buttonId, TMyButton* button) override {
        if (buttonId == 5 || buttonId == 10 || buttonId == 11) {
            clicks.push_back(buttonId);
            return;
        }
        TFlyWindow::OnClick(parentId, parent, buttonId, button);
    }
    std::vector<int32_t> clicks;
};

class TClosedLog : public TFlyWindowListener {
public:
    void OnClosed(TFlyWindow*, int32_t, int32_t value) override { result = value; }
    int32_t result = -1;
};

class DemoDescriptionTest : public ShippedDialogTest {
protected:
    DemoDescriptionTest() : ShippedDialogTest("ui/demo.xml") {}
    template <class Control>
    Control* Find(TMyWindow& window, const std::string& name) {
        auto* control = dynamic_cast<Control*>(window.FindChild(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // A click in the middle of a control of the dialog.
    void Click(TMyWindow& dialog, TMyWindow& control) {
        const int32_t x = dialog.GetX() + control.GetX() + control.GetWidth() / 2;
        const int32_t y = dialog.GetY() + control.GetY() + control.GetHeight() / 2;
        Send(kMsgMotion, 0, x, y);
        Send(kMsgLeftDown, 1, x, y);
        Send(kMsgLeftUp, 1, x, y);
    }

    TClosedLog mClosed;
};

TEST_F(DemoDescriptionTest, TheDemoDialogBuildsEveryControlWithItsTexts) {
    auto dialog = MakeWindow<TDemoDialog>(&mClosed);
    ASSERT_NE(dialog->GetFlyBox(), nullptr);
    EXPECT_EQ(dialog->GetState(), kFlyStart);
    EXPECT_EQ(Find<TSimpleTextImage>(*dialog, "caption")->GetText(), u"Palette");
    EXPECT_EQ(Find<TSimpleTextImage>(*dialog, "intro")->GetTextFlags(), kTextLeft);
    EXPECT_TRUE(Find<TSimpleTextImage>(*dialog, "intro")->IsWrapped());
    EXPECT_EQ(Find<TMyButton>(*dialog, "ok")->GetCaption()->GetText(), u"OK");
    EXPECT_EQ(Find<TMyButton>(*dialog, "cancel")->GetCaption()->GetText(), u"Cancel");
    EXPECT_TRUE(Find<TMyButton>(*dialog, "hints")->IsCheckBox());
    Find<TMyButton>(*dialog, "close");
    Find<TMyButton>(*dialog, "previous");
    Find<TMyButton>(*dialog, "next");
    // A styled slider takes its value from the style.
    EXPECT_FLOAT_EQ(Find<TBaseSlider>(*dialog, "brush")->GetSliderPos(), 0.0f);
    EXPECT_EQ(Find<TMyEditWindow>(*dialog, "name")->GetEditListener(), dialog.get());
    TMyImage* painting = Find<TMyImage>(*dialog, "painting");
    EXPECT_EQ(painting->GetDrawMode(), kImageFit);
    EXPECT_TRUE(painting->IsChecked());
    size_t labels = 0;
    for (size_t i = 0; i < dialog->GetChildCount(); ++i) {
        if (auto* label = dynamic_cast<TSimpleTextImage*>(dialog->GetChild(i))) {
            ++labels;
            // Every text is found in the terminology, none shows its key.
            EXPECT_NE(label->GetText(), WidenBytes(label->GetTextKey())) << label->GetName();
        }
    }
    EXPECT_EQ(labels, 5u);
    if (!mArt) return;
    EXPECT_EQ(dialog->GetWidth(), 640);
    EXPECT_EQ(dialog->GetHeight(), 480);
    EXPECT_NE(Find<TSimpleTextImage>(*dialog, "caption")->GetFont(), nullptr);
    EXPECT_EQ(Find<TMyButton>(*dialog, "ok")->GetWidth(), 260);
}

TEST_F(DemoDescriptionTest, TheDemoDialogFliesInTakesInputAndClosesWithOk) {
    if (!mArt) FAIL() << "the pictures and fonts are not staged yet";
    TDemoDialog* dialog = MakeWindow<TDemoDialog>(&mClosed).release();
    bool destroyed = false;
    (new TProbeWindow("marker", nullptr, dialog))->destroyed = &destroyed;
    TMyWindowManager* manager = GetWindowManager();
    manager->AddTopWindow(dialog, 0.0f);
    for (int i = 0; i < 60 && dialog->GetState() != kFlyShown; ++i) manager->Update(0.016f);
    ASSERT_EQ(dialog->GetState(), kFlyShown);
    EXPECT_EQ(dialog->GetX(), 683 - 320);
    EXPECT_EQ(dialog->GetY(), 384 - 240);
    for (int i = 0; i < 30; ++i) manager->Update(0.016f);  // the fade-in ends

    BeginTarget(1366, 768, 0xFF000000);
    manager->Draw();
    const auto pixels = ReadTarget();
    auto at = [&](int32_t x, int32_t y) { return pixels[static_cast<size_t>(y * 1366 + x)]; };
    EXPECT_NE(at(683, 380), 0xFF000000u);  // the dialog's paper
    EXPECT_EQ(at(100, 100), 0xFF000000u);  // nothing outside it
    // The painting (320 x 200) fits its 224 x 140 rectangle: its wooden frame runs along
    // the rectangle's sides, the sky inside it, the paper beyond.
    TMyImage* painting = Find<TMyImage>(*dialog, "painting");
    EXPECT_EQ(painting->GetFitOffsetX(), 0);
    EXPECT_EQ(painting->GetFitOffsetY(), 0);
    const int32_t left = dialog->GetX() + painting->GetX();
    const int32_t middle = dialog->GetY() + painting->GetY() + 30;
    auto near = [](uint32_t a, uint32_t b) {
        for (int shift = 0; shift < 24; shift += 8) {
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 12) return false;
        }
        return true;
    };
    EXPECT_TRUE(near(at(left + 3, middle), 0xFF9B6B43u)) << std::hex << at(left + 3, middle);
    EXPECT_FALSE(near(at(left + 12, middle), 0xFF9B6B43u)) << std::hex << at(left + 12, middle);
    EXPECT_TRUE(near(at(left + 221, middle), 0xFF9B6B43u)) << std::hex << at(left + 221, middle);
    EXPECT_FALSE(near(at(left + 226, middle), 0xFF9B6B43u)) << std::hex << at(left + 226, middle);

    // The name box takes the keys the manager hands it.
    TMyEditWindow* name = Find<TMyEditWindow>(*dialog, "name");
    Click(*dialog, *name);
    for (int32_t c : {'R', 'o', 's', 'e'}) Send(kMsgTextInput, c);
    EXPECT_EQ(name->GetText(), u"Rose");

    // The check box toggles and keeps the dialog open; so do the arrows.
    TMyButton* hints = Find<TMyButton>(*dialog, "hints");
    Click(*dialog, *hints);
    EXPECT_TRUE(hints->IsChecked());
    Click(*dialog, *Find<TMyButton>(*dialog, "next"));
    EXPECT_EQ(dialog->clicks, (std::vector<int32_t>{5, 11}));
    EXPECT_EQ(dialog->GetState(), kFlyShown);

    // The brush slider follows a drag to its right end.
    TBaseSlider* brush = Find<TBaseSlider>(*dialog, "brush");
    const int32_t sliderY = dialog->GetY() + brush->GetY() + 10;
    Send(kMsgLeftDown, 1, dialog->GetX() + brush->GetX() + 60, sliderY);
    Send(kMsgMotion, 1, dialog->GetX() + brush->GetX() + 900, sliderY);
    Send(kMsgLeftUp, 1, dialog->GetX() + brush->GetX() + 900, sliderY);
    EXPECT_FLOAT_EQ(brush->GetSliderPos(), 1.0f);

    Click(*dialog, *Find<TMyButton>(*dialog, "ok"));
    EXPECT_EQ(dialog->GetState(), kFlyOut);
    for (int i = 0; i < 120 && !destroyed; ++i) manager->Update(0.016f);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(mClosed.result, 1);
}

}  // namespace
