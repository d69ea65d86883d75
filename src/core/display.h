#pragma once
// Screens are laid out at one base size (1366 by 768 logical pixels); the window or the
// full-screen mode has a real size. The logical screen is scaled uniformly to fit the
// window's real drawing area and centred in it, with black bars where the two shapes
// differ: the scale factors (equal) and the origin of the logical screen map one onto the
// other, for drawing and for the mouse. Every frame fits them to the renderer's output
// as it really is, whatever size the window manager (or the lack of one) gave the window.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct SDL_Renderer;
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
    // Where the logical screen's top-left corner lies in the window, in its pixels: the
    // width of the bar on the left and the height of the bar on top.
    int32_t originX = 0;
    int32_t originY = 0;
    // The renderer output the last frame was laid out in (0 before the first).
    int32_t outputWidth = 0;
    int32_t outputHeight = 0;
};

// The logical screen fitted into an output: the scale and the rectangle it covers there.
struct TScreenFit {
    float scale = 1.0f;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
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
// Whether the window is full screen now: SDL's full screen, or covering its display where
// no window manager makes it full screen.
bool IsWindowFullscreen();

// The base size fitted into an output of that many pixels: one scale for both directions
// (the smaller of the two ratios), centred.
TScreenFit FitScreen(int32_t outputWidth, int32_t outputHeight);
// The scale factors and the origin become those of the fit (an empty output leaves them).
void FitScreenTo(int32_t outputWidth, int32_t outputHeight);
// Before a frame is drawn into the window: fits the screen to the renderer's output, paints
// the bars black and sets the viewport to the logical screen and the render scale.
void LayOutFrame(SDL_Renderer* renderer);
// The device pixel at which a viewport's origin counts from: the logical screen's origin
// while drawing into the window, 0, 0 while drawing into a texture.
void GetViewportBase(SDL_Renderer* renderer, int32_t& x, int32_t& y);
// A logical point as a window pixel, as a click there would arrive.
void LogicalToWindow(float x, float y, int32_t& windowX, int32_t& windowY);
// The refresh rate of the display the window is on, in Hz; 0 when SDL does not know it.
int32_t GetWindowRefreshRate(SDL_Window* window);
