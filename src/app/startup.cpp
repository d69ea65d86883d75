/*
 * Brings the game up, runs its frames until gAppState.quit is set and takes it down again.
 * StartGame loads the terminology, prepares the save folder, starts SDL, creates the window and
 * renderer and then lets InitGame load the game data and show the first window. ShutdownGame frees
 * the game's objects through ReleaseGlobals before it destroys the renderer, the window and SDL.
 * Both directions depend on their order, since later steps use what earlier ones made.
 */
#include "app/startup.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

#include "core/display.h"
#include "core/environment.h"
#include "core/file_layer.h"
#include "app/frame_loop.h"
#include "app/frame_pacer.h"
#include "app/game_app.h"
#include "core/global_context.h"
#include "core/log.h"
#include "core/message_bus.h"
#include "core/renderer.h"
#include "core/task.h"
#include "game/settings.h"
#include "app/startup_services.h"
#include "data/terminology.h"
#include "audio/sound_manager.h"
#include "gfx/cursors.h"
#include "platform/platform.h"
#include "platform/utf.h"
#include "ui/window_manager.h"

namespace {
void* gInstance = nullptr;
SDL_Window* gWindow = nullptr;
constexpr const char* kFallbackGameFolder = "Lumovex1";
constexpr const char* kCompanyFolder = "Quorvane";
}  // namespace

std::string ChooseGameFolderName(const std::string& text) {
    // An empty text falls back silently; only a non-empty name that is refused gets a log line.
    if (text.empty()) return kFallbackGameFolder;
    if (!IsSafeFolderName(text)) {
        LogPrintf(GetLog(), "unusable game folder name \"%s\", using %s", text.c_str(), kFallbackGameFolder);
        return kFallbackGameFolder;
    }
    return text;
}

bool PrepareSaveFolder() {
    TAppEnvironment* env = GetAppEnvironment();
    // Folder names and the title reach the file system and SDL as UTF-8.
    env->SetGameFolderName(ChooseGameFolderName(Utf16ToUtf8(GetTerminology()->GetTextW("gamenamepath"))));
    env->SetCompanyFolderName(kCompanyFolder);
    if (env->CreateUserFolders()) return true;
    // Without the folder there is no log file either: the person who started the game
    // hears of it where a terminal shows it.
    std::fprintf(stderr, "Lumovex: no save folder (%s): nothing will be saved and there is no log file\n",
                 env->GetUserFolder().c_str());
    return false;
}

int WinMain(void* instance, void*, char*, int) {
    gInstance = instance;
    // Has to come before StartGame, which names its data files by relative paths such as
    // "termins.xml".
    GetAppEnvironment()->SetExeDirCurrent();
    if (!StartGame()) return 1;
    while (!gAppState.quit) RunFrame();
    ShutdownGame();
    return 0;
}

bool StartGame() {
    TAppEnvironment* env = GetAppEnvironment();
    // Loaded first because the save folder's name and the window title are both looked up in it.
    GetTerminology()->Load("termins.xml");

    // The answer is not used: without a save folder the game still starts, and the message on
    // stderr is the report.
    PrepareSaveFolder();

    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO) != 0) return false;
    // SDL_Init turns the screensaver off; the keep-awake rule alone decides.
    SDL_EnableScreenSaver();
    PlatformResetKeepAwake();

    // SDL reads the scale quality when a texture is created, so the hint has to be in place before
    // any image is loaded.
    SDL_SetHint("SDL_RENDER_SCALE_QUALITY", "2");
    SDL_SetHint("SDL_FRAMEBUFFER_ACCELERATION", "1");
    IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);

    CreateGameApp();
    gAppState.active = true;

    SetBaseSize(1366, 768);
    InitScreenSize();

    gGlobalContext.cheats = FileExists("cheats.txt");

    TMySettings* settings = CreateSettings("mysettings");
    // With apply false only the real size is computed, which the window below needs; scale factors
    // and display mode wait for settings->Apply() in InitGame, when a window exists and the
    // settings have been read.
    settings->ApplyDisplay(false, false);
    LogPrintf(GetLog(), "mRealResolutionWidth =  %d  mRealResolutionHeight = %d", gDisplay.realWidth,
              gDisplay.realHeight);

    FitScreenTo(gDisplay.realWidth, gDisplay.realHeight);

    const std::string title = Utf16ToUtf8(GetTerminology()->GetTextW("GameName"));
    gWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, gDisplay.realWidth,
                               gDisplay.realHeight, SDL_WINDOW_SHOWN | SDL_WINDOW_MAXIMIZED);
    LogPrintf(GetLog(), "create window mRealResolutionWidth =  %d  mRealResolutionHeight = %d", GetScreenWidth(),
              GetScreenHeight());
    if (gWindow == nullptr) return false;

    if (!RecreateRenderer(gWindow)->IsValid()) {
        LogPrintf(GetLog(), "cannot create a renderer, exiting");
        return false;
    }
    GetFramePacer().SetRefreshRate(GetWindowRefreshRate(gWindow));
    // Must precede InitGame, because applying the settings reaches the window through the
    // environment.
    env->SetWindow(gWindow);

    InitGame();

    // Taken after all loading, so the time that took does not count as elapsed since the last
    // tick.
    gAppState.lastTick = TMyTask::GetTicks();
    return true;
}

bool InitGame() {
    TLog* log = GetLog();
    LogPrintf(log, "int start");
    LoadUiDescriptions();
    LogPrintf(log, "load ui/interface.xml complete");
    AddShadowFader();
    LoadDifficultySettings();
    LogPrintf(log, "load settings complete");
    LoadStarsAndStages();
    LogPrintf(log, "load stages complete");
    LoadFontRegistry();
    LogPrintf(log, "load fonts complete");
    LoadTrajectories();
    CreateSceneFactories();
    GetSoundManager()->Load("sounds.xml");
    LogPrintf(log, "load sounds complete");
    TMySettings* settings = GetSettings();
    // A damaged file has been kept aside and logged by its reader; start-up does not call
    // that complete.
    const bool settingsRead = settings->LoadOrRecover(kSettingsFileName) != TSavedRecord::kDamaged;
    LogPrintf(log, settingsRead ? "load settings complete" : "load settings failed: the player list is recovered");
    const bool profileRead = settings->ReadProfile() != TSavedRecord::kDamaged;
    LogPrintf(log, profileRead ? "load userinfo complete" : "load userinfo failed: the profile starts anew");
    // Follows both reads, so the display is set from the loaded settings and not from the
    // defaults.
    settings->Apply();
    LogPrintf(log, "InitGameToSettings complete");
    // Needs the settings already read, since it asks them for the custom-cursor flag.
    LoadCursorSet();
    LoadPreloadList();
    LoadRewardList();
    LogPrintf(log, "load rewards complete");
    LoadTileSetList();
    LogPrintf(log, "load tilesets complete");
    SelectFirstTileSet();
    LogPrintf(log, "LayoutsInit complete");
    ResetBoardCounters();
    ConnectBoardToScreens();
    LogPrintf(log, "int complete");

    // Either picture is enough to choose the splash window; with neither the main menu opens
    // directly.
    const bool splash = FileExists("branding/splash1.jpg") || FileExists("branding/splash1.png");
    LogPrintf(log, splash ? "run logos window" : "run mainmenu window");
    ShowFirstWindow(splash);
    return true;
}

void ReleaseGlobals() {
    StopScreenWorkers();
    if (TMySettings* settings = GetSettings()) {
        // Saving comes before the object is destroyed and while the environment and the log still
        // exist.
        settings->SaveFile(kSettingsFileName);
        DestroySettings();
    }
    DestroyMessageBus();
    ReleasePreloadList();
    DestroyGameCursors();
    DestroyTerminology();
    ReleaseRewards();
    ReleaseBoard();
    DestroySceneFactories();
    ReleaseDifficultySettings();
    ReleaseFontRegistry();
    DestroyWindowManager();
    ReleaseTutorialWindow();
    PlatformKeepAwake(false);
    DestroyGameApp();
    DestroySoundManager();
    DestroyAppEnvironment();
    delete gGlobalContext.currentDocument;
    gGlobalContext.currentDocument = nullptr;
    // The log goes last, so the steps above can still write to it.
    DestroyLog();
}

void ShutdownGame() {
    ReleaseGlobals();
    // The renderer outlives ReleaseGlobals because images freed there belong to it, and it goes
    // before the window it was created for.
    DestroyRenderer();
    if (gWindow != nullptr) SDL_DestroyWindow(gWindow);
    gWindow = nullptr;
    IMG_Quit();
    SDL_Quit();
}
