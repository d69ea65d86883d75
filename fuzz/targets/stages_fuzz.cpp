// "stages.xml": both stage lists, the frames, backs, game types, secrets and the mosaic
// layouts read as start-up reads them; every level then chosen as the map and the board
// choose it (its stars for every difficulty preset, its place in the mode), the game types
// looked up, the frame images loaded and drawn, and a profile made over the lists.

#include "fuzz_support.h"
#include "game/mosaic_layout_info.h"
#include "game/stages.h"
#include "game/user_info.h"

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsRenderer, nullptr);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("assets/fuzz/stages.xml", data, size);
    LoadStages("fuzz/stages.xml");
    for (int32_t mode : {0, 1}) {
        const TStageList& list = GetStageList(mode != 0);
        for (size_t s = 0; s < list.size(); ++s) {
            for (size_t l = 0; l < list[s]->levels.size(); ++l) {
                const TLevelChoice choice = ResolveLevel(static_cast<int32_t>(s), static_cast<int32_t>(l), mode);
                LevelPositionInMode(static_cast<int32_t>(s), static_cast<int32_t>(l), mode);
                if (choice.level == nullptr) continue;
                for (int32_t preset = -1; preset <= 4; ++preset) choice.level->GetStarGroup(preset);
            }
        }
        ResolveLevel(-1, 0, mode);
        ResolveLevel(static_cast<int32_t>(list.size()), 0, mode);
        TotalLevels(mode != 0);
        StageLevelCounts(mode != 0);
    }
    for (const TGameType& type : GetGameTypes()) FindGameType(type.gameType);
    LoadFrameImages();
    for (const auto& frame : GetFrames()) {
        frame->backImage.Draw(1.0f);
        frame->frameImage.Draw(1.0f);
    }
    GetMosaicLayouts();
    {
        TUserInfo profile;
        profile.AdvanceStage();
    }
    FreeStages();
    return 0;
}
