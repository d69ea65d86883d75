/*
 * Keeps the player list, the display flags and the current player in memory and in one binary
 * record, and ties them to the single profile object behind GetUserInfo. Players are addressed by
 * list index but their files are named by id, so a profile load or save goes from index to id to
 * file name. Changes to the list are written at once through SaveFile, whose field order
 * ReadRecord repeats. When that record is damaged, LoadOrRecover rebuilds the list from its
 * remains and from the save folder.
 */
#include "game/settings.h"

#include <SDL.h>

#include <algorithm>
#include <set>

#include "core/display.h"
#include "core/environment.h"
#include "core/file_layer.h"
#include "core/global_context.h"
#include "core/log.h"
#include "game/user_info.h"
#include "audio/sound_manager.h"
#include "data/buffer.h"
#include "data/string_utils.h"
#include "data/terminology.h"
#include "platform/utf.h"

namespace {
TMySettings* gSettings = nullptr;

constexpr int32_t kFormatWord = 1000;
// Smallest stored player entry: the id and the name's length.
constexpr size_t kMinPlayerBytes = 4;

std::string ProfileFileName(int32_t id) { return FormatString("user:user%d", id); }
std::string ProgressFolderName(int32_t id) { return FormatString("user:%d", id); }

bool IsStorableId(int32_t id) { return id >= 1 && id <= kMaxPlayerId; }

// Some file of the player's is in the save folder: the profile (read or not) or the folder
// of picture progress.
bool HasSavedFiles(int32_t id) { return NameIsTaken(ProfileFileName(id)) || NameIsTaken(ProgressFolderName(id)); }

// The id of a profile file's name ("user7"), as "user%d" writes it; 0 for any other name.
int32_t ProfileIdOfFileName(const std::string& name) {
    const std::string digits = name.substr(std::min<size_t>(name.size(), 4));
    // A leading zero is refused because user07 is not a name ProfileFileName would write for id 7.
    // Five digits at most keep the sum far inside 32 bits; 40000 still gets through here and fails
    // IsStorableId at the end. user7_main stops at the underscore.
    if (name.compare(0, 4, "user") != 0 || digits.empty() || digits.size() > 5 || digits[0] == '0') return 0;
    int32_t id = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        id = id * 10 + (c - '0');
    }
    return IsStorableId(id) ? id : 0;
}

// A name read from a damaged record is shown only when it is text a player could have
// typed: valid UTF-8 without control characters.
bool IsUsableRecoveredName(const std::string& name) {
    if (name.empty() || Utf16ToUtf8(Utf8ToUtf16(name)) != name) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Where char is signed, the bytes of a multi-byte character are negative and would count
        // as control characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

std::string RecoveredPlayerName(int32_t id) {
    return Utf16ToUtf8(GetTerminology()->GetTextW("RecoveredPlayerName")) + FormatString(" %d", id);
}

bool WindowIsFullscreenNow() { return IsWindowFullscreen(); }
}  // namespace

void TMySettings::Apply() {
    ApplyDisplay(IsFullscreen(), true);
    ApplyVolumes();
}

// Asks the window rather than trusting the request, so the flag stays right when the mode switch
// did not happen.
void TMySettings::StoreFullscreenState() { mFullscreen = WindowIsFullscreenNow() ? 1 : 0; }

bool TMySettings::ToggleFullscreen() {
    ApplyDisplay(!WindowIsFullscreenNow(), true);
    return true;
}

void TMySettings::ApplyDisplay(bool fullscreen, bool apply) {
    InitScreenSize();
    LogPrintf(GetLog(), "mWidthBeforeStart %d  mHeightBeforeStart %d", gDisplay.desktopWidth, gDisplay.desktopHeight);
    const int32_t dw = gDisplay.desktopWidth;
    const int32_t dh = gDisplay.desktopHeight;
    gDisplay.realWidth = dw;
    gDisplay.realHeight = dh;
    if (gGlobalContext.portrait) {
        if (fullscreen) {
            gDisplay.realHeight = gDisplay.baseWidth;
        } else if (dw > 800 && dh > 1024) {
            gDisplay.realHeight = gDisplay.baseWidth;
        } else {
            gDisplay.realWidth = 600;
            gDisplay.realHeight = 800;
        }
    } else if (!fullscreen && !(dw > 1024 && dh > 800)) {
        // The desktop is too small for a large window: 1366 by 768 is wider than 1024 but not
        // higher than 800, so it gets 1024 by 600. At 1920 by 1080 the desktop size stays.
        gDisplay.realWidth = 1024;
        gDisplay.realHeight = 600;
    }
    if (apply) {
        gGlobalContext.drawOffsetX = 0;
        int32_t modeW = 0;
        int32_t modeH = 0;
        if (fullscreen) {
            modeW = gDisplay.realWidth;
            modeH = gDisplay.realHeight;
        } else {
            modeW = gDisplay.windowedWidth;
            modeH = gDisplay.windowedHeight;
        }
        // Scaled to fit, never stretched: the same scale both ways, the screen centred in
        // the mode. The next frame fits it again to the size the window really has.
        FitScreenTo(modeW, modeH);
        GetAppEnvironment()->SetDisplayMode(modeW, modeH, fullscreen);
    }
    LogPrintf(GetLog(),
              "update display fullscreen = %d mRealResolutionWidth =  %d  mRealResolutionHeight = %d  "
              "mWindowedResolutionWidth =  %d  mWindowedResolutionHeight = %d offsetx = %d  offsety = %d",
              fullscreen ? 1 : 0, gDisplay.realWidth, gDisplay.realHeight, gDisplay.windowedWidth,
              gDisplay.windowedHeight, gGlobalContext.drawOffsetX, gGlobalContext.drawOffsetY);
    LogPrintf(GetLog(), "scalex=%f scaley=%f", gDisplay.scaleX, gDisplay.scaleY);
    // Must follow SetDisplayMode, as it reads the state the window ended up in; without apply no
    // mode was set and the flag stays.
    if (apply) StoreFullscreenState();
}

void TSettings::ResetProfile() {
    mReservedValue = 3;
    GetUserInfo()->Reset();
}

void TSettings::ResetUserInfo() { GetUserInfo()->Reset(); }

// Tries the ids after the last one first, then wraps to the low ones: with last id 7 it goes from
// 8 to 32767, then from 1 to 7. DeleteUser leaves the progress folder, so HasSavedFiles keeps a
// new player from inheriting a deleted one's pictures.
int32_t TMySettings::NextFreeId() const {
    std::vector<bool> listed(static_cast<size_t>(kMaxPlayerId) + 1, false);
    for (const TPlayerEntry& player : mPlayers) {
        if (IsStorableId(player.id)) listed[static_cast<size_t>(player.id)] = true;
    }
    const auto isFree = [&listed](int32_t id) { return !listed[static_cast<size_t>(id)] && !HasSavedFiles(id); };
    const int32_t last = std::clamp(mLastId, 0, kMaxPlayerId);
    for (int32_t id = last + 1; id <= kMaxPlayerId; ++id) {
        if (isFree(id)) return id;
    }
    for (int32_t id = 1; id <= last; ++id) {
        if (isFree(id)) return id;
    }
    return 0;
}

// Does not look for an equal name; HasUser answers that beforehand. A caller that wants the
// outgoing player's changes kept must call SaveProfile first, while mCurrentUser still names that
// player.
void TMySettings::AddUser(const std::string& name) {
    const int32_t id = NextFreeId();
    if (id == 0) {
        LogPrintf(GetLog(), "no free player id: %s is not added", name.c_str());
        return;
    }
    ClearUserInfo();
    mCurrentUser = GetUserCount();
    mLastId = id;
    mPlayers.push_back({mLastId, name});
    GetAppEnvironment()->CreateUserSubFolder(FormatString("%d", mLastId));
    SaveFile(kSettingsFileName);
    // Comes last because it saves the default profile under the current player's id, which must
    // already be the new one.
    ResetProfile();
}

// Without a current player the profile in memory is still reset, but SaveProfile writes nothing.
void TMySettings::ResetProfile() {
    mReservedValue = 3;
    GetUserInfo()->Reset();
    SaveProfile();
}

void TMySettings::RenameUser(const std::string& name) {
    if (!IsValidIndex(mCurrentUser)) return;
    mPlayers[static_cast<size_t>(mCurrentUser)].name = name;
    SaveFile(kSettingsFileName);
}

std::string TMySettings::GetUserIdText() const {
    if (!IsValidIndex(mCurrentUser)) return {};
    return FormatString("%d", mPlayers[static_cast<size_t>(mCurrentUser)].id);
}

std::string TMySettings::GetUserName() const { return GetUserNameAt(mCurrentUser); }

std::string TMySettings::GetUserNameAt(int32_t index) const {
    if (!IsValidIndex(index)) return {};
    return mPlayers[static_cast<size_t>(index)].name;
}

// The profile is cleared before loading so that nothing of the previous player remains if the new
// file is missing. The load's answer is not passed on; ReadProfile is the call that tells what was
// found.
void TMySettings::SelectUser(int32_t index) {
    if (!IsValidIndex(index)) return;
    ClearUserInfo();
    mCurrentUser = index;
    LoadProfileAt(index);
    ApplyVolumes();
    SaveFile(kSettingsFileName);
}

// Keeps mCurrentUser on the same player as the list closes up: with 3 current, deleting 1 makes it
// 2, deleting 5 leaves it and deleting 3 leaves none current. SaveProfile then answers false until
// SelectUser or AddUser sets one.
void TMySettings::DeleteUser(int32_t index) {
    if (!IsValidIndex(index)) return;
    if (mCurrentUser == index) {
        mCurrentUser = -1;
    } else if (mCurrentUser > index) {
        --mCurrentUser;
    }
    // Taken before the erase, after which this index belongs to the next player.
    const std::string file = ProfileFileName(mPlayers[static_cast<size_t>(index)].id);
    RemoveFile(file);
    RemoveFile(file + "_main");
    RemoveFile(file + "_bonus");
    mPlayers.erase(mPlayers.begin() + index);
    SaveFile(kSettingsFileName);
}

bool TMySettings::HasUser(const std::string& name) const {
    const std::string wanted = ToLowerCopy(name);
    for (const TPlayerEntry& player : mPlayers) {
        if (ToLowerCopy(player.name) == wanted) return true;
    }
    return false;
}

void TMySettings::ClearUserInfo() { GetUserInfo()->Reset(); }

bool TMySettings::ApplyBaseWindow() {
    GetAppEnvironment()->SetDisplayMode(GetBaseWidth(), GetBaseHeight(), WindowIsFullscreenNow());
    mNarrowScreen = 0;
    return true;
}

bool TMySettings::LoadProfile() { return LoadProfileAt(mCurrentUser); }

bool TMySettings::SaveProfile() { return SaveProfileAt(mCurrentUser); }

void TMySettings::SaveProfileNow() { SaveProfile(); }

bool TMySettings::LoadProfileAt(int32_t index) {
    if (!IsValidIndex(index)) return false;
    return GetUserInfo()->LoadFile(ProfileFileName(mPlayers[static_cast<size_t>(index)].id));
}

// Writes the one profile in memory to this player's file, whoever it was loaded for, so an index
// other than the current one replaces that player's profile with the data now in memory.
bool TMySettings::SaveProfileAt(int32_t index) {
    if (!IsValidIndex(index)) return false;
    return GetUserInfo()->SaveFile(ProfileFileName(mPlayers[static_cast<size_t>(index)].id));
}

bool TMySettings::SaveFile(const std::string& name) {
    TBufferBin buffer;
    buffer.WriteU32(kFormatWord);
    buffer.WriteByte(mReservedA != 0 ? 1 : 0);
    buffer.WriteByte(mReservedB != 0 ? 1 : 0);
    buffer.WriteU32(static_cast<uint32_t>(mReservedValue));
    buffer.WriteByte(mFullscreen != 0 ? 1 : 0);
    buffer.WriteByte(mNarrowScreen != 0 ? 1 : 0);
    buffer.WriteByte(mCustomCursor != 0 ? 1 : 0);
    buffer.WriteU16(static_cast<uint32_t>(mCurrentUser));
    buffer.WriteU16(static_cast<uint32_t>(mLastId));
    buffer.WriteTag("userslist");
    // The count is read back as signed 16 bits: more players than that cannot be stored.
    const size_t count = std::min(mPlayers.size(), static_cast<size_t>(0x7FFF));
    buffer.WriteU16(static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        buffer.WriteU16(static_cast<uint32_t>(mPlayers[i].id));
        buffer.WriteString(mPlayers[i].name);
    }
    if (!buffer.Save(name, true, 0)) {
        LogPrintf(GetLog(), "Cannot save file %s", name.c_str());
        return false;
    }
    return true;
}

TSavedRecord TMySettings::ReadProfile() {
    if (!IsValidIndex(mCurrentUser)) return TSavedRecord::kMissing;
    bool whole = false;
    return GetUserInfo()->ReadFile(ProfileFileName(mPlayers[static_cast<size_t>(mCurrentUser)].id), whole);
}

// False also covers a damaged file whose players were recovered, so it does not mean the list is
// empty.
bool TMySettings::LoadFile(const std::string& name) { return LoadOrRecover(name) == TSavedRecord::kRead; }

TSavedRecord TMySettings::LoadOrRecover(const std::string& name) {
    TBufferBin buffer;
    TSavedRecord found = buffer.LoadSaved(name, true, 0);
    if (found == TSavedRecord::kRead && buffer.Bytes().empty()) found = TSavedRecord::kDamaged;
    if (found == TSavedRecord::kRead) ReadRecord(buffer);
    if (found != TSavedRecord::kDamaged) return found;
    // Read before it moves: the damaged bytes may still hold the list.
    const int32_t recovered = RecoverPlayers(name);
    const bool keptAside = !KeepDamagedAside(name).empty();
    LogPrintf(GetLog(), "players recovered from the save folder: %d", recovered);
    // Saved only once the damaged file has been moved away; otherwise this would overwrite the one
    // copy of it. The recovered list then stays in memory alone.
    if (keptAside) SaveFile(name);
    return found;
}

// Joins two sources: entries of the damaged record that still have files, in their old order, then
// profile files that no entry claimed. Only the players and the current index are taken from the
// record; the display flags keep their present values.
int32_t TMySettings::RecoverPlayers(const std::string& name) {
    // The record as far as it reads, its check value unchecked.
    TMySettings damaged(mKey);
    TBufferBin raw;
    if (raw.Load(name, false, 0)) {
        // The load without a check leaves the check value in front, so it is stepped over to bring
        // ReadRecord to the format word.
        raw.ReadU32();
        damaged.ReadRecord(raw);
        // The file ends inside the last entry: its name is cut short.
        if (raw.ReadPastEnd() && !damaged.mPlayers.empty()) damaged.mPlayers.back().name.clear();
    }
    const size_t before = mPlayers.size();
    std::set<int32_t> taken;
    for (const TPlayerEntry& player : mPlayers) taken.insert(player.id);
    int32_t current = -1;
    for (size_t i = 0; i < damaged.mPlayers.size(); ++i) {
        const TPlayerEntry& player = damaged.mPlayers[i];
        if (!IsStorableId(player.id) || taken.count(player.id) != 0 || !HasSavedFiles(player.id)) continue;
        taken.insert(player.id);
        // Dropped entries shift the index: with ids 3, 5 and 9, index 2 current and no files for
        // 5, player 9 lands at index 1 of a list that was empty.
        if (static_cast<int32_t>(i) == damaged.mCurrentUser) current = GetUserCount();
        mPlayers.push_back({player.id, IsUsableRecoveredName(player.name) ? player.name : RecoveredPlayerName(player.id)});
    }
    std::vector<int32_t> profiles;
    for (const std::string& entry : ListFolder("user:")) {
        const int32_t id = ProfileIdOfFileName(entry);
        if (id != 0 && taken.insert(id).second) profiles.push_back(id);
    }
    std::sort(profiles.begin(), profiles.end());
    for (int32_t id : profiles) mPlayers.push_back({id, RecoveredPlayerName(id)});
    for (const TPlayerEntry& player : mPlayers) mLastId = std::max(mLastId, player.id);
    // A current player already set is kept; next comes the one the record named, then the first in
    // the list, and -1 when there is none.
    if (!IsValidIndex(mCurrentUser)) mCurrentUser = current >= 0 ? current : (mPlayers.empty() ? -1 : 0);
    return static_cast<int32_t>(mPlayers.size() - before);
}

void TMySettings::ReadRecord(TBaseBuffer& buffer) {
    buffer.ReadU32();  // format word
    mReservedA = buffer.ReadByte() != 0 ? 1 : 0;
    mReservedB = buffer.ReadByte() != 0 ? 1 : 0;
    mReservedValue = static_cast<int32_t>(buffer.ReadU32());
    mFullscreen = buffer.ReadByte() != 0 ? 1 : 0;
    mNarrowScreen = buffer.ReadByte() != 0 ? 1 : 0;
    mCustomCursor = buffer.ReadByte() != 0 ? 1 : 0;
    const int32_t current = static_cast<int16_t>(buffer.ReadU16());
    mLastId = static_cast<int16_t>(buffer.ReadU16());
    buffer.ReadTag("userslist");
    const int32_t stored = static_cast<int16_t>(buffer.ReadU16());
    if (stored > 0) {
        // A damaged count must not size the list beyond what the file holds.
        const size_t count = std::min(static_cast<size_t>(stored), buffer.RemainingBytes() / kMinPlayerBytes);
        // A stored count of 300 with 40 bytes left gives at most 10 entries.
        mPlayers.reserve(mPlayers.size() + count);
        for (size_t i = 0; i < count; ++i) {
            TPlayerEntry player;
            player.id = static_cast<int16_t>(buffer.ReadU16());
            player.name = buffer.ReadString();
            mPlayers.push_back(std::move(player));
        }
    }
    // A stale last id would hand a new player the id, and so the files, of another one.
    for (const TPlayerEntry& player : mPlayers) mLastId = std::max(mLastId, player.id);
    // Checked only now because IsValidIndex measures against the list just read. The stored index
    // counts from the record's first player, so it fits a list that was empty before.
    mCurrentUser = IsValidIndex(current) ? current : -1;
}

void ApplyVolumes() {
    // The settings never open the audio device themselves; start-up creates the manager
    // before the settings are applied.
    if (!SoundManagerExists()) return;
    TUserInfo* profile = GetUserInfo();
    TSoundManager* manager = GetSoundManager();
    manager->SetMusicVolume(profile->GetMusicVolume());
    manager->SetSoundVolume(profile->GetSoundVolume(), false);
    manager->SetSoundVolume(profile->GetVoiceVolume(), true);
}

// A second call returns the existing object and ignores its key.
TMySettings* CreateSettings(const std::string& key) {
    if (gSettings == nullptr) gSettings = new TMySettings(key);
    return gSettings;
}

TMySettings* GetSettings() { return gSettings; }

// Clearing the pointer lets CreateSettings make a new object; pointers taken from GetSettings
// earlier are dead after this.
void DestroySettings() {
    delete gSettings;
    gSettings = nullptr;
}
