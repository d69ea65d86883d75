/*
 * Shows the stored players in rows, lets one be selected, and adds or deletes players through
 * dialogs whose results come back to OnClosed. The settings object holds the names and mSelected
 * indexes both its list and the rows, so Refresh must refill the rows after the list changes.
 * Clicking a row changes just this window's state, while adding and deleting go to the settings at
 * once, before the window closes.
 */
#include "screens/select_user_window.h"

#include <algorithm>

#include "data/terminology.h"
#include "game/settings.h"
#include "screens/screen_controls.h"
#include "screens/screen_flow.h"
#include "screens/user_name_window.h"
#include "ui/my_button.h"
#include "ui/simple_text_selected.h"
#include "ui/ui_select_user_boxes.h"
#include "ui/window_manager.h"

namespace {
constexpr int32_t kCreateButtonId = 1;
constexpr int32_t kDeleteButtonId = 2;
constexpr int32_t kOkButtonId = 3;
constexpr int32_t kCloseButtonId = 4;
// The delete confirmation's window id.
constexpr int32_t kDeleteQuestionId = 1;
// The result of an accepted dialog; OnClosed ignores other results.
constexpr int32_t kConfirmed = 1;

// With no settings object there are zero players, which is why callers may use the settings
// pointer once the count is above zero.
int32_t PlayerCount() {
    const TMySettings* settings = GetSettings();
    return settings != nullptr ? settings->GetUserCount() : 0;
}
}  // namespace

TSelectUserWindow::TSelectUserWindow(TFlyWindowListener* listener) : TFlyWindow(listener, "ui/selectuser.xml") {
    mId = kSelectUserWindowId;
}

std::unique_ptr<TUIInfoHolder> TSelectUserWindow::CreateInfoHolder() {
    return std::make_unique<TUIInfoHolderSelectUser>();
}

TMyWindow* TSelectUserWindow::CreateControl(TUIBaseBox* box) {
    if (box != nullptr && box->kind == kUIBoxSelectableText) {
        return CreateSelectableTextFromBox(dynamic_cast<TUITextSelected*>(box), this);
    }
    return TFlyWindow::CreateControl(box);
}

void TSelectUserWindow::LoadFromXml(const std::string& path, bool loadFile) {
    TFlyWindow::LoadFromXml(path, loadFile);
    mId = kSelectUserWindowId;
    mChanged = false;
    mDelete = FindControl<TMyButton>(*this, "delete");
    mOk = FindControl<TMyButton>(*this, "ok");
    mCreate = FindControl<TMyButton>(*this, "create");
    for (int32_t i = 0; i < kMaxPlayers; ++i) {
        mRows[i] = FindControl<TSimpleTextSelected>(*this, "name" + std::to_string(i + 1));
        if (mRows[i] != nullptr) mRows[i]->SetShrinkToFit(true);
    }
    for (size_t i = 0; i < GetChildCount(); ++i) {
        // Goes over the children instead of the named fields, so buttons without a field here
        // report their clicks too.
        if (auto* button = dynamic_cast<TMyButton*>(GetChild(i))) button->SetButtonListener(this);
    }
    const TMySettings* settings = GetSettings();
    if (PlayerCount() == 0) {
        mSelected = -1;
    } else {
        // A negative current index falls back to the first row.
        mSelected = std::max(0, settings->GetCurrentUser());
    }
    Refresh();
    UpdateDeleteButton();
}

// Also keeps the row loops inside mRows: eight stored players give 6.
int32_t TSelectUserWindow::ShownPlayers() const { return std::min(PlayerCount(), kMaxPlayers); }

void TSelectUserWindow::UpdateDeleteButton() {
    if (mDelete != nullptr) mDelete->SetDisabled(PlayerCount() == 0);
}

void TSelectUserWindow::Refresh() {
    // The rows are emptied first because the list may have shrunk: after three players become two,
    // the third row would keep its old name.
    for (TSimpleTextSelected* row : mRows) {
        if (row == nullptr) continue;
        row->ClearText();
        row->SetRowSelected(false);
        row->SetColor(row->GetNormalColor());
        row->SetListener(this);
    }
    const TMySettings* settings = GetSettings();
    for (int32_t i = 0; i < ShownPlayers(); ++i) {
        if (mRows[i] != nullptr) mRows[i]->SetTextW(Utf8ToWide(settings->GetUserNameAt(i)));
    }
    MarkSelectedRow();
}

void TSelectUserWindow::MarkSelectedRow() {
    for (int32_t i = 0; i < ShownPlayers(); ++i) {
        TSimpleTextSelected* row = mRows[i];
        if (row == nullptr) continue;
        const bool selected = i == mSelected;
        row->SetRowSelected(selected);
        row->SetColor(selected ? row->GetRowSelectedColor() : row->GetNormalColor());
    }
}

void TSelectUserWindow::OnClick(int32_t, TMyWindow*, int32_t buttonId, TMyButton*) {
    switch (buttonId) {
        case kCreateButtonId:
            if (PlayerCount() >= kMaxPlayers) {
                // Window id -1 matches nothing in OnClosed, so confirming this notice has no
                // effect there.
                ShowMessageBoxWindow(this, "", "NoMorePlayersAvalible", -1, false);
            } else {
                ShowUserNameWindow(this);
            }
            break;
        case kDeleteButtonId:
            ShowMessageBoxWindow(this, "", "DeleteWarning", kDeleteQuestionId, true);
            break;
        case kOkButtonId:
        case kCloseButtonId:
            Close(0);
            break;
        default:
            break;
    }
}

void TSelectUserWindow::OnMouseUp(TMyWindow* window, const TWindowMouseEvent&) {
    for (int32_t i = 0; i < ShownPlayers(); ++i) {
        // Only filled rows are searched, so a release on an empty row changes nothing.
        if (mRows[i] == nullptr || mRows[i] != window) continue;
        if (i != mSelected) {
            mSelected = i;
            // Clicking the row already selected does not count as a change.
            mChanged = true;
        }
        MarkSelectedRow();
        return;
    }
}

void TSelectUserWindow::OnClosed(TFlyWindow* window, int32_t id, int32_t result) {
    // The window's own end is told here too; its id is not one of its dialogs'.
    if (window == this || result != kConfirmed) return;
    TMySettings* settings = GetSettings();
    if (settings == nullptr) return;
    if (id == kDeleteQuestionId) {
        settings->DeleteUser(mSelected);
        mChanged = true;
        // The selection goes to the first player whichever was deleted, or to -1 when none is
        // left.
        mSelected = PlayerCount() > 0 ? 0 : -1;
        Refresh();
        UpdateDeleteButton();
        return;
    }
    if (id != kUserNameWindowId) return;
    auto* nameWindow = dynamic_cast<TUserNameWindow*>(window);
    if (nameWindow == nullptr) return;
    const std::string name = nameWindow->GetEnteredName();
    // The limit is tested again here because OnClick tested it when the dialog opened, not when
    // the player is added.
    if (PlayerCount() >= kMaxPlayers) {
        ShowMessageBoxWindow(this, "", "NoMorePlayersAvalible", -1, false);
        return;
    }
    if (name.empty() || settings->HasUser(name)) {
        ShowMessageBoxWindow(this, "", "EnterCorrectName", -1, false);
        return;
    }
    settings->AddUser(name);
    // The selection follows the player the settings hold as current after the addition.
    mSelected = settings->GetCurrentUser();
    mChanged = true;
    Refresh();
    UpdateDeleteButton();
}

void ShowSelectUserWindow(TFlyWindowListener* listener) {
    GetWindowManager()->AddTopWindow(MakeWindow<TSelectUserWindow>(listener).release(), 0.0f);
}
