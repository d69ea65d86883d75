/*
 * Runs the title screen and decides where each of its buttons leads. LoadFromXml finds the
 * controls and loads the room and both pictures, OnShow starts them, and Update and the draw
 * methods keep them going. The menu is also the listener of dialogs it opens: OnClick or OnMouseUp
 * opens one, OnShow and OnHide with a window argument raise and lower the shadow, and OnClosed
 * acts on the answer. Settings may be absent, so they are tested before use.
 */
#include "screens/main_menu.h"

#include <SDL.h>
#include <tinyxml.h>

#include "audio/sound_manager.h"
#include "core/log.h"
#include "data/xml.h"
#include "game/settings.h"
#include "game/user_info.h"
#include "platform/utf.h"
#include "screens/screen_controls.h"
#include "screens/screen_flow.h"
#include "screens/select_user_window.h"
#include "screens/user_name_window.h"
#include "ui/my_button.h"
#include "ui/simple_text_image.h"
#include "ui/window_manager.h"

namespace {

// Kept outside the class so that it outlasts a single menu: a menu built later in the same run
// finds it already cleared.
bool gGameNamePending = false;

void LoadPicture(EffectColorByNumber2& picture, const std::string& path) {
    TiXmlDocument* document = nullptr;
    // The root belongs to the document, so the document may be deleted only after the picture has
    // read it. When no root comes back the picture is left as it was, and deleting a null document
    // does nothing.
    if (const TiXmlElement* root = LoadXmlRoot(path, document)) picture.Load(root);
    delete document;
}

bool WasEverStarted(int32_t mode) { return GetUserInfo()->GetModeRecord(mode).flag3 != 0; }

}  // namespace

void SetGameNameSoundPending(bool pending) { gGameNamePending = pending; }

TMainMenu::TMainMenu() : TClassicWindow("ui/mainmenu.xml") { mId = kWindowId; }

TMainMenu::~TMainMenu() = default;

void TMainMenu::LoadFromXml(const std::string& path, bool loadFile) {
    LogPrintf(GetLog(), "mainmenu start constructor");
    TClassicWindow::LoadFromXml(path, loadFile);
    mId = kWindowId;
    SetBackgroundCached(true);
    if (TMySettings* settings = GetSettings()) settings->LoadProfile();

    mPlay = FindControl<TMyButton>(*this, "main_play");
    mHelp = FindControl<TMyButton>(*this, "main_help");
    mOptions = FindControl<TMyButton>(*this, "main_options");
    mExit = FindControl<TMyButton>(*this, "main_exit");
    mMoreGames = FindControl<TMyButton>(*this, "main_moregames");
    mProfiles = FindControl<TMyButton>(*this, "main_profiles");
    mNameLabel = FindControl<TSimpleTextImage>(*this, "namelbl");
    // A name of ten wide letters is wider than the card.
    if (mNameLabel != nullptr) mNameLabel->SetShrinkToFit(true);
    mNotYouLabel = FindControl<TSimpleTextImage>(*this, "notyoulbl");
    if (mNameLabel != nullptr) mNameLabel->ClearText();
    // Label and remembered name are emptied together. The first Update then sees any real name as
    // a change and writes it.
    mShownName.clear();
    // The label is not a button, so its clicks arrive through OnMouseUp and not OnClick.
    if (mNotYouLabel != nullptr) mNotYouLabel->SetListener(this);

    mRoom.LoadFile("mainmenu.xml");
    mRoom.LoadTextures(0);
    LoadPicture(mLeftPicture, "mainleft.xml");
    LoadPicture(mRightPicture, "mainright.xml");
    LogPrintf(GetLog(), "mainmenu end constructor");
}

void TMainMenu::OnShow() {
    // Dialogs left over from the previous screen go first; while one is in the top list, CanOpen
    // refuses every click.
    GetWindowManager()->CloseAllTopWindows();
    if (gGameNamePending) {
        gGameNamePending = false;
        GetSoundManager()->PlaySound("gamename");
    }
    // Music that is already playing runs on and does not start again from the beginning.
    if (!GetSoundManager()->IsMusicPlaying("mainmenu")) GetSoundManager()->PlayMusic("mainmenu");
    mRoom.SetOpen(true);
    mRoom.Show();
    mLeftPicture.StartOrder(0);
    mRightPicture.StartOrder(0);
}

bool TMainMenu::Update(float seconds) {
    TClassicWindow::Update(seconds);
    // Hide only begins the shadow's end. It is kept and drawn until its Update reports true, and
    // dropped here.
    if (mShadow != nullptr && mShadow->Update(seconds)) mShadow.reset();
    mRoom.Update(seconds);
    if (mNameLabel != nullptr) {
        const TMySettings* settings = GetSettings();
        const std::string name = settings != nullptr ? settings->GetUserName() : std::string();
        // Names are kept as UTF-8.
        if (name != mShownName) {
            // The name is compared every frame, so a player added or selected in a dialog shows up
            // without any notice to the menu, and the text is converted only when it changed.
            mShownName = name;
            mNameLabel->SetTextW(Utf8ToUtf16(name));
        }
    }
    mLeftPicture.Update(seconds);
    mRightPicture.Update(seconds);
    return false;
}

void TMainMenu::DrawSelf() {
    TClassicWindow::DrawSelf();
    mRoom.Draw();
    mLeftPicture.Draw(1.0f);
    mRightPicture.Draw(1.0f);
}

void TMainMenu::DrawOver() {
    if (mShadow != nullptr) mShadow->Draw();
}

bool TMainMenu::CanOpen() {
    const TMyWindowManager* manager = GetWindowManager();
    return manager->GetCurrentFader() == nullptr && manager->GetTopList().empty();
}

void TMainMenu::OnClick(int32_t, TMyWindow*, int32_t, TMyButton* button) {
    // Controls are matched by pointer, and one missing from the description is null. Without the
    // null test a null button would match such a control.
    if (button == nullptr || !CanOpen()) return;
    if (button == mPlay) {
        TMySettings* settings = GetSettings();
        if (settings == nullptr || settings->GetUserCount() == 0) {
            // The new game does not start here; OnClosed starts it once a name has been accepted.
            ShowUserNameWindow(this);
        } else if (GetModeProgress()->flag3 == 0) {
            StartNewGame();
        } else {
            ShowMapScreen();
        }
    } else if (button == mOptions) {
        // No listener is passed, so this dialog neither raises the menu's shadow nor reports to
        // OnClosed.
        ShowOptionsWindow(nullptr);
    } else if (button == mHelp) {
        ShowHelpWindow(this);
    } else if (button == mExit) {
        ShowMessageBoxWindow(this, "quit", "sureexit", kQuitQuestionId, true);
    } else if (button == mMoreGames) {
        ShowMoreGamesScreen();
    } else if (button == mProfiles) {
        ShowSelectUserWindow(this);
    }
}

void TMainMenu::OnMouseUp(TMyWindow* window, const TWindowMouseEvent&) {
    // The null test comes first because mNotYouLabel is null too when the description lacks the
    // label, and the two would then compare equal.
    if (window == nullptr || window != mNotYouLabel || !CanOpen()) return;
    ShowSelectUserWindow(this);
}

void TMainMenu::StartNewGame() {
    TUserInfo* profile = GetUserInfo();
    profile->SetCurrentMode(0);
    TMySettings* settings = GetSettings();
    // One started mode is enough to keep the profile: with mode 1 played and mode 0 new, nothing
    // is reset.
    if (settings != nullptr && !WasEverStarted(0) && !WasEverStarted(1)) settings->ResetProfile();
    // Tested after the reset, so that it sees the profile as the reset left it. A difficulty
    // already chosen is kept; a missing one becomes 0 and is saved at once.
    if (profile->GetDifficultyPreset() == TUserInfo::kNoPreset) {
        profile->SetDifficultyPreset(0);
        if (settings != nullptr) settings->SaveProfile();
    }
    ShowMapScreen();
}

void TMainMenu::OnClosed(TFlyWindow* window, int32_t id, int32_t result) {
    TMySettings* settings = GetSettings();
    if (id == kQuitQuestionId && result == 1) {
        // Quitting goes through the SDL event queue, so the program ends in its event loop and not
        // in the middle of this callback.
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    } else if (id == kUserNameWindowId && result == 1 && settings != nullptr) {
        if (const auto* entry = dynamic_cast<const TUserNameWindow*>(window)) {
            // The order matters: the user is added, then the profile is loaded, and only then does
            // StartNewGame change and perhaps save it.
            settings->AddUser(entry->GetEnteredName());
            settings->LoadProfile();
            StartNewGame();
        }
    } else if (id == kSelectUserWindowId && settings != nullptr) {
        const auto* selection = dynamic_cast<const TSelectUserWindow*>(window);
        // The result code plays no part here; the dialog itself says whether the choice changed.
        if (selection != nullptr && selection->IsChanged()) settings->SelectUser(selection->GetSelectedIndex());
    }
}

void TMainMenu::OnShow(TFlyWindow*, int32_t) {
    // A fresh shadow replaces one that may still be fading from the dialog before. This overload
    // is called for a dialog, while the one without arguments shows the menu itself.
    mShadow = std::make_unique<TShadow>();
    mShadow->SetTargetAlpha(kShadowAlpha);
    // The shadow stays while the dialog is up; the dialog's hide takes it away.
    mShadow->SetStay(true);
    mShadow->Show();
}

void TMainMenu::OnHide(TFlyWindow*, int32_t) {
    if (mShadow != nullptr) mShadow->Hide();
}

// Releasing the pointer leaves the caller as owner; ShowMainMenuScreen hands it straight to the
// window manager.
TMyWindow* MakeMainMenuScreen() { return MakeWindow<TMainMenu>().release(); }

void ShowMainMenuScreen() { GetWindowManager()->ShowWindow(MakeMainMenuScreen(), true, 1); }
