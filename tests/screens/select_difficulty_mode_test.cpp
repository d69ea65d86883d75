// The difficulty dialog: the mode a profile opens on, the custom values and their
// switches, what OK stores and tells the board, Cancel, empty ranges and missing presets.

#include <gtest/gtest.h>

#include "screens/menu_fixture.h"
#include "screens/select_difficulty_mode_window.h"
#include "ui/base_slider.h"
#include "ui/my_button.h"
#include "ui/simple_text_image.h"

namespace {

class TSettingsListener : public TBaseUserInfoListener {
public:
    void OnSettingsChanged() override { ++changes; }
    int changes = 0;
};

class SelectDifficultyModeTest : public menutest::MenuTest {
protected:
    enum : size_t { kRecharge = 0, kErrors = 1, kTimer = 2 };

    void SetUp() override {
        MenuTest::SetUp();
        ASSERT_TRUE(mArt) << "the build stages the pictures and fonts before the screens' tests";
        GetSettings()->AddUser("Rose");
        GetUserInfo()->SetListener(&mBoard);
    }
    void TearDown() override {
        GetUserInfo()->SetListener(nullptr);
        MenuTest::TearDown();
    }
    TSelectDifficultyModeWindow* Open() {
        auto* window = MakeWindow<TSelectDifficultyModeWindow>(&mLog).release();
        Manager()->AddTopWindow(window, 0.0f);
        RunUntilShown(*window);
        return window;
    }
    // OK or Cancel, and the dialog gone.
    void Finish(TSelectDifficultyModeWindow& window, const char* button) {
        Click(window, button);
        Pump(1.5f);
        EXPECT_TRUE(Manager()->GetTopList().empty());
    }
    static TMyButton* Button(TMyWindow& window, const char* name) { return dynamic_cast<TMyButton*>(window.FindChild(name)); }
    static std::u16string Label(TMyWindow& window, const char* name) {
        return dynamic_cast<TSimpleTextImage*>(window.FindChild(name))->GetText();
    }
    // The profile's record and preset as the file holds them.
    static TBasePaintByNumberSettings Stored(int32_t* preset) {
        GetUserInfo()->Reset();
        EXPECT_TRUE(GetSettings()->LoadProfile());
        *preset = GetUserInfo()->GetDifficultyPreset();
        return GetUserInfo()->GetPaintSettings();
    }

    TSettingsListener mBoard;
    screenstest::TResultLog mLog;
};

TEST_F(SelectDifficultyModeTest, ANewProfileOpensOnCasualWithTheCustomDefaultsInTheCustomControls) {
    ASSERT_EQ(GetUserInfo()->GetDifficultyPreset(), TUserInfo::kNoPreset);
    TSelectDifficultyModeWindow* window = Open();
    EXPECT_EQ(window->GetId(), TSelectDifficultyModeWindow::kWindowId);
    EXPECT_EQ(window->GetSelectedMode(), TSelectDifficultyModeWindow::kCasual);
    EXPECT_TRUE(Button(*window, "casualcb")->IsChecked());
    for (const char* other : {"normalcb", "expertcb", "customcb"}) EXPECT_FALSE(Button(*window, other)->IsChecked());
    // The preset's lines show; the custom group waits hidden, filled from the fourth preset
    // of settings.xml: recharge 60, errors 8, no timer.
    EXPECT_TRUE(window->FindChild("usual1")->IsVisible());
    EXPECT_EQ(dynamic_cast<TSimpleTextImage*>(window->FindChild("usual2"))->GetTextKey(), "dif_casual2");
    const auto& recharge = window->GetCustomControls(kRecharge);
    EXPECT_FALSE(recharge.check->IsVisible());
    EXPECT_TRUE(recharge.check->IsChecked());
    EXPECT_FLOAT_EQ(recharge.slider->GetSliderPos(), (60.0f - 30.0f) / (120.0f - 30.0f));
    EXPECT_EQ(Label(*window, "colorfillrechargelbl"), u"60");
    EXPECT_EQ(Label(*window, "errorlblvle"), u"8");
    EXPECT_FALSE(window->GetCustomControls(kTimer).check->IsChecked());
    EXPECT_EQ(Label(*window, "usetimerlblvle"), u"Off");

    Click(*window, "customcb");
    EXPECT_TRUE(recharge.check->IsVisible());
    EXPECT_TRUE(recharge.slider->IsVisible());
    EXPECT_FALSE(window->GetCustomControls(kTimer).slider->IsVisible());
    EXPECT_FALSE(window->FindChild("usual1")->IsVisible());
    DrawScreen("selectdifficultymode_custom");
}

TEST_F(SelectDifficultyModeTest, TheModesTextsPromiseNoMistakeLimitAndTheClockOnlyWhereItRuns) {
    // Reaching the error limit does nothing but light the last drop: no text may say that
    // mistakes are "allowed" up to it.
    const auto lower = [](std::u16string text) {
        for (char16_t& c : text) c = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
        return text;
    };
    const char* const modes[] = {"dif_casual", "dif_normal", "dif_expert"};
    const std::vector<TBasePaintByNumberSettings>& presets = GetDifficultyRanges()->presets;
    ASSERT_GE(presets.size(), 3u);
    for (size_t m = 0; m < 3; ++m) {
        const std::u16string text = lower(GetTerminology()->GetTextW(std::string(modes[m]) + "1") + u" " +
                                          GetTerminology()->GetTextW(std::string(modes[m]) + "2"));
        EXPECT_EQ(text.find(u"allowed"), std::u16string::npos) << modes[m];
        EXPECT_EQ(text.find(u"only"), std::u16string::npos) << modes[m];
        EXPECT_EQ(text.find(u"a clock runs") != std::u16string::npos, presets[m].useTimer != 0) << modes[m];
        EXPECT_EQ(text.find(u"drops count") != std::u16string::npos, presets[m].maxErrorsCount != 0) << modes[m];
    }
    EXPECT_EQ(lower(GetTerminology()->GetTextW("DifficultyErrors")).find(u"allowed"), std::u16string::npos);
}

TEST_F(SelectDifficultyModeTest, CustomStoresTheSlidersOfTheCheckedSettingsAndZeroForTheOthers) {
    GetUserInfo()->GetPaintSettings().secsPerOneCell = 3.5f;
    TSelectDifficultyModeWindow* window = Open();
    Click(*window, "customcb");
    const auto& errors = window->GetCustomControls(kErrors);
    errors.slider->SetSliderPos(1.0f);
    window->OnSliderChanged(202, errors.slider->GetValue(), errors.slider);
    EXPECT_EQ(Label(*window, "errorlblvle"), u"15");
    // The recharge switched off: its slider goes, its value reads "Off".
    Click(*window, "colorfillrechargebtn");
    EXPECT_FALSE(window->GetCustomControls(kRecharge).slider->IsVisible());
    EXPECT_EQ(Label(*window, "colorfillrechargelbl"), u"Off");
    // The timer switched on shows its slider's value.
    Click(*window, "usetimerbtn");
    EXPECT_TRUE(window->GetCustomControls(kTimer).slider->IsVisible());
    EXPECT_EQ(Label(*window, "usetimerlblvle"), u"2");
    Finish(*window, "ok");

    EXPECT_EQ(mBoard.changes, 1);
    ASSERT_EQ(mLog.results.size(), 1u);
    EXPECT_EQ(mLog.results[0].result, TSelectDifficultyModeWindow::kOkId);
    int32_t preset = -1;
    const TBasePaintByNumberSettings stored = Stored(&preset);
    EXPECT_EQ(preset, TSelectDifficultyModeWindow::kCustom);
    EXPECT_EQ(stored.fillColorRecharge, 0);
    EXPECT_EQ(stored.maxErrorsCount, 15);
    // The timer's slider names the seconds per cell the clock counts.
    EXPECT_EQ(stored.useTimer, 2);
    EXPECT_FLOAT_EQ(stored.secsPerOneCell, 2.0f);

    // Switched off, the timer stores 0 and the seconds stay.
    window = Open();
    Click(*window, "customcb");
    EXPECT_EQ(Label(*window, "usetimerlblvle"), u"2");
    Click(*window, "usetimerbtn");
    Finish(*window, "ok");
    const TBasePaintByNumberSettings off = Stored(&preset);
    EXPECT_EQ(off.useTimer, 0);
    EXPECT_FLOAT_EQ(off.secsPerOneCell, 2.0f);
}

TEST_F(SelectDifficultyModeTest, APresetStoresItsWholeRecordAndCancelOrAModeLeftUnconfirmedChangesNothing) {
    GetUserInfo()->SetDifficultyPreset(0);
    GetSettings()->SaveProfile();
    TSelectDifficultyModeWindow* window = Open();
    Click(*window, "customcb");
    Click(*window, "expertcb");
    EXPECT_EQ(dynamic_cast<TSimpleTextImage*>(window->FindChild("usual1"))->GetTextKey(), "dif_expert1");
    Click(*window, "normalcb");
    Finish(*window, "cancel");
    int32_t preset = -1;
    TBasePaintByNumberSettings stored = Stored(&preset);
    EXPECT_EQ(preset, 0);
    EXPECT_EQ(stored.fillColorRecharge, 30);
    EXPECT_EQ(mBoard.changes, 0);
    EXPECT_EQ(mLog.results.back().result, TSelectDifficultyModeWindow::kCancelId);

    window = Open();
    Click(*window, "expertcb");
    Finish(*window, "ok");
    stored = Stored(&preset);
    EXPECT_EQ(preset, TSelectDifficultyModeWindow::kExpert);
    // Its clock's seconds per cell, as the custom timer shows them.
    EXPECT_EQ(stored.useTimer, 2);
    EXPECT_EQ(stored.fillColorRecharge, 90);
    EXPECT_EQ(stored.maxErrorsCount, 5);
    EXPECT_FLOAT_EQ(stored.secsPerOneCell, 2.0f);
    EXPECT_EQ(mBoard.changes, 1);
}

TEST_F(SelectDifficultyModeTest, AnEmptyRangeStandsAtItsStartAndStoresTheRawPositionAndAMissingPresetKeepsTheRecord) {
    // Ranges whose minimum equals their maximum, and only the first two presets.
    Box().WriteFile("assets/settings.xml",
                    "<settings fillcolorrechargemin=\"50\" fillcolorrechargemax=\"50\" errorsmin=\"4\" errorsmax=\"4\""
                    " secsperonecellmin=\"3\" secsperonecellmax=\"3\">"
                    "<settings usetimer=\"0\" fillcolorrecharge=\"40\" maxerrorscount=\"0\"/>"
                    "<settings usetimer=\"0\" fillcolorrecharge=\"70\" maxerrorscount=\"9\"/></settings>");
    DestroyDifficultyTables();
    LoadDifficultyTables("settings.xml");
    GetUserInfo()->SetDifficultyPreset(3);
    GetUserInfo()->GetPaintSettings().fillColorRecharge = 77;
    GetUserInfo()->GetPaintSettings().maxErrorsCount = 6;
    TSelectDifficultyModeWindow* window = Open();
    for (size_t setting : {kRecharge, kErrors}) EXPECT_FLOAT_EQ(window->GetCustomControls(setting).slider->GetSliderPos(), 0.0f);
    window->GetCustomControls(kErrors).slider->SetSliderPos(1.0f);
    Finish(*window, "ok");
    int32_t preset = -1;
    TBasePaintByNumberSettings stored = Stored(&preset);
    EXPECT_EQ(stored.fillColorRecharge, 0);
    EXPECT_EQ(stored.maxErrorsCount, 1);

    // Expert is not in the file: the record stays as it is, the choice is kept.
    window = Open();
    Click(*window, "expertcb");
    Finish(*window, "ok");
    stored = Stored(&preset);
    EXPECT_EQ(preset, TSelectDifficultyModeWindow::kExpert);
    EXPECT_EQ(stored.fillColorRecharge, 0);
    EXPECT_EQ(stored.maxErrorsCount, 1);

    // A new profile with no custom defaults in the file shows its own record.
    GetUserInfo()->SetDifficultyPreset(TUserInfo::kNoPreset);
    window = Open();
    EXPECT_EQ(Label(*window, "errorlblvle"), u"1");
}

}  // namespace
