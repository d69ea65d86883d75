#pragma once
// Small helpers the screens share for the controls of their descriptions: every lookup
// may find nothing (a description may leave a control out), and every helper takes null.

#include <cstdint>
#include <string>

#include "ui/window.h"

// The direct child of that name when it is of that class, else null.
template <class Control>
Control* FindControl(const TMyWindow& window, const std::string& name) {
    return dynamic_cast<Control*>(window.FindChild(name));
}

// Shows or hides a control; a hidden control is no longer hovered.
inline void ShowControl(TMyWindow* control, bool visible) {
    if (control == nullptr) return;
    control->SetVisible(visible);
    if (!visible) control->SetHovered(false);
}
