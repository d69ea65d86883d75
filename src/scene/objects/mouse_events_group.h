#pragma once
// A container that passes every mouse event to all of its children (not only until one
// takes it), after its own handling. It adds nothing to the base state record.

#include "scene/objects/object.h"

class TMouseEventsGroup : public TObject {
public:
    TObjectKind GetObjectType() const override { return kKindMouseEventsGroup; }
    // Each answers true when the group or any child did.
    bool OnClick(TSceneMouseEvent& event) override;
    bool OnMouseMove(TSceneMouseEvent& event, bool& firstReported) override;
    bool OnMouseDown(TSceneMouseEvent& event) override;
    // The children only.
    bool OnMouseDrag(TSceneMouseEvent& event) override;

private:
    template <typename Call>
    bool OfferToAll(Call call) {
        bool any = false;
        for (auto& child : mChildren) any = call(*child) || any;
        return any;
    }
};
