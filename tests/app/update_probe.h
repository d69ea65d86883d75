#pragma once
// A screen on the window manager's main stack that counts its updates and keeps the last
// elapsed time: what the application task hands the manager reaches the windows.

#include "ui/window.h"
#include "ui/window_manager.h"

class TUpdateProbe : public TMyWindow {
public:
    bool Update(float seconds) override {
        ++updates;
        lastSeconds = seconds;
        return TMyWindow::Update(seconds);
    }

    int updates = 0;
    float lastSeconds = 0.0f;
};

// Shows a new probe on the manager's main stack, which owns it from then on.
inline TUpdateProbe* ShowUpdateProbe() {
    auto* probe = new TUpdateProbe();
    GetWindowManager()->ShowWindow(probe, false, 0);
    return probe;
}
