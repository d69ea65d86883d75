// The player-selection dialog the game ships in "ui/selectuser.xml": six outlined rows for
// the players' names, read through the holder that knows them, and the buttons that
// create, delete and close, all inside the dialog and drawn in the build's pictures and
// fonts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/string_utils.h"
#include "data/terminology.h"
#include "gfx/fonts/font_registry.h"
#include "gfx/video_fixture.h"
#include "ui/fly_window.h"
#include "ui/my_button.h"
#include "ui/shipped_dialog_fixture.h"
#include "ui/simple_text_selected.h"
#include "ui/ui_select_user_boxes.h"

namespace {

// The dialog as the player-selection screen builds it: its holder knows the rows, and
// every row box becomes a row.
class TSelectUserDialog : public TFlyWindow {
public:
    TSelectUserDialog() : TFlyWindow(nullptr, "ui/selectuser.xml") {}
    std::unique_ptr<TUIInfoHolder> CreateInfoHolder() override { return std::make_unique<TUIInfoHolderSelectUser>(); }
    TMyWindow* CreateControl(TUIBaseBox* box) override {
        if (box != nullptr && box->kind == kUIBoxSelectableText) {
            return CreateSelectableTextFromBox(dynamic_cast<TUITextSelected*>(box), this);
        }
        return TFlyWindow::CreateControl(box);
    }
    TSimpleTextSelected* Row(int i) { return dynamic_cast<TSimpleTextSelected*>(FindChild("name" + std::to_string(i))); }
};

class ShippedSelectUserTest : public ShippedDialogTest {
protected:
    ShippedSelectUserTest() : ShippedDialogTest("ui/selectuser.xml") {}
};

TEST_F(ShippedSelectUserTest, SixRowsAndTheButtonsStandInsideTheDialog) {
    auto dialog = MakeWindow<TSelectUserDialog>();
    ASSERT_NE(dialog->GetFlyBox(), nullptr);
    const struct {
        const char* name;
        int32_t id;
    } buttons[] = {{"create", 1}, {"delete", 2}, {"ok", 3}, {"close", 4}};
    for (const auto& b : buttons) {
        auto* button = dynamic_cast<TMyButton*>(dialog->FindChild(b.name));
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->GetId(), b.id) << b.name;
        if (b.id != 4) {
            EXPECT_NE(button->GetCaption()->GetText(), WidenBytes(button->GetCaption()->GetTextKey())) << b.name;
        }
    }
    for (int i = 1; i <= 6; ++i) {
        TSimpleTextSelected* row = dialog->Row(i);
        ASSERT_NE(row, nullptr) << i;
        EXPECT_NE(row->GetFont(), nullptr) << i;
        EXPECT_GT(row->GetFrameColor().a, 0.0f);
        EXPECT_GT(row->GetBackColor().a, 0.0f);
        EXPECT_GT(row->GetNormalColor().a, 0.0f);
        // Rows stand one under the other without touching, above the buttons.
        if (i > 1) {
            EXPECT_GT(row->GetY(), dialog->Row(i - 1)->GetY() + dialog->Row(i - 1)->GetHeight()) << i;
        }
        EXPECT_LT(row->GetY() + row->GetHeight(), dialog->FindChild("create")->GetY());
    }
    if (!mArt) return;
    for (size_t i = 0; i < dialog->GetChildCount(); ++i) {
        const TMyWindow* control = dialog->GetChild(i);
        EXPECT_GE(control->GetX(), 0) << control->GetName();
        EXPECT_LE(control->GetX() + control->GetWidth(), dialog->GetWidth()) << control->GetName();
        EXPECT_LE(control->GetY() + control->GetHeight(), dialog->GetHeight()) << control->GetName();
    }
}

TEST_F(ShippedSelectUserTest, TheSelectedRowIsFilledAndEveryRowOutlined) {
    if (!mArt) FAIL() << "the pictures and fonts are not staged yet";
    auto dialog = MakeWindow<TSelectUserDialog>();
    dialog->PlaceAt(683, 384);
    const char* names[] = {"Ada", "Tom"};
    for (int i = 1; i <= 6; ++i) {
        TSimpleTextSelected* row = dialog->Row(i);
        if (i <= 2) row->SetText(names[i - 1]);
        row->SetRowSelected(i == 2);
        row->SetColor(i == 2 ? row->GetRowSelectedColor() : row->GetNormalColor());
    }
    BeginTarget(1366, 768, 0xFF000000);
    dialog->Draw();
    const std::vector<uint32_t> pixels = ReadTarget();
    auto at = [&](const TMyWindow& row, int dx, int dy) {
        return pixels[static_cast<size_t>((dialog->GetY() + row.GetY() + dy) * 1366 + dialog->GetX() + row.GetX() + dx)];
    };
    const TSimpleTextSelected& first = *dialog->Row(1);
    const TSimpleTextSelected& second = *dialog->Row(2);
    const TSimpleTextSelected& empty = *dialog->Row(6);
    EXPECT_EQ(at(second, 4, 4), 0xFF3FB5A8u);  // the selected row's fill
    EXPECT_NE(at(first, 4, 4), 0xFF3FB5A8u);   // the dialog's paper under the others
    for (const TSimpleTextSelected* row : {&first, &second, &empty}) {
        EXPECT_EQ(at(*row, 0, 0), 0xFFD8C4A4u) << row->GetName();
        EXPECT_EQ(at(*row, row->GetWidth() - 1, row->GetHeight() - 1), 0xFFD8C4A4u) << row->GetName();
    }
}

}  // namespace
