/*
 * Lets the player choose a preset difficulty or set three custom values, and writes nothing to the
 * profile until OK. LoadFromXml finds the controls, sets the slider ranges, then calls ShowValues
 * and ShowMode to display the profile's choice. Clicks and slider moves change just mMode and the
 * controls, so the controls themselves hold the custom values until Apply reads them back. The
 * table kCustomSettings ties a row of controls to its range and its field in the record.
 */
#include "screens/select_difficulty_mode_window.h"

#include "data/string_utils.h"
#include "game/difficulty.h"
#include "game/settings.h"
#include "game/user_info.h"
#include "screens/screen_controls.h"
#include "screens/screen_flow.h"
#include "ui/base_slider.h"
#include "ui/my_button.h"
#include "ui/simple_text_image.h"
#include "ui/window_manager.h"

namespace {

// The mode check boxes; mode m is the box with id m + 1.
constexpr const char* kModeButtonNames[] = {"casualcb", "normalcb", "expertcb", "customcb"};
// The text keys of the preset labels, followed by the label's number from 1.
constexpr const char* kPresetTextKeys[] = {"dif_casual", "dif_normal", "dif_expert"};

// One custom row as data. The member pointers let the same loops read a range from the ranges
// object and read or write a field of whichever record is at hand.
struct TCustomSetting {
    const char* check;
    int32_t checkId;
    const char* label;
    const char* slider;
    int32_t TDifficultyRanges::*min;
    int32_t TDifficultyRanges::*max;
    int32_t TBasePaintByNumberSettings::*field;
};

// Row i here belongs to mCustom[i], and the loops run over mCustom.size(), which is 3: a row added
// here also needs that array enlarged.
constexpr TCustomSetting kCustomSettings[] = {
    {"colorfillrechargebtn", 103, "colorfillrechargelbl", "colorfillrechargesld", &TDifficultyRanges::fillRechargeMin,
     &TDifficultyRanges::fillRechargeMax, &TBasePaintByNumberSettings::fillColorRecharge},
    {"errorsbtn", 102, "errorlblvle", "errorssld", &TDifficultyRanges::errorsMin, &TDifficultyRanges::errorsMax,
     &TBasePaintByNumberSettings::maxErrorsCount},
    {"usetimerbtn", 101, "usetimerlblvle", "usetimersld", &TDifficultyRanges::secsPerCellMin,
     &TDifficultyRanges::secsPerCellMax, &TBasePaintByNumberSettings::useTimer},
};

// A value of 0 means switched off.
void ShowValueLabel(TSimpleTextImage* label, int32_t value) {
    if (label == nullptr) return;
    if (value != 0) {
        label->SetText(FormatString("%d", value));
    } else {
        label->SetTextKey("off_txt");
    }
}

bool IsChecked(const TMyButton* button) { return button != nullptr && button->IsChecked(); }

// The cast drops the fraction, so 7.9 gives 7. A missing slider gives 0, the value for off.
int32_t SliderValue(const TBaseSlider* slider) { return slider != nullptr ? static_cast<int32_t>(slider->GetValue()) : 0; }

// Modes double as preset indexes, so kCustom (3) picks the fourth entry. Null for an index outside
// the list; the sign is tested before the cast, which would turn -1 into a huge number.
const TBasePaintByNumberSettings* FindPreset(int32_t index) {
    const std::vector<TBasePaintByNumberSettings>& presets = GetDifficultyRanges()->presets;
    return index >= 0 && static_cast<size_t>(index) < presets.size() ? &presets[static_cast<size_t>(index)] : nullptr;
}

void TellBoardSettingsChanged() {
    if (TBaseUserInfoListener* listener = GetUserInfo()->GetListener()) listener->OnSettingsChanged();
}

}  // namespace

TSelectDifficultyModeWindow::TSelectDifficultyModeWindow(TFlyWindowListener* listener)
    : TFlyWindow(listener, "ui/selectdifficultymode.xml") {
    mId = kWindowId;
}

TSelectDifficultyModeWindow::~TSelectDifficultyModeWindow() = default;

void TSelectDifficultyModeWindow::LoadFromXml(const std::string& path, bool loadFile) {
    TFlyWindow::LoadFromXml(path, loadFile);
    TUserInfo* profile = GetUserInfo();
    mRecord = profile->GetPaintSettings();
    const int32_t index = profile->GetDifficultyPreset();
    // mMode must stay within 0 to 3 because it indexes the tables; index is kept unclamped for the
    // kNoPreset test below.
    mMode = index >= kCasual && index <= kCustom ? index : kCasual;

    for (size_t m = 0; m < mModeButtons.size(); ++m) mModeButtons[m] = FindControl<TMyButton>(*this, kModeButtonNames[m]);
    mPresetLabels.clear();
    // Labels count from usual1 and the first gap ends the search: with usual1, usual2 and usual4,
    // two are kept.
    for (int32_t n = 1;; ++n) {
        auto* label = FindControl<TSimpleTextImage>(*this, FormatString("usual%d", n));
        if (label == nullptr) break;
        mPresetLabels.push_back(label);
    }
    const TDifficultyRanges* ranges = GetDifficultyRanges();
    for (size_t i = 0; i < mCustom.size(); ++i) {
        const TCustomSetting& setting = kCustomSettings[i];
        TCustomControls& controls = mCustom[i];
        controls.check = FindControl<TMyButton>(*this, setting.check);
        controls.label = FindControl<TSimpleTextImage>(*this, setting.label);
        controls.slider = FindControl<TBaseSlider>(*this, setting.slider);
        controls.min = ranges->*setting.min;
        controls.max = ranges->*setting.max;
        if (controls.slider != nullptr) {
            controls.slider->SetRange(static_cast<float>(controls.min), static_cast<float>(controls.max));
        }
    }

    const TBasePaintByNumberSettings* customDefaults = FindPreset(kCustom);
    // ShowValues goes first: it sets the check boxes that ShowMode reads to decide which sliders
    // are visible.
    ShowValues(index == TUserInfo::kNoPreset && customDefaults != nullptr ? *customDefaults : mRecord);
    ShowMode(mMode);
}

void TSelectDifficultyModeWindow::ShowValues(const TBasePaintByNumberSettings& record) {
    for (size_t i = 0; i < mCustom.size(); ++i) {
        const TCustomControls& controls = mCustom[i];
        const int32_t value = record.*kCustomSettings[i].field;
        if (controls.check != nullptr) controls.check->SetChecked(value != 0);
        ShowControl(controls.slider, value != 0);
        if (controls.slider != nullptr) {
            const int32_t span = controls.max - controls.min;
            // The slider takes its place as a fraction of the range: with 5 to 25, a value of 10
            // gives 5 / 20 = 0.25. An empty range would divide by zero, hence the fixed 0.
            controls.slider->SetSliderPos(span != 0 ? static_cast<float>(value - controls.min) / static_cast<float>(span)
                                                    : 0.0f);
        }
        ShowValueLabel(controls.label, value);
    }
}

void TSelectDifficultyModeWindow::ShowMode(int32_t mode) {
    for (size_t m = 0; m < mModeButtons.size(); ++m) {
        if (mModeButtons[m] != nullptr) mModeButtons[m]->SetChecked(static_cast<int32_t>(m) == mode);
    }
    const bool custom = mode == kCustom;
    for (const TCustomControls& controls : mCustom) {
        ShowControl(controls.check, custom);
        ShowControl(controls.label, custom);
        ShowControl(controls.slider, custom && IsChecked(controls.check));
    }
    for (size_t i = 0; i < mPresetLabels.size(); ++i) {
        ShowControl(mPresetLabels[i], !custom);
        // Mode 1 and i = 0 give "dif_normal1". Without the test, kCustom would index past the
        // three preset keys.
        if (!custom) mPresetLabels[i]->SetTextKey(FormatString("%s%zu", kPresetTextKeys[mode], i + 1));
    }
}

void TSelectDifficultyModeWindow::OnClick(int32_t, TMyWindow*, int32_t buttonId, TMyButton*) {
    if (buttonId >= 1 && buttonId <= kModeCount) {
        mMode = buttonId - 1;
        ShowMode(mMode);
        return;
    }
    for (size_t i = 0; i < mCustom.size(); ++i) {
        if (kCustomSettings[i].checkId != buttonId) continue;
        const TCustomControls& controls = mCustom[i];
        const bool on = IsChecked(controls.check);
        ShowControl(controls.slider, on);
        // Hiding leaves the slider's value alone, so ticking the box again brings back the number
        // it had before.
        ShowValueLabel(controls.label, on ? SliderValue(controls.slider) : 0);
        return;
    }
    if (buttonId == kCancelId) {
        Close(kCancelId);
    } else if (buttonId == kOkId) {
        Close(kOkId);
        Apply();
    }
}

void TSelectDifficultyModeWindow::OnSliderChanged(int32_t, float value, TBaseSlider* slider) {
    for (const TCustomControls& controls : mCustom) {
        // The null test keeps a null slider from matching a row whose slider was not found. The
        // value is cut to a whole number as in SliderValue, so the label shows what Apply would
        // store.
        if (controls.slider == slider && slider != nullptr) ShowValueLabel(controls.label, static_cast<int32_t>(value));
    }
}

void TSelectDifficultyModeWindow::Apply() {
    TUserInfo* profile = GetUserInfo();
    TBasePaintByNumberSettings& record = profile->GetPaintSettings();
    if (mMode == kCustom) {
        for (size_t i = 0; i < mCustom.size(); ++i) {
            const TCustomControls& controls = mCustom[i];
            // Custom mode writes these fields and leaves the rest of the record as it was, whereas
            // a preset replaces the whole record.
            record.*kCustomSettings[i].field = IsChecked(controls.check) ? SliderValue(controls.slider) : 0;
        }
        // The timer's slider is the seconds per cell its label names: the clock counts them.
        if (record.useTimer != 0) record.secsPerOneCell = static_cast<float>(record.useTimer);
    } else if (const TBasePaintByNumberSettings* preset = FindPreset(mMode)) {
        record = *preset;
    }
    TellBoardSettingsChanged();
    profile->SetDifficultyPreset(mMode);
    // Saved last, so that both the new values and the preset index are in the profile by then.
    if (TMySettings* settings = GetSettings()) settings->SaveProfile();
}

void ShowSelectDifficultyModeWindow(TFlyWindowListener* listener) {
    GetWindowManager()->AddTopWindow(MakeWindow<TSelectDifficultyModeWindow>(listener).release(), 0.0f);
}
