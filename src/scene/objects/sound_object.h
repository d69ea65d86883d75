#pragma once
// A sound source in a room: it plays the sound whose id is its own id while it is
// unlocked and its room is shown, and stops it when locked or when the room is hidden.
// Other objects' action lists unlock and lock it. Sounds go through the sound manager.

#include "scene/objects/object.h"

class TSoundObject : public TObject {
public:
    TObjectKind GetObjectType() const override { return kKindSound; }
    // Each show of the room starts the sound again, unless locked.
    void Refresh() override;
    void OnHide() override;
    void Unlock() override;
    void Lock() override;
};
