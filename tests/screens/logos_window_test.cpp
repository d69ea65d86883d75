// The splash screens: which images are shown, the timeline of each (fade in, stay and
// grow, fade out, pause), a click that cuts one short, and the main menu after the last.

#include <gtest/gtest.h>

#include <filesystem>

#include "screens/logos_window.h"
#include "screens/main_menu.h"
#include "screens/menu_fixture.h"

namespace {

class LogosWindowTest : public menutest::MenuTest {
protected:
    void Splash(const std::string& name) {
        SavePng("assets/branding/" + name, 64, 32, [](int, int) { return 0xFF5FD1C4u; });
    }
    TLogosWindow* Show() {
        auto* logos = MakeWindow<TLogosWindow>().release();
        Manager()->ShowWindow(logos, false, 0);
        return logos;
    }
    // Updates of 16 ms for that long, the window drawn once first.
    void Play(TLogosWindow& logos, float seconds) {
        logos.Draw();
        Pump(seconds);
    }
    bool MainMenuShown() {
        const std::vector<TMyWindow*>& stack = Manager()->GetMainStack();
        return !stack.empty() && stack.back()->GetId() == TMainMenu::kWindowId;
    }
};

TEST_F(LogosWindowTest, TheImagesAreNumberedFromOneAndAJpegWinsOverAPng) {
    Splash("splash1.png");
    Splash("splash3.png");
    EXPECT_EQ(FindSplashImages(), std::vector<std::string>{"branding/splash1.png"});
    Splash("splash2.png");
    Box().WriteFile("assets/branding/splash2.jpg", "");
    EXPECT_EQ(FindSplashImages(), (std::vector<std::string>{"branding/splash1.png", "branding/splash2.jpg",
                                                            "branding/splash3.png"}));
    std::filesystem::remove(Box().Path("assets/branding/splash1.png"));
    EXPECT_TRUE(FindSplashImages().empty());
}

TEST_F(LogosWindowTest, NothingStartsBeforeTheWindowIsDrawn) {
    Splash("splash1.png");
    TLogosWindow* logos = Show();
    EXPECT_EQ(logos->GetId(), -1);
    EXPECT_EQ(logos->GetWidth(), 1366);
    Pump(10.0f);
    EXPECT_EQ(logos->GetState(), TLogosWindow::kWaiting);
    EXPECT_EQ(logos->GetIndex(), -1);
}

TEST_F(LogosWindowTest, AnImageFadesInStaysGrowingFadesOutAndTheLastIsFollowedAtOnceByTheMainMenu) {
    Splash("splash1.png");
    TLogosWindow* logos = Show();
    Play(*logos, 0.5f);
    EXPECT_EQ(logos->GetIndex(), 0);
    EXPECT_EQ(logos->GetState(), TLogosWindow::kFadingIn);
    EXPECT_GT(logos->GetImage().GetAlpha(), 0.2f);
    EXPECT_LT(logos->GetImage().GetAlpha(), 0.8f);
    Pump(0.6f);
    EXPECT_EQ(logos->GetState(), TLogosWindow::kShown);
    EXPECT_FLOAT_EQ(logos->GetImage().GetScaleX(), 1.0f);
    // The second half of the stay grows the image, and on through the fade-out.
    Pump(1.5f);
    EXPECT_EQ(logos->GetState(), TLogosWindow::kShown);
    EXPECT_GT(logos->GetImage().GetScaleX(), 1.0f);
    Pump(0.6f);
    EXPECT_EQ(logos->GetState(), TLogosWindow::kFadingOut);
    const float grown = logos->GetImage().GetScaleX();
    Pump(0.5f);
    EXPECT_GT(logos->GetImage().GetScaleX(), grown);
    EXPECT_FALSE(MainMenuShown());
    // Faded out after 4 s in all: the last image needs no pause before the menu.
    Pump(0.55f);
    EXPECT_EQ(logos->GetIndex(), TLogosWindow::kDone);
    EXPECT_NE(Manager()->GetCurrentFader(), nullptr);
    Pump(1.5f);
    EXPECT_TRUE(MainMenuShown());
}

TEST_F(LogosWindowTest, TwoImagesArePartedByAHalfSecondPause) {
    Splash("splash1.png");
    Splash("splash2.png");
    TLogosWindow* logos = Show();
    Play(*logos, 4.2f);
    EXPECT_EQ(logos->GetIndex(), 0);
    EXPECT_EQ(logos->GetState(), TLogosWindow::kFadedOut);
    Pump(0.4f);
    EXPECT_EQ(logos->GetIndex(), 1);
    EXPECT_EQ(logos->GetState(), TLogosWindow::kFadingIn);
}

TEST_F(LogosWindowTest, AClickDuringTheFadeInStartsAHalfSecondFadeOutFromFullAlpha) {
    Splash("splash1.png");
    Splash("splash2.png");
    TLogosWindow* logos = Show();
    Play(*logos, 0.3f);
    ASSERT_EQ(logos->GetState(), TLogosWindow::kFadingIn);
    ClickAt(683, 384);
    EXPECT_EQ(logos->GetState(), TLogosWindow::kFadingOut);
    EXPECT_FLOAT_EQ(logos->GetImage().GetAlpha(), 1.0f);
    Pump(0.55f);
    EXPECT_EQ(logos->GetState(), TLogosWindow::kFadedOut);
    Pump(0.5f);
    EXPECT_EQ(logos->GetIndex(), 1);
    // A click once the image fades out changes nothing.
    Pump(3.1f);
    ASSERT_EQ(logos->GetState(), TLogosWindow::kFadingOut);
    ClickAt(683, 384);
    EXPECT_EQ(logos->GetState(), TLogosWindow::kFadingOut);
    EXPECT_LT(logos->GetImage().GetAlpha(), 1.0f);
}

TEST_F(LogosWindowTest, WithoutImagesTheMainMenuFollowsTheFirstFrame) {
    TLogosWindow* logos = Show();
    EXPECT_TRUE(logos->GetEntries().empty());
    Play(*logos, 1.5f);
    EXPECT_TRUE(MainMenuShown());
}

}  // namespace
