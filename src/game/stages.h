#pragma once
// What can be played, read once from "stages.xml" at start-up: two lists of stages (mode 0
// plays "stages", every other mode "stagesusual"), each stage a group of levels; beside
// them the frame images, back and hero pairs, game types with their tilesets, per-level
// secret data and the mosaic layout styles. The lists live until shutdown; the board, the
// map and the game menu look levels and game types up in them, and the profile learns the
// level counts of both lists from them (its stage-count slot is filled by LoadStages).
//
//   <stages_root>
//     <frames><frame x= y= frame= id= xback= yback= back=/></frames>
//     <stages folder="pictures/">
//       <stage mapimage= slideshow= templeinfo= soundlist= frame=>
//         <sound id= name=/>            the stage's sound list, streams closed
//         <level type= filename= .../>  see level_info.h
//       </stage>
//       <back back= hero=/>
//       <tilesets gametype= canchange= needreshuffle= tilesets="a,b"/>
//     </stages>
//     <stagesusual folder=..> <stage>..</stage> </stagesusual>
//     <secrets><level secrettileset= secrets= secretpoints= framepocket= info=/></secrets>
//     <mosaicinfo .../>                 see mosaic_layout_info.h
//   </stages_root>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/level_info.h"
#include "gfx/static_image.h"

class TStageInfo {
public:
    TStageInfo() = default;
    TStageInfo(const TStageInfo&) = delete;
    TStageInfo& operator=(const TStageInfo&) = delete;
    // Closes the streams of the stage's sound list and takes the list out of the sound
    // manager (when there still is one).
    ~TStageInfo();

    std::vector<std::unique_ptr<TLevelInfo>> levels;
    std::string mapImage;
    std::string slideshow;
    std::string templeInfo;
    std::string soundList;
    std::string frame;
};

// A frame and its back image; the textures load when the board is entered.
struct TFrameInfo {
    int32_t x = 0;
    int32_t y = 0;
    std::string frame;
    std::string id;
    int32_t xBack = 0;
    int32_t yBack = 0;
    std::string back;
    StaticImage frameImage;
    StaticImage backImage;
};

struct TBackInfo {
    std::string back;
    std::string hero;
};

struct TGameType {
    int32_t gameType = 0;
    bool canChange = false;
    bool needReshuffle = false;
    std::vector<std::string> tilesets;
};

struct TSecretInfo {
    std::vector<std::string> secretTilesets;
    std::vector<std::string> secrets;
    std::vector<TPoint> secretPoints;
    std::string framePocket;
    std::string info;
};

using TStageList = std::vector<std::unique_ptr<TStageInfo>>;

// Reads the file into fresh lists (the old ones go first) and fills the profile's
// stage-count slot. A missing file leaves every list empty. Levels whose file name would
// leave the asset tree are skipped with a log line.
void LoadStages(const std::string& name = "stages.xml");
// Every list emptied; the stages' sound lists leave the sound manager.
void FreeStages();

// false: "stages", true: "stagesusual".
const TStageList& GetStageList(bool usualList);
// The stage at the index, or null when the list has none there.
TStageInfo* GetStage(int32_t index, bool usualList);
// The levels of the stages before `stage` plus `level`; the total level count when the
// list has no stage at that index.
int32_t LevelPosition(int32_t stage, int32_t level, bool usualList);
// On "stagesusual" for a non-zero mode, else on "stages".
int32_t LevelPositionInMode(int32_t stage, int32_t level, int32_t mode);
int32_t TotalLevels(bool usualList);
// The level count of each stage of the list, in order.
std::vector<int32_t> StageLevelCounts(bool usualList);

struct TLevelChoice {
    int32_t stageIndex = 0;
    int32_t levelIndex = 0;
    TStageInfo* stage = nullptr;
    TLevelInfoMosaic* level = nullptr;
};
// The mosaic level at (stage, level) of the mode's list. Indices come from the profile
// file: a pair the list does not hold, or a level of another kind, gives stage 0 level 0
// instead, with a log line; a list without that level gives none.
TLevelChoice ResolveLevel(int32_t stageIndex, int32_t levelIndex, int32_t mode);

// The first game type with that "gametype", or null.
const TGameType* FindGameType(int32_t gameType);
// The textures of every frame record's frame and back image.
void LoadFrameImages();

const std::vector<std::unique_ptr<TFrameInfo>>& GetFrames();
const std::vector<TBackInfo>& GetBacks();
const std::vector<TGameType>& GetGameTypes();
const std::vector<TSecretInfo>& GetSecrets();
