#pragma once
// The board window: the screen on which a picture is painted. It owns no game logic. It
// hosts the one board of the program, attaching it when the window becomes the screen
// (which enters the board once and starts the profile's level on it) and detaching it
// when another screen takes its place, and hands it the frame, the drawing, the mouse,
// the keys and the pauses. The board lays its own controls out as children of this window
// (it finds it by its id, 4) and opens every dialog of a level itself; the window answers
// only the board's call for the next level.
//
// The mouse reaches the board unchanged and nothing else: no window listener, no sound,
// no parent. Every key released on this screen is taken. A pause reaches only the board:
// the window itself keeps updating, and while a dialog of the board is open its children
// (the board's controls) and its fade stand still.

#include <cstdint>

#include "game/game_base.h"
#include "ui/classic_window.h"

class TRoomWindow : public TClassicWindow, public TGameBaseListener {
public:
    // The global description's box "board"; id 4; auto-delete.
    TRoomWindow();
    ~TRoomWindow() override;

    bool Update(float seconds) override;
    void DrawSelf() override;
    void DrawOver() override;
    void OnMouseDown(const TWindowMouseEvent& event) override;
    void OnMouseMove(const TWindowMouseEvent& event) override;
    void OnMouseUp(const TWindowMouseEvent& event) override;
    void OnMouseDrag(const TWindowMouseEvent& event) override;
    void OnMouseWheel(const TWindowMouseEvent& event) override;
    void OnDoubleClick(const TWindowMouseEvent& event) override;
    // Shown (fading in), then the board attached.
    void Activate() override;
    // The board detached, then hidden.
    void Deactivate() override;
    bool OnKeyUp(const TWindowKeyEvent& key) override;
    void SetPaused(bool paused) override;

    // The current mode moves on a level, the profile is saved, the board starts it.
    void OnNextLevel(TGameBase* board) override;

    // Takes the board, leaves one held before, and enters and lays out the board.
    void AttachBoard();
    // Null until the first activation.
    TGameBase* GetAttachedBoard() const { return mBoard; }

private:
    TGameBase* mBoard = nullptr;
};
