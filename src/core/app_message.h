/*
 * Carries an input event as a plain value of integers that starts out as kMsgNone with zeros.
 */
#pragma once
// One input event as the windows see it.

#include <cstdint>

enum TAppMessageType : int32_t {
    kMsgNone = -1,
    kMsgQuit = 0,
    kMsgLeftDown = 1,
    kMsgRightButton = 2,
    kMsgDoubleClick = 3,
    kMsgWheel = 4,
    kMsgLeftUp = 5,
    kMsgMotion = 6,
    kMsgPointerLeft = 7,
    kMsgKeyDown = 9,
    kMsgKeyUp = 10,
    kMsgTextInput = 11,
    kMsgFocus = 14,
};

struct TAppMessage {
    // An int32_t, so it can hold numbers without an enumerator.
    int32_t type = kMsgNone;
    int32_t param = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t modifiers = 0;
};
