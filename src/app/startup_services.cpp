#include "app/startup_services.h"

#include <tinyxml.h>

#include "core/global_context.h"
#include "game/settings.h"
#include "data/xml.h"
#include "game/difficulty.h"
#include "gfx/cursors.h"
#include "gfx/fonts/font_registry.h"
#include "gfx/preload_list.h"
#include "gfx/trajectory_library.h"
#include "scene/engine_context.h"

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
void LoadFontRegistry() {
    TFontRegistry* registry = GetFontRegistry();
    TiXmlDocument* document = nullptr;
    if (TiXmlElement* root = LoadXmlRoot("fonts.xml", document)) registry->Load(root);
    delete document;
}
void LoadTrajectories() { GetTrajectoryLibrary().Load("trajectories.dat"); }
void CreateSceneFactories() { CreateEngineFactories(); }
void LoadCursorSet() {
    TGameCursors* cursors = GetGameCursors();
    cursors->LoadCursors("cursors.xml");
    TMySettings* settings = GetSettings();
    cursors->SetSystemMode(settings == nullptr || settings->GetCustomCursor());
}
void LoadPreloadList() { TPreloadList::Load("resources.xml")->LoadImages(); }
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

void ReleasePreloadList() { TPreloadList::Destroy(); }
void ReleaseRewards() {}
void ReleaseBoard() {}
void DestroySceneFactories() {
    DestroyEngineFactories();
    ReleaseSceneGlobals();
}
void ReleaseDifficultySettings() { DestroyDifficultyTables(); }
void ReleaseFontRegistry() { DestroyFontRegistry(); }
