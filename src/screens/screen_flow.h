#pragma once
// The roads between the game's screens, one call a road. A screen opens another through
// these calls instead of naming the other's class, so screens that lead to each other (the
// main menu and the map, the map and the board) do not include each other's headers.
//
// Each call is defined beside the window it opens.

#include <string>

class TFlyWindowListener;
class TMyWindow;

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
// The board shows these itself (in place of the board window, or as its dialog): they are
// made and loaded here, not shown.
TMyWindow* MakeMainMenuScreen();
TMyWindow* MakeGameMenuWindow(TFlyWindowListener* listener);
// A message box with the caption and message terminology keys, the caller's window id,
// and OK alone or OK and Cancel; its result is the clicked button's id.
void ShowMessageBoxWindow(TFlyWindowListener* listener, const std::string& captionKey,
                          const std::string& messageKey, int windowId, bool withCancel);
