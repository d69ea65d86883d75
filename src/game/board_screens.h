#pragma once
// What the board asks of the game's screens: its dialogs (game menu, level complete, the
// board message), the screens it returns to (main menu, map) and the tutorial tips. The
// screens are a higher layer, so the board reaches them through this slot, which the
// screens fill at start-up; without it the board opens nothing (each refusal is logged)
// and its level still plays. Tests fill it with stand-ins.
//
// Every window made here is new and not yet shown; the board adds it to the window
// manager, which owns it from then on.

#include <cstdint>
#include <memory>
#include <string>

#include "game/level_result.h"

class TMyWindow;
class TFlyWindowListener;
class TLevelInfoMosaic;

// Told when the tutorial window is done with a tip.
class TMyTutorialWindowListener {
public:
    virtual void OnTutorialDone(const std::string&) {}

protected:
    ~TMyTutorialWindowListener() = default;
};

// The level-complete dialog's inputs; the window copies the result.
struct TLevelCompleteRequest {
    const TLevelResult* result = nullptr;
    const TLevelInfoMosaic* level = nullptr;
    TLevelStats* stats = nullptr;
    TFlyWindowListener* listener = nullptr;
    // False disables its "nextlevel" button (after the last stage of a mode).
    bool nextLevelEnabled = true;
    // Rewards new in this run were earned with the level; the window is told.
    bool newRewards = false;
};

class TBoardScreens {
public:
    virtual ~TBoardScreens() = default;

    // Window 5.
    virtual TMyWindow* MakeMainMenu() { return nullptr; }
    // Window 6.
    virtual TMyWindow* MakeMapWindow() { return nullptr; }
    // Window 10, "ui/gamemenu.xml"; closes with 5 replay, 3 main menu or 9 map.
    virtual TMyWindow* MakeGameMenu(TFlyWindowListener*) { return nullptr; }
    // Window 314; closes with 1 repeat, 2 main menu or 3 next.
    virtual TMyWindow* MakeLevelComplete(const TLevelCompleteRequest&) { return nullptr; }
    // "ui/mbok.xml" with the caption and message keys, closing with the given window id.
    virtual TMyWindow* MakeMessageBox(TFlyWindowListener*, const std::string&, const std::string&, int32_t) {
        return nullptr;
    }
    // Shows the tip of that key (at most once per player, not while another is showing),
    // pointing at the window of that id (-1: the board window).
    virtual void ShowTutorialHint(bool, const std::string&, int32_t, const std::string&) {}
    // Null clears it.
    virtual void SetTutorialListener(TMyTutorialWindowListener*) {}
    virtual void CloseTutorial(int32_t) {}
};

// The screens' services; null gives back the neutral default.
void SetBoardScreens(std::unique_ptr<TBoardScreens> screens);
TBoardScreens& GetBoardScreens();
// Whether the screens have filled the slot.
bool HasBoardScreens();
