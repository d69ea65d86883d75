#pragma once
// A container that brings the child a click lands on to the top: that child moves to the
// end of the children (drawn last, offered clicks first). It adds nothing to the base
// state record; the order is not saved.

#include "scene/objects/transparent_object.h"

class TBringToTopObject : public TTransparentObject {
public:
    TObjectKind GetObjectType() const override { return kKindBringToTop; }
    // Its own click first (whatever it answers), then the children from the top; true when
    // a child took the click.
    bool OnClick(TSceneMouseEvent& event) override;
};
