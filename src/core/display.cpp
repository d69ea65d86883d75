#include "core/display.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "core/environment.h"
#include "core/global_context.h"
#include "core/log.h"

TDisplaySizes gDisplay;

TDisplayMode::TDisplayMode(uint32_t w, uint32_t h, uint32_t pixelFormat)
    : width(w), height(h), format(pixelFormat) {
    const uint32_t longer = std::max(w, h);
    const uint32_t shorter = std::min(w, h);
    aspect = shorter == 0 ? 0.0f : static_cast<float>(longer) / static_cast<float>(shorter);
}

bool TDisplayModeSet::Insert(TDisplayMode* mode) {
    std::unique_ptr<TDisplayMode> owned(mode);
    const uint64_t key = static_cast<uint64_t>(mode->width) * mode->height;
    return mModes.emplace(key, std::move(owned)).second;
}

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
    for (const auto& [key, mode] : set) {
        gDisplay.largestModeWidth = std::max<int32_t>(gDisplay.largestModeWidth, static_cast<int32_t>(mode->width));
        gDisplay.largestModeHeight = std::max<int32_t>(gDisplay.largestModeHeight, static_cast<int32_t>(mode->height));
        LogPrintf(GetLog(), "screen resolution %d %d", mode->width, mode->height);
    }
    gDisplay.realWidth = std::min(gDisplay.largestModeWidth, gDisplay.baseWidth);
    gDisplay.realHeight = std::min(gDisplay.largestModeHeight, gDisplay.baseHeight);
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

void SetBaseSize(int32_t width, int32_t height) {
    gDisplay.baseWidth = width;
    gDisplay.baseHeight = height;
}

std::string GetResolutionFolder() { return {}; }

namespace {
bool WindowIsFullscreen() {
    SDL_Window* window = GetAppEnvironment()->GetWindow();
    return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}
}  // namespace

int32_t GetWindowRefreshRate(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int index = window != nullptr ? SDL_GetWindowDisplayIndex(window) : -1;
    if (index < 0 || SDL_GetCurrentDisplayMode(index, &mode) != 0) return 0;
    return mode.refresh_rate;
}

int32_t GetScreenWidth() { return WindowIsFullscreen() ? gDisplay.realWidth : gDisplay.windowedWidth; }
int32_t GetScreenHeight() { return WindowIsFullscreen() ? gDisplay.realHeight : gDisplay.windowedHeight; }

void TAppEnvironment::SetDisplayMode(int width, int height, bool fullscreen) {
    SDL_Window* window = mWindow;
    if (window == nullptr) return;
    SDL_ClearError();
    SDL_DisplayMode mode{SDL_PIXELFORMAT_RGB888, width, height, 0, nullptr};
    if (SDL_SetWindowDisplayMode(window, &mode) != 0) {
        LogPrintf(GetLog(), "ERROR SET DISPLAY MODE: %s", SDL_GetError());
    }
    if (fullscreen) {
        if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0) {
            LogPrintf(GetLog(), "Error SDL_SetWindowFullscreen");
        }
    } else {
        const Uint32 start = SDL_GetTicks();
        if (SDL_SetWindowFullscreen(window, 0) != 0) LogPrintf(GetLog(), "Error SDL_SetWindowFullscreen");
        LogPrintf(GetLog(), "END SDL_SetWindowFullscreen = %d", static_cast<int>(SDL_GetTicks() - start));
        LogPrintf(GetLog(), "SDL_SetWindowSize  w = %d   h= %d ", width, height);
        SDL_Delay(100);
        SDL_SetWindowSize(window, width, height);
        SDL_Delay(100);
        const char* error = SDL_GetError();
        if (error != nullptr && error[0] != '\0') LogPrintf(GetLog(), "ERROR: %s", error);
    }
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    LogPrintf(GetLog(), "set window size: w=%d h=%d  neww=%d newh=%d", width, height, w, h);
}
