#pragma once
// The screens' answer to the board's slot (game/board_screens.h): the game's own map,
// level-complete window, message box and tutorial tips, and, through the roads, the main
// menu and the game menu. Filled in at start-up.

#include <cstdint>
#include <string>

#include "game/board_screens.h"

class TGameBoardScreens : public TBoardScreens {
public:
    TMyWindow* MakeMainMenu() override;
    TMyWindow* MakeMapWindow() override;
    TMyWindow* MakeGameMenu(TFlyWindowListener* listener) override;
    // The level-complete window, its "nextlevel" button disabled when the request says so.
    TMyWindow* MakeLevelComplete(const TLevelCompleteRequest& request) override;
    TMyWindow* MakeMessageBox(TFlyWindowListener* listener, const std::string& captionKey,
                              const std::string& messageKey, int32_t windowId) override;
    void ShowTutorialHint(bool recordAsSeen, const std::string& key, int32_t targetId,
                          const std::string& sound) override;
    void SetTutorialListener(TMyTutorialWindowListener* listener) override;
    void CloseTutorial(int32_t result) override;
};

// Start-up: the board reaches the screens from now on.
void InstallBoardScreens();
