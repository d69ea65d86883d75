// The stored form of the reward statistics (six counters) followed by the reached flag of
// every shipped reward: read back, the rewards tested against the statistics, and both
// written and read once more.

#include "data/buffer.h"
#include "fuzz_support.h"
#include "game/reward.h"

namespace {

void LoadShippedRewards() {
    static const bool loaded = (LoadRewards("rewards.xml"), true);
    (void)loaded;
}

// Statistics and flags of a run half-way through, by the game's own writers.
void WriteSeeds() {
    LoadShippedRewards();
    TRewardConnector stats;
    stats.totalScore = 700;
    stats.removedColumnsCount = 3;
    stats.levelsWon = 7;
    stats.noShuffleCount = 7;
    stats.noHintCount = 5;
    stats.threeStarCount = 2;
    TBufferBin record;
    stats.WriteBinary(record);
    for (const auto& reward : GetRewards()) {
        reward->reached = reward->value <= 3;
        reward->WriteBinary(record);
    }
    fuzz::WriteSeed("run", record.Bytes());
}

}  // namespace

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsRenderer, WriteSeeds);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LoadShippedRewards();
    TBufferBin record;
    for (size_t i = 0; i < size; ++i) record.WriteByte(data[i]);
    TRewardConnector stats;
    stats.ReadBinary(record);
    for (const auto& reward : GetRewards()) reward->ReadBinary(record);
    std::vector<TReward*> reached;
    CollectNewRewards(stats, reached);
    TBufferBin saved;
    stats.WriteBinary(saved);
    for (const auto& reward : GetRewards()) reward->WriteBinary(saved);
    TRewardConnector again;
    again.ReadBinary(saved);
    for (const auto& reward : GetRewards()) {
        reward->ReadBinary(saved);
        reward->Reset();
    }
    return 0;
}
