#pragma once
// Containers that act for their children. TGroupObject hands its hint texts and cursor to
// its children once they are loaded, and its activation, locking and visibility to them
// whenever they change, so that one action list entry reaches the whole group.
// TFoudedGroupObject fires event 0 on every click it is offered once every child has used
// up its clicks (tool clicks for a child that needs a tool). Neither adds to the base
// state record.

#include "scene/objects/transparent_object.h"

class TGroupObject : public TTransparentObject {
public:
    void SetVisible(bool visible) override;
    TObjectKind GetObjectType() const override { return kKindGroup; }
    // A tool used up on the group leaves its children without a cursor of their own.
    bool OnClick(TSceneMouseEvent& event) override;
    // Each child gets the group's hint texts and cursor ("tool" when the group needs a
    // tool and names no cursor).
    void AfterLoad() override;
    void Activate(int32_t n, int32_t x, int32_t y) override;
    using TObject::Activate;
    void Unlock() override;
    void Lock() override;
    // The first child stands for a hintable group.
    void CollectHintables(std::vector<TObject*>& list) override;
};

class TFoudedGroupObject : public TGroupObject {
public:
    bool OnClick(TSceneMouseEvent& event) override;
};
