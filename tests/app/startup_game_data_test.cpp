// Start-up's stage, reward and tileset steps on the staged asset tree, and their release
// at shutdown.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/startup_services.h"
#include "game/reward.h"
#include "game/stages.h"
#include "game/tile_set.h"
#include "game/user_info.h"
#include "support/sandbox.h"

namespace fs = std::filesystem;

// Links the built stages, rewards, tilesets and textures into the sandbox, runs the four start-up
// steps on them and checks the lists they fill. One ReleaseRewards call must then empty the
// rewards, the tilesets and the stages alike. These lists are reached through global getters, so
// the test ends by clearing the level-count source and freeing what is left.
class StartupGameDataTest : public testsupport::SandboxTest {};

TEST_F(StartupGameDataTest, LoadsStagesRewardsAndTheFirstTileSetAndReleasesThemAtShutdown) {
    const fs::path staged = fs::path(LUMOVEX_BINARY_DIR) / "assets";
    for (const char* name : {"stages.xml", "rewards.xml", "tilesets", "textures"}) {
        fs::create_symlink(staged / name, Box().Path(std::string("assets/") + name));
    }
    LoadStarsAndStages();
    LoadRewardList();
    LoadTileSetList();
    SelectFirstTileSet();

    EXPECT_EQ(StageLevelCounts(false), (std::vector<int32_t>{8, 8}));
    EXPECT_EQ(StageLevelCounts(true), (std::vector<int32_t>{8}));
    EXPECT_EQ(GetStageLevelCounts(false), StageLevelCounts(false));
    EXPECT_FALSE(GetRewards().empty());
    ASSERT_GE(GetTileSets().size(), 2u);
    EXPECT_EQ(GetCurrentTileSetIndex(), 0);
    // Selecting the first tileset is also expected to have loaded it.
    EXPECT_EQ(GetTileSets()[0]->loaded, 1);

    ReleaseRewards();
    EXPECT_TRUE(GetRewards().empty());
    EXPECT_TRUE(GetTileSets().empty());
    EXPECT_TRUE(GetStageList(false).empty());
    EXPECT_TRUE(GetStageLevelCounts(true).empty());
    SetStageLevelCountsSource(nullptr);
    FreeStages();
    FreeTileSets();
}
