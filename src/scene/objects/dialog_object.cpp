/*
 * Activate only sets a flag; the click itself waits for the next Refresh.
 */
#include "scene/objects/dialog_object.h"

#include "data/buffer.h"
#include "scene/scene_mouse_event.h"

void TDialogObject::Activate(int32_t n, int32_t x, int32_t y) {
    TObject::Activate(n, x, y);
    mActivated = true;
}

void TDialogObject::Refresh() {
    TObject::Refresh();
    // Nothing here clears mActivated, so each later refresh clicks again until IsLastAllowedClick
    // answers true.
    if (!mActivated || IsLastAllowedClick()) return;
    hitThreshold = 0;
    TObject::SetVisible(true);
    TSceneMouseEvent event;
    // The event is built by hand at the object's own place, as no real mouse click exists.
    event.x = static_cast<int32_t>(mBaseX);
    event.y = static_cast<int32_t>(mBaseY);
    event.kind = kSceneMouseClick;
    OnClick(event);
    TObject::SetVisible(false);
}

void TDialogObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteByte(mActivated ? 1 : 0);
}

void TDialogObject::RestoreState(TBaseBuffer& buffer) {
    TObject::RestoreState(buffer);
    mActivated = buffer.ReadByte() != 0;
}
