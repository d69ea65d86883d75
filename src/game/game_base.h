#pragma once
// A board controller runs one level of the game inside a host window. TGameBase fixes the
// calls through which the host drives it (enter, lay out, leave, update, draw, input,
// pause); the board talks back to its host only through TGameBaseListener.
//
// The host's side of the contract:
//   attach    if another board is entered, clear its entered flag and Leave it; make the
//             host the board's listener; Enter the board unless it is entered (setting
//             the flag); then BindLayout, which starts the profile's current level
//   detach    clear the entered flag, Leave
//   frame     Update; while the pause count is above 0 the host skips its own children
//   draw      Draw after the host's own drawing, DrawOverlay in its overlay pass
//   input     mouse events unchanged to the board; keys to OnKey (the host reports them
//             handled); pause and resume to SetPaused
//   next      OnNextLevel: the host moves the current mode to the next level (a stage of
//             -1 becomes 0, the level + 1), saves the profile and attaches again

#include <cstdint>

#include "ui/window_mouse_event.h"

class TGameBase;

// The host window's interface.
class TGameBaseListener {
public:
    // The board is done with its level and asks for the next one of the current mode.
    virtual void OnNextLevel(TGameBase*) {}

protected:
    ~TGameBaseListener() = default;
};

class TGameBase {
public:
    TGameBase() = default;
    TGameBase(const TGameBase&) = delete;
    TGameBase& operator=(const TGameBase&) = delete;
    virtual ~TGameBase() = default;

    // On the first call only the first-enter hook runs; every call counts.
    virtual void Enter();
    virtual void BindLayout() {}
    virtual void Leave() {}
    virtual void Draw() {}
    virtual void DrawOverlay() {}
    virtual void Update(float) {}
    virtual void OnMouseMove(const TWindowMouseEvent&) {}
    virtual void OnMouseUp(const TWindowMouseEvent&) {}
    virtual void OnMouseDown(const TWindowMouseEvent&) {}
    virtual void OnDrag(const TWindowMouseEvent&) {}
    virtual void OnWheel(const TWindowMouseEvent&) {}
    virtual void OnDoubleClick(const TWindowMouseEvent&) {}
    virtual void OnKey(const TWindowKeyEvent&) {}
    virtual void SetPaused(bool) {}
    virtual void OnFirstEnter() {}
    virtual void SetFinished() { finished = 1; }

    // Set by the host around Enter and Leave; the host reads it so as not to enter twice.
    uint8_t entered = 0;
    uint8_t finished = 0;
    // How often the base body of Enter ran.
    int32_t enterCount = 0;
    // Above 0 while the board is paused or one of its dialogs is open.
    int32_t pauseCount = 0;
    TGameBaseListener* listener = nullptr;
};

// The host's attach: see the contract above. `previous` is the board the host had
// attached before (null for none).
void AttachBoard(TGameBase* board, TGameBase* previous, TGameBaseListener* host);
// The host's detach.
void DetachBoard(TGameBase* board);
