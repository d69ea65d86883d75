#pragma once
// An invisible trigger: once activated (by another object's activate list, a tool or its
// restored state) it clicks itself on every refresh of its space while it has clicks
// left, so that its click groups and click executer run (a dialog transition, say). A
// "maxclicks" of 1 makes it fire once. The self-click lands on its base position, which
// its rectangle (the hit threshold drops to 0) then has to hold.
//
// State record after the base record: activated (byte).

#include "scene/objects/object.h"

class TDialogObject : public TObject {
public:
    TObjectKind GetObjectType() const override { return kKindDialog; }
    void RestoreState(TBaseBuffer& buffer) override;
    void SaveState(TBaseBuffer& buffer) override;
    void Refresh() override;
    void Activate(int32_t n, int32_t x, int32_t y) override;
    using TObject::Activate;

    bool IsActivated() const { return mActivated; }

private:
    bool mActivated = false;
};
