#include "scene/objects/anim_file_object.h"

#include "scene/scene_mouse_event.h"

namespace {
template <typename Handler>
bool FirstChildTaking(const TObject& parent, Handler handler) {
    for (const auto& child : parent.GetChildren()) {
        if (handler(*child)) return true;
    }
    return false;
}
}  // namespace

TAnimFileObject::~TAnimFileObject() = default;

bool TAnimFileObject::OnClick(TSceneMouseEvent& event) {
    return FirstChildTaking(*this, [&](TObject& child) { return child.OnClick(event); });
}

bool TAnimFileObject::OnMouseMove(TSceneMouseEvent& event, bool& firstReported) {
    return FirstChildTaking(*this, [&](TObject& child) { return child.OnMouseMove(event, firstReported); });
}

bool TAnimFileObject::OnMouseDown(TSceneMouseEvent& event) {
    return FirstChildTaking(*this, [&](TObject& child) { return child.OnMouseDown(event); });
}

bool TAnimFileObject::OnMouseDrag(TSceneMouseEvent& event) {
    return FirstChildTaking(*this, [&](TObject& child) { return child.OnMouseDrag(event); });
}
