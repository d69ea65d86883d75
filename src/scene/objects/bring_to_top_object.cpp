#include "scene/objects/bring_to_top_object.h"

#include <algorithm>

bool TBringToTopObject::OnClick(TSceneMouseEvent& event) {
    TObject::OnClick(event);
    for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
        if (!(*it)->OnClick(event)) continue;
        // The child and everything above it turn round so that it comes last.
        std::rotate(std::prev(it.base()), it.base(), mChildren.end());
        return true;
    }
    return false;
}
