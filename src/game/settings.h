#pragma once
// The installation's settings: display flags, the custom-cursor flag and the list of
// players with the current one, stored in "user:settings.dat". The settings object is
// also the door to the current player's profile: selecting, adding or resetting a player
// goes through it, and a player's profile file is named after the player's id
// ("user:user<id>").
//
// "settings.dat" (after the 4-byte CRC-32 of seed 0; integers little-endian):
//    0  4  format word 1000
//    4  1  reserved flag A          5  1  reserved flag B
//    6  4  reserved value
//   10  1  fullscreen flag         11  1  narrow-screen flag     12  1  custom-cursor flag
//   13  2  current player index (FF FF: none)
//   15  2  last id
//   17  2  number of players, then per player: id (16 bits), name (16-bit length, bytes)
//
// Ids are read back as signed 16 bits, so they run from 1 to 32767. A new player's id is
// one that no listed player, no profile file ("user<id>") and no progress folder ("<id>")
// in the save folder uses: the next after the last id, else, once the top is reached, the
// lowest free one.
//
// A damaged "settings.dat" (one that does not read, or a folder in its place) is kept
// aside and the player list recovered: the players of the damaged record whose profile
// file or progress folder is there (a flipped check value leaves the whole list), then
// every other profile file of the save folder, named "<RecoveredPlayerName> <id>".

#include <cstdint>
#include <string>
#include <vector>

#include "data/buffer.h"

inline constexpr const char* kSettingsFileName = "user:settings.dat";
// The largest id the file can store.
inline constexpr int32_t kMaxPlayerId = 0x7FFF;

struct TPlayerEntry {
    int32_t id = 0;  // unique, never reused
    std::string name;
};

class TSettings {
public:
    virtual ~TSettings() = default;
    virtual void Apply() {}
    virtual void AddUser(const std::string&) {}
    // Reserved value 3 and the profile reset.
    virtual void ResetProfile();
    // The profile reset.
    virtual void ResetUserInfo();
    virtual void RenameUser(const std::string&) {}
    virtual std::string GetUserIdText() const { return {}; }
    virtual std::string GetUserName() const { return {}; }
    virtual std::string GetUserNameAt(int32_t) const { return {}; }
    virtual void SelectUser(int32_t) {}
    virtual int32_t GetCurrentUser() const { return 0; }
    virtual int32_t GetUserCount() const { return 0; }
    virtual void DeleteUser(int32_t) {}
    virtual bool HasUser(const std::string&) const { return false; }
    virtual void ClearUserInfo() {}
    virtual bool IsFullscreen() const { return true; }
    virtual void StoreFullscreenState() {}
    virtual bool ToggleFullscreen() { return true; }
    virtual bool IsNarrowScreen() const { return true; }
    virtual bool ApplyBaseWindow() { return true; }
    virtual bool GetCustomCursor() const { return true; }
    virtual void SetCustomCursor(bool) {}
    virtual bool LoadProfile() { return true; }
    virtual bool LoadFile(const std::string&) { return true; }
    virtual bool SaveProfile() { return true; }
    virtual bool SaveFile(const std::string&) { return true; }
    virtual void SaveProfileNow() {}
    virtual void ApplyDisplay(bool, bool) {}

    int32_t GetReservedValue() const { return mReservedValue; }

protected:
    uint8_t mReservedA = 0;
    uint8_t mReservedB = 0;
    int32_t mReservedValue = 3;
};

class TMySettings : public TSettings {
public:
    explicit TMySettings(const std::string& key) : mKey(key) {}

    // The display mode of the fullscreen flag, then the profile's volumes.
    void Apply() override;
    // A new player with a free id (above) becomes current, gets a folder in the save folder
    // and a profile file with the defaults; the list is saved. With no free id left,
    // nothing changes (logged).
    void AddUser(const std::string& name) override;
    void ResetProfile() override;
    // The current player's new name; the list is saved.
    void RenameUser(const std::string& name) override;
    // The current player's id in decimal; empty when none is current.
    std::string GetUserIdText() const override;
    std::string GetUserName() const override;
    // Empty for an index out of range.
    std::string GetUserNameAt(int32_t index) const override;
    // Nothing for an index out of range; else the player's profile is loaded (a missing
    // file leaves the defaults), its volumes applied and the list saved.
    void SelectUser(int32_t index) override;
    int32_t GetCurrentUser() const override { return mCurrentUser; }
    int32_t GetUserCount() const override { return static_cast<int32_t>(mPlayers.size()); }
    // Nothing for an index out of range; else the player's profile files are removed
    // (its folder stays), later players move up and the list is saved.
    void DeleteUser(int32_t index) override;
    // Names compared with A-Z lower-cased.
    bool HasUser(const std::string& name) const override;
    void ClearUserInfo() override;
    bool IsFullscreen() const override { return mFullscreen != 0; }
    void StoreFullscreenState() override;
    bool ToggleFullscreen() override;
    bool IsNarrowScreen() const override { return mNarrowScreen != 0; }
    bool ApplyBaseWindow() override;
    bool GetCustomCursor() const override { return mCustomCursor != 0; }
    void SetCustomCursor(bool flag) override { mCustomCursor = flag ? 1 : 0; }
    bool LoadProfile() override;
    // LoadOrRecover; true when the file was read.
    bool LoadFile(const std::string& name) override;
    // Reads the file; entries are appended to the player list. A missing file changes
    // nothing. A damaged one (an empty record too: the writer never makes one) is kept
    // aside, the player list is recovered (above) and saved at once.
    TSavedRecord LoadOrRecover(const std::string& name);
    // What loading the current player's profile found (missing with no current player).
    TSavedRecord ReadProfile();
    bool SaveProfile() override;
    // Written atomically; false (and logged) when the file could not be written.
    bool SaveFile(const std::string& name) override;
    void SaveProfileNow() override;
    // Computes the real size from the desktop size; with apply set also the scale
    // factors and the display mode.
    void ApplyDisplay(bool fullscreen, bool apply) override;

    // False for an index out of range; else what the profile's load or save answers.
    bool LoadProfileAt(int32_t index);
    bool SaveProfileAt(int32_t index);

    const std::vector<TPlayerEntry>& GetPlayers() const { return mPlayers; }
    int32_t GetLastId() const { return mLastId; }
    const std::string& GetKey() const { return mKey; }

private:
    bool IsValidIndex(int32_t index) const { return index >= 0 && index < GetUserCount(); }
    void ReadRecord(TBaseBuffer& buffer);
    // Appends the players recovered after the file of that name did not read; answers
    // how many.
    int32_t RecoverPlayers(const std::string& name);
    // 0 when every id is taken.
    int32_t NextFreeId() const;

    std::string mKey;
    std::vector<TPlayerEntry> mPlayers;
    uint8_t mFullscreen = 1;
    uint8_t mNarrowScreen = 0;
    uint8_t mCustomCursor = 1;
    int32_t mCurrentUser = -1;
    int32_t mLastId = 0;
};

// "mysettings" (the only kind the program asks for) makes a TMySettings. Called once at
// start-up, when no settings object exists.
TMySettings* CreateSettings(const std::string& key);
TMySettings* GetSettings();
void DestroySettings();

// The profile's music, sound and voice volumes to the sound manager, when it exists.
void ApplyVolumes();
