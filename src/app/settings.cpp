/*
 * Decides the real resolution, the scale factors and the display mode, and owns the single
 * settings object. Apply and ToggleFullscreen both go through ApplyDisplay, which reads the
 * desktop and base sizes in gDisplay, writes its results back there and passes the mode to the
 * application environment. The fullscreen flag is then read back from the window.
 */
#include "app/settings.h"

#include <SDL.h>

#include "app/display.h"
#include "app/environment.h"
#include "app/global_context.h"
#include "app/log.h"

namespace {
TMySettings* gSettings = nullptr;

// Masking with SDL_WINDOW_FULLSCREEN also catches desktop fullscreen, whose flag value contains
// that bit. Without a window the answer is false.
bool WindowIsFullscreenNow() {
    SDL_Window* window = GetAppEnvironment()->GetWindow();
    return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}
}  // namespace

void TMySettings::Apply() { ApplyDisplay(IsFullscreen(), true); }

void TMySettings::StoreFullscreenState() { mFullscreen = WindowIsFullscreenNow() ? 1 : 0; }

bool TMySettings::ToggleFullscreen() {
    // Inverts what the window shows now, not the stored flag, so the toggle is right even if the
    // two have drifted apart.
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
        // A landscape desktop must exceed both limits to keep its own size in windowed mode: 1920
        // x 1080 stays, while 1280 x 720 fails the height test and becomes 1024 x 600.
        gDisplay.realWidth = 1024;
        gDisplay.realHeight = 600;
    }
    if (apply) {
        gGlobalContext.drawOffsetX = 0;
        int32_t modeW = 0;
        int32_t modeH = 0;
        if (fullscreen) {
            // For example, a real size of 1920 x 1080 over a base of 1366 x 768 gives about 1.406
            // on both axes.
            gDisplay.scaleX = static_cast<float>(gDisplay.realWidth) / static_cast<float>(gDisplay.baseWidth);
            gDisplay.scaleY = static_cast<float>(gDisplay.realHeight) / static_cast<float>(gDisplay.baseHeight);
            modeW = gDisplay.realWidth;
            modeH = gDisplay.realHeight;
        } else {
            gDisplay.scaleX = static_cast<float>(gDisplay.windowedWidth) / static_cast<float>(gDisplay.baseWidth);
            gDisplay.scaleY = static_cast<float>(gDisplay.windowedHeight) / static_cast<float>(gDisplay.baseHeight);
            modeW = gDisplay.windowedWidth;
            modeH = gDisplay.windowedHeight;
        }
        GetAppEnvironment()->SetDisplayMode(modeW, modeH, fullscreen);
    }
    LogPrintf(GetLog(),
              "update display fullscreen = %d mRealResolutionWidth =  %d  mRealResolutionHeight = %d  "
              "mWindowedResolutionWidth =  %d  mWindowedResolutionHeight = %d offsetx = %d  offsety = %d",
              fullscreen ? 1 : 0, gDisplay.realWidth, gDisplay.realHeight, gDisplay.windowedWidth,
              gDisplay.windowedHeight, gGlobalContext.drawOffsetX, gGlobalContext.drawOffsetY);
    LogPrintf(GetLog(), "scalex=%f scaley=%f", gDisplay.scaleX, gDisplay.scaleY);
    // Runs after SetDisplayMode, so the flag records the state the window ended up in and not the
    // one requested.
    if (apply) StoreFullscreenState();
}

bool TMySettings::LoadFile(const std::string&) { return false; }
bool TMySettings::SaveFile(const std::string&) { return false; }
bool TMySettings::LoadProfile() { return false; }

TMySettings* CreateSettings(const std::string& key) {
    // The key counts only in the call that creates the object; later calls return the existing one
    // unchanged.
    if (gSettings == nullptr) gSettings = new TMySettings(key);
    return gSettings;
}

TMySettings* GetSettings() { return gSettings; }

void DestroySettings() {
    delete gSettings;
    gSettings = nullptr;
}
