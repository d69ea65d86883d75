// The player profile ("user:user<id>"): the engine's and the game's part loaded, the
// progress records asked what the map and the board ask of them, then saved and loaded
// again, which must give the same pairs and records (floats are stored as thousandths and
// may move by one in the last place when they are huge, so they are not compared). Each
// input is also taken as a whole file, damaged as it may be.

#include <cstdlib>
#include <string>

#include "core/file_layer.h"
#include "fuzz_support.h"
#include "game/user_info.h"

namespace {

constexpr const char* kFile = "user:user1";

void WriteSeeds() {
    SetStageLevelCountsSource([](bool usualList) { return usualList ? std::vector<int32_t>{3, 2} : std::vector<int32_t>{4}; });
    TUserInfo* profile = GetUserInfo();
    profile->Reset();
    profile->SetValue("IHelpShown", "1");
    profile->SetValue("TipHint", "0");
    profile->AddScore(120);
    profile->GetCurrentModeProgress().levels[0].bestScore = 50;
    profile->SaveFile(kFile);
    fuzz::WriteSeed("profile", fuzz::ReadRecordAfterCrc(kFile));
    SetStageLevelCountsSource(nullptr);
}

}  // namespace

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsFiles, WriteSeeds);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input as the whole file, its check value included: a damaged one is kept aside
    // and leaves the profile as it was.
    fuzz::WriteInput(kFile, data, size);
    GetUserInfo()->Reset();
    bool whole = false;
    if (GetUserInfo()->ReadFile(kFile, whole) == TSavedRecord::kDamaged) {
        if (fuzz::ReadFile("user:user1.damaged") != std::string(reinterpret_cast<const char*>(data), size)) std::abort();
        RemoveFile("user:user1.damaged");
    }

    fuzz::WriteInputWithCrc(kFile, data, size);
    TUserInfo* profile = GetUserInfo();
    profile->Reset();
    profile->LoadFile(kFile);
    for (int32_t mode : {0, 1}) {
        TModeProgress& progress = profile->GetModeRecord(mode);
        progress.IsFirstStageDone(mode == 1);
        progress.HasMoreThanFourDone(mode == 1);
    }
    profile->AdvanceStage();
    profile->AddScore(1);
    profile->GetPaintSettings();

    const char* copy = "user:user2";
    if (!profile->SaveFile(copy)) std::abort();
    const std::vector<TStringPair> pairs = profile->GetPairs();
    const std::vector<TLevelRecord> levels[2] = {profile->GetModeRecord(0).levels, profile->GetModeRecord(1).levels};
    profile->Reset();
    if (!profile->LoadFile(copy) || profile->GetPairs().size() != pairs.size()) std::abort();
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (profile->GetPairs()[i].key != pairs[i].key || profile->GetPairs()[i].value != pairs[i].value) std::abort();
    }
    for (int32_t mode : {0, 1}) {
        const std::vector<TLevelRecord>& now = profile->GetModeRecord(mode).levels;
        if (now.size() != levels[mode].size()) std::abort();
        for (size_t i = 0; i < now.size(); ++i) {
            if (now[i].time != levels[mode][i].time || now[i].bestScore != levels[mode][i].bestScore) std::abort();
        }
    }
    return 0;
}
