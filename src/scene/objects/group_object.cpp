/*
 * Activation, locking and visibility run the base version for the group itself, then the same call
 * on each child. Both click handlers let the transparent object deal with the click first and then
 * look at the used-up clicks.
 */
#include "scene/objects/group_object.h"

#include <algorithm>

#include "scene/scene_mouse_event.h"

// Group.

void TGroupObject::AfterLoad() {
    for (auto& child : mChildren) {
        child->CopyHintsFrom(*this);
        child->SetCursorName(mCursorName);
        // Comes after the plain copy, which has just given the child an empty name.
        if (!mToolList.empty() && mCursorName.empty()) child->SetCursorName("tool");
    }
}

void TGroupObject::Activate(int32_t n, int32_t x, int32_t y) {
    TObject::Activate(n, x, y);
    for (auto& child : mChildren) child->Activate(n, x, y);
}

void TGroupObject::Unlock() {
    TObject::Unlock();
    for (auto& child : mChildren) child->Unlock();
}

void TGroupObject::Lock() {
    TObject::Lock();
    for (auto& child : mChildren) child->Lock();
}

void TGroupObject::SetVisible(bool visible) {
    TObject::SetVisible(visible);
    for (auto& child : mChildren) child->SetVisible(visible);
}

bool TGroupObject::OnClick(TSceneMouseEvent& event) {
    const bool answer = TTransparentObject::OnClick(event);
    // A group with a cursor name of its own leaves its children's cursors alone.
    if (answer && event.tool != nullptr && mCursorName.empty() && IsLastAllowedClick()) {
        for (auto& child : mChildren) child->SetCursorName(std::string());
    }
    return answer;
}

void TGroupObject::CollectHintables(std::vector<TObject*>& list) {
    // The empty check guards front().
    if (CanBeHinted() && !mChildren.empty()) list.push_back(mChildren.front().get());
}

// Founded group.

bool TFoudedGroupObject::OnClick(TSceneMouseEvent& event) {
    // Goes straight to the transparent object's handler, so the cursor clearing in
    // TGroupObject::OnClick does not take place here.
    const bool answer = TTransparentObject::OnClick(event);
    // all_of is true for an empty list, so a group without children fires on every click. The
    // answer of the base handler plays no part in it.
    const bool allUsedUp = std::all_of(mChildren.begin(), mChildren.end(), [](const std::unique_ptr<TObject>& child) {
        return child->IsLastAllowedClick();
    });
    // The event hands over its own flags and states: group 0 of each goes once.
    if (allUsedUp) FireEvent(0);
    return answer;
}
