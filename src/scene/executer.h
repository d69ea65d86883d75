#pragma once
// Click executers: stateless strategies to which scene objects hand parts of their click
// and hint handling ("exe" and "hintexe" of an object element). One instance of each kind
// serves every object, so an executer keeps nothing of its own: whatever it counts lives
// in the object (its counters, its hint rotation). The object calls its executer at fixed
// moments (see TObject::OnClick, AfterClick, AfterTool, OnMouseMove, OnMouseDown, Update
// and GetHintText); an object whose name finds no executer behaves as with these defaults.
//
// The registry maps a name (exact) to an executer. RegisterExecuters fills it with the
// eight kinds of executers.h, which it owns; a host or a test may register an executer of
// its own under any name, which the registry only holds.

#include <string>

class TObject;
struct TSceneMouseEvent;

class TExecuter {
public:
    virtual ~TExecuter() = default;

    // Whether the object may take the tool with this active id; asked by WantsTool.
    virtual bool AllowTool(const TObject&, const std::string&) { return true; }
    // Asked after a hit; false refuses the click.
    virtual bool AllowClick(TObject&, TSceneMouseEvent&) { return true; }
    // After a counted click, its counter and click actions. The answer is not used.
    virtual bool OnClick(TObject&, TSceneMouseEvent&) { return false; }
    // After an applied tool. The answer is not used.
    virtual bool OnToolApplied(TObject&, TSceneMouseEvent&) { return false; }
    // The pointer moves over the object.
    virtual bool OnMouseMove(TObject&, TSceneMouseEvent&) { return false; }
    // The button goes down over the object.
    virtual bool OnMouseDown(TObject&, TSceneMouseEvent&) { return false; }
    // Every frame, from the object's update.
    virtual void Update(TObject&, float) {}
    // The hint text for the object; only the hint executer has one.
    virtual std::string GetHintText(TObject&, const TSceneMouseEvent&) { return std::string(); }
};

// Empties the registry, then makes the eight kinds under their keys "xo", "xomiss",
// "xodouble", "tool", "toolaftertool", "tooltool", "hint" and "iteraction". Start-up
// calls it with the engine factories, before any room loads.
void RegisterExecuters();
// Holds the executer under the name (replacing an earlier one); the caller keeps it alive.
void RegisterExecuter(const std::string& name, TExecuter* executer);
// Null for a name nobody registered (the miss is not logged).
TExecuter* FindExecuter(const std::string& name);
// Shutdown: deletes the eight kinds and empties the registry.
void ClearExecuters();
