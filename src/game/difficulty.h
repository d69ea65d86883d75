#pragma once
// "settings.xml": the ranges within which the difficulty window lets the player set the
// paint settings, the preset records, and the table of over colours.
//
//   <settings fillcolorrechargemin=".." fillcolorrechargemax=".." errorsmin=".."
//             errorsmax=".." secsperonecellmin=".." secsperonecellmax="..">
//     <settings usetimer=".." fillcolorrecharge=".." maxerrorscount=".." secsperonecell=".."/>
//     <baseovercolor color=".."/>
//     <overcolor id=".." color=".."/>
//   </settings>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/paint_settings.h"
#include "data/xml.h"

class TDifficultyRanges {
public:
    // Attributes of the root and the values used when one is missing, and when the file
    // is missing altogether.
    static constexpr int32_t kFillRechargeMin = 30;
    static constexpr int32_t kFillRechargeMax = 120;
    static constexpr int32_t kErrorsMin = 1;
    static constexpr int32_t kErrorsMax = 15;
    static constexpr int32_t kSecsPerCellMin = 2;
    static constexpr int32_t kSecsPerCellMax = 10;

    // The six ranges from the root's attributes; the presets, one per "settings" child in
    // file order, each from the record's defaults.
    void Load(const TiXmlElement* root);

    int32_t fillRechargeMin = kFillRechargeMin;
    int32_t fillRechargeMax = kFillRechargeMax;
    int32_t errorsMin = kErrorsMin;
    int32_t errorsMax = kErrorsMax;
    int32_t secsPerCellMin = kSecsPerCellMin;
    int32_t secsPerCellMax = kSecsPerCellMax;
    std::vector<TBasePaintByNumberSettings> presets;
};

class TOverColorTable {
public:
    // One base colour per "baseovercolor" child; one map entry per "overcolor" id, a later
    // child replacing the colour of an earlier one with the same id.
    void Load(const TiXmlElement* root);

    std::vector<TColor4f> baseColors;
    std::map<std::string, TColor4f> colors;
};

TDifficultyRanges* GetDifficultyRanges();
void DestroyDifficultyRanges();
TOverColorTable* GetOverColorTable();
void DestroyOverColorTable();

// The start-up step: the file is loaded once into the difficulty ranges and a second time
// into the over-colour table; each document is deleted after its use.
void LoadDifficultyTables(const std::string& name);
// The shutdown step: the ranges, then the over colours.
void DestroyDifficultyTables();
