// The map of pictures: pages of the current mode's stages with their buttons and dots, the
// locked later stages, the tile layout and its hit test, the mode tabs, the tiles'
// previews with the player's progress, and the tips.
#include "screens/map_window.h"

#include <gtest/gtest.h>

#include <atomic>

#include "game/profile_keys.h"
#include "platform/utf.h"
#include "screens/screens_fixture.h"
#include "ui/my_button.h"
#include "ui/point_page_shower.h"

namespace {

using screenstest::ScreensTest;

// Opens the map over a staged list of pictures and plays it through clicks, raw pointer messages
// and counted frames. The map takes its page from the stage stored for the current mode, so the
// profile is prepared before OpenScreen; a click on a tile writes the chosen stage and level back
// to it. Previews are loaded by worker threads and turned into tile images by a later frame, which
// is why LoadPreviews joins first and runs a frame after. Tips share one tutorial window, and the
// tests find them by its key and its place among the top windows.
class MapWindowTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        ASSERT_TRUE(mArt) << "the build stages the pictures and fonts before the screens' tests";
        AddFader();
        LoadStages("stages.xml");
        GetSettings()->AddUser("Anna");
    }
    // Gives the first levels of the mode a best score, which is what marks them as done. The first
    // stage of the staged list has eight, so 8 completes it and 7 leaves it one short.
    static void FinishFirstStage(int32_t mode, int32_t levels = 8) {
        TModeProgress& progress = GetUserInfo()->GetModeRecord(mode);
        for (int32_t i = 0; i < levels; ++i) progress.levels[static_cast<size_t>(i)].bestScore = 10;
    }
    static bool Disabled(TMapWindow& map, const char* name) {
        auto* button = dynamic_cast<TMyButton*>(map.FindChild(name));
        // A button that does not exist counts as disabled, so a true result alone does not prove
        // that it is there.
        return button == nullptr || button->IsDisabled();
    }
    bool TipShows(const std::string& key) {
        // Asks whether the window exists before fetching it. The key alone is not enough: a tip
        // counts as showing only while its window is in the top list.
        if (!TutorialWindowExists()) return false;
        const std::vector<TMyWindow*>& list = Manager()->GetTopList();
        return std::find(list.begin(), list.end(), GetTutorialWindow()) != list.end() &&
               GetTutorialWindow()->GetTipKey() == key;
    }
    // Every preview of the page loaded and uploaded.
    void LoadPreviews() {
        // Joining only ends the loading; the tiles become uploaded in the frame that follows, so
        // the order matters.
        JoinPreviewWorkers();
        Run(1);
    }
};

TEST_F(MapWindowTest, ThePagesAndTheirButtonsFollowTheCurrentModesList) {
    // A stored stage outside the list is pulled to the nearest page: with two pages 7 gives page 1
    // and -3 gives page 0, and with a single page 200 gives 0. "nextpage" stays enabled on page 0
    // although the next stage is still locked, because the click on it is what brings up the tip.
    const struct {
        int32_t mode;
        int32_t storedStage;
        int32_t page;
        bool prevDisabled;
        bool nextDisabled;
        int32_t dots;
    } cases[] = {
        {0, 0, 0, true, false, 2}, {0, 1, 1, false, true, 2}, {0, 7, 1, false, true, 2},  {0, -3, 0, true, false, 2},
        {1, 0, 0, true, true, 1},  {1, 1, 0, true, true, 1},  {1, 200, 0, true, true, 1},
    };
    for (const auto& c : cases) {
        // The mode is set first, because GetModeProgress returns the record of the current mode.
        GetUserInfo()->SetCurrentMode(c.mode);
        GetModeProgress()->stageIndex = c.storedStage;
        TMapWindow* map = OpenScreen<TMapWindow>();
        EXPECT_EQ(map->GetId(), kMapWindowId);
        EXPECT_EQ(map->GetCurrentPage(), c.page) << c.mode << " " << c.storedStage;
        EXPECT_EQ(Disabled(*map, "prevpage"), c.prevDisabled) << c.mode << " " << c.storedStage;
        EXPECT_EQ(Disabled(*map, "nextpage"), c.nextDisabled) << c.mode << " " << c.storedStage;
        ASSERT_NE(map->GetPageDots(), nullptr);
        EXPECT_EQ(map->GetPageDots()->GetPageCount(), c.dots);
        EXPECT_EQ(map->GetPageDots()->GetCurrentPage(), c.page);
        CloseScreen(map);
    }
}

TEST_F(MapWindowTest, LaterStagesStayLockedUntilTheFirstIsDoneWithTheTipEveryTime) {
    TMapWindow* map = OpenScreen<TMapWindow>();
    // Two rounds, since a tip shown only once would pass the first and fail the second.
    for (int i = 0; i < 2; ++i) {
        Click(*map, "nextpage");
        EXPECT_EQ(map->GetCurrentPage(), 0);
        EXPECT_TRUE(TipShows(kTipMapLockedCities));
        // The tip has to finish arriving before the click that dismisses it; the two frames after
        // let it leave the list.
        RunUntilShown(*GetTutorialWindow());
        ClickAt(683, 620);
        Run(2);
        EXPECT_FALSE(TipShows(kTipMapLockedCities));
    }
    // This tip leaves no mark in the profile, which is why it can come back on each try.
    EXPECT_FALSE(GetUserInfo()->HasPair(kProfileHelpShown, kTipMapLockedCities));
    // The dots ask the map too.
    EXPECT_FALSE(map->CanChangePage());
    // Asking is not free of effects: a refusal from CanChangePage opens the tip itself.
    EXPECT_TRUE(TipShows(kTipMapLockedCities));
    RunUntilShown(*GetTutorialWindow());
    ClickAt(683, 620);
    Run(2);

    // Seven of eight pictures do not unlock the next stage.
    FinishFirstStage(0, 7);
    Click(*map, "nextpage");
    EXPECT_EQ(map->GetCurrentPage(), 0);
    RunUntilShown(*GetTutorialWindow());
    ClickAt(683, 620);
    Run(2);
    // The map stays open while the last score is added, so the lock is worked out at the click and
    // not when the screen opens.
    FinishFirstStage(0);
    Click(*map, "nextpage");
    EXPECT_EQ(map->GetCurrentPage(), 1);
    EXPECT_TRUE(Disabled(*map, "nextpage"));
    EXPECT_EQ(map->GetPageDots()->GetCurrentPage(), 1);
    Click(*map, "prevpage");
    EXPECT_EQ(map->GetCurrentPage(), 0);
    // The stored stage is the player's choice on a tile, not the page looked at.
    EXPECT_EQ(GetModeProgress()->stageIndex, 0);
}

TEST_F(MapWindowTest, TheTilesStandFourToARowAndAreHitInsideTheirSquares) {
    TMapWindow* map = OpenScreen<TMapWindow>();
    const auto& tiles = map->GetTiles().ShownGroup();
    ASSERT_EQ(tiles.size(), 8u);
    for (size_t i = 0; i < tiles.size(); ++i) {
        const TLayoutItem& tile = *tiles[i];
        // "mapboardbox": origin 223, 140; gaps 40 and 32; cards of 200.
        EXPECT_EQ(tile.x, 223 + 240 * static_cast<int32_t>(i % 4)) << i;
        // A step is card plus gap: 200 + 40 = 240 across and 200 + 32 = 232 down. Tile 5 is in
        // column 1 of row 1, so it stands at 463, 372.
        EXPECT_EQ(tile.y, 140 + 232 * static_cast<int32_t>(i / 4)) << i;
        EXPECT_EQ(tile.GetLevelIndex(), static_cast<int32_t>(i));
    }
    EXPECT_EQ(tiles[0]->GetPicturePath(), "pictures/balloon.xml");
    EXPECT_EQ(tiles[7]->GetPicturePath(), "pictures/cactus.xml");
    // The squares include their first pixel and exclude the one after their last: tile 0 covers
    // 223 to 422 across and 140 to 339 down. Tile 7 starts at 943, 372 and ends at 1142, 571. The
    // points in the gaps hit nothing, written here as -1.
    const struct {
        int32_t x;
        int32_t y;
        int32_t tile;
    } hits[] = {{223, 140, 0}, {422, 339, 0}, {423, 140, -1}, {222, 140, -1}, {223, 339, 0}, {223, 340, -1},
                {463, 140, 1}, {1142, 571, 7}, {1143, 571, -1}, {943, 372, 7}, {943, 371, -1}, {943, 572, -1}};
    for (const auto& h : hits) {
        const TLayoutItem* tile = map->GetTiles().HitTest(h.x, h.y);
        EXPECT_EQ(tile != nullptr ? tile->GetLevelIndex() : -1, h.tile) << h.x << "," << h.y;
    }
}

TEST_F(MapWindowTest, APressOnOneTileAndAReleaseOnAnotherPlaysTheSecond) {
    TMapWindow* map = OpenScreen<TMapWindow>();
    const auto& tiles = map->GetTiles().ShownGroup();
    controltest::Send(kMsgMotion, 0, 300, 200);
    EXPECT_TRUE(tiles[0]->hovered);
    controltest::Send(kMsgLeftDown, 1, 300, 200);
    EXPECT_TRUE(tiles[0]->pressed);
    // The point 780, 430 lies in tile 6, which covers 703 to 902 and 372 to 571. Leaving tile 0
    // drops its press at once.
    controltest::Send(kMsgMotion, 1, 780, 430);
    EXPECT_FALSE(tiles[0]->pressed);
    controltest::Send(kMsgLeftUp, 1, 780, 430);
    // The release clears both marks on the tile it plays.
    EXPECT_FALSE(tiles[6]->hovered || tiles[6]->pressed);
    EXPECT_EQ(GetModeProgress()->stageIndex, 0);
    // The tile under the release decides, whatever tile the press began on.
    EXPECT_EQ(GetModeProgress()->levelIndex, 6);
}

TEST_F(MapWindowTest, ATileLosesItsOutlineWhenThePointerJumpsStraightOntoAControl) {
    TMapWindow* map = OpenScreen<TMapWindow>();
    LoadPreviews();
    const auto& tiles = map->GetTiles().ShownGroup();
    for (const char* control : {"menu", "nextpage", "usual"}) {
        controltest::Send(kMsgMotion, 0, 300, 200);
        ASSERT_TRUE(tiles[0]->hovered);
        TMyWindow* button = map->FindChild(control);
        ASSERT_NE(button, nullptr);
        int32_t x = 0;
        int32_t y = 0;
        button->GetAbsolutePosition(x, y);
        // One message takes the pointer from the card to the middle of the control, with no stop
        // over empty map where the tile could have noticed it leave.
        controltest::Send(kMsgMotion, 0, x + button->GetWidth() / 2, y + button->GetHeight() / 2);
        EXPECT_FALSE(tiles[0]->hovered) << control;
    }
    DrawScreen("map_pointer_on_button");
    // Back on the card, it is outlined again.
    controltest::Send(kMsgMotion, 0, 300, 200);
    EXPECT_TRUE(tiles[0]->hovered);
}

TEST_F(MapWindowTest, TheTabOfTheSetShownIsDrawnInItsColourTheOtherWashedOut) {
    // How far a pixel is from grey: the largest channel less the smallest.
    const auto colourfulness = [](uint32_t argb) {
        const int r = static_cast<int>((argb >> 16) & 0xFF);
        const int g = static_cast<int>((argb >> 8) & 0xFF);
        const int b = static_cast<int>(argb & 0xFF);
        // Equal channels give 0, while 0xFF8040 gives 255 - 64 = 191.
        return std::max({r, g, b}) - std::min({r, g, b});
    };
    TMapWindow* map = OpenScreen<TMapWindow>();
    controltest::Send(kMsgMotion, 0, 683, 40);  // over nothing
    int mixed[2] = {0, 0};
    int usual[2] = {0, 0};
    for (int mode = 0; mode < 2; ++mode) {
        Click(*map, mode == 0 ? "mixed" : "usual");
        // The click leaves the pointer on the tab, so it is moved away again to keep the hover
        // look out of the sample.
        controltest::Send(kMsgMotion, 0, 683, 40);
        ASSERT_EQ(GetUserInfo()->GetCurrentModeIndex(), mode);
        // Left of each tab's label, clear of its highlight.
        const std::vector<uint32_t> pixels = DrawScreen(mode == 0 ? "map_tabs_first" : "map_tabs_second");
        // Both tabs are sampled at the same offset from their corners, 16 across and 40 down.
        mixed[mode] = colourfulness(PixelAt(pixels, 866 + 16, 678 + 40));
        usual[mode] = colourfulness(PixelAt(pixels, 1098 + 16, 678 + 40));
    }
    // Each tab is compared with itself in the other mode, not with its neighbour, so a difference
    // between the two tabs' own colours does not matter.
    EXPECT_GT(mixed[0], 2 * mixed[1]);
    EXPECT_GT(usual[1], 2 * usual[0]);
}

TEST_F(MapWindowTest, TheModeTabsShowTheOtherListAtItsOwnStage) {
    GetUserInfo()->GetModeRecord(1).stageIndex = 0;
    GetModeProgress()->stageIndex = 1;
    // The stored stage 1 lies behind the lock, so the first stage is finished to make it a place
    // the player could have reached.
    FinishFirstStage(0);
    TMapWindow* map = OpenScreen<TMapWindow>();
    EXPECT_EQ(map->GetCurrentPage(), 1);
    auto* mixed = dynamic_cast<TMyButton*>(map->FindChild("mixed"));
    auto* usual = dynamic_cast<TMyButton*>(map->FindChild("usual"));
    ASSERT_TRUE(mixed != nullptr && usual != nullptr);
    EXPECT_FALSE(mixed->IsAutoDraw());
    int32_t state = -1;
    EXPECT_TRUE(map->GetStateOverride(usual, &state));
    // The tab of the other mode only looks disabled: the override changes the state it is drawn
    // in, and the click below still works.
    EXPECT_EQ(state, kButtonDisabled);
    EXPECT_TRUE(map->GetStateOverride(mixed, &state));
    EXPECT_EQ(state, kButtonNormal);
    Click(*map, "usual");
    EXPECT_EQ(GetUserInfo()->GetCurrentMode(), 1);
    EXPECT_EQ(map->GetCurrentPage(), 0);
    EXPECT_EQ(map->GetTiles().ShownGroup()[0]->GetPicturePath(), "pictures/reef.xml");
    EXPECT_TRUE(map->GetStateOverride(mixed, &state));
    EXPECT_EQ(state, kButtonDisabled);
    // A tile now plays the stage shown, in the second list.
    ClickAt(300, 200);
    EXPECT_EQ(GetUserInfo()->GetModeRecord(1).levelIndex, 0);
    // The choice went to the second mode's record; the first mode keeps the stage it had.
    EXPECT_EQ(GetUserInfo()->GetModeRecord(0).stageIndex, 1);
}

TEST_F(MapWindowTest, OnlyTheFirstEightTilesOfAStageShowAndAnEmptyStageShowsNone) {
    std::string levels;
    for (int i = 0; i < 9; ++i) levels += "<level filename=\"balloon.xml\" name=\"B\" laytype=\"1\"/>";
    // One stage of nine pictures followed by an empty one.
    Box().WriteFile("assets/stages.xml", "<s><stages folder=\"pictures/\"><stage>" + levels +
                                             "</stage><stage></stage></stages></s>");
    LoadStages("stages.xml");
    GetUserInfo()->Reset();
    // Atomic because the loader runs on the worker threads. It is captured by reference, so the
    // workers are joined before the test ends.
    std::atomic<int> loads{0};
    SetPreviewLoader([&loads](TColorByNumber&, const std::string&, const std::string&) { ++loads; });
    TMapWindow* map = OpenScreen<TMapWindow>();
    ASSERT_EQ(map->GetTiles().GetGroups().size(), 2u);
    // Nine tiles make a group of eight and a group of one, and only the first group is shown.
    EXPECT_EQ(map->GetTiles().GetGroups()[1].size(), 1u);
    EXPECT_EQ(map->GetTiles().ShownGroup().size(), 8u);
    JoinPreviewWorkers();
    // Eight and not nine: a tile outside the shown group asks for no preview.
    EXPECT_EQ(loads.load(), 8);
    // All nine count towards finishing the stage, including the one without a visible tile.
    FinishFirstStage(0, 9);
    Click(*map, "nextpage");
    EXPECT_EQ(map->GetCurrentPage(), 1);
    EXPECT_TRUE(map->GetTiles().GetGroups().empty());
    EXPECT_EQ(map->GetTiles().HitTest(300, 200), nullptr);
    // A click and a draw on a page without tiles have to pass without touching a group.
    ClickAt(300, 200);
    DrawScreen("map_empty");
    JoinPreviewWorkers();
    EXPECT_EQ(loads.load(), 8);
}

TEST_F(MapWindowTest, APreviewShowsThePlayersProgressAndTheMarkOfADonePicture) {
    {
        // Every region of the first picture painted, in the player's folder.
        TColorByNumber picture;
        picture.LoadPreview("pictures/balloon.xml", GetSettings()->GetUserIdText());
        ASSERT_FALSE(picture.GetRegions().empty());
        for (const auto& region : picture.GetRegions()) region->filled = true;
        // Saved before the map opens, so the preview workers find the progress in the file. The
        // picture used here is separate from the one the tile loads.
        picture.SaveProgress(picture.GetProgressFileName());
    }
    TMapWindow* map = OpenScreen<TMapWindow>();
    const auto& tiles = map->GetTiles().ShownGroup();
    EXPECT_FALSE(tiles[0]->IsUploaded());
    LoadPreviews();
    for (const auto& tile : tiles) {
        EXPECT_TRUE(tile->IsUploaded());
        EXPECT_EQ(tile->GetTileImage().GetWidth(), TLayoutItem::kSize);
        // A tween at zero means that the loading clock is at rest.
        EXPECT_EQ(tile->GetTween().value, 0.0f);
    }
    EXPECT_TRUE(tiles[0]->IsComplete());
    EXPECT_FALSE(tiles[1]->IsComplete());
    EXPECT_EQ(GetPreviewWorkers().GetCount(), 0u);
    const std::vector<uint32_t> pixels = DrawScreen("map");
    // The painted balloon shows in colour in the first card, the others in grey.
    const uint32_t painted = PixelAt(pixels, 223 + 100, 140 + 100);
    // A grey pixel has equal channels, so red differing from blue is enough to prove colour.
    EXPECT_NE((painted >> 16) & 0xFF, painted & 0xFF);
    // The margins the fit leaves above and below the picture show the card.
    EXPECT_GT(PixelAt(pixels, 463 + 50, 140 + 24) & 0xFF, 0xC0u);
    // The done mark is its green badge in the card's corner, and nothing else: beside the
    // badge the done card's margin is the margin of a card not done.
    const auto at = [&](const TLayoutItem& tile, int32_t dx, int32_t dy) { return PixelAt(pixels, tile.x + dx, tile.y + dy); };
    // The point 186, 186 is near the lower right corner of a card 200 wide.
    const uint32_t badge = at(*tiles[0], 186, 186);
    EXPECT_GT((badge >> 8) & 0xFF, (badge >> 16) & 0xFF);
    EXPECT_NE(badge, at(*tiles[1], 186, 186));
    for (const auto& [dx, dy] : {std::pair{154, 192}, std::pair{150, 176}, std::pair{120, 190}}) {
        EXPECT_EQ(at(*tiles[0], dx, dy), at(*tiles[1], dx, dy)) << dx << "," << dy;
    }
}

TEST_F(MapWindowTest, ANewRendererReloadsTheControlsAsWellAsThePreviews) {
    TMapWindow* map = OpenScreen<TMapWindow>();
    LoadPreviews();
    const auto& tiles = map->GetTiles().ShownGroup();
    ASSERT_FALSE(tiles.empty());
    ASSERT_TRUE(tiles[0]->IsUploaded());
    // The probe is a child of the map and counts the reloads it receives; exactly one is expected.
    auto* control = new TProbeWindow("control", nullptr, map);
    map->ReloadTextures();
    EXPECT_EQ(control->reloads, 1);
    // The old tile image is given up at once, and the tile has to go through loading again.
    EXPECT_FALSE(tiles[0]->IsUploaded());
    LoadPreviews();
    EXPECT_TRUE(tiles[0]->IsUploaded());
}

TEST_F(MapWindowTest, ATileWhosePictureDidNotLoadSaysItIsMissingAndOpensNoBoard) {
    SetPreviewLoader([](TColorByNumber& picture, const std::string& path, const std::string& folder) {
        // Only the first tile's path is swapped for a file that does not exist; the other tiles
        // load as usual and serve for comparison.
        picture.LoadPreview(path == "pictures/balloon.xml" ? "pictures/gone.xml" : path, folder);
    });
    TMapWindow* map = OpenScreen<TMapWindow>();
    const auto& tiles = map->GetTiles().ShownGroup();
    LoadPreviews();
    // A failed tile still ends up uploaded, so waiting code must ask IsMissing to tell it from a
    // good one.
    ASSERT_TRUE(tiles[0]->IsUploaded());
    EXPECT_TRUE(tiles[0]->IsMissing());
    EXPECT_FALSE(tiles[0]->IsComplete());
    EXPECT_FALSE(tiles[1]->IsMissing());
    EXPECT_EQ(Utf16ToUtf8(GetTerminology()->GetTextW("MapPictureMissing")), "Picture missing");

    // The text's own colour is on the first card and on no other.
    const std::vector<uint32_t> pixels = DrawScreen("map_missing");
    const auto textPixels = [&pixels](int32_t left, int32_t top) {
        int32_t count = 0;
        for (int32_t y = top; y < top + TLayoutItem::kSize; ++y) {
            // The mask drops alpha, and only an exact match counts. Blended edges of letters fall
            // out, which is why the check asks for more than 20 pixels and not for a set number.
            for (int32_t x = left; x < left + TLayoutItem::kSize; ++x) count += (PixelAt(pixels, x, y) & 0xFFFFFF) == 0x5A4A3A;
        }
        return count;
    };
    EXPECT_GT(textPixels(223, 140), 20);
    EXPECT_EQ(textPixels(463, 140), 0);

    controltest::Send(kMsgMotion, 0, 300, 200);
    controltest::Send(kMsgLeftDown, 1, 300, 200);
    controltest::Send(kMsgLeftUp, 1, 300, 200);
    // The level is still unset and no fade has begun, so the click had no effect.
    EXPECT_EQ(GetModeProgress()->levelIndex, -1);
    EXPECT_EQ(Manager()->GetCurrentFader(), nullptr);
}

TEST_F(MapWindowTest, TheLoadingClockRocksUntilThePreviewArrives) {
    std::mutex gate;
    // Held by the test, the lock stops each worker inside the loader, so no preview can arrive
    // until it is released.
    gate.lock();
    SetPreviewLoader([&gate](TColorByNumber& picture, const std::string& path, const std::string& folder) {
        std::lock_guard<std::mutex> wait(gate);
        picture.LoadPreview(path, folder);
    });
    TMapWindow* map = OpenScreen<TMapWindow>();
    TLayoutItem& tile = *map->GetTiles().ShownGroup()[0];
    Run(30);
    EXPECT_FALSE(tile.IsReady());
    // Frames 30 and 70 lie on either side of the restart, so the value is high at the first and
    // low again at the second.
    EXPECT_GT(tile.GetTween().value, 0.2f);
    Run(40);
    // It starts over every second.
    EXPECT_LT(tile.GetTween().value, 0.2f);
    DrawScreen("map_loading");
    // The clock tilts by the tween's value times pi in degrees: about 3 at the most.
    EXPECT_GT(tile.GetTween().value, 0.0f);
    // The angle is stored in radians, hence the second factor. A value of 1 gives 3.14 degrees, or
    // 0.0548 radians, just under the bound below.
    EXPECT_FLOAT_EQ(tile.GetTileImage().GetAngle(), tile.GetTween().value * 3.1415927f * 0.017453292f);
    EXPECT_LT(tile.GetTileImage().GetAngle(), 0.055f);
    // The lock has to go before LoadPreviews, which joins the workers; the other way round both
    // sides would wait forever.
    gate.unlock();
    LoadPreviews();
    EXPECT_TRUE(tile.IsUploaded());
    Run(30);
    // Thirty more frames would have moved a running clock, so zero shows that it stopped for good.
    EXPECT_EQ(tile.GetTween().value, 0.0f);
}

TEST_F(MapWindowTest, TheFirstTipComesAfterASecondAndAHalfAndTheSecondTakesItsPlace) {
    TMapWindow* map = OpenScreen<TMapWindow>();
    // Not yet at frame 90 but there by frame 95, which brackets the delay.
    Run(90);
    EXPECT_FALSE(TipShows(kTipMapClickToPlay));
    Run(5);
    EXPECT_TRUE(TipShows(kTipMapClickToPlay));
    EXPECT_EQ(GetTutorialWindow()->GetTarget(), map);
    CloseScreen(map);
    // The tip points at the map, so closing the map finishes it as well.
    EXPECT_TRUE(GetTutorialWindow()->IsDone());
    Run(2);

    // More than four pictures done: in the same frame the second tip replaces the first,
    // which has not faded in yet.
    GetUserInfo()->ResetAll();
    GetSettings()->AddUser("Boris");
    // Five done pictures are the fewest that count as more than four.
    FinishFirstStage(0, 5);
    map = OpenScreen<TMapWindow>();
    Run(95);
    EXPECT_TRUE(TipShows(kTipMapClickToNextStage));
    // The second tip reuses the tutorial window already in the list, which must not be entered
    // twice.
    EXPECT_EQ(std::count(Manager()->GetTopList().begin(), Manager()->GetTopList().end(), GetTutorialWindow()), 1);
}

}  // namespace
