#pragma once
// TSelectDifficultyModeWindow: how demanding the painting is. The player picks one of the
// three presets of "settings.xml" (casual, normal, expert), each described by a few lines
// of text, or the custom mode, in which three values are set with sliders within the
// ranges of "settings.xml", each of which can be switched off (stored as 0). OK writes the
// choice into the profile, tells the board and saves; Cancel changes nothing.
//
// A profile in which no difficulty was chosen yet opens on casual, with the custom
// controls showing the custom defaults (the fourth preset). A slider whose range is empty
// stands at its start; a preset that "settings.xml" does not hold leaves the profile's
// values as they are.

#include <array>
#include <cstdint>
#include <vector>

#include "game/paint_settings.h"
#include "ui/fly_window.h"

class TBaseSlider;
class TMyButton;
class TSimpleTextImage;

class TSelectDifficultyModeWindow : public TFlyWindow, public TFlyWindowListener {
public:
    static constexpr int32_t kWindowId = 11;
    static constexpr int32_t kOkId = -1;
    static constexpr int32_t kCancelId = -2;
    enum : int32_t { kCasual = 0, kNormal = 1, kExpert = 2, kCustom = 3, kModeCount = 4 };

    // One of the three custom settings: its check box, value label and slider, and the
    // slider's range.
    struct TCustomControls {
        TMyButton* check = nullptr;
        TSimpleTextImage* label = nullptr;
        TBaseSlider* slider = nullptr;
        int32_t min = 0;
        int32_t max = 0;
    };

    // Id 11, from "ui/selectdifficultymode.xml".
    explicit TSelectDifficultyModeWindow(TFlyWindowListener* listener);
    ~TSelectDifficultyModeWindow() override;

    using TFlyWindow::OnHide;
    using TFlyWindow::OnShow;

    // The description, then the profile's choice shown.
    void LoadFromXml(const std::string& path, bool loadFile) override;
    void OnClick(int32_t parentId, TMyWindow* parent, int32_t buttonId, TMyButton* button) override;
    void OnSliderChanged(int32_t id, float value, TBaseSlider* slider) override;

    int32_t GetSelectedMode() const { return mMode; }
    const TCustomControls& GetCustomControls(size_t setting) const { return mCustom[setting]; }

private:
    void ShowValues(const TBasePaintByNumberSettings& record);
    void ShowMode(int32_t mode);
    // The choice into the profile, the board told, the profile saved.
    void Apply();

    int32_t mMode = kCasual;
    TBasePaintByNumberSettings mRecord;
    std::array<TMyButton*, kModeCount> mModeButtons{};
    std::vector<TSimpleTextImage*> mPresetLabels;
    std::array<TCustomControls, 3> mCustom{};
};
