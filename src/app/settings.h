#pragma once
// The installation's settings: display flags, the custom-cursor flag and (with the
// profiles) the player list, stored in "user:settings.dat".
// The player list, its file and the profiles come with the settings service; until then
// the object keeps its defaults and only decides the display.

#include <cstdint>
#include <string>

class TSettings {
public:
    virtual ~TSettings() = default;
    virtual void Apply() {}
    virtual bool IsFullscreen() const { return true; }
    virtual void StoreFullscreenState() {}
    virtual bool ToggleFullscreen() { return true; }

protected:
    uint8_t mReservedA = 0;
    uint8_t mReservedB = 0;
    int32_t mReservedValue = 3;
};

class TMySettings : public TSettings {
public:
    explicit TMySettings(const std::string& key) : mKey(key) {}

    void Apply() override;
    bool IsFullscreen() const override { return mFullscreen != 0; }
    void StoreFullscreenState() override;
    bool ToggleFullscreen() override;
    bool GetCustomCursor() const { return mCustomCursor != 0; }

    // Computes the real size from the desktop size; with apply set also the scale
    // factors and the display mode.
    void ApplyDisplay(bool fullscreen, bool apply);

    bool LoadFile(const std::string& name);
    bool SaveFile(const std::string& name);
    bool LoadProfile();

private:
    std::string mKey;
    uint8_t mFullscreen = 1;
    uint8_t mNarrowScreen = 0;
    uint8_t mCustomCursor = 1;
};

TMySettings* CreateSettings(const std::string& key);
TMySettings* GetSettings();
void DestroySettings();
