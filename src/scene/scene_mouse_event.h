#pragma once
// The mouse record a space hands to its objects, the same record to each in turn.

#include <cstdint>

class TTool;

struct TSceneMouseEvent {
    void Clear() { *this = TSceneMouseEvent(); }

    // Logical screen coordinates of the scene.
    int32_t x = 0;
    int32_t y = 0;
    // 0 unless the sender sets it; 1 marks a click.
    int32_t kind = 0;
    // The tool the player carries, else null.
    TTool* tool = nullptr;
};

constexpr int32_t kSceneMouseClick = 1;
