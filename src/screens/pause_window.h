#pragma once
// TPauseWindow: what covers the screen while the program's window has lost the input
// focus. The frame loop pauses every other window before it opens this one, so the game
// stands still beneath it; it is taken out again by its id when the focus comes back.
// Its controls are only pictures and texts: all of them are disabled, and only space or
// escape close it.

#include <cstdint>
#include <string>

#include "ui/classic_window.h"

class TPauseWindow : public TClassicWindow {
public:
    static constexpr int32_t kWindowId = 304;

    // Id 304, from "ui/pause.xml".
    TPauseWindow();
    ~TPauseWindow() override;

    // The description, with every control disabled.
    void LoadFromXml(const std::string& path, bool loadFile) override;
    // Space or escape closes the window.
    bool OnKeyUp(const TWindowKeyEvent& key) override;
};

// The focus was lost: a new pause window over everything.
void OpenPauseScreen();
// The focus came back: the pause window, when there is one, is taken out and deleted.
void ClosePauseScreen();
