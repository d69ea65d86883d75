#include "screens/screen_flow.h"

#include "core/log.h"

// Roads whose window is not built yet. Each moves to its window's source file when the
// window is built.

namespace {
void NotBuilt(const char* road) { LogPrintf(GetLog(), "%s: that window is not built", road); }
}  // namespace

void ShowMainMenuScreen() { NotBuilt("ShowMainMenuScreen"); }

void ShowMoreGamesScreen() { NotBuilt("ShowMoreGamesScreen"); }

void ShowOptionsWindow() { NotBuilt("ShowOptionsWindow"); }

void ShowHelpWindow(TFlyWindowListener*) { NotBuilt("ShowHelpWindow"); }

void ShowGameMenuWindow(TFlyWindowListener*) { NotBuilt("ShowGameMenuWindow"); }

void ShowSelectDifficultyModeWindow(TFlyWindowListener*) { NotBuilt("ShowSelectDifficultyModeWindow"); }

TMyWindow* MakeMainMenuScreen() {
    NotBuilt("MakeMainMenuScreen");
    return nullptr;
}

TMyWindow* MakeGameMenuWindow(TFlyWindowListener*) {
    NotBuilt("MakeGameMenuWindow");
    return nullptr;
}
