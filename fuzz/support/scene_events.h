#pragma once
// The pointer as the scene targets hand it to spaces and objects.

#include <cstdint>

#include "scene/scene_mouse_event.h"

namespace fuzz {

// An event at the screen point, of the kind (0, or kSceneMouseClick), with the tool held or
// null.
inline TSceneMouseEvent MouseAt(int32_t x, int32_t y, int32_t kind, TTool* tool) {
    TSceneMouseEvent event;
    event.x = x;
    event.y = y;
    event.kind = kind;
    event.tool = tool;
    return event;
}

}  // namespace fuzz
