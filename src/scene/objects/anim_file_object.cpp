/*
 * Passes mouse events to the children through OfferInOrder and returns its answer; the base
 * handlers are not called, and event and firstReported go by reference, so what one child writes
 * there is seen by the next child asked.
 */
#include "scene/objects/anim_file_object.h"

#include "scene/objects/object_class_support.h"
#include "scene/scene_mouse_event.h"

TAnimFileObject::~TAnimFileObject() = default;

bool TAnimFileObject::OnClick(TSceneMouseEvent& event) {
    return OfferInOrder(mChildren, [&](TObject& child) { return child.OnClick(event); });
}

bool TAnimFileObject::OnMouseMove(TSceneMouseEvent& event, bool& firstReported) {
    return OfferInOrder(mChildren, [&](TObject& child) { return child.OnMouseMove(event, firstReported); });
}

bool TAnimFileObject::OnMouseDown(TSceneMouseEvent& event) {
    return OfferInOrder(mChildren, [&](TObject& child) { return child.OnMouseDown(event); });
}

bool TAnimFileObject::OnMouseDrag(TSceneMouseEvent& event) {
    return OfferInOrder(mChildren, [&](TObject& child) { return child.OnMouseDrag(event); });
}
