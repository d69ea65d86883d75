#pragma once
// Screens are laid out at one base size (1366 by 768 logical pixels); the window or the
// full-screen mode has a real size, and two scale factors map one onto the other.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct SDL_Window;

struct TDisplaySizes {
    int32_t baseWidth = 1366;
    int32_t baseHeight = 768;
    int32_t desktopWidth = 0;
    int32_t desktopHeight = 0;
    int32_t realWidth = 1366;
    int32_t realHeight = 768;
    int32_t windowedWidth = 1366;
    int32_t windowedHeight = 768;
    int32_t largestModeWidth = 1366;
    int32_t largestModeHeight = 768;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};

extern TDisplaySizes gDisplay;

struct TDisplayMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = 0;
    float aspect = 0.0f;  // longer side / shorter side
    std::string name;

    TDisplayMode(uint32_t w, uint32_t h, uint32_t pixelFormat);
};

// Modes ordered by width x height; a mode whose product is already present is dropped.
class TDisplayModeSet {
public:
    // Takes ownership; answers false (and deletes the mode) when its key is present.
    bool Insert(TDisplayMode* mode);
    size_t Size() const { return mModes.size(); }
    auto begin() const { return mModes.begin(); }
    auto end() const { return mModes.end(); }

private:
    std::map<uint64_t, std::unique_ptr<TDisplayMode>> mModes;
};

void EnumDisplayModes(TDisplayModeSet& set);
void InitScreenSize();
// Largest-mode sizes, real size and portrait flag from a set of modes, then the
// windowed size. InitScreenSize is this over the listed modes.
void InitScreenSizeFrom(const TDisplayModeSet& set);
void ChooseWindowSize(const TDisplayModeSet& set);

int32_t GetBaseWidth();
int32_t GetBaseHeight();
void SetBaseSize(int32_t width, int32_t height);
std::string GetResolutionFolder();
int32_t GetScreenWidth();
int32_t GetScreenHeight();
// The refresh rate of the display the window is on, in Hz; 0 when SDL does not know it.
int32_t GetWindowRefreshRate(SDL_Window* window);
