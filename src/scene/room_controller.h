#pragma once
// The host's controller of a space: it would receive the object reports a space does not
// carry out itself, and the space's show, hide, close and enter notices. A host game
// installs one; this game installs none, so each space skips these calls. Every
// operation is empty by default.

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

    virtual void OnSpaceShown(TGameSpace*) {}
    virtual void OnSpaceHidden(TGameSpace*) {}
    virtual void OnSpaceClosed(TGameSpace*) {}
    virtual void OnSpaceEntered(TGameSpace*) {}
};
