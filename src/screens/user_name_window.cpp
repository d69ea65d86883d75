/*
 * Runs a dialog where Enter in the edit box and the OK button meet in one Confirm, which checks
 * the entered text before closing.
 */
#include "screens/user_name_window.h"

#include <SDL_keyboard.h>

#include "data/string_utils.h"
#include "data/terminology.h"
#include "screens/screen_controls.h"
#include "screens/screen_flow.h"
#include "ui/my_edit_window.h"
#include "ui/window_manager.h"

namespace {
constexpr int32_t kOkButtonId = 1;
}  // namespace

// The one Cyrillic range runs without a gap, but Ё (U+0401) and ё (U+0451) lie outside it and are
// refused, as are spaces and hyphens.
bool IsUserNameCharacter(int32_t c) {
    return (c >= 0x0410 && c <= 0x044F) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

TUserNameWindow::TUserNameWindow(TFlyWindowListener* listener) : TFlyWindow(listener, "ui/username.xml") {
    mId = kUserNameWindowId;
    SDL_StartTextInput();
}

TUserNameWindow::~TUserNameWindow() { SDL_StopTextInput(); }

void TUserNameWindow::LoadFromXml(const std::string& path, bool loadFile) {
    TFlyWindow::LoadFromXml(path, loadFile);
    // Looked up after the base call, which builds the controls. Without an "edit" box mEdit stays
    // null, the entered name reads as empty and Confirm never closes the dialog.
    mEdit = FindControl<TMyEditWindow>(*this, "edit");
    if (mEdit == nullptr) return;
    mEdit->SetMaxLength(kUserNameMaxLength);
    mEdit->SetTextWide(GetTerminology()->GetTextW("defaultname"), true);
}

bool TUserNameWindow::AcceptChar(int32_t, int32_t character) { return IsUserNameCharacter(character); }

void TUserNameWindow::OnSubmit(int32_t, const std::u16string&) { Confirm(); }

void TUserNameWindow::OnClick(int32_t parentId, TMyWindow* parent, int32_t buttonId, TMyButton* button) {
    if (buttonId == kOkButtonId) {
        Confirm();
        return;
    }
    TFlyWindow::OnClick(parentId, parent, buttonId, button);
}

void TUserNameWindow::Confirm() {
    // Once flying out, the result is taken.
    if (mState != kFlyShown || GetEnteredName().empty()) return;
    Close(kOkButtonId);
}

std::string TUserNameWindow::GetEnteredName() const { return mEdit != nullptr ? WideToUtf8(mEdit->GetText()) : ""; }

void ShowUserNameWindow(TFlyWindowListener* listener) {
    // MakeWindow's Load reaches the LoadFromXml override that fills mEdit; release then hands the
    // dialog over to the window manager.
    GetWindowManager()->AddTopWindow(MakeWindow<TUserNameWindow>(listener).release(), 0.0f);
}
