#include <filesystem>

#include "board_fixture.h"
#include "gfx/timed_draw_list.h"
#include "ui/base_slider.h"
#include "ui/my_button.h"
#include "ui/my_image.h"
#include "ui/simple_text_image.h"

using namespace boardtest;

namespace {

class BoardPlayTest : public BoardTest {
protected:
    void TearDown() override {
        // The host leaves the main stack when a screen takes its place; it is ours then.
        if (!GetWindowManager()->Contains(mHost)) {
            DestroyBoard();
            delete mHost;
        }
        BoardTest::TearDown();
    }

    // Fills the regions of the selected colour, in order, until the picture is complete
    // (the table moves on to the next colour by itself).
    void PaintAll() {
        TColorByNumber& picture = Board()->GetPicture();
        for (int pass = 0; pass < 8 && !picture.IsComplete(); ++pass) {
            const auto& regions = picture.GetRegions();
            for (size_t i = 0; i < regions.size(); ++i) {
                if (!regions[i]->filled && regions[i]->colorIndex == picture.GetSelectedColor()) {
                    Click(OnRegion(static_cast<int>(i)));
                }
            }
        }
        ASSERT_TRUE(picture.IsComplete());
    }
    // Paints the picture and lets the caption run until the level-complete dialog opens.
    void FinishLevel() {
        PaintAll();
        Run(3.0f);
        ASSERT_NE(Board()->GetLevelCompleteWindow(), nullptr);
    }
    void ClickButton(TMyButton* button) {
        ASSERT_NE(button, nullptr);
        int32_t x = 0;
        int32_t y = 0;
        button->GetAbsolutePosition(x, y);
        Click(At(x + button->GetWidth() / 2, y + button->GetHeight() / 2));
    }
};

TEST_F(BoardPlayTest, ALevelIsPaintedClickByClickThroughTheWindowManagerToItsDialog) {
    TBoardMahjong* board = Play(0, 0);
    ASSERT_EQ(board->GetState(), kBoardPlaying);
    // The first entry finds the indices at 0, 0: the music starts from its first track.
    EXPECT_EQ(mSounds.music, std::vector<std::string>{"music1"});
    EXPECT_EQ(mSounds.musicRandom, std::vector<bool>{false});
    EXPECT_EQ(board->GetPicture().GetColorCount(), 2);
    EXPECT_EQ(board->GetPicture().GetViewRect().w, 200);
    ASSERT_EQ(board->GetColorTable().GetItems().size(), 2u);
    EXPECT_TRUE(board->GetColorTable().GetItems()[0].IsSelected());
    EXPECT_FALSE(board->GetColorTable().GetItems()[1].IsSelected());

    Click(OnRegion(2));  // colour 1 while colour 0 is selected
    EXPECT_EQ(mSounds.Count("wrongcolor"), 1);
    EXPECT_FALSE(RegionFilled(2));
    EXPECT_FALSE(std::filesystem::exists(ProgressFile("duo")));

    Click(OnRegion(0));
    EXPECT_TRUE(RegionFilled(0));
    EXPECT_EQ(mSounds.Count("fillcell"), 1);
    EXPECT_TRUE(std::filesystem::exists(ProgressFile("duo")));
    Click(OnRegion(1));
    EXPECT_EQ(mSounds.Count("fillcell"), 2);
    EXPECT_EQ(mSounds.Count("colorcomplete"), 1);
    EXPECT_EQ(board->GetPicture().GetSelectedColor(), 1);
    EXPECT_TRUE(board->GetColorTable().GetItems()[1].IsSelected());
    EXPECT_TRUE(board->GetColorTable().GetItems()[0].IsCompleted());

    Click(OnRegion(2));
    Click(OnRegion(3));
    EXPECT_TRUE(board->GetPicture().IsComplete());
    EXPECT_TRUE(board->IsLevelCompleteHandled());
    EXPECT_EQ(mSounds.Count("picturedone"), 1);  // the level's own sound
    EXPECT_EQ(Progress().flag1, 0);
    EXPECT_EQ(GetRewardStats().levelEnds, 1);
    EXPECT_EQ(board->GetStageAdvance(), 1);
    EXPECT_EQ(board->GetEffects().Size(), 1u);

    Run(3.0f);
    EXPECT_EQ(mSounds.Count("levelcomplete"), 1);
    ASSERT_EQ(mScreens->completeResults.size(), 1u);
    const TLevelResult& result = mScreens->completeResults[0];
    EXPECT_EQ(result.completed, 1);
    EXPECT_EQ(result.score, 100);
    // "complete,2hint,0error": the wrong colour cost the no-mistake star.
    EXPECT_EQ(result.starsEarned, 2);
    EXPECT_EQ(result.levelKey, "duo");
    EXPECT_EQ(result.gameType, 1);
    EXPECT_EQ(result.newBest, 1);
    EXPECT_TRUE(mScreens->completeRequests[0].nextLevelEnabled);
    EXPECT_EQ(board->GetState(), kBoardFinished);
    EXPECT_EQ(board->pauseCount, 1);
    ASSERT_NE(board->GetShadow(), nullptr);
    EXPECT_EQ(mScreens->tutorialCloses, 1);

    const TLevelRecord& record = Progress().levels[0];
    EXPECT_EQ(record.bestScore, 100);
    EXPECT_EQ(record.bestResult, 2);
    EXPECT_EQ(Progress().scoreTotal, 100);
    const TRewardConnector& rewards = GetRewardStats();
    EXPECT_EQ(rewards.levelsWon, 1);
    EXPECT_EQ(rewards.threeStarCount, 0);
    EXPECT_EQ(rewards.totalScore, 100);
    EXPECT_EQ(rewards.levelScore, 100);
    EXPECT_EQ(rewards.noHintCount, 1);
    EXPECT_EQ(rewards.noShuffleCount, 1);

    // "Next" inside the stage: the host goes on with the next level.
    CloseDialog(3);
    EXPECT_EQ(mHost->nextLevelCalls, 1);
    EXPECT_EQ(board->pauseCount, 0);
    EXPECT_EQ(board->GetLevelCompleteWindow(), nullptr);
}

TEST_F(BoardPlayTest, EachResultOfTheLevelCompleteDialog) {
    // Repeat: the progress file goes, the picture starts again empty.
    TBoardMahjong* board = Play(0, 0);
    FinishLevel();
    CloseDialog(1);
    EXPECT_FALSE(std::filesystem::exists(ProgressFile("duo")));
    EXPECT_EQ(board->GetState(), kBoardPlaying);
    EXPECT_EQ(board->GetLevelIndex(), 0);
    EXPECT_FALSE(RegionFilled(0));
    EXPECT_FALSE(board->IsLevelCompleteHandled());

    // Finished again with three stars: neither count rises a second time.
    FinishLevel();
    EXPECT_EQ(GetRewardStats().levelsWon, 1);
    EXPECT_EQ(GetRewardStats().threeStarCount, 1);
    EXPECT_EQ(mScreens->completeResults.back().newBest, 0);

    // Main menu.
    CloseDialog(2);
    EXPECT_EQ(mScreens->mainMenus, 1);
    EXPECT_EQ(board->GetState(), kBoardIdle);
}

TEST_F(BoardPlayTest, NextAfterTheLastLevelOfAStageGoesToTheMap) {
    // The last level of stage 0 moves the profile on to stage 1; stage 0 is not done, so
    // the player goes back to its first picture without a star.
    TBoardMahjong* board = Play(0, 2);
    FinishLevel();
    EXPECT_EQ(board->GetStageAdvance(), 0);
    EXPECT_TRUE(mScreens->completeRequests.back().nextLevelEnabled);
    CloseDialog(3);
    EXPECT_EQ(mScreens->maps, 1);
    EXPECT_EQ(Progress().stageIndex, 0);
    EXPECT_EQ(Progress().levelIndex, 0);
    EXPECT_EQ(mHost->nextLevelCalls, 0);
}

TEST_F(BoardPlayTest, TheLastStageWrapsDisablesNextAndItsGameTypeScoresNothing) {
    Play(2, 0);
    FinishLevel();
    EXPECT_EQ(Board()->GetStageAdvance(), 2);
    EXPECT_FALSE(mScreens->completeRequests.back().nextLevelEnabled);
    EXPECT_EQ(mScreens->completeResults.back().score, 0);  // game type 21 keeps 0
    CloseDialog(3);
    EXPECT_EQ(mScreens->maps, 1);
    EXPECT_EQ(Progress().stageIndex, 0);
    EXPECT_EQ(Progress().levelIndex, -1);
}

TEST_F(BoardPlayTest, ScoresAreClampedToTheirRange) {
    Play(0, 1);
    Progress().levelScore = 150000;
    FinishLevel();
    EXPECT_EQ(mScreens->completeResults.back().score, 99999);
    EXPECT_EQ(Progress().scoreTotal, 99999);
}

TEST_F(BoardPlayTest, StarsFollowTheDifficultyPresetAndAPresetWithoutAGroupCountsAsTheFirst) {
    // Groups: 0 "complete,2hint,0error", 1 "complete,1hint,0error", 2 "complete,0hint",
    // 3 "complete,80time" (untimed here: the time star is never earned).
    struct Case {
        int32_t preset;
        int hints;
        int32_t stars;
    } cases[] = {{0, 0, 3}, {0, 3, 2}, {1, 1, 3}, {1, 2, 2}, {2, 1, 1}, {3, 5, 1}, {4, 0, 3}, {200, 3, 2}};
    Play(0, 1);
    for (const Case& c : cases) {
        GetUserInfo()->SetDifficultyPreset(c.preset);
        for (int i = 0; i < c.hints; ++i) ClickButton(Board()->GetHintButton());
        EXPECT_EQ(Board()->GetHintCount(), c.hints);
        FinishLevel();
        EXPECT_EQ(mScreens->completeResults.back().starsEarned, c.stars) << c.preset << " " << c.hints;
        EXPECT_EQ(GetUserInfo()->GetDifficultyPreset(), c.preset);  // the stored value stays
        CloseDialog(1);
    }
}

TEST_F(BoardPlayTest, OpeningAFinishedPictureAgainEndsItAtOnce) {
    Play(0, 0);
    FinishLevel();
    CloseDialog(2);
    DetachBoard(Board());
    // Back from the main menu to the board window.
    TMyWindowManager* manager = GetWindowManager();
    delete manager->RemoveWindow(manager->GetMainStack().back());
    manager->ShowWindow(mHost, false, 0);
    AttachBoard(Board(), nullptr, mHost);
    EXPECT_TRUE(Board()->IsLevelCompleteHandled());
    EXPECT_TRUE(Board()->IsCompleteDetected());
    EXPECT_EQ(GetRewardStats().levelEnds, 2);
    Run(3.0f);
    EXPECT_EQ(mScreens->completeResults.size(), 2u);
}

TEST_F(BoardPlayTest, ALevelWhosePictureDidNotLoadNeitherEndsNorSavesAnything) {
    for (const char* missing : {"assets/pic/duo.xml", "assets/pic/img/duo.png"}) {
        SCOPED_TRACE(missing);
        WriteAssets();
        ASSERT_TRUE(std::filesystem::remove(Box().Path(missing)));
        const std::string profile = Box().ReadFile("Quorvane/Lumovex1/user1");
        ASSERT_FALSE(profile.empty());
        TBoardMahjong* board = Play(0, 0);
        EXPECT_FALSE(board->GetPicture().IsLoaded());
        EXPECT_FALSE(board->IsCompleteDetected());
        EXPECT_FALSE(board->IsLevelCompleteHandled());
        Click(OnRegion(0));
        Run(3.0f);
        EXPECT_EQ(board->GetLevelCompleteWindow(), nullptr);
        EXPECT_EQ(GetRewardStats().levelEnds, 0);
        EXPECT_EQ(Progress().flag1, 0);
        EXPECT_EQ(Box().ReadFile("Quorvane/Lumovex1/user1"), profile);
        EXPECT_FALSE(std::filesystem::exists(ProgressFile("duo")));
        DetachBoard(board);
    }
}

TEST_F(BoardPlayTest, AResumedPictureSelectsOnlyItsStoredColour) {
    // Colour 1 stored as selected, nothing filled.
    Box().WriteFile("Quorvane/Lumovex1/1/duo.dat", std::string("\x01\x00\x00\x00\x00\x00\x00\x00", 8));
    TBoardMahjong* board = Play(0, 0);
    const auto& swatches = board->GetColorTable().GetItems();
    EXPECT_FALSE(swatches[0].IsSelected());
    EXPECT_TRUE(swatches[1].IsSelected());
    EXPECT_EQ(board->GetPicture().GetSelectedColor(), 1);
    Click(OnSwatch(0));
    EXPECT_EQ(board->GetPicture().GetSelectedColor(), 0);
    EXPECT_EQ(mSounds.Count("colorselected"), 1);
    // The click on the swatch went no further: nothing was filled under it.
    EXPECT_FALSE(RegionFilled(0));
}

TEST_F(BoardPlayTest, ProfileIndicesThatNameNoLevelPlayTheFirstLevel) {
    gamedatatest::LogCapture log;
    TBoardMahjong* board = Play(7, 9);
    EXPECT_EQ(board->GetState(), kBoardPlaying);
    EXPECT_EQ(board->GetStageIndex(), 0);
    EXPECT_EQ(board->GetLevelIndex(), 0);
    EXPECT_EQ(board->GetLevel()->key, "duo");
    EXPECT_EQ(Progress().stageIndex, 0);
    EXPECT_EQ(Progress().levelIndex, 0);
    EXPECT_TRUE(log.Logged("no level 9 in stage 7"));
}

TEST_F(BoardPlayTest, TheFirstPressAndReleaseAfterAResumeAreIgnored) {
    TBoardMahjong* board = Play(0, 0);
    board->SetPaused(true);
    EXPECT_EQ(board->pauseCount, 1);
    board->SetPaused(false);
    EXPECT_EQ(board->pauseCount, 0);
    EXPECT_EQ(board->GetSwallowClicks(), 2);
    GetWindowManager()->OnMouseDown(OnRegion(0));
    EXPECT_EQ(board->GetSwallowClicks(), 1);
    GetWindowManager()->OnMouseUp(OnRegion(0));
    EXPECT_EQ(board->GetSwallowClicks(), 0);
    EXPECT_FALSE(RegionFilled(0));
    Click(OnRegion(0));
    EXPECT_TRUE(RegionFilled(0));
}

TEST_F(BoardPlayTest, TheWheelZoomsStepByStepAndStopsAtBothLimits) {
    TBoardMahjong* board = Play(0, 0);
    TColorByNumber& picture = board->GetPicture();
    const float fit = picture.GetZoom();
    GetWindowManager()->OnMouseWheel(At(150, 110, -1));
    EXPECT_FLOAT_EQ(picture.GetZoom(), fit - 0.1f);
    for (int i = 0; i < 200; ++i) GetWindowManager()->OnMouseWheel(At(150, 110, 1));
    EXPECT_EQ(picture.GetZoom(), picture.GetMaxZoom());
    ASSERT_NE(board->GetScaleSlider(), nullptr);
    EXPECT_FLOAT_EQ(board->GetScaleSlider()->GetSliderPos(), 1.0f);
    EXPECT_FLOAT_EQ(board->GetScaleSlider()->GetValue(), picture.GetMaxZoom());
    for (int i = 0; i < 400; ++i) GetWindowManager()->OnMouseWheel(At(150, 110, -1));
    EXPECT_EQ(picture.GetZoom(), picture.GetMinZoom());
    EXPECT_FLOAT_EQ(board->GetScaleSlider()->GetSliderPos(), 0.0f);
    // The fit button brings the picture back whole.
    ClickButton(board->GetRescaleButton());
    EXPECT_FLOAT_EQ(picture.GetZoom(), fit);
}

TEST_F(BoardPlayTest, AHintSendsSparksToAtMostFiveRegions) {
    TBoardMahjong* board = Play(1, 0);  // eight regions of colour 0
    ClickButton(board->GetHintButton());
    ASSERT_EQ(board->GetHintEffects().Size(), 1u);
    auto* sparks = dynamic_cast<EffectRemover*>(board->GetHintEffects().GetItem(0).drawable);
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->GetTargets().size(), 5u);
    EXPECT_EQ(board->GetHintCount(), 1);
    EXPECT_FALSE(board->IsNoHintUsed());
    EXPECT_EQ(mSounds.Count("hint"), 1);
    EXPECT_EQ(GetRewardStats().noHintCount, 1);

    // Nothing in sight: the view is reset first.
    board->GetPicture().SetPan(10000, 0);
    ClickButton(board->GetHintButton());
    EXPECT_EQ(board->GetPicture().GetPanX(), 0);
    sparks = dynamic_cast<EffectRemover*>(board->GetHintEffects().GetItem(0).drawable);
    EXPECT_EQ(sparks->GetTargets().size(), 5u);
    EXPECT_EQ(board->GetHintCount(), 2);

    // Every region filled: nothing to point at, no hint counted.
    PaintAll();
    ClickButton(board->GetHintButton());
    EXPECT_EQ(board->GetHintCount(), 2);
}

TEST_F(BoardPlayTest, ErrorMarksFollowTheLevelElseTheProfileLimit) {
    GetUserInfo()->GetPaintSettings().maxErrorsCount = 2;
    TBoardMahjong* board = Play(1, 0);  // maxerrors 3
    const auto visible = [&] {
        int n = 0;
        for (TMyImage* marker : board->GetErrorMarkers()) n += marker->IsVisible() && !marker->IsChecked() ? 1 : 0;
        return n;
    };
    ASSERT_EQ(board->GetErrorMarkers().size(), 4u);
    EXPECT_EQ(visible(), 3);
    board->StartLevel(0, 0);  // maxerrors 0: the profile's limit
    EXPECT_EQ(visible(), 2);
    GetUserInfo()->GetPaintSettings().maxErrorsCount = 4;
    board->OnSettingsChanged();
    EXPECT_EQ(visible(), 4);
}

TEST_F(BoardPlayTest, TheGameMenuPausesTheBoardAndItsResultsAct) {
    TBoardMahjong* board = Play(0, 0);
    Click(OnRegion(0));
    ClickButton(board->GetMenuButton());
    EXPECT_EQ(board->pauseCount, 1);
    ASSERT_NE(board->GetShadow(), nullptr);
    // While it is open the board's buttons do nothing and its effects stand still.
    board->OnClick(kBoardWindowId, mHost, 0, board->GetHintButton());
    EXPECT_EQ(board->GetHintCount(), 0);
    const float elapsed = board->GetElapsed();
    Run(0.5f);
    EXPECT_EQ(board->GetElapsed(), elapsed);
    CloseDialog(0);
    EXPECT_EQ(board->pauseCount, 0);
    EXPECT_TRUE(RegionFilled(0));

    // Replay: the progress goes and the level starts again.
    ClickButton(board->GetMenuButton());
    CloseDialog(5);
    EXPECT_FALSE(std::filesystem::exists(ProgressFile("duo")));
    EXPECT_FALSE(RegionFilled(0));
    EXPECT_EQ(board->GetState(), kBoardPlaying);

    ClickButton(board->GetMenuButton());
    CloseDialog(9);
    EXPECT_EQ(mScreens->maps, 1);
}

TEST_F(BoardPlayTest, OnlyTheTimerSwitchTimesALevelByItsCellsAndTheSecondsPerCell) {
    const struct {
        int32_t useTimer;
        float secondsPerCell;
        float limit;
    } cases[] = {{0, 2.5f, 0.0f}, {1, 2.5f, 10.0f}, {4, 0.5f, 2.0f}, {1, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        GetUserInfo()->GetPaintSettings().useTimer = c.useTimer;
        GetUserInfo()->GetPaintSettings().secsPerOneCell = c.secondsPerCell;
        TBoardMahjong* board = Play(0, 0);  // four cells
        EXPECT_FLOAT_EQ(board->GetStats().timeLimit, c.limit) << c.useTimer << " " << c.secondsPerCell;
        EXPECT_EQ(board->GetTimer().IsStopped(), c.limit == 0.0f);
        Run(0.5f);
        ASSERT_NE(board->GetTimerLabel(), nullptr);
        EXPECT_EQ(board->GetTimerLabel()->IsVisible(), c.useTimer != 0);
        if (c.limit == 0.0f) {
            // An untimed level: the clock stands, through a dialog too, and time never runs out.
            ClickButton(board->GetMenuButton());
            CloseDialog(0);
            Run(c.secondsPerCell * 4.0f + 1.0f);
            EXPECT_TRUE(board->GetTimer().IsStopped());
            EXPECT_FALSE(board->IsTimeOver());
        }
    }
    EXPECT_TRUE(mScreens->messages.empty());
    EXPECT_EQ(mSounds.Count("timeup"), 0);
}

TEST_F(BoardPlayTest, ADifficultyChangedDuringALevelStartsOrStopsItsClock) {
    TBoardMahjong* board = Play(0, 0);
    EXPECT_TRUE(board->GetTimer().IsStopped());
    TBasePaintByNumberSettings& paint = GetUserInfo()->GetPaintSettings();
    paint.useTimer = 1;
    paint.secsPerOneCell = 3.0f;
    board->OnSettingsChanged();
    EXPECT_FLOAT_EQ(board->GetStats().timeLimit, 12.0f);
    EXPECT_FALSE(board->GetTimer().IsStopped());
    Run(1.0f);
    EXPECT_NEAR(board->GetTimer().GetValue(), 11.0f, 0.05f);
    // The same settings again change nothing.
    board->OnSettingsChanged();
    EXPECT_NEAR(board->GetTimer().GetValue(), 11.0f, 0.05f);
    paint.useTimer = 0;
    board->OnSettingsChanged();
    EXPECT_EQ(board->GetStats().timeLimit, 0.0f);
    EXPECT_TRUE(board->GetTimer().IsStopped());
    Run(0.1f);
    EXPECT_FALSE(board->GetTimerLabel()->IsVisible());
}

TEST_F(BoardPlayTest, ATimedLevelCountsDownHeldByPausesAndEndsInTheTimeOverMessage) {
    GetUserInfo()->GetPaintSettings().useTimer = 1;
    GetUserInfo()->GetPaintSettings().secsPerOneCell = 2.5f;
    TBoardMahjong* board = Play(0, 0);
    Run(0.5f);
    EXPECT_NEAR(board->GetTimer().GetValue(), 9.5f, 0.05f);
    EXPECT_EQ(board->GetTimerLabel()->GetText(), u"0 : 09");

    // A dialog of the board holds the clock, and so does a lost focus.
    ClickButton(board->GetMenuButton());
    const float held = board->GetTimer().GetValue();
    Run(3.0f);
    EXPECT_EQ(board->GetTimer().GetValue(), held);
    CloseDialog(0);
    EXPECT_FALSE(board->GetTimer().IsStopped());
    const float resumed = board->GetTimer().GetValue();
    EXPECT_LT(resumed, held);
    board->SetPaused(true);
    Run(3.0f);
    EXPECT_EQ(board->GetTimer().GetValue(), resumed);
    board->SetPaused(false);
    Run(1.0f);
    EXPECT_LT(board->GetTimer().GetValue(), resumed - 0.9f);

    // Time over: the clock at 0, the caption and its sound, and the picture takes no paint.
    Run(10.0f);
    EXPECT_TRUE(board->IsTimeOver());
    EXPECT_EQ(board->GetTimer().GetValue(), 0.0f);
    EXPECT_EQ(board->GetTimerLabel()->GetText(), u"0 : 00");
    EXPECT_EQ(mSounds.Count("timeup"), 1);
    EXPECT_EQ(Progress().flag1, 0);
    Click(OnRegion(0));  // the first click after the resume goes
    ASSERT_EQ(board->GetSwallowClicks(), 0);
    Click(OnRegion(0));
    EXPECT_FALSE(RegionFilled(0));
    // The caption goes, then the board message, a second later.
    Run(2.5f);
    ASSERT_EQ(mScreens->messages, std::vector<std::string>{"timeisovermessageMosaic"});
    EXPECT_EQ(mSounds.Count("timeup"), 1);
    Run(1.5f);
    EXPECT_EQ(board->pauseCount, 1);
    CloseDialog(1);
    // The level again, with its full time.
    EXPECT_FALSE(board->IsTimeOver());
    EXPECT_EQ(board->GetState(), kBoardPlaying);
    EXPECT_EQ(board->pauseCount, 0);
    EXPECT_NEAR(board->GetTimer().GetValue(), 10.0f, 0.2f);
    EXPECT_FALSE(board->GetTimer().IsStopped());
}

TEST_F(BoardPlayTest, AFastFinishEarnsTheTimeStarAndTheClockStopsWithTheLastRegion) {
    GetUserInfo()->SetDifficultyPreset(3);  // "complete,80time"
    GetUserInfo()->GetPaintSettings().useTimer = 1;
    GetUserInfo()->GetPaintSettings().secsPerOneCell = 2.5f;
    const struct {
        float wait;
        int32_t stars;
    } cases[] = {{1.0f, 2}, {7.5f, 2}, {8.5f, 1}};
    Play(0, 0);
    for (const auto& c : cases) {
        Run(c.wait);
        FinishLevel();
        EXPECT_EQ(mScreens->completeResults.back().starsEarned, c.stars) << c.wait;
        EXPECT_TRUE(Board()->GetTimer().IsStopped());
        EXPECT_FALSE(Board()->IsTimeOver());
        CloseDialog(1);
    }
}

TEST_F(BoardPlayTest, EveryWrongColourIsAnErrorThatLightsADropAndCostsTheNoMistakeStar) {
    GetUserInfo()->GetPaintSettings().maxErrorsCount = 3;
    TBoardMahjong* board = Play(0, 0);  // colour 0 selected; regions 2 and 3 are colour 1
    const auto lit = [&] {
        std::vector<bool> marks;
        for (TMyImage* marker : board->GetErrorMarkers()) marks.push_back(marker->IsVisible() && marker->IsChecked());
        return marks;
    };
    EXPECT_EQ(lit(), (std::vector<bool>{false, false, false, false}));
    Click(OnRegion(2));
    EXPECT_EQ(board->GetPicture().GetErrorCount(), 1);
    EXPECT_EQ(lit(), (std::vector<bool>{true, false, false, false}));
    Click(OnRegion(3));
    Click(OnRegion(0));  // a fill is no error
    EXPECT_EQ(board->GetPicture().GetErrorCount(), 2);
    EXPECT_EQ(lit(), (std::vector<bool>{true, true, false, false}));
    // Past the limit the errors still count; the drops shown are all lit.
    Click(OnRegion(2));
    Click(OnRegion(3));
    EXPECT_EQ(board->GetPicture().GetErrorCount(), 4);
    EXPECT_EQ(lit(), (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(mSounds.Count("wrongcolor"), 4);
    FinishLevel();
    EXPECT_EQ(board->GetStats().errors, 4);
    // "complete,2hint,0error": the no-mistake star is lost.
    EXPECT_EQ(mScreens->completeResults.back().starsEarned, 2);
    // A new start of the level counts from 0 again.
    CloseDialog(1);
    EXPECT_EQ(board->GetPicture().GetErrorCount(), 0);
    EXPECT_EQ(lit(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(BoardPlayTest, TutorialTipsOfTheFirstStage) {
    TBoardMahjong* board = Play(0, 0);
    EXPECT_EQ(mScreens->tutorialListener, static_cast<TMyTutorialWindowListener*>(board));
    Run(1.1f);
    ASSERT_EQ(mScreens->shown, std::vector<std::string>{"TipMoveToPaint"});
    EXPECT_EQ(mScreens->targets[0], -1);
    EXPECT_EQ(mScreens->sounds[0], "showtutorial");
    board->OnTutorialDone("TipMoveToPaint");
    Run(0.6f);
    EXPECT_EQ(mScreens->shown.back(), "TipChangeColor");
    // Fills in level 0 schedule nothing; a new start does not ask for a tip already seen.
    Click(OnRegion(0));
    EXPECT_EQ(board->GetPendingTip(), 0);
    board->StartLevel(0, 0);
    EXPECT_EQ(board->GetPendingTip(), 0);

    // Level 1: the right-mouse tip, then each fill restarts the wait for the hint tip.
    board->StartLevel(0, 1);
    EXPECT_EQ(board->GetPendingTip(), 5);
    Run(0.6f);
    EXPECT_EQ(mScreens->shown.back(), "TipUseRightMouse");
    Click(OnRegion(0));
    EXPECT_EQ(board->GetPendingTip(), 7);
    Run(0.5f);
    board->StartLevel(0, 1);
    Run(0.6f);
    // Asked again, shown once.
    EXPECT_EQ(std::count(mScreens->asked.begin(), mScreens->asked.end(), "TipUseRightMouse"), 2);
    EXPECT_EQ(std::count(mScreens->shown.begin(), mScreens->shown.end(), "TipUseRightMouse"), 1);
    board->Leave();
    EXPECT_EQ(mScreens->tutorialListener, nullptr);
}

TEST_F(BoardPlayTest, AReleaseThatEndsADragOfThePaletteFillsNothing) {
    TBoardMahjong* board = Play(0, 0);
    TMyWindowManager* manager = GetWindowManager();
    manager->OnMouseDown(OnSwatch(1));
    TWindowMouseEvent drag = OnSwatch(1);
    drag.y -= 3;
    manager->OnMouseDrag(drag);
    EXPECT_TRUE(board->GetColorTable().IsDragging());
    manager->OnMouseUp(OnRegion(0));
    EXPECT_FALSE(RegionFilled(0));
    EXPECT_EQ(board->GetPicture().GetSelectedColor(), 0);
}

TEST_F(BoardPlayTest, APanWithTheRightButtonThatEndsOverThePaletteIsCommitted) {
    TBoardMahjong* board = Play(0, 0);
    TColorByNumber& picture = board->GetPicture();
    TMyWindowManager* manager = GetWindowManager();
    manager->OnMouseDown(At(150, 110, kMouseButtonRight));
    manager->OnMouseMove(At(170, 110, 0));
    ASSERT_TRUE(picture.IsDragActive());
    EXPECT_EQ(picture.GetPanDeltaX(), 2);  // 20 pixels at zoom 10
    // On over the palette, which the drag scrolls as it passes, and released there.
    manager->OnMouseMove(OnSwatch(1));
    EXPECT_TRUE(board->GetColorTable().IsDragging());
    TWindowMouseEvent release = OnSwatch(1);
    release.buttons = kMouseButtonRight;
    manager->OnMouseUp(release);
    EXPECT_FALSE(picture.IsDragActive());
    EXPECT_EQ(picture.GetPanX(), 2);
    EXPECT_EQ(picture.GetPanDeltaX(), 0);
    // The palette is back on its page and kept its colour; nothing was filled.
    EXPECT_FALSE(board->GetColorTable().IsDragging());
    Run(0.3f);
    EXPECT_EQ(board->GetColorTable().GetItems()[1].GetOffsetY(), 0.0f);
    EXPECT_EQ(picture.GetSelectedColor(), 0);
    EXPECT_FALSE(RegionFilled(0));
    // The next press starts from where the pan ended.
    manager->OnMouseDown(At(150, 110, kMouseButtonRight));
    EXPECT_EQ(picture.GetPanX(), 2);
}

TEST_F(BoardPlayTest, AResumeUndoesOnlyItsOwnPause) {
    TBoardMahjong* board = Play(0, 0);
    TMyWindowManager* manager = GetWindowManager();
    ClickButton(board->GetMenuButton());
    ASSERT_EQ(board->pauseCount, 1);
    // The program's window loses the focus and gets it back while the game menu is open.
    manager->SetPaused(true);
    EXPECT_EQ(board->pauseCount, 2);
    manager->SetPaused(false);
    EXPECT_EQ(board->pauseCount, 1);
    const float elapsed = board->GetElapsed();
    Run(0.5f);
    EXPECT_EQ(board->GetElapsed(), elapsed);
    // A resume without a pause of its own undoes nothing.
    board->SetPaused(false);
    EXPECT_EQ(board->pauseCount, 1);
    CloseDialog(0);
    EXPECT_EQ(board->pauseCount, 0);

    // Two losses of the focus, two gains: the board plays again only after the second.
    board->SetPaused(true);
    board->SetPaused(true);
    board->SetPaused(false);
    EXPECT_EQ(board->pauseCount, 1);
    board->SetPaused(false);
    EXPECT_EQ(board->pauseCount, 0);
    Run(0.5f);
    EXPECT_GT(board->GetElapsed(), elapsed);
}

TEST_F(BoardPlayTest, LeavingDeletesTheControlsAndEnteringBuildsThemAgain) {
    TBoardMahjong* board = Play(0, 0);
    const size_t children = mHost->GetChildCount();
    EXPECT_GT(children, 0u);
    DetachBoard(board);
    EXPECT_EQ(mHost->GetChildCount(), 0u);
    EXPECT_EQ(board->GetHintButton(), nullptr);
    EXPECT_EQ(board->GetPicture().GetRegions().size(), 0u);
    // A host that attaches while the board is entered only lays it out again.
    AttachBoard(board, nullptr, mHost);
    const int32_t entries = static_cast<int32_t>(mSounds.music.size());
    AttachBoard(board, nullptr, mHost);
    EXPECT_EQ(static_cast<int32_t>(mSounds.music.size()), entries);
    EXPECT_EQ(mHost->GetChildCount(), children);
    // The second entry after a level other than the first starts the music at random.
    board->StartLevel(0, 1);
    DetachBoard(board);
    AttachBoard(board, nullptr, mHost);
    EXPECT_TRUE(mSounds.musicRandom.back());
}

TEST_F(BoardPlayTest, TheBackgroundSliderColoursTheBoardAndIsKeptInTheProfile) {
    TBoardMahjong* board = Play(0, 0);
    ASSERT_NE(board->GetBackSlider(), nullptr);
    EXPECT_FLOAT_EQ(board->GetBackColor()[0], 0.5f);  // the profile's 0.5
    board->OnSliderChanged(0, 0.25f, board->GetBackSlider());
    EXPECT_FLOAT_EQ(board->GetBackColor()[1], 0.25f);
    EXPECT_FLOAT_EQ(board->GetBackColor()[3], 1.0f);
    EXPECT_FLOAT_EQ(GetUserInfo()->GetZoom(), 0.25f);
    EXPECT_FLOAT_EQ(board->GetPicture().GetRegions()[0]->numberBrightness, 0.5f);
}

}  // namespace
