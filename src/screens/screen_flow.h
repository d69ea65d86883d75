#pragma once
// The roads between the game's screens, one call a road. A screen opens another through
// these calls instead of naming the other's class, so screens that lead to each other (the
// main menu and the map, the map and the board) do not include each other's headers.
//
// Each call is defined beside the window it opens. A road whose window is not built yet is
// defined in screen_flow.cpp, where it logs that and opens nothing.

#include <string>

class TFlyWindowListener;

// Screens: each replaces the top of the main stack through the screen fader (fader 1).
void ShowMainMenuScreen();
void ShowMapScreen();
// The board window; the board reads the stage and level from the current profile.
void ShowRoomScreen();
void ShowMoreGamesScreen();

// Top windows over the current screen, added without delay. The listener hears the
// window's result; it is not owned and may be null.
void ShowOptionsWindow(TFlyWindowListener* listener);
void ShowHelpWindow(TFlyWindowListener* listener);
void ShowSelectUserWindow(TFlyWindowListener* listener);
void ShowUserNameWindow(TFlyWindowListener* listener);
void ShowGameMenuWindow(TFlyWindowListener* listener);
void ShowSelectDifficultyModeWindow(TFlyWindowListener* listener);
// A message box with the caption and message terminology keys, the caller's window id,
// and OK alone or OK and Cancel; its result is the clicked button's id.
void ShowMessageBoxWindow(TFlyWindowListener* listener, const std::string& captionKey,
                          const std::string& messageKey, int windowId, bool withCancel);
