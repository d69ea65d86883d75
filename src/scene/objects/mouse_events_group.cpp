/*
 * Hands mouse events to every child and combines their answers with the group's own, which is
 * taken first where the base class is asked at all.
 */
#include "scene/objects/mouse_events_group.h"

bool TMouseEventsGroup::OnClick(TSceneMouseEvent& event) {
    const bool own = TObject::OnClick(event);
    // The children stand on the left of the "or": with own first, a true answer would skip them.
    return OfferToAll([&](TObject& child) { return child.OnClick(event); }) || own;
}

bool TMouseEventsGroup::OnMouseMove(TSceneMouseEvent& event, bool& firstReported) {
    const bool own = TObject::OnMouseMove(event, firstReported);
    return OfferToAll([&](TObject& child) { return child.OnMouseMove(event, firstReported); }) || own;
}

bool TMouseEventsGroup::OnMouseDown(TSceneMouseEvent& event) {
    const bool own = TObject::OnMouseDown(event);
    return OfferToAll([&](TObject& child) { return child.OnMouseDown(event); }) || own;
}

bool TMouseEventsGroup::OnMouseDrag(TSceneMouseEvent& event) {
    return OfferToAll([&](TObject& child) { return child.OnMouseDrag(event); });
}
