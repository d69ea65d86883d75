#pragma once
// The eight click executers of the registry, the hidden-object rules of the engine:
// finding a listed item, counting a miss, handing out a tool, choosing a hint text.
//
// The finding kinds act only for an object whose owning space is a room or a pocket:
// there they ask the space about its current items list (TGameSpace::LookUpItem) and
// report finds, misses and interactions to the space's controller. Anywhere else they do
// nothing. Every operation below answers true unless its comment says otherwise.

#include "scene/executer.h"

// Click: the object is an item of the room's current list; once its clicks are used up
// it is found: "ho_item_found", hidden, its hint dropped, reported.
class TXOExecuter : public TExecuter {
public:
    bool OnClick(TObject& object, TSceneMouseEvent& event) override;
};

// Click: a miss.
class TXOMissExecuter : public TExecuter {
public:
    bool OnClick(TObject& object, TSceneMouseEvent& event) override;
};

// Click: found without the items list and without a sound.
class TXODoubleScoresExecuter : public TExecuter {
public:
    bool OnClick(TObject& object, TSceneMouseEvent& event) override;
};

// Click: part of an item; found on its last click whether or not the item is findable.
class TIteractionExecuter : public TExecuter {
public:
    bool OnClick(TObject& object, TSceneMouseEvent& event) override;
};

// Click: hands out the "tools" entry of the click counter; hides the object with
// "hideaftertaketool" once its clicks are used up.
class TGiveTool : public TExecuter {
public:
    bool OnClick(TObject& object, TSceneMouseEvent& event) override;
};

// After a tool: hands out the "tools" entry of the tool-click counter, held at most at
// "freezetoolclicks" - 1; hides the object with "hideaftertaketool" in any case.
class TGiveToolAfterTool : public TExecuter {
public:
    bool OnToolApplied(TObject& object, TSceneMouseEvent& event) override;
};

// Click and after a tool: hands out the entry of the click or the tool-click counter;
// answers whether one was handed out.
class TToolToolExecuter : public TExecuter {
public:
    bool OnClick(TObject& object, TSceneMouseEvent& event) override;
    bool OnToolApplied(TObject& object, TSceneMouseEvent& event) override;
};

// The hint text, first rule that applies: a refused tool's own hints (else "WrongTool1"),
// nothing while a tool is held, the locked hint, the need-tool hint until a tool was
// applied, the parent's hint for an object without hints ("phint"), else the hints in
// turn: 0, 1, ..., n - 1, then 1 to n - 1 again and again (the first one only once).
class THintExecuter : public TExecuter {
public:
    std::string GetHintText(TObject& object, const TSceneMouseEvent& event) override;
};
