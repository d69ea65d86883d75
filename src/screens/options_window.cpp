/*
 * Ties the check boxes and sliders of the options dialog to the settings, the profile and the
 * sound manager. The load copies the stored values into the controls, and later changes are
 * written back as they happen, while saving waits for the OK button. A click passes OnBeforeClick,
 * which can refuse it, before OnClick acts on it by comparing the button with the pointers found
 * at load. One table links slider ids to profile values and serves both the load and
 * OnSliderChanged.
 */
#include "screens/options_window.h"

#include "audio/sound_manager.h"
#include "core/display.h"
#include "game/settings.h"
#include "game/user_info.h"
#include "gfx/cursors.h"
#include "screens/screen_controls.h"
#include "screens/screen_flow.h"
#include "ui/base_slider.h"
#include "ui/my_button.h"
#include "ui/window_manager.h"

namespace {

// The kinds of volume a slider sets.
enum class TVolumeKind { kMusic, kSound, kVoice, kThird };

// The getter and setter are member pointers, called on the profile with ->*. A further slider
// needs a row in the table and, if it is to be heard, a case in ApplyVolume.
struct TVolumeSlider {
    int32_t id;
    float (TBaseUserInfo::*get)() const;
    void (TBaseUserInfo::*set)(float);
    TVolumeKind kind;
};

// The profile's four volumes by slider id. The sound manager knows two kinds of sound
// lists, so the fourth volume is only kept in the profile.
constexpr TVolumeSlider kVolumeSliders[] = {
    {5, &TBaseUserInfo::GetMusicVolume, &TBaseUserInfo::SetMusicVolume, TVolumeKind::kMusic},
    {6, &TBaseUserInfo::GetSoundVolume, &TBaseUserInfo::SetSoundVolume, TVolumeKind::kSound},
    {9, &TBaseUserInfo::GetVoiceVolume, &TBaseUserInfo::SetVoiceVolume, TVolumeKind::kVoice},
    {10, &TBaseUserInfo::GetFourthVolume, &TBaseUserInfo::SetFourthVolume, TVolumeKind::kThird},
};

// Null for an id outside the table: 9 finds the voice row, 7 finds nothing.
const TVolumeSlider* FindVolumeSlider(int32_t id) {
    for (const TVolumeSlider& row : kVolumeSliders) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

void ApplyVolume(TVolumeKind kind, float value) {
    TSoundManager* sound = GetSoundManager();
    switch (kind) {
        case TVolumeKind::kMusic:
            sound->SetMusicVolume(value);
            break;
        case TVolumeKind::kSound:
            // The flag picks the sound list: false for the ordinary sounds, true for the voices.
            sound->SetSoundVolume(value, false);
            break;
        case TVolumeKind::kVoice:
            sound->SetSoundVolume(value, true);
            break;
        case TVolumeKind::kThird:
            break;
    }
}

bool SettingsFullscreen() {
    TMySettings* settings = GetSettings();
    return settings != nullptr && settings->IsFullscreen();
}

}  // namespace

TOptionsWindow::TOptionsWindow(const std::string& path, TFlyWindowListener* listener) : TFlyWindow(listener, path) {
    mId = kWindowId;
}

TOptionsWindow::~TOptionsWindow() {
    // StopMusic names no track, so the flag is what keeps music that was playing before the dialog
    // from being cut off.
    if (mMusicStartedHere && SoundManagerExists()) GetSoundManager()->StopMusic();
}

void TOptionsWindow::LoadFromXml(const std::string& path, bool loadFile) {
    TFlyWindow::LoadFromXml(path, loadFile);
    mFullscreen = FindControl<TMyButton>(*this, "fullscreen");
    mWidescreen = FindControl<TMyButton>(*this, "widescreen");
    mCustomCursor = FindControl<TMyButton>(*this, "customcursor");
    mMenu = FindControl<TMyButton>(*this, "menu");
    mDifficulty = FindControl<TMyButton>(*this, "difficulty");
    mOk = FindControl<TMyButton>(*this, "ok");

    TMySettings* settings = GetSettings();
    if (mFullscreen != nullptr) mFullscreen->SetChecked(SettingsFullscreen());
    // The box speaks of wide screens, the stored flag of narrow ones.
    if (mWidescreen != nullptr) mWidescreen->SetChecked(settings != nullptr && !settings->IsNarrowScreen());
    if (mCustomCursor != nullptr) mCustomCursor->SetChecked(GameCursorsExist() && GetGameCursors()->IsCustomMode());

    TUserInfo* profile = GetUserInfo();
    for (const TVolumeSlider& row : kVolumeSliders) {
        // A row whose slider is absent, or whose id belongs to another kind of control, is
        // skipped: dynamic_cast gives null in both cases.
        if (auto* slider = dynamic_cast<TBaseSlider*>(FindChildById(row.id))) slider->SetSliderPos((profile->*row.get)());
    }
}

bool TOptionsWindow::Update(float seconds) {
    const bool finished = TFlyWindow::Update(seconds);
    // Taken from the settings on every update, so the mark shows the real mode even when a click
    // has turned it and the mode did not follow.
    if (mFullscreen != nullptr) mFullscreen->SetChecked(SettingsFullscreen());
    return finished;
}

void TOptionsWindow::OnBeforeClick(int32_t, TMyWindow*, int32_t buttonId, TMyButton*, bool* allow) {
    mResult = buttonId;
    if (allow != nullptr) *allow = true;
    // Only leaving full screen can be refused; other buttons, and the way into full screen, pass
    // with the true set above.
    if (buttonId != kFullscreenId || !SettingsFullscreen()) return;
    // A desktop 600 pixels high falls through to the refusal, one of 768 returns here and the
    // click goes on.
    if (gDisplay.desktopHeight > kSmallestWindowedDesktopHeight) return;
    if (allow != nullptr) *allow = false;
    ShowMessageBoxWindow(nullptr, "", "wrongresolution", -1, false);
}

void TOptionsWindow::OnClick(int32_t, TMyWindow*, int32_t buttonId, TMyButton* button) {
    // Controls missing from the description leave null members. Without this test a null button
    // would equal a missing mMenu and close the dialog.
    if (button == nullptr) return;
    if (button == mMenu) {
        Close(buttonId);
    } else if (button == mOk) {
        if (TMySettings* settings = GetSettings()) settings->SaveProfile();
        Close(buttonId);
    } else if (button == mFullscreen) {
        if (TMySettings* settings = GetSettings()) settings->ToggleFullscreen();
    } else if (button == mCustomCursor) {
        const bool custom = mCustomCursor->IsChecked();
        if (GameCursorsExist()) GetGameCursors()->SetSystemMode(custom);
        if (TMySettings* settings = GetSettings()) settings->SetCustomCursor(custom);
    }
}

void TOptionsWindow::OnSliderChanged(int32_t id, float value, TBaseSlider*) {
    const TVolumeSlider* row = FindVolumeSlider(id);
    if (row == nullptr) return;
    // Music starts only for the music slider and only in silence. The flag set with it tells the
    // destructor to stop the track again.
    if (row->kind == TVolumeKind::kMusic && !GetSoundManager()->IsAnyMusicPlaying()) {
        GetSoundManager()->PlayMusic("mainmenu");
        mMusicStartedHere = true;
    }
    (GetUserInfo()->*row->set)(value);
    ApplyVolume(row->kind, value);
}

void ShowOptionsWindow(TFlyWindowListener* listener) {
    GetWindowManager()->AddTopWindow(MakeWindow<TOptionsWindow>("ui/options.xml", listener).release(), 0.0f);
}
