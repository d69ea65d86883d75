// The tutorial window: one window for every tip, shown once per player over the screen
// that asks for it, letting the pointer hover that screen but keeping the clicks that
// dismiss it, and surviving the closing of every dialog.
#include "screens/tutorial_window.h"

#include <gtest/gtest.h>

#include "game/profile_keys.h"
#include "screens/screens_fixture.h"
#include "ui/my_button.h"
#include "ui/simple_text_image.h"

namespace {

using screenstest::ScreensTest;

class TTipLog : public TMyTutorialWindowListener {
public:
    void OnTutorialDone(const std::string& key) override { done.push_back(key); }
    std::vector<std::string> done;
};

class TutorialWindowTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        ASSERT_TRUE(mArt) << "the build stages the pictures and fonts before the screens' tests";
        // Tips of every kind beside the game's own.
        Box().WriteFile("assets/ui/testtips.xml",
                        "<i><object name=\"TipFast\" type=\"tutorial\" statestr=\"TipFast\" x=\"683\" y=\"600\""
                        " text1=\"TipHintText\" hide_fast=\"1\" showskipbtn=\"0\" clicktocontinue=\"0\"/>"
                        "<object name=\"TipFinal\" type=\"tutorial\" statestr=\"TipFinal\" x=\"683\" y=\"600\""
                        " text1=\"TipHintText\" finalize=\"1\">"
                        "<arrow x=\"10\" y=\"20\" image=\"textures/gui/badge\" scale=\"1\" scalemin=\"0.8\""
                        " scalemax=\"1.2\" scaletime=\"0.5\" alphamin=\"-1\"/></object></i>");
        ASSERT_TRUE(GlobalUIHolder().LoadFile("ui/testtips.xml"));
        mScreen = new TProbeWindow("map", &mCalls, 0, 0, 1366, 768);
        mScreen->SetId(6);
        mControl = new TProbeWindow("control", &mCalls, 600, 300, 100, 60, mScreen);
        Manager()->ShowWindow(mScreen, false, 0);
        GetSettings()->AddUser("Anna");
    }
    TMyTutorialWindow* Tip() { return GetTutorialWindow(); }
    bool TipListed() {
        for (TMyWindow* window : Manager()->GetTopList()) {
            if (window == Tip()) return true;
        }
        return false;
    }
    void ShowAndSettle(const std::string& key, bool record = true, int32_t target = 6) {
        ShowTutorialHint(key, record, target, "showtutorial");
        ASSERT_TRUE(TipListed()) << key;
        RunUntilShown(*Tip());
    }
    // A click on the middle of the probe control, under the tip's rectangle or not.
    void ClickControl() { ClickAt(650, 330); }

    TCallLog mCalls;
    TProbeWindow* mScreen = nullptr;
    TProbeWindow* mControl = nullptr;
};

TEST_F(TutorialWindowTest, ATipShowsOncePerPlayerAndTheNextClickDismissesIt) {
    ShowAndSettle(kTipMapClickToPlay);
    EXPECT_EQ(Tip()->GetId(), kTutorialWindowId);
    EXPECT_EQ(Tip()->GetTipKey(), kTipMapClickToPlay);
    EXPECT_EQ(Tip()->GetText1()->GetText(), GetTerminology()->GetTextW("TipMapClickToPlayText"));
    EXPECT_TRUE(Tip()->GetText2()->IsVisible());
    EXPECT_TRUE(Tip()->GetSkipButton()->IsVisible());
    // It rests at its box's point.
    EXPECT_EQ(Tip()->GetCenterX(), 433);
    EXPECT_EQ(Tip()->GetCenterY(), 90);
    ClickAt(1000, 700);
    EXPECT_TRUE(GetUserInfo()->HasPair(kProfileHelpShown, kTipMapClickToPlay));
    Run(2);
    EXPECT_FALSE(TipListed());
    ShowTutorialHint(kTipMapClickToPlay, true, 6, "");
    EXPECT_FALSE(TipListed());
    // Another player has not seen it.
    GetSettings()->AddUser("Boris");
    ShowTutorialHint(kTipMapClickToPlay, true, 6, "");
    EXPECT_TRUE(TipListed());
}

TEST_F(TutorialWindowTest, ATipNotRecordedShowsEveryTime) {
    for (int i = 0; i < 2; ++i) {
        ShowAndSettle(kTipMapLockedCities, false);
        ClickAt(1000, 700);
        Run(2);
        EXPECT_FALSE(TipListed());
    }
    EXPECT_FALSE(GetUserInfo()->HasPair(kProfileHelpShown, kTipMapLockedCities));
}

TEST_F(TutorialWindowTest, ASecondTipWaitsWhileOneShowsButReplacesOneStillAtAlphaZero) {
    ShowTutorialHint(kTipMapClickToPlay, true, 6, "");
    // The same frame: the first has not faded in yet, so the second takes its place.
    ShowTutorialHint(kTipMapClickToNextStage, true, 6, "");
    EXPECT_EQ(Tip()->GetTipKey(), kTipMapClickToNextStage);
    EXPECT_EQ(std::count(Manager()->GetTopList().begin(), Manager()->GetTopList().end(), Tip()), 1);
    Run(5);
    ASSERT_GT(Tip()->GetAlpha(), 0.0f);
    ShowTutorialHint(kTipHint, true, -1, "");
    EXPECT_EQ(Tip()->GetTipKey(), kTipMapClickToNextStage);
}

TEST_F(TutorialWindowTest, TheTipSurvivesClosingEveryTopWindow) {
    ShowAndSettle(kTipMapClickToPlay);
    Manager()->CloseAllTopWindows();
    EXPECT_TRUE(TutorialWindowExists());
    EXPECT_FALSE(TipListed());
    ShowAndSettle(kTipMapClickToNextStage);
    EXPECT_EQ(Tip()->GetTipKey(), kTipMapClickToNextStage);
}

TEST_F(TutorialWindowTest, ATipThatHidesFastLeavesTheTopList) {
    TTipLog log;
    GetTutorialWindowFor(&log);
    ShowAndSettle("TipFast");
    EXPECT_FALSE(Tip()->GetSkipButton()->IsVisible());
    EXPECT_FALSE(Tip()->GetText2()->IsVisible());
    ClickAt(100, 100);
    EXPECT_EQ(Tip()->GetAlpha(), 0.0f);
    Run(1);
    EXPECT_FALSE(TipListed());
    ASSERT_FALSE(log.done.empty());
    EXPECT_EQ(log.done.front(), "TipFast");
    // The next tip shows as usual.
    ShowAndSettle(kTipMapClickToPlay);
    GetTutorialWindowFor(nullptr);
}

TEST_F(TutorialWindowTest, AClickThatDismissesATipReachesNothingUnderItWhileThePointerStillHovers) {
    // On the screen's control, and where the screen has none.
    const struct {
        const char* tip;
        int32_t x, y;
        const char* hover;
    } cases[] = {{kTipMapClickToPlay, 650, 330, "control move 50,30"},
                 {kTipMapClickToNextStage, 1000, 600, "map move 1000,600"}};
    for (const auto& [tip, x, y, hover] : cases) {
        ShowAndSettle(tip);
        mCalls.clear();
        ClickAt(x, y);
        // The pointer's move reaches the screen and its control under the tip ...
        EXPECT_NE(std::find(mCalls.begin(), mCalls.end(), hover), mCalls.end()) << tip;
        // ... the press and the release are the tip's alone.
        for (const std::string& call : mCalls) {
            EXPECT_EQ(call.find(" down"), std::string::npos) << call;
            EXPECT_EQ(call.find(" up"), std::string::npos) << call;
        }
        EXPECT_TRUE(Tip()->IsDone());
        Run(2);
        EXPECT_FALSE(TipListed());
    }
}

TEST_F(TutorialWindowTest, ATargetThatWentAwayIsNoLongerTold) {
    ShowAndSettle(kTipMapClickToPlay);
    delete Manager()->RemoveWindow(mScreen);
    mScreen = nullptr;
    EXPECT_EQ(Tip()->GetTarget(), nullptr);
    mCalls.clear();
    ClickControl();
    EXPECT_TRUE(mCalls.empty());
    EXPECT_TRUE(Tip()->IsDone());
}

TEST_F(TutorialWindowTest, TheSkipButtonAndAFinalizingTipCloseTheTipWithPulsingPictures) {
    TTipLog log;
    GetTutorialWindowFor(&log);
    ShowAndSettle("TipFinal");
    ASSERT_EQ(Tip()->GetHintItems().size(), 1u);
    const TTutorialHintItem& item = *Tip()->GetHintItems()[0];
    EXPECT_FLOAT_EQ(item.GetAlpha().GetValue(), 1.0f);
    const float scale = item.GetScale().GetValue();
    Run(3);
    EXPECT_NE(item.GetScale().GetValue(), scale);
    EXPECT_TRUE(Tip()->IsFinalize());
    Click(*Tip(), "skiptutorial");
    EXPECT_EQ(log.done.size(), 1u);
    Run(40);
    EXPECT_FALSE(TipListed());
    // A key without a box: an empty tip, still dismissed by the next click.
    ShowAndSettle("NoSuchTip");
    EXPECT_TRUE(Tip()->GetText1()->GetText().empty());
    EXPECT_FALSE(Tip()->GetSkipButton()->IsVisible());
    ClickAt(100, 100);
    Run(2);
    EXPECT_FALSE(TipListed());
    GetTutorialWindowFor(nullptr);
}

TEST_F(TutorialWindowTest, TheTipDrawsItsNoteOverTheScreen) {
    ShowAndSettle(kTipMapClickToPlay);
    const std::vector<uint32_t> pixels = DrawScreen("tutorial");
    // The teal ribbon at the note's left edge.
    const uint32_t ribbon = PixelAt(pixels, Tip()->GetX() + 30, Tip()->GetY() + 140);
    EXPECT_GT(ribbon & 0xFF, (ribbon >> 16) & 0xFF);
}

}  // namespace
