#pragma once
// A container whose children take the mouse: the space hands input only to its top-level
// objects, so a group of clickable things sits inside one of these, which passes every
// click, move, press and drag on to its children from the last (drawn on top) to the
// first. Its own click handling runs first; a hidden container passes nothing. Groups,
// bring-to-top containers, the change-on-click parent and several puzzles derive from it.

#include "scene/objects/object.h"

class TTransparentObject : public TObject {
public:
    TObjectKind GetObjectType() const override { return kKindTransparent; }
    // Its own click, then the children's until one takes it; the answer is true when a
    // child took it, else its own.
    bool OnClick(TSceneMouseEvent& event) override;
    bool OnMouseMove(TSceneMouseEvent& event, bool& firstReported) override;
    bool OnMouseDown(TSceneMouseEvent& event) override;
    // The children only.
    bool OnMouseDrag(TSceneMouseEvent& event) override;

protected:
    // The event to each child from the last until one answers true.
    template <typename Call>
    bool OfferToChildren(Call call) {
        for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
            if (call(**it)) return true;
        }
        return false;
    }
};
