#pragma once
// How scene objects report to the space that owns them. Objects never act on other
// objects: they hand groups of names, tasks and flags to their listener, which carries
// them out. Every operation has a neutral default (false, or nothing), so a listener
// implements only what it needs; a listener is held by the objects, never owned.

#include <string>
#include <vector>

#include "scene/objects/object_records.h"

class TObject;
class TTool;
struct TSceneMouseEvent;

class TObjectListener {
public:
    virtual ~TObjectListener() = default;

    virtual bool OnObjectEvent(std::string, TObject*) { return false; }
    // The entries an object hands out; the object asks with a delay of 0.1 s.
    virtual bool OnToolsTaken(const std::vector<TObjectToolEntry>&, TObject*, float) { return false; }
    virtual bool OnObjectToolApplied(TObject*, TTool*, bool) { return false; }
    virtual bool OnObjectClicked(TObject*) { return false; }
    virtual bool PostFlagCommand(const TObjectFlagRef&, TObject*) { return false; }
    virtual bool PostCommand(const std::string&, int32_t, TObject*) { return false; }
    virtual bool OnFlagCommandsPosted() { return false; }
    virtual void UnlockObjects(const TObjectGroup&) {}
    virtual void LockObjects(const TObjectGroup&) {}
    virtual void ActivateObjects(const TObjectGroup&) {}
    virtual void DeactivateObjects(const TObjectGroup&) {}
    virtual void ShowObjects(const TObjectGroup&) {}
    virtual void HideObjects(const TObjectGroup&) {}
    virtual void StartEffector(const TObjectGroup&, TObject*) {}
    virtual void StartEffectors(const TObjectGroup&, TObject*) {}
    virtual void OnListenerNotify() {}
    virtual void AddTasks(const TNameList&, TObject*) {}
    virtual void RemoveTasks(const TNameList&, TObject*) {}
    virtual void ApplyAObj(const TNameList&, TObject*) {}
    virtual void ApplyRObj(const TNameList&, TObject*) {}
    virtual void ApplyCObj(const TNameList&, TObject*) {}
    virtual void OnListenerValue(int32_t) {}
    virtual void OnObjectMouseEnter(TObject*, const TSceneMouseEvent&) {}
    virtual void OnObjectMouseLeave(TObject*, const TSceneMouseEvent&) {}
    virtual void OnObjectMouseOver(TObject*, const TSceneMouseEvent&) {}
    virtual void OnObjectClick(TObject*, const TSceneMouseEvent&) {}
    virtual void OnObjectMouseDown(TObject*, const TSceneMouseEvent&) {}
    virtual void OnListenerObject(TObject*) {}
};
