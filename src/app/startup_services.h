#pragma once
// Start-up, frame-loop and shutdown calls into services that are still being built.
// Each is one call in its place; the service's own work fills it in.

// Start-up, in InitGame order.
void LoadUiDescriptions();          // "ui/interface.xml", "buy.xml" into GlobalUIHolder
void AddShadowFader();              // the window manager's fader 1, the screen-change fade
void LoadDifficultySettings();      // "settings.xml": difficulty ranges, over colours
void LoadStarsAndStages();          // star registry, "stages.xml"
void LoadFontRegistry();            // "fonts.xml"
void LoadTrajectories();            // "trajectories.dat"
void CreateSceneFactories();        // object, room and effector factories
void LoadCursorSet();               // "cursors.xml", system or drawn cursors
void LoadPreloadList();             // "resources.xml" and its images
void LoadRewardList();              // "rewards.xml"
void LoadTileSetList();             // "tilesets/tilesets.xml"
void SelectFirstTileSet();
void ResetBoardCounters();          // the board statistics zeroed before "int complete"
void ShowFirstWindow(bool splash);  // splash window or main menu, shown at once

// Frame loop.
void OpenPauseWindow();   // on focus loss
void ClosePauseWindow();  // on focus gain
void DrawGameCursor();

// Shutdown, in ReleaseGlobals order.
void ReleasePreloadList();
void ReleaseRewards();
void ReleaseBoard();
void DestroySceneFactories();
void ReleaseDifficultySettings();
void ReleaseFontRegistry();
