/*
 * Decides the sizes the program draws at and maps its logical screen onto the real window. At
 * start-up the display's modes are gathered into a set, from which the full-screen and windowed
 * sizes are worked out; the desktop size must be in gDisplay by then. LayOutFrame fits the base
 * size into the renderer's output and leaves scale and origin in gDisplay, where LogicalToWindow
 * and GetViewportBase read them. TAppEnvironment::SetDisplayMode switches between window and full
 * screen, and the reported screen size follows the window's state at the moment of asking.
 */
#include "core/display.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "core/environment.h"
#include "core/global_context.h"
#include "core/log.h"
#include "platform/platform.h"
#include "platform/window_frame.h"

TDisplaySizes gDisplay;

TDisplayMode::TDisplayMode(uint32_t w, uint32_t h, uint32_t pixelFormat)
    : width(w), height(h), format(pixelFormat) {
    // Longer over shorter makes the shape independent of orientation: 1280 by 720 and 720 by 1280
    // both give about 1.78. A zero side gives 0 instead of a division by zero.
    const uint32_t longer = std::max(w, h);
    const uint32_t shorter = std::min(w, h);
    aspect = shorter == 0 ? 0.0f : static_cast<float>(longer) / static_cast<float>(shorter);
}

bool TDisplayModeSet::Insert(TDisplayMode* mode) {
    std::unique_ptr<TDisplayMode> owned(mode);
    // Widened before multiplying so that the product cannot wrap at 32 bits. Different shapes can
    // share a key: 1600 by 900 and 1440 by 1000 both give 1440000, and the one inserted first
    // stays.
    const uint64_t key = static_cast<uint64_t>(mode->width) * mode->height;
    return mModes.emplace(key, std::move(owned)).second;
}

// Looks at display 0 only. When SDL cannot count the modes the number is negative, so the loop
// does not run and the set stays as it was. A size listed again at another refresh rate is dropped
// by Insert.
void EnumDisplayModes(TDisplayModeSet& set) {
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
        if (mode.format != SDL_PIXELFORMAT_RGB888 && mode.format != SDL_PIXELFORMAT_ARGB8888) continue;
        if (mode.w <= 0 || mode.h <= 0) continue;
        set.Insert(new TDisplayMode(static_cast<uint32_t>(mode.w), static_cast<uint32_t>(mode.h), mode.format));
    }
}

void InitScreenSize() {
    TDisplayModeSet set;
    EnumDisplayModes(set);
    InitScreenSizeFrom(set);
}

void InitScreenSizeFrom(const TDisplayModeSet& set) {
    // The maxima grow from what gDisplay already holds, 1366 by 768 at first, so an empty set or
    // one of small modes does not lower them.
    for (const auto& [key, mode] : set) {
        gDisplay.largestModeWidth = std::max<int32_t>(gDisplay.largestModeWidth, static_cast<int32_t>(mode->width));
        gDisplay.largestModeHeight = std::max<int32_t>(gDisplay.largestModeHeight, static_cast<int32_t>(mode->height));
        LogPrintf(GetLog(), "screen resolution %d %d", mode->width, mode->height);
    }
    gDisplay.realWidth = std::min(gDisplay.largestModeWidth, gDisplay.baseWidth);
    gDisplay.realHeight = std::min(gDisplay.largestModeHeight, gDisplay.baseHeight);
    // Needs the desktop size; a square or still unset desktop counts as landscape. The real size
    // is worked out in landscape and then swapped, so 1366 by 768 becomes 768 by 1366.
    gGlobalContext.portrait = gDisplay.desktopWidth < gDisplay.desktopHeight;
    if (gGlobalContext.portrait) {
        LogPrintf(GetLog(), "portrait mode");
        std::swap(gDisplay.realWidth, gDisplay.realHeight);
    }
    LogPrintf(GetLog(), "mRealResolutionWidth =  %d  mRealResolutionHeight = %d", gDisplay.realWidth,
              gDisplay.realHeight);
    ChooseWindowSize(set);
}

void ChooseWindowSize(const TDisplayModeSet& set) {
    const float baseAspect = static_cast<float>(gDisplay.baseWidth) / static_cast<float>(gDisplay.baseHeight);
    // The set runs from the smallest area upwards, so the first mode that passes is the smallest.
    // With a base of 1366 by 768 (aspect 1.779), 1280 by 720 passes on shape, while 1280 by 800
    // (1.6) is more than 0.1 away. The mode must be strictly smaller than the desktop both ways;
    // with no such mode the window gets 800 by 600.
    for (const auto& [key, mode] : set) {
        const int64_t w = mode->width;
        const int64_t h = mode->height;
        if (std::fabs(mode->aspect - baseAspect) <= 0.1f && w < gDisplay.desktopWidth && h < gDisplay.desktopHeight &&
            w <= gDisplay.baseWidth && h <= gDisplay.baseHeight) {
            gDisplay.windowedWidth = static_cast<int32_t>(w);
            gDisplay.windowedHeight = static_cast<int32_t>(h);
            return;
        }
    }
    gDisplay.windowedWidth = 800;
    gDisplay.windowedHeight = 600;
}

int32_t GetBaseWidth() { return gDisplay.baseWidth; }
int32_t GetBaseHeight() { return gDisplay.baseHeight; }

// Stores the base size only: the real and windowed sizes keep their values until
// InitScreenSizeFrom runs again, the scale until the next fit.
void SetBaseSize(int32_t width, int32_t height) {
    gDisplay.baseWidth = width;
    gDisplay.baseHeight = height;
}

std::string GetResolutionFolder() { return {}; }

int32_t GetWindowRefreshRate(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int index = window != nullptr ? SDL_GetWindowDisplayIndex(window) : -1;
    if (index < 0 || SDL_GetCurrentDisplayMode(index, &mode) != 0) return 0;
    return mode.refresh_rate;
}

bool IsWindowFullscreen() {
    const TAppEnvironment* env = GetAppEnvironment();
    SDL_Window* window = env->GetWindow();
    if (window == nullptr) return false;
    // SDL's desktop full-screen flag contains the SDL_WINDOW_FULLSCREEN bit, so this test catches
    // both kinds. A window made to cover its display has neither and is known by the environment's
    // own flag.
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0 || env->WindowCoversDisplay();
}

int32_t GetScreenWidth() { return IsWindowFullscreen() ? gDisplay.realWidth : gDisplay.windowedWidth; }
int32_t GetScreenHeight() { return IsWindowFullscreen() ? gDisplay.realHeight : gDisplay.windowedHeight; }

// Worked example for the 1366 by 768 base in a 1024 by 768 output: the ratios are 0.7496 and 1, so
// the scale is 0.7496. The height covered is 575.7, cut to 575, and y is 193 / 2 = 96, leaving 96
// rows above and 97 below. An empty output or base returns the default fit, scale 1 and no area.
TScreenFit FitScreen(int32_t outputWidth, int32_t outputHeight) {
    TScreenFit fit;
    if (outputWidth <= 0 || outputHeight <= 0 || gDisplay.baseWidth <= 0 || gDisplay.baseHeight <= 0) return fit;
    const double across = static_cast<double>(outputWidth) / gDisplay.baseWidth;
    const double down = static_cast<double>(outputHeight) / gDisplay.baseHeight;
    const double scale = std::min(across, down);
    fit.scale = static_cast<float>(scale);
    // Whole pixels that the scaled screen covers: a partly covered last row or column would
    // show whatever was there before. (The small allowance keeps the side that fits
    // exactly from losing a pixel to rounding.)
    const auto covered = [scale](int32_t base) { return static_cast<int32_t>(std::floor(base * scale + 1e-6)); };
    fit.width = std::min(outputWidth, covered(gDisplay.baseWidth));
    fit.height = std::min(outputHeight, covered(gDisplay.baseHeight));
    fit.x = (outputWidth - fit.width) / 2;
    fit.y = (outputHeight - fit.height) / 2;
    return fit;
}

namespace {
void UseFit(const TScreenFit& fit) {
    gDisplay.scaleX = fit.scale;
    gDisplay.scaleY = fit.scale;
    gDisplay.originX = fit.x;
    gDisplay.originY = fit.y;
}
}  // namespace

void FitScreenTo(int32_t outputWidth, int32_t outputHeight) {
    if (outputWidth <= 0 || outputHeight <= 0) return;
    UseFit(FitScreen(outputWidth, outputHeight));
}

void LayOutFrame(SDL_Renderer* renderer) {
    if (renderer == nullptr) return;
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        // Without a usable output size the frame is drawn with the scale of the last fit.
        SDL_RenderSetScale(renderer, gDisplay.scaleX, gDisplay.scaleY);
        return;
    }
    const TScreenFit fit = FitScreen(w, h);
    UseFit(fit);
    // Logged only when the output changes, since this runs for every frame.
    if (w != gDisplay.outputWidth || h != gDisplay.outputHeight) {
        gDisplay.outputWidth = w;
        gDisplay.outputHeight = h;
        LogPrintf(GetLog(), "screen laid out in %dx%d: %dx%d at %d,%d, scale %f", w, h, fit.width, fit.height, fit.x,
                  fit.y, static_cast<double>(fit.scale));
    }
    // Scale, viewport and clip are reset first because SDL applies them to what follows: the bars
    // and the new viewport below are given in output pixels.
    SDL_RenderSetScale(renderer, 1.0f, 1.0f);
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    if (fit.width < w || fit.height < h) {
        // The bars, which nothing else draws into.
        Uint8 r = 0, g = 0, b = 0, a = 0;
        // The caller's draw colour and blend mode are put back after the bars are painted.
        SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        SDL_GetRenderDrawBlendMode(renderer, &mode);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        // Top and bottom bars take the full width, left and right ones only the height between
        // them, so none overlap. The far bars take the odd pixel that halving leaves over.
        const SDL_Rect bars[4] = {{0, 0, w, fit.y},
                                  {0, fit.y + fit.height, w, h - fit.y - fit.height},
                                  {0, fit.y, fit.x, fit.height},
                                  {fit.x + fit.width, fit.y, w - fit.x - fit.width, fit.height}};
        for (const SDL_Rect& bar : bars) {
            if (bar.w > 0 && bar.h > 0) FrameFillRect(renderer, &bar);
        }
        SDL_SetRenderDrawColor(renderer, r, g, b, a);
        SDL_SetRenderDrawBlendMode(renderer, mode);
    }
    const SDL_Rect screen{fit.x, fit.y, fit.width, fit.height};
    // Set while the scale is still 1, as SDL multiplies a viewport by the current scale; the scale
    // comes last.
    SDL_RenderSetViewport(renderer, &screen);
    SDL_RenderSetScale(renderer, gDisplay.scaleX, gDisplay.scaleY);
}

void GetViewportBase(SDL_Renderer* renderer, int32_t& x, int32_t& y) {
    const bool window = renderer != nullptr && SDL_GetRenderTarget(renderer) == nullptr;
    x = window ? gDisplay.originX : 0;
    y = window ? gDisplay.originY : 0;
}

// The fraction is cut off, not rounded: at scale 0.7496 and origin 0, 96 the point 100, 100
// becomes 74, 170.
void LogicalToWindow(float x, float y, int32_t& windowX, int32_t& windowY) {
    windowX = gDisplay.originX + static_cast<int32_t>(x * gDisplay.scaleX);
    windowY = gDisplay.originY + static_cast<int32_t>(y * gDisplay.scaleY);
}

namespace {

// Where no window manager makes a window full screen, SDL still reports it full screen
// while the window keeps its size and place, so the game drew into a corner of its old
// window. The window covers its display instead, without a border, as SDL's full screen
// would make it; SDL then knows its true size.
void CoverDisplay(SDL_Window* window, int width, int height) {
    // SDL leaves the border of a full-screen window alone and keeps a new size for later, so full
    // screen has to end first.
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0) SDL_SetWindowFullscreen(window, 0);
    SDL_Rect bounds{0, 0, width, height};
    const int index = SDL_GetWindowDisplayIndex(window);
    if (index >= 0) SDL_GetDisplayBounds(index, &bounds);
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_SetWindowSize(window, width, height);
    SDL_RaiseWindow(window);
}

}  // namespace

void TAppEnvironment::SetDisplayMode(int width, int height, bool fullscreen) {
    SDL_Window* window = mWindow;
    if (window == nullptr) return;
    SDL_ClearError();
    SDL_DisplayMode mode{SDL_PIXELFORMAT_RGB888, width, height, 0, nullptr};
    if (SDL_SetWindowDisplayMode(window, &mode) != 0) {
        LogPrintf(GetLog(), "ERROR SET DISPLAY MODE: %s", SDL_GetError());
    }
    // From here on mCoversDisplay stands in for SDL's flag, and IsWindowFullscreen answers true
    // through it.
    if (fullscreen && !PlatformCanMakeFullscreen(window)) {
        LogPrintf(GetLog(), "no window manager makes the window full screen: it covers the display itself");
        CoverDisplay(window, width, height);
        mCoversDisplay = true;
    } else if (fullscreen) {
        if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0) {
            LogPrintf(GetLog(), "Error SDL_SetWindowFullscreen");
        }
    } else {
        // Gives back the border that CoverDisplay took away.
        if (mCoversDisplay) {
            SDL_SetWindowBordered(window, SDL_TRUE);
            mCoversDisplay = false;
        }
        const Uint32 start = SDL_GetTicks();
        if (SDL_SetWindowFullscreen(window, 0) != 0) LogPrintf(GetLog(), "Error SDL_SetWindowFullscreen");
        LogPrintf(GetLog(), "END SDL_SetWindowFullscreen = %d", static_cast<int>(SDL_GetTicks() - start));
        LogPrintf(GetLog(), "SDL_SetWindowSize  w = %d   h= %d ", width, height);
        SDL_Delay(100);
        // Only what the resize itself reports is its error, not what an earlier call left.
        SDL_ClearError();
        SDL_SetWindowSize(window, width, height);
        SDL_Delay(100);
        const char* error = SDL_GetError();
        if (error != nullptr && error[0] != '\0') LogPrintf(GetLog(), "ERROR: %s", error);
    }
    // A covering window must stay at its display's corner, where CoverDisplay put it.
    if (!mCoversDisplay) SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    int w = 0;
    int h = 0;
    // Read back for the log, as the window manager may grant another size than the one asked for.
    SDL_GetWindowSize(window, &w, &h);
    LogPrintf(GetLog(), "set window size: w=%d h=%d  neww=%d newh=%d", width, height, w, h);
}
