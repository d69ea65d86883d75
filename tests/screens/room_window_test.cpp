// The board window: it attaches the one board when it becomes the screen (entering it
// once, laying it out and starting the profile's level every time), hands it the frame,
// the input and the pauses, takes every key released on it, and moves on to the next
// level when the board asks.
#include "screens/room_window.h"

#include <gtest/gtest.h>

#include "game/board_mahjong.h"
#include "screens/game_board_screens.h"
#include "screens/level_complete_window.h"
#include "ui/my_button.h"
#include "screens/map_window.h"
#include "screens/screen_flow.h"
#include "screens/screens_fixture.h"

namespace {

using screenstest::ScreensTest;

class RoomWindowTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        ASSERT_TRUE(mArt) << "the build stages the pictures and fonts before the screens' tests";
        InitStarRegistry();
        LoadStages("stages.xml");
        InstallBoardScreens();
        GetSettings()->AddUser("Anna");
        GetUserInfo()->SetDifficultyPreset(0);
        GetSoundManager()->SetRequestListener(&mSounds);
    }
    // Through the fader, as the game changes screens.
    void RunFade() {
        for (int i = 0; i < 200 && Manager()->GetCurrentFader() != nullptr; ++i) Run(1);
        ASSERT_EQ(Manager()->GetCurrentFader(), nullptr);
    }
    TMyWindow* Screen() { return Manager()->GetMainStack().empty() ? nullptr : Manager()->GetMainStack().back(); }

    screenstest::TSoundLog mSounds;
};

TEST_F(RoomWindowTest, TheWindowEntersTheBoardOnceAndStartsALevelOnEveryAttach) {
    TRoomWindow* room = OpenScreen<TRoomWindow>();
    EXPECT_EQ(room->GetId(), kBoardWindowId);
    EXPECT_TRUE(room->IsAutoDelete());
    TBoardMahjong* board = GetBoard();
    ASSERT_EQ(room->GetAttachedBoard(), board);
    EXPECT_EQ(board->entered, 1);
    EXPECT_EQ(board->listener, room);
    EXPECT_EQ(board->GetState(), kBoardPlaying);
    EXPECT_GT(room->GetChildCount(), 0u);  // the board's controls

    // The board's call for the next level: stage -1 becomes 0, the level goes up by one.
    // The board is entered once: a second attach only lays it out and starts a level.
    const std::vector<std::string> music = mSounds.music;
    EXPECT_EQ(music, (std::vector<std::string>{"music1"}));
    GetModeProgress()->stageIndex = -1;
    GetModeProgress()->levelIndex = 2;
    room->OnNextLevel(board);
    EXPECT_EQ(mSounds.music, music);
    EXPECT_EQ(GetModeProgress()->stageIndex, 0);
    EXPECT_EQ(GetModeProgress()->levelIndex, 3);
    EXPECT_EQ(board->GetLevelIndex(), 3);
    EXPECT_EQ(board->GetState(), kBoardPlaying);
    // The profile was saved with it.
    GetUserInfo()->Reset();
    ASSERT_TRUE(GetSettings()->LoadProfile());
    EXPECT_EQ(GetModeProgress()->levelIndex, 3);
}

TEST_F(RoomWindowTest, TheMapAndTheBoardTakeTurnsAndTheBoardIsEnteredAgainEachTime) {
    AddFader();
    ShowMapScreen();
    RunFade();
    auto* map = dynamic_cast<TMapWindow*>(Screen());
    ASSERT_NE(map, nullptr);
    ClickAt(300 + 240, 200);  // the second picture
    EXPECT_EQ(mSounds.Count("mapselectboard"), 1);
    // A second click while the screen fades asks for no second board window.
    ClickAt(300, 200);
    EXPECT_EQ(GetModeProgress()->levelIndex, 1);
    RunFade();
    auto* room = dynamic_cast<TRoomWindow*>(Screen());
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(Manager()->GetMainStack().size(), 1u);
    EXPECT_EQ(GetBoard()->GetLevelIndex(), 1);
    EXPECT_EQ(GetBoard()->entered, 1);
    EXPECT_EQ(mSounds.music.size(), 1u);

    // The board sends the player back to the map; the board window goes and the board
    // leaves.
    Manager()->ShowWindow(GetBoardScreens().MakeMapWindow(), true, 1);
    RunFade();
    EXPECT_EQ(GetBoard()->entered, 0);
    ASSERT_NE(dynamic_cast<TMapWindow*>(Screen()), nullptr);
    // The board's first tip came up while it was played; its window has gone, so the
    // click that dismisses the tip reaches nothing under it.
    ASSERT_TRUE(TutorialWindowExists());
    EXPECT_EQ(TopWindow(), GetTutorialWindow());
    EXPECT_EQ(GetTutorialWindow()->GetTarget(), nullptr);
    ClickAt(300, 200);
    Run(2);
    EXPECT_EQ(TopWindow(), nullptr);
    EXPECT_EQ(GetModeProgress()->levelIndex, 1);
    ClickAt(300, 200);
    RunFade();
    ASSERT_NE(dynamic_cast<TRoomWindow*>(Screen()), nullptr);
    EXPECT_EQ(GetBoard()->entered, 1);
    EXPECT_EQ(mSounds.music.size(), 2u);
    EXPECT_EQ(GetBoard()->GetLevelIndex(), 0);
}

TEST_F(RoomWindowTest, AFinishedPictureOpensTheLevelCompleteWindowWhoseNextLevelGoesOn) {
    GetModeProgress()->stageIndex = 0;
    GetModeProgress()->levelIndex = 0;
    OpenScreen<TRoomWindow>();
    TBoardMahjong* board = GetBoard();
    TColorByNumber& picture = board->GetPicture();
    for (const auto& region : picture.GetRegions()) {
        picture.FillRegion(region->keyColor, region.get());
        region->filled = true;
    }
    picture.UpdateCompletedColors();
    board->CheckComplete();
    Run(250);
    auto* window = dynamic_cast<TLevelCompleteWindow*>(TopWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(board->GetLevelCompleteWindow(), window);
    EXPECT_EQ(window->GetState(), kFlyShown);
    EXPECT_GT(mSounds.Count("gotstar"), 0);
    EXPECT_FALSE(window->GetNextLevelButton()->IsDisabled());
    Click(*window, "nextlevel");
    Run(90);
    for (TMyWindow* open : Manager()->GetTopList()) EXPECT_NE(open->GetId(), kLevelCompleteId);
    EXPECT_EQ(GetModeProgress()->levelIndex, 1);
    EXPECT_EQ(board->GetLevelIndex(), 1);
    EXPECT_EQ(board->GetState(), kBoardPlaying);
}

TEST_F(RoomWindowTest, EveryKeyReleasedOnTheBoardIsTakenAndGoesNoFurther) {
    TRoomWindow* room = OpenScreen<TRoomWindow>();
    TCallLog calls;
    new TProbeWindow("child", &calls, room);
    for (int32_t key : {int32_t{'a'}, 27, 32, 1073741904}) EXPECT_TRUE(room->OnKeyUp({key, 0})) << key;
    controltest::Send(kMsgKeyUp, 'x');
    EXPECT_TRUE(calls.empty());
}

TEST_F(RoomWindowTest, WhileTheBoardHasADialogOpenOnlyTheBoardUpdates) {
    TRoomWindow* room = OpenScreen<TRoomWindow>();
    auto* child = new TProbeWindow("child", nullptr, room);
    Run(1);
    EXPECT_EQ(child->updates, 1);
    GetBoard()->pauseCount = 1;
    Run(3);
    EXPECT_EQ(child->updates, 1);
    GetBoard()->pauseCount = 0;
    Run(1);
    EXPECT_EQ(child->updates, 2);
}

TEST_F(RoomWindowTest, APauseReachesOnlyTheBoardAndTheWindowKeepsUpdating) {
    TRoomWindow* room = OpenScreen<TRoomWindow>();
    Manager()->SetPaused(true);
    EXPECT_FALSE(room->IsPaused());
    EXPECT_EQ(GetBoard()->pauseCount, 1);
    // The board's own pause: its controls stand still, the window is still updated.
    auto* child = new TProbeWindow("child", nullptr, room);
    Run(2);
    EXPECT_EQ(child->updates, 0);
    Manager()->SetPaused(false);
    EXPECT_EQ(GetBoard()->pauseCount, 0);
    Run(1);
    EXPECT_EQ(child->updates, 1);
}

TEST_F(RoomWindowTest, TheMouseReachesTheBoardAndNoListenerOfTheWindow) {
    TRoomWindow* room = OpenScreen<TRoomWindow>();
    TCallLog calls;
    TProbeListener listener(&calls);
    room->SetListener(&listener);
    // A release after a resume is one of the two the board swallows.
    GetBoard()->SetPaused(true);
    GetBoard()->SetPaused(false);
    EXPECT_EQ(GetBoard()->GetSwallowClicks(), 2);
    room->OnMouseDown(controltest::MouseAt(500, 300));
    room->OnMouseUp(controltest::MouseAt(500, 300));
    EXPECT_EQ(GetBoard()->GetSwallowClicks(), 0);
    EXPECT_TRUE(calls.empty());
    DrawScreen("board");
}

TEST_F(RoomWindowTest, WithoutABoardNothingIsForwarded) {
    auto room = MakeWindow<TRoomWindow>();
    EXPECT_EQ(room->GetAttachedBoard(), nullptr);
    EXPECT_FALSE(room->Update(0.016f));
    EXPECT_TRUE(room->OnKeyUp({'a', 0}));
    room->OnMouseDown(controltest::MouseAt(1, 1));
    room->SetPaused(true);
    room->Draw();
    EXPECT_FALSE(BoardExists());
}

}  // namespace
