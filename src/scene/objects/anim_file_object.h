#pragma once
// A plain container that the room fills with the objects of another room file (its
// "animfiles" list). It never takes input itself: each mouse event goes to its children
// in list order, and the first child that takes it ends the search.

#include "scene/objects/object.h"

class TAnimFileObject : public TObject {
public:
    ~TAnimFileObject() override;

    TObjectKind GetObjectType() const override { return kKindAnimFile; }
    bool OnClick(TSceneMouseEvent& event) override;
    bool OnMouseMove(TSceneMouseEvent& event, bool& firstReported) override;
    bool OnMouseDown(TSceneMouseEvent& event) override;
    bool OnMouseDrag(TSceneMouseEvent& event) override;
};
