#pragma once
// One level of "stages.xml". Every level names a file; the mosaic levels, the only kind
// this game plays, add the picture's attributes and, per difficulty preset, the names of
// the stars the level offers. A level tells its kind by an integer; the board, the map and
// the level-complete window use mosaic levels only.
//
//   <level type="mahjong" filename="balloon.xml" name=".." laytype="1" tileset=".."
//          stars="complete,1hint;complete;..;.." maxerrors=".." previewtype=".." .../>

#include <cstdint>
#include <string>
#include <vector>

#include "core/file_layer.h"
#include "data/xml.h"

class TiXmlElement;

// The values of a level's kind.
constexpr int32_t kLevelKindMatch3 = 0;
constexpr int32_t kLevelKindXo = 1;
constexpr int32_t kLevelKindClick = 2;
constexpr int32_t kLevelKindMosaic = 3;

// Star groups a level keeps at least: one per difficulty preset.
constexpr size_t kMinStarGroups = 4;

class TLevelInfo {
public:
    explicit TLevelInfo(int32_t levelKind) : kind(levelKind) {}
    TLevelInfo(const TLevelInfo&) = delete;
    TLevelInfo& operator=(const TLevelInfo&) = delete;
    virtual ~TLevelInfo() = default;

    // The file name: the folder text, then "filename" without its leading blanks.
    virtual void Load(const TiXmlElement* element, const std::string& folder);

    // Whether the file name stays in the asset tree (IsAssetFileName): it is opened there,
    // and becomes part of the player's progress path.
    bool HasAssetFileName() const { return IsAssetFileName(fileName); }

    int32_t kind;
    std::string fileName;
    // Mosaic levels only.
    std::string name;
    std::string tileset;
};

class TLevelInfoMosaic : public TLevelInfo {
public:
    TLevelInfoMosaic();

    void Load(const TiXmlElement* element, const std::string& folder) override;

    // The star names of the difficulty preset's group. A preset the level has no group
    // for (the profile's "none chosen yet" among them) takes group 0, with a log line.
    const std::vector<std::string>& GetStarGroup(int32_t preset) const;

    int32_t layType = 0;
    float time = 20.0f;
    // The file name without folder and extension: the picture's key.
    std::string key;
    std::vector<std::string> secretTilesets;
    std::vector<std::string> secrets;
    std::vector<TPoint> secretPoints;
    int32_t maxErrors = 0;
    std::string sound;
    std::string frame;
    std::string framePocket;
    int32_t startX = 0;
    int32_t startY = 0;
    int32_t previewType = 1;
    int32_t hiddenCells = 1;
    int32_t backIndex = -1;
    int32_t secretIndex = -1;
    std::string info;
    std::vector<std::vector<std::string>> starGroups;
    std::vector<std::string> infoList;
};

// "a,b;c;..": groups at ";", names at ",", blanks trimmed and empty parts dropped; at
// least four groups, and every empty group after the first takes a copy of the first.
std::vector<std::vector<std::string>> ParseStarGroups(const std::string& text);
