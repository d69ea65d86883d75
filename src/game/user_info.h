#pragma once
// The player profile: everything the game keeps for one player. The engine's part holds
// the volumes, a counter, two flags and a store of key and value pairs; the game's part
// the difficulty preset, the paint settings, the zoom of the picture view and, for each
// of the two game modes, the progress through the stages and every level's results.
// There is one profile object, always holding the current player's profile; the settings
// object decides who that is and names the file ("user:user<id>").
//
// File form (saved with a CRC-32 of seed 0 in front; all integers little-endian, floats
// as value * 1000 in 32 bits):
//   engine part   format word 1000, music, voice and sound volume, counter, flag,
//                 second flag, pair count (16 bits), pairs (key string, value string)
//   game part     difficulty preset (8 bits), current mode (8 bits), extra value, zoom,
//                 mode record 0, mode record 1, the paint settings (16 bytes)
//   mode record   stage, level, level score, score total, extra value, flags 4, 5, 3, 1, 2
//                 (one byte each), level count (32 bits), per level: time, best score,
//                 best result

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/buffer.h"
#include "game/paint_settings.h"

struct TStringPair {
    std::string key;
    std::string value;
};

// Told of changes to the key and value store; the board registers itself while in use.
class TBaseUserInfoListener {
public:
    virtual void OnPairAdded(const std::string& key, const std::string& value);
    virtual void OnValueChanged(const std::string& key, const std::string& value);
    virtual void OnSettingsChanged();

protected:
    ~TBaseUserInfoListener() = default;
};

// One level's results in a mode's progress.
struct TLevelRecord {
    int32_t first = 0;  // read by nothing, not stored
    int32_t time = 0;
    int32_t bestScore = 0;  // non-zero once the level has been completed
    int32_t bestResult = 0;
};

// The progress through one game mode. Mode 0 plays the stage list "stages" of
// "stages.xml", mode 1 the list "stagesusual".
class TModeProgress {
public:
    explicit TModeProgress(bool usualList) : mUsualList(usualList) {}

    // Stage 0, level -1, scores 0, flags 0, 1, 0, 0, 0, and one zeroed record per level
    // of every stage of this mode's stage list.
    void Reset();
    // Every level of the first stage of that list has a non-zero best score. A level
    // beyond the records held counts as not done.
    bool IsFirstStageDone(bool usualList) const;
    // At least five levels of the first stage of that list have a best score above 0.
    bool HasMoreThanFourDone(bool usualList) const;

    void WriteBinary(TBaseBuffer& buffer) const;
    // A level count of 0, with its top bit set, or larger than the bytes that remain
    // allow, is cut to what the file can hold.
    void ReadBinary(TBaseBuffer& buffer);

    bool UsesUsualList() const { return mUsualList; }

    int32_t stageIndex = 0;
    int32_t levelIndex = -1;  // -1: none
    int32_t levelScore = 0;   // the level being played
    int32_t scoreTotal = 0;
    int32_t extraValue = 0;
    uint8_t flag1 = 0;  // a level is in progress: the main menu reopens the board
    uint8_t flag2 = 1;
    uint8_t flag3 = 0;
    uint8_t flag4 = 0;
    uint8_t flag5 = 0;
    std::vector<TLevelRecord> levels;  // all levels of all stages of the list, in order

private:
    bool mUsualList;
};

class TBaseUserInfo {
public:
    static constexpr int32_t kFormatWord = 1000;

    TBaseUserInfo() = default;
    virtual ~TBaseUserInfo() = default;
    TBaseUserInfo(const TBaseUserInfo&) = delete;
    TBaseUserInfo& operator=(const TBaseUserInfo&) = delete;

    // False, with the profile unchanged, when the file is missing or does not read (too
    // short for its CRC, a wrong CRC, a folder in its place): such a file is kept aside
    // (KeepDamagedAside), never written over. False too when bytes are left over after
    // every field was read. A file that ends early reads the missing bytes as zeros and
    // answers true.
    virtual bool LoadFile(const std::string& path);
    // LoadFile telling what it found; `whole` is whether a record that read held every
    // field and nothing more.
    TSavedRecord ReadFile(const std::string& path, bool& whole);
    // False, logged, when the file could not be written; the old file then stays.
    virtual bool SaveFile(const std::string& path);
    virtual bool HasKey(const std::string& key) const;
    virtual bool HasPair(const std::string& key, const std::string& value) const;
    // The first pair with the key gets the value (the listener hears of a change); with
    // no such pair, AddPair.
    virtual void SetValue(const std::string& key, const std::string& value);
    // Nothing when the exact pair exists; otherwise appended and told to the listener.
    virtual void AddPair(const std::string& key, const std::string& value);
    virtual void ResetAll();
    // Volumes 0.4 (music) and 0.5, counter 0, no pairs, both flags 0.
    virtual void Reset();
    // Never below 0.
    virtual void AddCounter(int32_t delta);
    virtual void SetFlag();
    virtual void LoadBase(TBaseBuffer& buffer);
    virtual void SaveBase(TBaseBuffer& buffer) const;
    virtual void LoadPart(TBaseBuffer& buffer);
    virtual void SavePart(TBaseBuffer& buffer) const;

    TBaseUserInfoListener* GetListener() const { return mListener; }
    void SetListener(TBaseUserInfoListener* listener) { mListener = listener; }
    const std::vector<TStringPair>& GetPairs() const { return mPairs; }

    float GetMusicVolume() const { return mMusicVolume; }
    void SetMusicVolume(float value) { mMusicVolume = value; }
    float GetSoundVolume() const { return mSoundVolume; }
    void SetSoundVolume(float value) { mSoundVolume = value; }
    float GetVoiceVolume() const { return mVoiceVolume; }
    void SetVoiceVolume(float value) { mVoiceVolume = value; }
    // The third kind of sound list; neither stored nor applied at start-up.
    float GetFourthVolume() const { return mFourthVolume; }
    void SetFourthVolume(float value) { mFourthVolume = value; }

    uint8_t GetFlag() const { return mFlag; }
    bool GetSecondFlag() const { return mSecondFlag != 0; }
    void SetSecondFlag(bool value) { mSecondFlag = value ? 1 : 0; }
    int32_t GetCounter() const { return mCounter; }

protected:
    uint8_t mFlag = 0;
    TBaseUserInfoListener* mListener = nullptr;
    std::vector<TStringPair> mPairs;
    float mMusicVolume = 0.4f;
    float mSoundVolume = 0.5f;
    float mVoiceVolume = 0.5f;
    float mFourthVolume = 0.5f;
    uint8_t mSecondFlag = 0;
    int32_t mCounter = 0;
};

class TUserInfo : public TBaseUserInfo {
public:
    // The difficulty preset of a profile in which none was chosen yet.
    static constexpr int32_t kNoPreset = 4;

    TUserInfo();

    // Also: preset 4, mode 0, zoom 0.5, extra value 0, both mode records reset. The
    // paint settings keep their values.
    void Reset() override;
    void LoadPart(TBaseBuffer& buffer) override;
    void SavePart(TBaseBuffer& buffer) const override;

    // On the current mode's record: 1 (nothing changed) while the level is not the last
    // of its stage; else the next stage with level -1 and 0, or after the last stage
    // stage 0 with level -1 and 2.
    int32_t AdvanceStage();
    // The current mode's score total, never below 0. The board copies the new total into
    // its reward statistics.
    void AddScore(int32_t delta);

    // The stored mode; only 1 selects the second record, any other value the first.
    int32_t GetCurrentMode() const { return mCurrentMode; }
    void SetCurrentMode(int32_t mode) { mCurrentMode = mode; }
    int32_t GetCurrentModeIndex() const { return mCurrentMode == 1 ? 1 : 0; }
    TModeProgress& GetCurrentModeProgress() { return mModes[GetCurrentModeIndex()]; }
    // Index 0 or 1.
    TModeProgress& GetModeRecord(int32_t index) { return mModes[index == 1 ? 1 : 0]; }

    int32_t GetDifficultyPreset() const { return mDifficultyPreset; }
    void SetDifficultyPreset(int32_t preset) { mDifficultyPreset = preset; }
    float GetZoom() const { return mZoom; }
    void SetZoom(float value) { mZoom = value; }
    int32_t GetExtraValue() const { return mExtraValue; }
    void SetExtraValue(int32_t value) { mExtraValue = value; }
    TBasePaintByNumberSettings& GetPaintSettings() { return mPaintSettings; }

private:
    TModeProgress mModes[2] = {TModeProgress(false), TModeProgress(true)};
    int32_t mCurrentMode = 0;
    uint8_t mUnstoredByte = 0;
    float mZoom = 0.5f;
    int32_t mExtraValue = 0;
    TBasePaintByNumberSettings mPaintSettings;
    int32_t mDifficultyPreset = kNoPreset;
};

// The profile singleton, created on first use; it lives to the end of the program.
TUserInfo* GetUserInfo();
// The progress record of the profile's current mode.
TModeProgress* GetModeProgress();

// The number of levels of each stage of one stage list of "stages.xml" (false: "stages",
// true: "stagesusual"), in order. The stage lists install the answer when they load; until
// then, and after a null source is installed, there are no stages.
using TStageLevelCountsSource = std::function<std::vector<int32_t>(bool usualList)>;
void SetStageLevelCountsSource(TStageLevelCountsSource source);
std::vector<int32_t> GetStageLevelCounts(bool usualList);
