/*
 * Builds the windows the board asks for and installs itself as the board's source of them. Where a
 * factory ends in release(), ownership of the new window passes to the caller. The tutorial calls
 * hand nothing back; they pass on to free functions.
 */
#include "screens/game_board_screens.h"

#include <memory>

#include "screens/level_complete_window.h"
#include "screens/map_window.h"
#include "screens/message_box_window.h"
#include "screens/screen_flow.h"
#include "screens/tutorial_window.h"
#include "ui/my_button.h"

TMyWindow* TGameBoardScreens::MakeMainMenu() { return MakeMainMenuScreen(); }

TMyWindow* TGameBoardScreens::MakeMapWindow() { return MakeWindow<TMapWindow>().release(); }

TMyWindow* TGameBoardScreens::MakeGameMenu(TFlyWindowListener* listener) { return MakeGameMenuWindow(listener); }

TMyWindow* TGameBoardScreens::MakeLevelComplete(const TLevelCompleteRequest& request) {
    // The result is dereferenced below, so without one no window is made and the caller gets null.
    if (request.result == nullptr) return nullptr;
    auto window = MakeWindow<TLevelCompleteWindow>(*request.result, request.level, request.stats, request.listener);
    if (!request.nextLevelEnabled && window->GetNextLevelButton() != nullptr) {
        window->GetNextLevelButton()->SetDisabled(true);
    }
    window->SetNewRewards(request.newRewards);
    return window.release();
}

TMyWindow* TGameBoardScreens::MakeMessageBox(TFlyWindowListener* listener, const std::string& captionKey,
                                             const std::string& messageKey, int32_t windowId) {
    return MakeWindow<TMessageBoxOkWindow>(listener, captionKey, messageKey, windowId).release();
}

// The flag and the key change places on the way to the free function. The leading :: is needed
// because the plain name would find this method instead.
void TGameBoardScreens::ShowTutorialHint(bool recordAsSeen, const std::string& key, int32_t targetId,
                                         const std::string& sound) {
    ::ShowTutorialHint(key, recordAsSeen, targetId, sound);
}

void TGameBoardScreens::SetTutorialListener(TMyTutorialWindowListener* listener) {
    // Clearing it makes no window (the board clears it as it goes, at shutdown too).
    if (listener == nullptr && !TutorialWindowExists()) return;
    // Also reached with null while a tutorial window exists, so that its listener can be cleared.
    GetTutorialWindowFor(listener);
}

void TGameBoardScreens::CloseTutorial(int32_t result) { CloseTutorialTip(result); }

void InstallBoardScreens() { SetBoardScreens(std::make_unique<TGameBoardScreens>()); }
