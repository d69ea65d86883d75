/*
 * Offers a click, move or press to the container and then to its children, whatever the container
 * answered.
 */
#include "scene/objects/transparent_object.h"

#include "scene/scene_mouse_event.h"

bool TTransparentObject::OnClick(TSceneMouseEvent& event) {
    if (!mVisible) return false;
    const bool own = TObject::OnClick(event);
    // The offer must stay left of the `||`: with the operands swapped, a true `own` would end the
    // expression and the children would miss the event.
    return OfferToChildren([&](TObject& child) { return child.OnClick(event); }) || own;
}

bool TTransparentObject::OnMouseMove(TSceneMouseEvent& event, bool& firstReported) {
    if (!mVisible) return false;
    const bool own = TObject::OnMouseMove(event, firstReported);
    return OfferToChildren([&](TObject& child) { return child.OnMouseMove(event, firstReported); }) || own;
}

bool TTransparentObject::OnMouseDown(TSceneMouseEvent& event) {
    if (!mVisible) return false;
    const bool own = TObject::OnMouseDown(event);
    return OfferToChildren([&](TObject& child) { return child.OnMouseDown(event); }) || own;
}

bool TTransparentObject::OnMouseDrag(TSceneMouseEvent& event) {
    if (!mVisible) return false;
    return OfferToChildren([&](TObject& child) { return child.OnMouseDrag(event); });
}
