#include "app/startup_services.h"

#include <tinyxml.h>

#include "app/global_context.h"
#include "data/xml.h"
#include "game/difficulty.h"
#include "gfx/cursors.h"
#include "gfx/trajectory_library.h"

namespace {
// Reads a start-up description so that a missing or damaged file is logged, until its
// reader exists.
void ProbeXml(const char* name) {
    LoadXmlFile(name);
    delete gGlobalContext.currentDocument;
    gGlobalContext.currentDocument = nullptr;
}
}  // namespace

void LoadUiDescriptions() {
    ProbeXml("ui/interface.xml");
    ProbeXml("buy.xml");
}
void AddShadowFader() {}
void LoadDifficultySettings() { LoadDifficultyTables("settings.xml"); }
void LoadStarsAndStages() {}
void LoadFontRegistry() { ProbeXml("fonts.xml"); }
void LoadTrajectories() { GetTrajectoryLibrary().Load("trajectories.dat"); }
void CreateSceneFactories() {}
void LoadCursorSet() {}
void LoadPreloadList() {}
void LoadRewardList() {}
void LoadTileSetList() {}
void SelectFirstTileSet() {}
void ResetBoardCounters() {}
void ShowFirstWindow(bool) {}

void OpenPauseWindow() {}
void ClosePauseWindow() {}
void DrawGameCursor() {
    if (GameCursorsExist()) GetGameCursors()->Draw();
}

void ReleasePreloadList() {}
void ReleaseRewards() {}
void ReleaseBoard() {}
void DestroySceneFactories() {}
void ReleaseDifficultySettings() { DestroyDifficultyTables(); }
void ReleaseFontRegistry() {}
