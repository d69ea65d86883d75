/*
 * Keeps one owned screens object in a function-local static, and lends out a shared default object
 * while that slot is empty.
 */
#include "game/board_screens.h"

namespace {
std::unique_ptr<TBoardScreens>& Slot() {
    static std::unique_ptr<TBoardScreens> screens;
    return screens;
}
}  // namespace

void SetBoardScreens(std::unique_ptr<TBoardScreens> screens) { Slot() = std::move(screens); }

TBoardScreens& GetBoardScreens() {
    static TBoardScreens neutral;
    return Slot() != nullptr ? *Slot() : neutral;
}

bool HasBoardScreens() { return Slot() != nullptr; }
