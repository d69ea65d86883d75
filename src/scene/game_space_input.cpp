// A space's two directions of traffic with its objects: mouse events handed down to the
// top-level objects, and the reports coming back through TObjectListener, which a plain
// space passes on to the host's controller.

#include "scene/game_space.h"
#include "scene/room_controller.h"
#include "scene/scene_mouse_event.h"
#include "scene/tool.h"

// Stores the event's tool before anything else, because ObjectAt later reads mHeldTool and gets no
// event of its own. The clicked object is cleared first and set only once an object accepts the
// click, so a miss leaves it null, and it is still null while an object's own OnClick runs.
bool TGameSpace::OnClick(TSceneMouseEvent& event) {
    mHeldTool = event.tool;
    mClickedObject = nullptr;
    // Walks from the back of the list, as the other searches here do, so where objects overlap the
    // later one wins.
    for (auto it = mObjects.rbegin(); it != mObjects.rend(); ++it) {
        TObject* object = it->get();
        // Used up: a needing object counts tool clicks, any other plain clicks.
        if (!object->HasClicksLeft()) continue;
        if (object->OnClick(event)) {
            mClickedObject = object;
            return true;
        }
    }
    return false;
}

// Refreshes the held tool on each move, which keeps ObjectAt's hot spot shift current between
// clicks. There is no early return: stopping at the first taker would leave the remaining objects
// unaware that the pointer had moved.
bool TGameSpace::OnMouseMove(TSceneMouseEvent& event) {
    mHeldTool = event.tool;
    bool taken = false;
    bool any = false;
    // Every object hears the move; only the first under the pointer becomes hovered.
    for (auto it = mObjects.rbegin(); it != mObjects.rend(); ++it) {
        if ((*it)->OnMouseMove(event, taken)) any = true;
    }
    return any;
}

// Stops at the first taker like OnClick, but neither checks for remaining clicks nor changes the
// held tool or the clicked object.
bool TGameSpace::OnMouseDown(TSceneMouseEvent& event) {
    for (auto it = mObjects.rbegin(); it != mObjects.rend(); ++it) {
        if ((*it)->OnMouseDown(event)) return true;
    }
    return false;
}

// Finds the object under the pointer, or under the held tool's hot spot. With the pointer at (100,
// 80) and a hot spot of (12, -5), the point tested is (112, 75).
TObject* TGameSpace::ObjectAt(int32_t px, int32_t py) {
    if (mHeldTool != nullptr) {
        // The tool acts at its hot spot, which lies that far from the pointer.
        const TPoint hotSpot = mHeldTool->GetHotSpot();
        px += hotSpot.x;
        py += hotSpot.y;
    }
    for (auto it = mObjects.rbegin(); it != mObjects.rend(); ++it) {
        TObject* object = it->get();
        if (!object->HitTest(px, py, true)) continue;
        // GetHitChild takes no point, so it has to follow the HitTest on the same object. Its
        // answer ends the search, even if it is null.
        return object->ignoreSubObjects ? object : object->GetHitChild();
    }
    return nullptr;
}

// Returns true whenever a visible, unlocked object is found, even if the name comes out empty;
// false means there is no such object, and the name is then cleared so the caller keeps no stale
// one.
bool TGameSpace::GetCursorKind(int32_t px, int32_t py, std::string& name) {
    TObject* object = ObjectAt(px, py);
    if (object == nullptr || !object->IsVisible() || object->IsLocked()) {
        name.clear();
        return false;
    }
    const bool clicksLeft = !object->IsLastAllowedClick();
    // The order of the tests is the priority. An object's own cursor name beats everything; "tool"
    // is reached only with clicks left, no tool entries and a non-empty tool list. On the last
    // allowed click both "active" and "tool" are ruled out, leaving "glass" or an empty name.
    if (!object->GetCursorName().empty()) {
        name = object->GetCursorName();
    } else if (clicksLeft && !object->GetToolEntries().empty()) {
        name = "active";
    } else if (!clicksLeft || object->GetToolList().empty()) {
        const bool leads = !object->GetTransition(kTransitionRoomXo).empty() ||
                           !object->GetTransition(kTransitionPocket).empty() ||
                           !object->GetTransition(kTransitionMinigame).empty() ||
                           !object->GetTransition(kTransitionDialog).empty();
        name = leads ? "glass" : "";
    } else {
        name = "tool";
    }
    return true;
}

// The result is false with or without a controller, so it does not tell the caller whether the
// report was delivered.
bool TGameSpace::OnToolsTaken(const std::vector<TObjectToolEntry>& entries, TObject* object, float delay) {
    if (mController != nullptr) mController->OnToolsTaken(entries, object, delay);
    return false;
}

// This and the forwards below pass the space itself along, so the controller can tell which space
// is asking. Without a controller the request is dropped: nothing is queued or applied locally.
void TGameSpace::UnlockObjects(const TObjectGroup& group) {
    if (mController != nullptr) mController->UnlockObjects(this, group);
}

void TGameSpace::LockObjects(const TObjectGroup& group) {
    if (mController != nullptr) mController->LockObjects(this, group);
}

void TGameSpace::ActivateObjects(const TObjectGroup& group) {
    if (mController != nullptr) mController->ActivateObjects(this, group);
}

void TGameSpace::DeactivateObjects(const TObjectGroup& group) {
    if (mController != nullptr) mController->DeactivateObjects(this, group);
}

void TGameSpace::ShowObjects(const TObjectGroup& group) {
    if (mController != nullptr) mController->ShowObjects(this, group);
}

void TGameSpace::HideObjects(const TObjectGroup& group) {
    if (mController != nullptr) mController->HideObjects(this, group);
}

// The object pointer is handed on unchecked, here and in the forwards below, so the controller
// receives exactly what the caller gave.
void TGameSpace::StartEffector(const TObjectGroup& group, TObject* object) {
    if (mController != nullptr) mController->StartEffector(this, group, object);
}

void TGameSpace::StartEffectors(const TObjectGroup& group, TObject* object) {
    if (mController != nullptr) mController->StartEffectors(this, group, object);
}

void TGameSpace::AddTasks(const TNameList& tasks, TObject* object) {
    if (mController != nullptr) mController->AddTasks(this, tasks, object);
}

void TGameSpace::RemoveTasks(const TNameList& tasks, TObject* object) {
    if (mController != nullptr) mController->RemoveTasks(this, tasks, object);
}

void TGameSpace::ApplyAObj(const TNameList& names, TObject* object) {
    if (mController != nullptr) mController->ApplyAObj(this, names, object);
}

void TGameSpace::ApplyRObj(const TNameList& names, TObject* object) {
    if (mController != nullptr) mController->ApplyRObj(this, names, object);
}

void TGameSpace::ApplyCObj(const TNameList& names, TObject* object) {
    if (mController != nullptr) mController->ApplyCObj(this, names, object);
}
