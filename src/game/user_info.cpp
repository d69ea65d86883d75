/*
 * Holds the player's settings, string pairs and the progress of two modes, and moves them to and
 * from a binary save file. ReadFile and SaveFile each handle the base values first and then the
 * part TUserInfo adds, so a value added to a writer needs its counterpart at the same place in the
 * reader. Level counts come from an installed source; they size fresh progress and tell
 * AdvanceStage when a stage is finished. GetUserInfo makes the one shared object on first use.
 */
#include "game/user_info.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/file_layer.h"
#include "core/log.h"
#include "data/buffer.h"

namespace {

TUserInfo* gUserInfo = nullptr;

// Smallest stored forms: a pair is two 16-bit lengths, a level record three 32-bit values.
constexpr size_t kMinPairBytes = 4;
constexpr size_t kLevelRecordBytes = 12;

// Sums and counters stay within 0 .. INT32_MAX whatever is added to them.
int32_t AddClamped(int32_t value, int32_t delta) {
    // Added in 64 bits, so the sum itself cannot overflow: 10 and -25 give 0, and INT32_MAX and 1
    // stay at INT32_MAX.
    const int64_t sum = static_cast<int64_t>(value) + delta;
    if (sum < 0) return 0;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(sum);
}

// The cast brings negative values back: a levelIndex of -1 is stored as 0xFFFFFFFF and reads as -1
// again.
int32_t ReadInt32(TBaseBuffer& buffer) { return static_cast<int32_t>(buffer.ReadU32()); }

// Answers 0 when there is no source, no stage or a negative count.
int32_t FirstStageLevels(bool usualList) {
    const std::vector<int32_t> counts = GetStageLevelCounts(usualList);
    return counts.empty() ? 0 : std::max(counts.front(), 0);
}

}  // namespace

namespace {
TStageLevelCountsSource& StageLevelCountsSource() {
    static TStageLevelCountsSource source;
    return source;
}
}  // namespace

void SetStageLevelCountsSource(TStageLevelCountsSource source) { StageLevelCountsSource() = std::move(source); }

std::vector<int32_t> GetStageLevelCounts(bool usualList) {
    const TStageLevelCountsSource& source = StageLevelCountsSource();
    // Until a source is set the answer is an empty list, the same as for a game without stages.
    return source ? source(usualList) : std::vector<int32_t>{};
}

void TBaseUserInfoListener::OnPairAdded(const std::string&, const std::string&) {}
void TBaseUserInfoListener::OnValueChanged(const std::string&, const std::string&) {}
void TBaseUserInfoListener::OnSettingsChanged() {}

// ---------------------------------------------------------------------------------------

void TModeProgress::Reset() {
    stageIndex = 0;
    // Stands before the first level, so that levelIndex + 1 is the number of levels passed in the
    // stage, which AdvanceStage compares with the level count.
    levelIndex = -1;
    levelScore = 0;
    scoreTotal = 0;
    extraValue = 0;
    flag1 = 0;
    flag2 = 1;
    flag3 = 0;
    flag4 = 0;
    flag5 = 0;
    // Without the clear, resize would keep the old records up to the new size.
    levels.clear();
    size_t total = 0;
    // One record per level, stage after stage: counts 5, 7 and 6 give 18 records, and the first
    // five belong to the first stage. The two checks below rely on that order.
    for (int32_t count : GetStageLevelCounts(mUsualList)) total += static_cast<size_t>(std::max(count, 0));
    levels.resize(total);
}

bool TModeProgress::IsFirstStageDone(bool usualList) const {
    const size_t n = static_cast<size_t>(FirstStageLevels(usualList));
    // A loaded profile can hold fewer records than the stage has levels; the stage then counts as
    // not done. With n at 0 the loop is skipped and the answer is true.
    if (n > levels.size()) return false;
    for (size_t i = 0; i < n; ++i) {
        if (levels[i].bestScore == 0) return false;
    }
    return true;
}

bool TModeProgress::HasMoreThanFourDone(bool usualList) const {
    // Unlike in IsFirstStageDone, a short record list is not refused; its missing records just add
    // nothing to the count.
    const size_t n = std::min(static_cast<size_t>(FirstStageLevels(usualList)), levels.size());
    int32_t done = 0;
    for (size_t i = 0; i < n; ++i) {
        if (levels[i].bestScore > 0) ++done;
    }
    return done >= 5;
}

void TModeProgress::WriteBinary(TBaseBuffer& buffer) const {
    buffer.WriteU32(static_cast<uint32_t>(stageIndex));
    buffer.WriteU32(static_cast<uint32_t>(levelIndex));
    buffer.WriteU32(static_cast<uint32_t>(levelScore));
    buffer.WriteU32(static_cast<uint32_t>(scoreTotal));
    buffer.WriteU32(static_cast<uint32_t>(extraValue));
    // The flags are stored in the order 4, 5, 3, 1, 2, not by number, and ReadBinary takes them in
    // the same order. Any non-zero flag is stored as 1.
    buffer.WriteByte(flag4 != 0 ? 1 : 0);
    buffer.WriteByte(flag5 != 0 ? 1 : 0);
    buffer.WriteByte(flag3 != 0 ? 1 : 0);
    buffer.WriteByte(flag1 != 0 ? 1 : 0);
    buffer.WriteByte(flag2 != 0 ? 1 : 0);
    // The count field is read back as signed: more records than that cannot be stored.
    const size_t count = std::min(levels.size(), static_cast<size_t>(std::numeric_limits<int32_t>::max()));
    buffer.WriteU32(static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        buffer.WriteU32(static_cast<uint32_t>(levels[i].time));
        buffer.WriteU32(static_cast<uint32_t>(levels[i].bestScore));
        buffer.WriteU32(static_cast<uint32_t>(levels[i].bestResult));
    }
}

void TModeProgress::ReadBinary(TBaseBuffer& buffer) {
    stageIndex = ReadInt32(buffer);
    levelIndex = ReadInt32(buffer);
    levelScore = ReadInt32(buffer);
    scoreTotal = ReadInt32(buffer);
    extraValue = ReadInt32(buffer);
    flag4 = buffer.ReadByte() != 0 ? 1 : 0;
    flag5 = buffer.ReadByte() != 0 ? 1 : 0;
    flag3 = buffer.ReadByte() != 0 ? 1 : 0;
    flag1 = buffer.ReadByte() != 0 ? 1 : 0;
    flag2 = buffer.ReadByte() != 0 ? 1 : 0;
    const int32_t stored = ReadInt32(buffer);
    levels.clear();
    // A zero or negative count leaves the list empty.
    if (stored <= 0) return;
    // A damaged count must not size the list beyond what the file holds.
    const size_t count = std::min(static_cast<size_t>(stored), buffer.RemainingBytes() / kLevelRecordBytes);
    // The size now comes from the file and not from the stage list, so the two can differ. With
    // 100 records claimed and 30 bytes left, 30 / 12 allows only 2.
    levels.resize(count);
    for (TLevelRecord& record : levels) {
        record.time = ReadInt32(buffer);
        record.bestScore = ReadInt32(buffer);
        record.bestResult = ReadInt32(buffer);
    }
}

// ---------------------------------------------------------------------------------------

bool TBaseUserInfo::LoadFile(const std::string& path) {
    bool whole = false;
    // Also false when the file was read but data was left over at its end; the values have been
    // taken over all the same.
    return ReadFile(path, whole) == TSavedRecord::kRead && whole;
}

TSavedRecord TBaseUserInfo::ReadFile(const std::string& path, bool& whole) {
    whole = false;
    TBufferBin buffer;
    const TSavedRecord found = buffer.LoadSaved(path, true, 0);
    if (found == TSavedRecord::kDamaged) KeepDamagedAside(path);
    // Nothing in the object has been changed up to here, so a missing or damaged file leaves the
    // present values in place.
    if (found != TSavedRecord::kRead) return found;
    LoadBase(buffer);
    LoadPart(buffer);
    // Both numbers are in bits; whole stays false when the two loaders stop before the end of the
    // data.
    whole = buffer.ReadPosition() >= buffer.SizeInBits();
    return found;
}

bool TBaseUserInfo::SaveFile(const std::string& path) {
    TBufferBin buffer;
    SaveBase(buffer);
    SavePart(buffer);
    if (!buffer.Save(path, true, 0)) {
        LogPrintf(GetLog(), "Cannot save file %s", path.c_str());
        return false;
    }
    return true;
}

bool TBaseUserInfo::HasKey(const std::string& key) const {
    return std::any_of(mPairs.begin(), mPairs.end(), [&](const TStringPair& p) { return p.key == key; });
}

bool TBaseUserInfo::HasPair(const std::string& key, const std::string& value) const {
    return std::any_of(mPairs.begin(), mPairs.end(),
                       [&](const TStringPair& p) { return p.key == key && p.value == value; });
}

// Changes only the first pair with that key, and an equal value causes no listener call. A key not
// yet present goes to AddPair, so the listener hears OnPairAdded instead of OnValueChanged.
void TBaseUserInfo::SetValue(const std::string& key, const std::string& value) {
    for (TStringPair& pair : mPairs) {
        if (pair.key != key) continue;
        if (pair.value != value) {
            pair.value = value;
            if (mListener != nullptr) mListener->OnValueChanged(key, value);
        }
        return;
    }
    AddPair(key, value);
}

void TBaseUserInfo::AddPair(const std::string& key, const std::string& value) {
    // Only an exact duplicate is refused, so one key can have several values. With (a, 1) and (a,
    // 2) stored, SetValue(a, 3) leaves (a, 3) and (a, 2).
    if (HasPair(key, value)) return;
    mPairs.push_back({key, value});
    if (mListener != nullptr) mListener->OnPairAdded(key, value);
}

void TBaseUserInfo::ResetAll() { Reset(); }

// The listener stays set but is not told about the new values or the dropped pairs.
void TBaseUserInfo::Reset() {
    mMusicVolume = 0.4f;
    mSoundVolume = 0.5f;
    mVoiceVolume = 0.5f;
    mFourthVolume = 0.5f;
    mCounter = 0;
    mPairs.clear();
    mFlag = 0;
    mSecondFlag = 0;
}

void TBaseUserInfo::AddCounter(int32_t delta) { mCounter = AddClamped(mCounter, delta); }

void TBaseUserInfo::SetFlag() { mFlag = 1; }

void TBaseUserInfo::LoadBase(TBaseBuffer& buffer) {
    buffer.ReadU32();  // format word
    // The volumes lie in the file as music, voice, sound. mFourthVolume is not stored, so loading
    // leaves it at the value it had, 0.5 after Reset.
    mMusicVolume = buffer.ReadFloat();
    mVoiceVolume = buffer.ReadFloat();
    mSoundVolume = buffer.ReadFloat();
    mCounter = ReadInt32(buffer);
    mFlag = buffer.ReadByte();
    mSecondFlag = buffer.ReadByte() != 0 ? 1 : 0;
    const size_t stored = buffer.ReadU16();
    // Limits the count to what the remaining bytes can hold, even for pairs of empty strings: 500
    // claimed pairs with 40 bytes left become 10.
    const size_t count = std::min(stored, buffer.RemainingBytes() / kMinPairBytes);
    mPairs.clear();
    mPairs.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        TStringPair pair;
        pair.key = buffer.ReadString();
        pair.value = buffer.ReadString();
        buffer.ReadTag((pair.key + "." + pair.value).c_str());
        mPairs.push_back(std::move(pair));
    }
}

void TBaseUserInfo::SaveBase(TBaseBuffer& buffer) const {
    buffer.WriteU32(kFormatWord);
    buffer.WriteFloat(mMusicVolume);
    buffer.WriteFloat(mVoiceVolume);
    buffer.WriteFloat(mSoundVolume);
    buffer.WriteU32(static_cast<uint32_t>(mCounter));
    buffer.WriteByte(mFlag);
    buffer.WriteByte(mSecondFlag != 0 ? 1 : 0);
    // The count field has 16 bits: further pairs cannot be stored.
    const size_t count = std::min(mPairs.size(), static_cast<size_t>(0xFFFF));
    buffer.WriteU16(static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        const TStringPair& pair = mPairs[i];
        buffer.WriteTag((pair.key + "." + pair.value).c_str());
        buffer.WriteString(pair.key);
        buffer.WriteString(pair.value);
    }
}

// The base class adds nothing of its own here; TUserInfo uses this pair of methods to put its data
// behind the base values.
void TBaseUserInfo::LoadPart(TBaseBuffer&) {}

void TBaseUserInfo::SavePart(TBaseBuffer&) const {}

// ---------------------------------------------------------------------------------------

TUserInfo::TUserInfo() { TUserInfo::Reset(); }

void TUserInfo::Reset() {
    TBaseUserInfo::Reset();
    mDifficultyPreset = kNoPreset;
    mCurrentMode = 0;
    mUnstoredByte = 0;
    mZoom = 0.5f;
    mExtraValue = 0;
    // Each record list is sized from the stage counts at this moment, so it comes out empty when
    // no stages are loaded yet.
    mModes[0].Reset();
    mModes[1].Reset();
}

void TUserInfo::LoadPart(TBaseBuffer& buffer) {
    mDifficultyPreset = buffer.ReadByte();
    // Kept as stored; only 1 selects the second record (GetCurrentModeIndex).
    mCurrentMode = buffer.ReadByte();
    mExtraValue = ReadInt32(buffer);
    mZoom = buffer.ReadFloat();
    mModes[0].ReadBinary(buffer);
    mModes[1].ReadBinary(buffer);
    mPaintSettings.ReadBinary(buffer);
}

void TUserInfo::SavePart(TBaseBuffer& buffer) const {
    buffer.WriteByte(mDifficultyPreset);
    buffer.WriteByte(mCurrentMode);
    buffer.WriteU32(static_cast<uint32_t>(mExtraValue));
    buffer.WriteFloat(mZoom);
    mModes[0].WriteBinary(buffer);
    mModes[1].WriteBinary(buffer);
    mPaintSettings.WriteBinary(buffer);
}

// Answers 1 while the stage is unfinished, 0 after moving to the next stage and 2 after the last
// stage, when progress returns to stage 0. With counts 5 and 7, stage 0 level 3 gives 1, stage 0
// level 4 gives 0, and stage 1 level 6 gives 2.
int32_t TUserInfo::AdvanceStage() {
    TModeProgress& progress = GetCurrentModeProgress();
    const std::vector<int32_t> counts = GetStageLevelCounts(progress.UsesUsualList());
    const int64_t stageCount = static_cast<int64_t>(counts.size());
    const int64_t stage = progress.stageIndex;
    // A stage that the list does not have counts as one without levels.
    const int64_t stageLevels = stage >= 0 && stage < stageCount ? counts[static_cast<size_t>(stage)] : 0;
    // Widened before adding 1, since levelIndex comes from the file and may be INT32_MAX. For an
    // unknown stage the level count is 0, so only a levelIndex of -1 gets past this line.
    if (static_cast<int64_t>(progress.levelIndex) + 1 != stageLevels) return 1;
    progress.levelIndex = -1;
    if (stage + 1 < stageCount) {
        progress.stageIndex = static_cast<int32_t>(stage + 1);
        return 0;
    }
    progress.stageIndex = 0;
    return 2;
}

void TUserInfo::AddScore(int32_t delta) {
    TModeProgress& progress = GetCurrentModeProgress();
    // A negative delta takes points off, but the total stops at 0.
    progress.scoreTotal = AddClamped(progress.scoreTotal, delta);
}

TUserInfo* GetUserInfo() {
    if (gUserInfo == nullptr) gUserInfo = new TUserInfo();
    return gUserInfo;
}

// Points at the record of the mode that is current at the time of the call, so ask again after a
// mode change.
TModeProgress* GetModeProgress() { return &GetUserInfo()->GetCurrentModeProgress(); }
