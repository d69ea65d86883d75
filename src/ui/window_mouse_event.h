#pragma once
// The input records windows receive. The window manager builds them; positions are logical
// pixels (already divided by the scale factors).

#include <cstdint>

// Button mask values.
constexpr int32_t kMouseButtonLeft = 1;
constexpr int32_t kMouseButtonRight = 2;

struct TWindowMouseEvent {
    // Relative to the receiving window's top-left corner; for a release, the logical
    // screen position.
    int32_t x = 0;
    int32_t y = 0;
    int32_t reserved0 = 0;
    int32_t reserved1 = 0;
    // Logical screen position.
    int32_t screenX = 0;
    int32_t screenY = 0;
    uint8_t flag = 0;
    // 1 left, 2 right; for a drag the buttons still pressed; for the wheel the step (+1 or
    // -1); for a plain move the message parameter (1 while the left button is held).
    int32_t buttons = 0;
    int32_t reserved2 = 0;
    // Key modifiers of a press, a release and a plain move; 0 otherwise.
    int32_t modifiers = 0;
};

// A key going down or up: the SDL key code and the key modifiers.
struct TWindowKeyEvent {
    int32_t key = 0;
    int32_t modifiers = 0;
};
