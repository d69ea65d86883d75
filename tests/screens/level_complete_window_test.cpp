// The level-complete window: the finished picture in the size class of the level, its mat
// and frame, the stars of the level revealed one after another with their rings and sound,
// and the buttons that close it with their ids.
#include "screens/level_complete_window.h"

#include <gtest/gtest.h>

#include "game/board_mahjong.h"
#include "game/effect_change3_one.h"
#include "game/level_info.h"
#include "screens/game_board_screens.h"
#include "screens/screens_fixture.h"
#include "ui/my_button.h"
#include "ui/my_image.h"
#include "ui/simple_text_image.h"

namespace {

using screenstest::ScreensTest;
using screenstest::TResultLog;

// Drives the window through the real window manager: Show hands it over, RunUntilArrived steps the
// fly-in to its end, and Run then advances the reveal frame by frame. The tests watch the outcome
// from three sides: the visibility of the star images, the list of rings, and the counts in
// mSounds and mLog, which add up over a whole test. Level and Result build the input, and mStats
// has to be filled in before Show. The picture comes from the board shared by the screens, so a
// test that looks at it loads it there first.
class LevelCompleteWindowTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs on
        // without its pictures.
        ASSERT_TRUE(mArt) << "the build stages the pictures and fonts before the screens' tests";
        // The registry has to be filled before a window is made, because stars it does not know
        // get no entry.
        InitStarRegistry();
        GetSettings()->AddUser("Anna");
        GetUserInfo()->SetDifficultyPreset(0);
        GetSoundManager()->SetRequestListener(&mSounds);
    }
    // A level offering these stars at every difficulty.
    static std::unique_ptr<TLevelInfoMosaic> Level(const std::vector<std::string>& stars) {
        auto level = std::make_unique<TLevelInfoMosaic>();
        // One equal group for each of the four difficulties, so the preset in the profile does not
        // change which stars are offered.
        level->starGroups.assign(4, stars);
        return level;
    }
    static TLevelResult Result(int32_t starsEarned, int32_t previewType = 0) {
        TLevelResult result;
        result.completed = 1;
        result.starsEarned = starsEarned;
        result.previewType = previewType;
        return result;
    }
    TLevelCompleteWindow* Show(const TLevelResult& result, const TLevelInfoMosaic& level) {
        // release() gives the window up to the manager, and the pointer returned is only for
        // looking at it. The window gets the addresses of the level, the stats and the log, so the
        // caller keeps the level alive while the window is open.
        auto* window = MakeWindow<TLevelCompleteWindow>(result, &level, &mStats, &mLog).release();
        Manager()->AddTopWindow(window, 0.0f);
        return window;
    }
    // Updates until the window arrives; the arrival's update reveals the first star.
    void RunUntilArrived(const TLevelCompleteWindow& window) {
        // The state is asked before each step, so the loop stops on the very frame of arrival and
        // the frame counts in the tests start from there. The bound of 125 turns a fly-in that
        // does not end into a failure instead of a hang.
        for (int i = 0; i < 125 && window.GetState() != kFlyShown; ++i) Run(1);
        ASSERT_EQ(window.GetState(), kFlyShown);
    }
    static std::vector<bool> Revealed(const TLevelCompleteWindow& window) {
        std::vector<bool> shown;
        for (const auto& image : window.GetStarImages()) shown.push_back(image->IsVisible());
        return shown;
    }

    TLevelStats mStats;
    TResultLog mLog;
    screenstest::TSoundLog mSounds;
};

TEST_F(LevelCompleteWindowTest, ThePreviewTypeChoosesThePictureItsMatAndItsFrame) {
    LoadStages("stages.xml");
    GetBoard()->GetPicture().LoadPicture("pictures/balloon.xml", GetSettings()->GetUserIdText());
    const std::unique_ptr<TLevelInfoMosaic> level = Level({"complete"});
    // A row is a size class; its columns are the picture, the mat behind it and the frame.
    const char* const names[3][3] = {{"image", "imageback", "imageframe"},
                                     {"imagebig", "imagebackbig", "imageframebig"},
                                     {"imagebig15", "imagebackbig15", "imageframebig15"}};
    // Type 3 matches no row, so all nine controls are expected hidden, while min(3, 2) = 2 still
    // has the last row filled.
    for (int32_t type : {0, 1, 2, 3}) {
        SCOPED_TRACE(type);
        auto window = MakeWindow<TLevelCompleteWindow>(Result(1, type), level.get(), &mStats, nullptr);
        EXPECT_EQ(window->GetId(), kLevelCompleteId);
        for (int32_t sizeClass = 0; sizeClass < 3; ++sizeClass) {
            for (const char* name : names[sizeClass]) {
                TMyWindow* control = window->FindChild(name);
                ASSERT_NE(control, nullptr) << name;
                EXPECT_EQ(control->IsVisible(), sizeClass == type) << name;
            }
        }
        // Any type other than 0 and 1 takes the third class's pictures, shown or not.
        const int32_t chosen = std::min(type, 2);
        // Starts at 1 because the picture in column 0 comes from the board and is checked by its
        // size below.
        for (int i = 1; i < 3; ++i) {
            auto* image = dynamic_cast<TMyImage*>(window->FindChild(names[chosen][i]));
            EXPECT_GT(image->GetMainImage().GetWidth(), 0) << names[chosen][i];
        }
        TMyImage* picture = window->GetPictureControl();
        ASSERT_EQ(picture, window->FindChild(names[chosen][0]));
        EXPECT_EQ(picture->GetDrawMode(), kImageFit);
        EXPECT_EQ(picture->GetMainImage().GetWidth(), picture->GetWidth());
        EXPECT_EQ(picture->GetMainImage().GetHeight(), picture->GetHeight());
    }
}

TEST_F(LevelCompleteWindowTest, TheEarnedStarsAreRevealedOneByOneEachWithItsRingsAndChime) {
    // The board's picture, painted to the last region.
    TColorByNumber& picture = GetBoard()->GetPicture();
    picture.LoadPicture("pictures/balloon.xml", GetSettings()->GetUserIdText());
    for (const auto& region : picture.GetRegions()) {
        picture.FillRegion(region->keyColor, region.get());
        region->filled = true;
    }
    const std::unique_ptr<TLevelInfoMosaic> level = Level({"complete", "2hint", "0hint"});
    // Two of the three stars offered are earned, so the third entry has to stay hidden to the end.
    TLevelResult result = Result(2);
    result.newBest = 1;
    TLevelCompleteWindow* window = Show(result, *level);
    // The window never acts on the new best score.
    EXPECT_EQ(window->GetResult().newBest, 0);
    ASSERT_EQ(window->GetStarLabels().size(), 3u);
    EXPECT_EQ(window->GetStarLabels()[0]->GetText(), GetTerminology()->GetTextW("star_completelevel"));
    EXPECT_EQ(window->GetStarLabels()[2]->GetText(), GetTerminology()->GetTextW("star_0hint"));
    EXPECT_EQ(window->GetRevealState(), kRevealWaiting);
    EXPECT_EQ(Revealed(*window), (std::vector<bool>{false, false, false}));
    RunUntilArrived(*window);
    EXPECT_EQ(window->GetRevealState(), kRevealRunning);
    EXPECT_EQ(Revealed(*window), (std::vector<bool>{true, false, false}));
    // Each star brings two rings: 2 after the first star, 4 after the second.
    EXPECT_EQ(window->GetRings().Size(), 2u);
    EXPECT_EQ(mSounds.Count("gotstar"), 1);
    // Thirty frames after the first star nothing has changed; by the 32nd the second is out. The
    // two runs pin the interval from both sides.
    Run(30);
    EXPECT_EQ(Revealed(*window), (std::vector<bool>{true, false, false}));
    Run(2);
    EXPECT_EQ(Revealed(*window), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(window->GetRevealState(), kRevealDone);
    EXPECT_EQ(window->GetRings().Size(), 4u);
    // Long enough for another star to appear, so a count still at 2 shows that the reveal stopped
    // at the number earned.
    Run(60);
    EXPECT_EQ(mSounds.Count("gotstar"), 2);
    // The rings stay with their stars while the window moves.
    for (size_t i = 0; i < window->GetRings().Size(); ++i) {
        const DrawObject* ring = window->GetRings().GetItem(i).drawable;
        // Rings are placed in screen coordinates, so the window's own x is added to their place
        // inside it.
        EXPECT_FLOAT_EQ(ring->GetX(), 520.0f + static_cast<float>(window->GetX()));
    }
    const std::vector<uint32_t> pixels = DrawScreen("levelcomplete");
    // The painted picture in its frame: the balloon's red in the middle of the picture.
    TMyImage* control = window->GetPictureControl();
    int32_t x = 0;
    int32_t y = 0;
    control->GetAbsolutePosition(x, y);
    // Compares the centre with a point 4 pixels in from the lower left corner; a control filled
    // with one flat colour would fail.
    EXPECT_NE(PixelAt(pixels, x + control->GetWidth() / 2, y + control->GetHeight() / 2),
              PixelAt(pixels, x + 4, y + control->GetHeight() - 4));
}

TEST_F(LevelCompleteWindowTest, TheStarsRevealedAreTheEarnedOnesWhereverTheyStandInTheList) {
    // Three mistakes and one hint: "0error" is lost, the stars after it are earned.
    mStats.errors = 3;
    mStats.hintsUsed = 1;
    const std::unique_ptr<TLevelInfoMosaic> level = Level({"complete", "0error", "2hint", "0hint"});
    // Two stars are due, but entry 1 is passed over, so the reveal lands on entries 0 and 2 and
    // not simply on the first two.
    TLevelCompleteWindow* window = Show(Result(2), *level);
    RunUntilArrived(*window);
    Run(120);
    EXPECT_EQ(Revealed(*window), (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(window->GetRevealState(), kRevealDone);
    EXPECT_EQ(mSounds.Count("gotstar"), 2);
    // The rings stand at the stars they belong to.
    for (size_t i = 0; i < window->GetRings().Size(); ++i) {
        // The list holds plain drawables, hence the cast. starIndex is the place in the level's
        // list, so the second star revealed carries 2, not 1.
        const auto* ring = static_cast<const EffectChange3One*>(window->GetRings().GetItem(i).drawable);
        EXPECT_TRUE(ring->starIndex == 0 || ring->starIndex == 2) << ring->starIndex;
    }
}

TEST_F(LevelCompleteWindowTest, NothingIsRevealedWithoutStarsOrWithoutEarnedOnes) {
    // No stars at all, stars earned where none are offered, and two offered with none earned.
    const struct {
        std::vector<std::string> stars;
        int32_t earned;
        size_t entries;
    } cases[] = {{{}, 0, 0}, {{}, 2, 0}, {{"complete", "0hint"}, 0, 2}};
    for (const auto& c : cases) {
        const std::unique_ptr<TLevelInfoMosaic> level = Level(c.stars);
        TLevelCompleteWindow* window = Show(Result(c.earned), *level);
        EXPECT_EQ(window->GetStarImages().size(), c.entries);
        RunUntilArrived(*window);
        Run(60);
        // With nothing to reveal the state stays at running and does not go on to done, so code
        // waiting for kRevealDone would wait in vain here.
        EXPECT_EQ(window->GetRevealState(), kRevealRunning);
        EXPECT_EQ(window->GetNextStar(), 0);
        EXPECT_EQ(window->GetRings().Size(), 0u);
        // Each case opens a window of its own, so this one is closed first.
        Manager()->CloseAllTopWindows();
    }
    EXPECT_EQ(mSounds.Count("gotstar"), 0);
}

TEST_F(LevelCompleteWindowTest, StarsTheRegistryDoesNotKnowAreLeftOutAndTheRevealEndsWithTheLastStar) {
    const std::unique_ptr<TLevelInfoMosaic> level = Level({"complete", "nosuchstar", "0hint"});
    // Four earned against two known entries: the reveal has to end at the list's size and not at
    // the earned count.
    TLevelCompleteWindow* window = Show(Result(4), *level);
    ASSERT_EQ(window->GetStarLabels().size(), 2u);
    // The unknown name leaves no gap, so "0hint" moves up from place 2 to place 1.
    EXPECT_EQ(window->GetStarLabels()[1]->GetText(), GetTerminology()->GetTextW("star_0hint"));
    RunUntilArrived(*window);
    Run(120);
    EXPECT_EQ(Revealed(*window), (std::vector<bool>{true, true}));
    EXPECT_EQ(window->GetNextStar(), 2);
    EXPECT_EQ(mSounds.Count("gotstar"), 2);
}

TEST_F(LevelCompleteWindowTest, ClosingDuringTheRevealDropsTheRingsAndReportsTheButton) {
    const std::unique_ptr<TLevelInfoMosaic> level = Level({"complete", "2hint", "0hint"});
    TLevelCompleteWindow* window = Show(Result(3), *level);
    RunUntilArrived(*window);
    Run(40);  // the fade-in ends, the second star is out
    ASSERT_EQ(Revealed(*window), (std::vector<bool>{true, true, false}));
    Click(*window, "repeat");
    // The rings go with the click itself, before the window has flown out.
    EXPECT_EQ(window->GetRings().Size(), 0u);
    Run(90);
    ASSERT_EQ(mLog.results.size(), 1u);
    EXPECT_EQ(mLog.results[0].id, kLevelCompleteId);
    EXPECT_EQ(mLog.results[0].result, 1);
    // Still 2 after 90 more frames: the third star, though earned, does not sound once the window
    // is closing.
    EXPECT_EQ(mSounds.Count("gotstar"), 2);
    EXPECT_TRUE(Manager()->GetTopList().empty());
}

TEST_F(LevelCompleteWindowTest, TheButtonsCloseWithTheirIdsAndTheBoardSetsTheNextLevelAndTheNewRewards) {
    const std::unique_ptr<TLevelInfoMosaic> level = Level({"complete"});
    const TLevelResult result = Result(1);
    for (const auto& [button, id] : {std::pair{"mainmenu", 2}, std::pair{"nextlevel", 3}}) {
        TLevelCompleteWindow* window = Show(result, *level);
        RunUntilArrived(*window);
        Run(40);
        Click(*window, button);
        Run(90);
        ASSERT_FALSE(mLog.results.empty());
        // The log keeps the result of the earlier pass too, so the latest entry is the one to
        // check.
        EXPECT_EQ(mLog.results.back().result, id);
    }
    TLevelCompleteRequest request;
    request.result = &result;
    request.level = level.get();
    request.stats = &mStats;
    // Each of the board's two flags reaches the window.
    for (const bool last : {false, true}) {
        SCOPED_TRACE(last);
        // The two flags take opposite values in each pass, so a mix-up between them fails.
        request.nextLevelEnabled = !last;
        request.newRewards = last;
        // This window is not given to the manager; the local pointer owns it and frees it at the
        // end of the pass.
        std::unique_ptr<TMyWindow> made(TGameBoardScreens().MakeLevelComplete(request));
        auto* window = dynamic_cast<TLevelCompleteWindow*>(made.get());
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->GetNextLevelButton(), nullptr);
        EXPECT_EQ(window->GetNextLevelButton()->IsDisabled(), last);
        EXPECT_EQ(window->HasNewRewards(), last);
    }
}

TEST_F(LevelCompleteWindowTest, WithoutAPictureControlTheRestStillWorks) {
    std::string description = Box().ReadFile("assets/ui/levelcomplete.xml");
    // The quote after "image" keeps the search from stopping at "imageback" or "imagebig".
    const size_t at = description.find("<object name=\"image\" ");
    ASSERT_NE(at, std::string::npos);
    // Cuts from the tag's start through its "/>", the 2 being the length of that ending. It has to
    // happen before Show, which builds the window from this description.
    description.erase(at, description.find("/>", at) + 2 - at);
    Box().WriteFile("assets/ui/levelcomplete.xml", description);
    const std::unique_ptr<TLevelInfoMosaic> level = Level({"complete"});
    // The default preview type 0 picks the first size class, whose picture control is the one just
    // removed.
    TLevelCompleteWindow* window = Show(Result(1), *level);
    EXPECT_EQ(window->GetPictureControl(), nullptr);
    RunUntilArrived(*window);
    EXPECT_EQ(Revealed(*window), (std::vector<bool>{true}));
    Run(40);
    Click(*window, "nextlevel");
    Run(90);
    ASSERT_EQ(mLog.results.size(), 1u);
    EXPECT_EQ(mLog.results[0].result, 3);
}

}  // namespace
