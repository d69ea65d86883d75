// "rewards.xml": the rewards read as start-up reads them (their images loaded), tested at
// the end of every level of a run as the board tests them, their texts looked up and
// their pictures drawn as the level-complete window draws them, and released again.

#include "data/terminology.h"
#include "fuzz_support.h"
#include "game/reward.h"
#include "game/stages.h"

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsTexts, nullptr);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The shipped lists, for the share of levels won.
    static const bool stages = (LoadStages("stages.xml"), true);
    (void)stages;
    fuzz::WriteInput("assets/fuzz/rewards.xml", data, size);
    FreeRewards();
    LoadRewards("fuzz/rewards.xml");
    TRewardConnector stats;
    for (int level = 0; level < 20; ++level) {
        stats.levelScore = 100;
        stats.totalScore += 100;
        ++stats.levelEnds;
        ++stats.levelsWon;
        stats.threeStarCount += level % 2;
        stats.noHintCount += 1;
        stats.noShuffleCount += 1;
        stats.pairs10Count += 2;
        stats.removedColumnsCount += 3;
        std::vector<TReward*> reached;
        CollectNewRewards(stats, reached);
        for (TReward* reward : reached) {
            GetTerminology()->GetTextW(reward->hintComplete);
            reward->smallImage.SetPosition(static_cast<float>(reward->tipX), static_cast<float>(reward->tipY), false);
            reward->smallImage.Draw(1.0f);
        }
    }
    for (const auto& reward : GetRewards()) {
        GetTerminology()->GetTextW(reward->hint);
        StaticImage& shown = reward->reached ? reward->image : reward->imageNotGet;
        shown.SetPosition(static_cast<float>(reward->x), static_cast<float>(reward->y), false);
        shown.Draw(1.0f);
        reward->ReleaseTextures();
        reward->Reset();
    }
    FreeRewards();
    return 0;
}
