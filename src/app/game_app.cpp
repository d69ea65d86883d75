/*
 * Holds the one game application and the shared gAppState, and drives the task that updates the
 * windows. Creating the application resets gDisplay's scale and origin and copies its base size,
 * which must therefore be set beforehand.
 */
#include "app/game_app.h"

#include "core/display.h"
#include "core/log.h"
#include "app/app_task.h"
#include "platform/platform.h"

TAppState gAppState;

namespace {
TGameApp* gGameApp = nullptr;
}

TGameAppBase::TGameAppBase() {
    gDisplay.scaleX = 1.0f;
    gDisplay.scaleY = 1.0f;
    gDisplay.originX = 0;
    gDisplay.originY = 0;
    gAppState.active = true;
    int w = 0;
    int h = 0;
    PlatformDesktopSize(w, h);
    gDisplay.desktopWidth = w;
    gDisplay.desktopHeight = h;
    LogPrintf(GetLog(), "mWidthBeforeStart =  %d  mHeightBeforeStart = %d", w, h);
    gDisplay.realWidth = gDisplay.baseWidth;
    gDisplay.realHeight = gDisplay.baseHeight;
    gDisplay.largestModeWidth = gDisplay.baseWidth;
    gDisplay.largestModeHeight = gDisplay.baseHeight;
}

TGameAppBase::~TGameAppBase() { delete mTask; }

void TGameAppBase::Tick() {
    // Made on the first tick, so the task's clock leaves out the time since construction; its
    // first run is due 16 ms later.
    if (mTask == nullptr) mTask = new TMyAppTask();
    if (mTask->IsDue()) mTask->Run();
}

TGameApp* GetGameApp() { return gGameApp; }

TGameApp* CreateGameApp() {
    if (gGameApp == nullptr) gGameApp = new TGameApp();
    return gGameApp;
}

void DestroyGameApp() {
    delete gGameApp;
    gGameApp = nullptr;
}
