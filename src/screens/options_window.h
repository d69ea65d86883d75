#pragma once
// TOptionsWindow: the options dialog of the main menu and the game menu. Its check boxes
// switch full screen and the game's drawn cursors, and its sliders set the music volume
// and the sound volumes, which the player hears at once. "ok" saves the profile before the
// dialog closes; "menu" closes it without saving, so the volumes stay changed only for
// this run.
//
// Full screen cannot be left on a desktop 600 pixels tall or less: no window of the game's
// shape fits there, so the click is refused with a message instead. The desktop height is
// the one the application took once at start-up.
//
// Music that the dialog started itself (moving the music slider while nothing plays, so
// that the player hears the volume) stops again when the dialog goes.

#include <cstdint>
#include <string>

#include "ui/fly_window.h"

class TBaseSlider;
class TMyButton;

class TOptionsWindow : public TFlyWindow {
public:
    static constexpr int32_t kWindowId = 24;
    // The full-screen check box's id.
    static constexpr int32_t kFullscreenId = 2;
    // Below or at this desktop height the game stays full screen.
    static constexpr int32_t kSmallestWindowedDesktopHeight = 600;

    // Id 24; the callers pass "ui/options.xml".
    TOptionsWindow(const std::string& path, TFlyWindowListener* listener);
    ~TOptionsWindow() override;

    // The description, then the controls take the settings' and the profile's values.
    void LoadFromXml(const std::string& path, bool loadFile) override;
    // The full-screen check follows the settings again: the mode can change meanwhile.
    bool Update(float seconds) override;
    void OnBeforeClick(int32_t parentId, TMyWindow* parent, int32_t buttonId, TMyButton* button,
                       bool* allow) override;
    void OnClick(int32_t parentId, TMyWindow* parent, int32_t buttonId, TMyButton* button) override;
    void OnSliderChanged(int32_t id, float value, TBaseSlider* slider) override;

    bool IsMusicStartedHere() const { return mMusicStartedHere; }

private:
    TMyButton* mFullscreen = nullptr;
    TMyButton* mWidescreen = nullptr;
    TMyButton* mCustomCursor = nullptr;
    TMyButton* mMenu = nullptr;
    TMyButton* mDifficulty = nullptr;
    TMyButton* mOk = nullptr;
    bool mMusicStartedHere = false;
};
