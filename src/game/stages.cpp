/*
 * Parses the stage file into one heap-allocated record and answers index-based queries from it.
 * LoadStages drops the previous record, reads frames, both stage lists, backs, game types, mosaic
 * layouts and secrets, and then copies the secrets into the levels that refer to them. The getters
 * reach the record through Data(), which makes an empty one when there is none, so they also work
 * before a load and after FreeStages. Pointers and references handed out are good only until the
 * next LoadStages or FreeStages.
 */
#include "game/stages.h"

#include <tinyxml.h>

#include "audio/sound_manager.h"
#include "core/log.h"
#include "game/mosaic_layout_info.h"
#include "game/user_info.h"
#include "game/xml_fields.h"

namespace {

struct TStageData {
    // Index 0 holds "stages" and index 1 "stagesusual"; GetStageList turns its bool into this
    // index.
    TStageList lists[2];
    // Held by pointer, so a frame and its two images keep their address while the vector grows.
    std::vector<std::unique_ptr<TFrameInfo>> frames;
    std::vector<TBackInfo> backs;
    std::vector<TGameType> gameTypes;
    std::vector<TSecretInfo> secrets;
};

// Made on first use and deleted by FreeStages, so that no image outlives the renderer.
TStageData* gStages = nullptr;

TStageData& Data() {
    if (gStages == nullptr) gStages = new TStageData();
    return *gStages;
}

const char* ListName(bool usualList) { return usualList ? "stagesusual" : "stages"; }

// Pairs an attribute name with the member it fills. The "soundlist" value is also the key under
// which the stage's sounds are registered and later removed.
const TXmlField<TStageInfo> kStageFields[] = {
    {"mapimage", &TStageInfo::mapImage},
    {"slideshow", &TStageInfo::slideshow},
    {"templeinfo", &TStageInfo::templeInfo},
    {"soundlist", &TStageInfo::soundList},
    {"frame", &TStageInfo::frame},
};

const TXmlField<TFrameInfo> kFrameFields[] = {
    {"x", &TFrameInfo::x},         {"y", &TFrameInfo::y},         {"frame", &TFrameInfo::frame},
    {"id", &TFrameInfo::id},       {"xback", &TFrameInfo::xBack}, {"yback", &TFrameInfo::yBack},
    {"back", &TFrameInfo::back},
};

const TXmlField<TBackInfo> kBackFields[] = {
    {"back", &TBackInfo::back},
    {"hero", &TBackInfo::hero},
};

const TXmlField<TGameType> kGameTypeFields[] = {
    {"gametype", &TGameType::gameType},
    {"canchange", &TGameType::canChange},
    {"needreshuffle", &TGameType::needReshuffle},
};

const TXmlField<TSecretInfo> kSecretFields[] = {
    {"framepocket", &TSecretInfo::framePocket},
    {"info", &TSecretInfo::info},
};

// A null element is passed on as it is: LoadStages hands over the result of FirstChildElement,
// which is null when the parent element is missing.
std::vector<const TiXmlElement*> Children(const TiXmlElement* element, const char* name) {
    std::vector<const TiXmlElement*> children;
    XmlChildElements(element, name, children);
    return children;
}

// An empty type, which is also the default the caller supplies for a level without the attribute,
// makes a mosaic level. An unknown type gives null and the caller drops the level. ApplySecrets
// and ResolveLevel cast by kind alone, so kLevelKindMosaic must belong to TLevelInfoMosaic objects
// only.
std::unique_ptr<TLevelInfo> CreateLevel(const std::string& type) {
    if (type.empty() || type == "mahjong") return std::make_unique<TLevelInfoMosaic>();
    if (type == "xo") return std::make_unique<TLevelInfo>(kLevelKindXo);
    if (type == "click") return std::make_unique<TLevelInfo>(kLevelKindClick);
    if (type == "m3") return std::make_unique<TLevelInfo>(kLevelKindMatch3);
    return nullptr;
}

// A skipped level takes no index, so the ones after it move up: when the second of three levels is
// dropped, the third gets index 1.
void ReadStageList(const TiXmlElement* element, TStageList& list) {
    const std::string folder = XmlAttrString(element, "folder", std::string());
    for (const TiXmlElement* stageElement : Children(element, "stage")) {
        auto stage = std::make_unique<TStageInfo>();
        ReadXmlFields<TStageInfo>(stageElement, *stage, kStageFields);
        // Registered under the name that ~TStageInfo later uses to take the list out again.
        if (!stage->soundList.empty()) {
            GetSoundManager()->AddSoundList(stage->soundList, stageElement, "sound", false, false);
        }
        for (const TiXmlElement* levelElement : Children(stageElement, "level")) {
            std::unique_ptr<TLevelInfo> level = CreateLevel(XmlAttrString(levelElement, "type", std::string()));
            if (level == nullptr) continue;
            level->Load(levelElement, folder);
            if (!level->HasAssetFileName()) {
                LogPrintf(GetLog(), "stages.xml: level file \"%s\" is outside the assets, level skipped",
                          level->fileName.c_str());
                continue;
            }
            stage->levels.push_back(std::move(level));
        }
        list.push_back(std::move(stage));
    }
}

void ReadSecret(const TiXmlElement* element, TSecretInfo& secret) {
    XmlAttrSplit(element, "secrettileset", ',', secret.secretTilesets);
    XmlAttrSplit(element, "secrets", ',', secret.secrets);
    XmlPointList(element, "secretpoints", secret.secretPoints);
    ReadXmlFields<TSecretInfo>(element, secret, kSecretFields);
}

// Levels of the first list only take the data of their secret record.
void ApplySecrets(TStageData& data) {
    for (const std::unique_ptr<TStageInfo>& stage : data.lists[0]) {
        for (const std::unique_ptr<TLevelInfo>& info : stage->levels) {
            // The kind has to be tested before the cast, as the list also holds plain TLevelInfo
            // objects.
            if (info->kind != kLevelKindMosaic) continue;
            auto& level = static_cast<TLevelInfoMosaic&>(*info);
            // With three secret records the indices 0 to 2 are accepted; -1 or 3 leaves the level
            // as it was loaded.
            if (level.secretIndex < 0 || static_cast<size_t>(level.secretIndex) >= data.secrets.size()) continue;
            const TSecretInfo& secret = data.secrets[static_cast<size_t>(level.secretIndex)];
            level.secretTilesets = secret.secretTilesets;
            level.secrets = secret.secrets;
            level.secretPoints = secret.secretPoints;
            level.framePocket = secret.framePocket;
            // Replaces the whole list with one entry, even when the record's info is empty.
            level.infoList = {secret.info};
        }
    }
}

}  // namespace

TStageInfo::~TStageInfo() {
    if (soundList.empty() || !SoundManagerExists()) return;
    TSoundManager* manager = GetSoundManager();
    // The streams are closed before the removal, because the list is looked up by its name.
    if (SharedPtr<TSoundPlayList> list = manager->FindSoundList(soundList)) list->CloseStreams();
    manager->RemoveSoundList(soundList);
}

void LoadStages(const std::string& name) {
    // The old stages must go before new ones are read. Their destructors remove sound lists by
    // name, and after the read that would take out lists just registered under the same names.
    FreeStages();
    TStageData& data = Data();
    // Set before the file is opened, so a failed read still leaves the profile a source, which
    // then reports no stages.
    SetStageLevelCountsSource(StageLevelCounts);

    // Owns the tree that root and the elements below it point into, so it has to live until the
    // function ends.
    std::unique_ptr<TiXmlDocument> document;
    const TiXmlElement* root = LoadXmlRoot(name, document);
    if (root == nullptr) return;

    for (const TiXmlElement* element : Children(root->FirstChildElement("frames"), "frame")) {
        auto frame = std::make_unique<TFrameInfo>();
        ReadXmlFields<TFrameInfo>(element, *frame, kFrameFields);
        // Only names and positions are given here; LoadFrameImages later calls Load with the same
        // two names.
        frame->frameImage.SetTextureName(frame->frame);
        frame->frameImage.SetPosition(static_cast<float>(frame->x), static_cast<float>(frame->y), false);
        frame->backImage.SetTextureName(frame->back);
        frame->backImage.SetPosition(static_cast<float>(frame->xBack), static_cast<float>(frame->yBack), false);
        data.frames.push_back(std::move(frame));
    }

    const TiXmlElement* stages = root->FirstChildElement("stages");
    if (stages != nullptr) ReadStageList(stages, data.lists[0]);
    if (const TiXmlElement* usual = root->FirstChildElement("stagesusual")) ReadStageList(usual, data.lists[1]);

    for (const TiXmlElement* element : Children(stages, "back")) {
        TBackInfo back;
        ReadXmlFields<TBackInfo>(element, back, kBackFields);
        data.backs.push_back(back);
    }
    for (const TiXmlElement* element : Children(stages, "tilesets")) {
        TGameType type;
        ReadXmlFields<TGameType>(element, type, kGameTypeFields);
        XmlAttrSplit(element, "tilesets", ',', type.tilesets);
        data.gameTypes.push_back(type);
    }

    LoadMosaicLayouts(root);

    // The position of a record in the file is the index that a level's secretIndex refers to, so a
    // record inserted in the middle shifts the target of later indices.
    for (const TiXmlElement* element : Children(root->FirstChildElement("secrets"), "level")) {
        TSecretInfo secret;
        ReadSecret(element, secret);
        data.secrets.push_back(secret);
    }
    // Comes last because it needs both the levels and the secret records.
    ApplySecrets(data);
}

// Deleting a null pointer does nothing, so no earlier load is needed for the record. The pointer
// is cleared so that the next Data() call starts a new one.
void FreeStages() {
    delete gStages;
    gStages = nullptr;
    FreeMosaicLayouts();
}

const TStageList& GetStageList(bool usualList) { return Data().lists[usualList ? 1 : 0]; }

TStageInfo* GetStage(int32_t index, bool usualList) {
    const TStageList& list = GetStageList(usualList);
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

// Sums the level counts of the earlier stages. With counts 5, 7 and 6, stage 1 level 2 gives 5 + 2
// = 7, while stage -1 or 3 gives 18 and ignores level. A level past the end of its stage is not
// checked and is simply added.
int32_t LevelPosition(int32_t stage, int32_t level, bool usualList) {
    const TStageList& list = GetStageList(usualList);
    const bool known = stage >= 0 && static_cast<size_t>(stage) < list.size();
    const size_t before = known ? static_cast<size_t>(stage) : list.size();
    int32_t position = 0;
    for (size_t i = 0; i < before; ++i) position += static_cast<int32_t>(list[i]->levels.size());
    return known ? position + level : position;
}

int32_t LevelPositionInMode(int32_t stage, int32_t level, int32_t mode) {
    return LevelPosition(stage, level, mode != 0);
}

// Stage -1 is never in the list, which makes LevelPosition add up every stage.
int32_t TotalLevels(bool usualList) { return LevelPosition(-1, 0, usualList); }

std::vector<int32_t> StageLevelCounts(bool usualList) {
    std::vector<int32_t> counts;
    // Tests the pointer instead of calling Data(), so a profile asking for counts while nothing is
    // loaded does not create a record.
    if (gStages == nullptr) return counts;
    for (const std::unique_ptr<TStageInfo>& stage : GetStageList(usualList)) {
        counts.push_back(static_cast<int32_t>(stage->levels.size()));
    }
    return counts;
}

TLevelChoice ResolveLevel(int32_t stageIndex, int32_t levelIndex, int32_t mode) {
    const bool usualList = mode != 0;
    // Answers null for a stage or level outside the list as well as for a level of another kind,
    // so one test below covers all these cases.
    auto mosaicAt = [usualList](int32_t s, int32_t l) -> TLevelInfoMosaic* {
        TStageInfo* stage = GetStage(s, usualList);
        if (stage == nullptr || l < 0 || static_cast<size_t>(l) >= stage->levels.size()) return nullptr;
        TLevelInfo* level = stage->levels[static_cast<size_t>(l)].get();
        return level->kind == kLevelKindMosaic ? static_cast<TLevelInfoMosaic*>(level) : nullptr;
    };
    TLevelChoice choice;
    choice.level = mosaicAt(stageIndex, levelIndex);
    if (choice.level != nullptr) {
        choice.stageIndex = stageIndex;
        choice.levelIndex = levelIndex;
    } else {
        LogPrintf(GetLog(), "no level %d in stage %d of \"%s\", playing stage 0 level 0", levelIndex, stageIndex,
                  ListName(usualList));
        choice.level = mosaicAt(0, 0);
    }
    // After a fallback the indices in choice are still their default 0. The stage can be set while
    // level is null, when stage 0 exists but does not start with a mosaic level, so callers have
    // to test level.
    choice.stage = GetStage(choice.stageIndex, usualList);
    return choice;
}

const TGameType* FindGameType(int32_t gameType) {
    for (const TGameType& type : Data().gameTypes) {
        if (type.gameType == gameType) return &type;
    }
    return nullptr;
}

void LoadFrameImages() {
    for (const std::unique_ptr<TFrameInfo>& frame : Data().frames) {
        frame->frameImage.Load(frame->frame);
        frame->backImage.Load(frame->back);
    }
}

const std::vector<std::unique_ptr<TFrameInfo>>& GetFrames() { return Data().frames; }
const std::vector<TBackInfo>& GetBacks() { return Data().backs; }
const std::vector<TGameType>& GetGameTypes() { return Data().gameTypes; }
const std::vector<TSecretInfo>& GetSecrets() { return Data().secrets; }
