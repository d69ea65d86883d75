/*
 * Keeps Enter and Leave paired through the entered flag, so attaching a board that is already
 * entered only renews its listener and layout.
 */
#include "game/game_base.h"

void TGameBase::Enter() {
    if (enterCount == 0) OnFirstEnter();
    ++enterCount;
}

void AttachBoard(TGameBase* board, TGameBase* previous, TGameBaseListener* host) {
    if (board == nullptr) return;
    if (previous != nullptr && previous != board && previous->entered != 0) DetachBoard(previous);
    board->listener = host;
    if (board->entered == 0) {
        // Set before Enter, so code run from there already sees the board as entered.
        board->entered = 1;
        board->Enter();
    }
    board->BindLayout();
}

void DetachBoard(TGameBase* board) {
    if (board == nullptr) return;
    board->entered = 0;
    board->Leave();
}
