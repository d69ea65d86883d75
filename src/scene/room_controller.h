#pragma once
// The host's controller of a space: it would receive the object reports a space does not
// carry out itself, and the space's show, hide, close and enter notices. A host game
// installs one; this game installs none, so each space skips these calls. Every
// operation is empty by default.

#include <cstdint>
#include <string>
#include <vector>

#include "scene/objects/object_records.h"

class TGameSpace;
class TObject;
class TTool;
struct TSceneMouseEvent;

class TRoomController {
public:
    virtual ~TRoomController() = default;

    virtual void OnToolsTaken(const std::vector<TObjectToolEntry>&, TObject*, float) {}
    virtual void UnlockObjects(TGameSpace*, const TObjectGroup&) {}
    virtual void LockObjects(TGameSpace*, const TObjectGroup&) {}
    virtual void ActivateObjects(TGameSpace*, const TObjectGroup&) {}
    virtual void DeactivateObjects(TGameSpace*, const TObjectGroup&) {}
    virtual void ShowObjects(TGameSpace*, const TObjectGroup&) {}
    virtual void HideObjects(TGameSpace*, const TObjectGroup&) {}
    virtual void StartEffector(TGameSpace*, const TObjectGroup&, TObject*) {}
    virtual void StartEffectors(TGameSpace*, const TObjectGroup&, TObject*) {}
    virtual void AddTasks(TGameSpace*, const TNameList&, TObject*) {}
    virtual void RemoveTasks(TGameSpace*, const TNameList&, TObject*) {}
    virtual void ApplyAObj(TGameSpace*, const TNameList&, TObject*) {}
    virtual void ApplyRObj(TGameSpace*, const TNameList&, TObject*) {}
    virtual void ApplyCObj(TGameSpace*, const TNameList&, TObject*) {}
    virtual void OnListenerNotify(TGameSpace*) {}
    virtual void OnObjectMouseEnter(TGameSpace*, TObject*, const TSceneMouseEvent&) {}
    virtual void OnObjectMouseLeave(TGameSpace*, TObject*, const TSceneMouseEvent&) {}
    virtual void OnObjectMouseOver(TGameSpace*, TObject*, const TSceneMouseEvent&) {}
    virtual void OnObjectClick(TGameSpace*, TObject*, const TSceneMouseEvent&) {}
    // From the click executers of a room's objects: an item found, a click that found
    // nothing, a part of an item used up.
    virtual void OnItemFound(TGameSpace*, TObject*) {}
    virtual void OnItemMissed(TGameSpace*, TObject*) {}
    virtual void OnItemInteraction(TGameSpace*, TObject*) {}

    // Rooms: a `room` transition (name, from, and always true here), a `roomxo` one, a tool
    // applied (with the question whether to keep the tool and, on yes, its flag), a found
    // item's tool, a completed room and every frame.
    virtual void EnterRoom(const std::string&, TGameSpace*, bool) {}
    virtual void EnterRoomXo(const std::string&, TGameSpace*) {}
    virtual void OnToolApplied(TGameSpace*, TObject*, TTool*) {}
    virtual bool KeepsToolAfterUse(int32_t /*maxClicks*/, int32_t /*holdToolAfterUse*/) { return false; }
    virtual void OnToolFlag(bool) {}
    virtual void OnItemToolFound(TGameSpace*, const TObjectToolEntry&) {}
    virtual void OnSpaceComplete(TGameSpace*) {}
    virtual void OnFrame(TGameSpace*) {}

    virtual void OnSpaceShown(TGameSpace*) {}
    // What the space's Hide answers.
    virtual int32_t OnSpaceHidden(TGameSpace*) { return 0; }
    virtual void OnSpaceClosed(TGameSpace*) {}
    virtual void OnSpaceEntered(TGameSpace*) {}
};
