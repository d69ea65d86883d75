/*
 * Maps each start-up, frame-loop and shutdown step to the service that does the work and supplies
 * the data file names. The functions keep no state of their own; they act on shared objects such
 * as the window manager, the cursors and the settings. Callers must keep the order: lists are
 * loaded before something is selected from them, and the settings are read before the cursors.
 */
#include "app/startup_services.h"

#include <tinyxml.h>

#include <memory>

#include "game/settings.h"
#include "data/xml.h"
#include "game/board_mahjong.h"
#include "game/difficulty.h"
#include "game/mosaic_star.h"
#include "game/reward.h"
#include "game/stages.h"
#include "game/tile_set.h"
#include "gfx/cursors.h"
#include "gfx/fader.h"
#include "gfx/fonts/font_registry.h"
#include "gfx/preload_list.h"
#include "gfx/trajectory_library.h"
#include "scene/engine_context.h"
#include "screens/logos_window.h"
#include "screens/main_menu.h"
#include "screens/pause_window.h"
#include "ui/ui_info_holder.h"
#include "ui/window_manager.h"

void LoadUiDescriptions() {
    GlobalUIHolder().LoadFile("ui/interface.xml");
    GlobalUIHolder().LoadFile("buy.xml");
}
void AddShadowFader() {
    TMyWindowManager* manager = GetWindowManager();
    // The manager takes ownership of the fader, which in turn is given a pointer back to the
    // manager.
    manager->AddFader(std::make_unique<TFaderShadow>(manager));
}
void LoadDifficultySettings() { LoadDifficultyTables("settings.xml"); }
void LoadStarsAndStages() {
    InitStarRegistry();
    LoadStages("stages.xml");
}
void LoadFontRegistry() {
    TFontRegistry* registry = GetFontRegistry();
    // Starts as null so that the delete below is harmless if no document was made.
    TiXmlDocument* document = nullptr;
    if (TiXmlElement* root = LoadXmlRoot("fonts.xml", document)) registry->Load(root);
    // The elements belong to the document, so it is freed only after the registry has finished
    // reading from root.
    delete document;
}
void LoadTrajectories() { GetTrajectoryLibrary().Load("trajectories.dat"); }
void CreateSceneFactories() { CreateEngineFactories(); }
void LoadCursorSet() {
    TGameCursors* cursors = GetGameCursors();
    cursors->LoadCursors("cursors.xml");
    TMySettings* settings = GetSettings();
    // With no settings object, system mode is switched on.
    cursors->SetSystemMode(settings == nullptr || settings->GetCustomCursor());
}
void LoadPreloadList() { TPreloadList::Load("resources.xml")->LoadImages(); }
void LoadRewardList() { LoadRewards("rewards.xml"); }
void LoadTileSetList() { LoadTileSets("tilesets/tilesets.xml"); }
// Index 0 is the first entry, so LoadTileSetList has to run before this.
void SelectFirstTileSet() { SelectTileSet(0); }
void ResetBoardCounters() { ResetBoardStatistics(); }
void ShowFirstWindow(bool splash) {
    // Set before either window is built, so the flag is already up while its constructor runs.
    SetGameNameSoundPending(true);
    std::unique_ptr<TMyWindow> first;
    if (splash) {
        first = MakeWindow<TLogosWindow>();
    } else {
        first = MakeWindow<TMainMenu>();
    }
    // release() ends the unique_ptr's ownership; the window is handed to the manager and is not
    // deleted here.
    GetWindowManager()->ShowWindow(first.release(), false, 0);
}

void OpenPauseWindow() { OpenPauseScreen(); }
void ClosePauseWindow() { ClosePauseScreen(); }
void DrawGameCursor() {
    // The test comes first so that a frame without a cursor set simply draws none.
    if (GameCursorsExist()) GetGameCursors()->Draw();
}

void ReleasePreloadList() { TPreloadList::Destroy(); }
void ReleaseRewards() {
    FreeRewards();
    // The shutdown order has no step of its own for the tileset and stage lists: they go
    // with the rewards, while the renderer and the sound manager their images and sound
    // lists belong to still exist.
    FreeTileSets();
    FreeStages();
}
void ReleaseBoard() { DestroyBoard(); }
void DestroySceneFactories() {
    DestroyEngineFactories();
    ReleaseSceneGlobals();
}
void ReleaseDifficultySettings() { DestroyDifficultyTables(); }
void ReleaseFontRegistry() { DestroyFontRegistry(); }
