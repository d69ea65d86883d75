/*
 * Routes a click with a tool to one child and finishes the whole object when its children are
 * served. OnClick asks WantsTool whether the tool is acceptable, lets ToolTarget choose the
 * receiver, advances that receiver's tool counter and runs its after-tool actions, then asks
 * IsSolved whether the object is done. A click without a tool goes to CountClick instead. In group
 * mode the receiver is the object itself, and the children are offered the events too.
 */
#include "scene/objects/multy_tool_object.h"

#include <algorithm>

#include "data/buffer.h"
#include "scene/object_listener.h"
#include "scene/objects/object_attributes.h"
#include "scene/objects/object_class_support.h"
#include "scene/scene_mouse_event.h"
#include "scene/tool.h"

void TMultyToolObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TMultyToolObject> kAttributes[] = {
        {"keeporder", "", 0, &TMultyToolObject::mKeepOrder},
        {"checkcoords", "", 0, &TMultyToolObject::mCheckCoords},
        {"group", "", 0, &TMultyToolObject::mGroup},
    };
    ReadObjectAttributes(element, *this, kAttributes);
}

bool TMultyToolObject::AcceptsTools() const {
    return TObject::AcceptsTools() ||
           std::any_of(mChildren.begin(), mChildren.end(),
                       [](const std::unique_ptr<TObject>& child) { return child->AcceptsTools(); });
}

bool TMultyToolObject::WantsTool(const TTool* tool) const {
    if (TObject::WantsTool(tool)) return true;
    // The qualified calls look at each child's own tool lists, without any override the child has.
    // With order kept and children waiting for a key and then a saw, the saw is refused until the
    // key has been applied; children that take no tools are passed over.
    for (const auto& child : mChildren) {
        if (child->TObject::WantsTool(tool)) return true;
        // In order, a child still waiting for its own tool bars the way.
        if (mKeepOrder && child->TObject::AcceptsTools() && !child->toolApplied) return false;
    }
    return false;
}

bool TMultyToolObject::IsSolved() const {
    if (mGroup) return false;
    // Children that take no tools count as served, so an object without tool-taking children is
    // solved.
    return std::all_of(mChildren.begin(), mChildren.end(), [](const std::unique_ptr<TObject>& child) {
        return !child->TObject::AcceptsTools() || child->toolApplied;
    });
}

TFloatRect TMultyToolObject::GetRect() const { return RectOrChildren(*this, TObject::GetRect()); }

// The event must carry a tool. The result can be null although WantsTool agreed, for instance when
// coordinates are checked and the pointer is not on the child.
TObject* TMultyToolObject::ToolTarget(const TSceneMouseEvent& event) {
    if (mGroup) return this;
    const std::string id = event.tool->GetActiveId();
    for (auto& child : mChildren) {
        if (!NameListHas(child->GetToolList(), id) || child->toolApplied) continue;
        if (mCheckCoords && !child->HitTestSelf(event.x, event.y)) continue;
        return child.get();
    }
    return nullptr;
}

void TMultyToolObject::CountClick(const TSceneMouseEvent& event) {
    if (!mToolList.empty() && !IsLastAllowedClick()) PlayRootSound(mNeedToolSound);
    if (clickCounter < clickLimit - 1) {
        // The counter stops at the freeze limit less one, yet clicks held there still count and
        // run their actions. A freeze limit of 0 would leave it at -1, which the next line keeps
        // away from the flags.
        clickCounter = std::min(clickCounter + 1, freezeClickLimit - 1);
        if (clickCounter >= 0) ApplyFlags(clickCounter, mFlags[kAfterClick]);
        // The counter is zero-based and the reported click number one-based: the first click moves
        // the counter from -1 to 0 and is reported as 1.
        OnCountedClick(clickCounter + 1, event.x, event.y);
        PlayRootSound(mSound);
    }
    RunAfterClickActions(event.x, event.y);
    if (ReportToolEntryAt(*this, clickCounter)) {
        SetVisible(false);
        Lock();
    } else {
        if (mListener != nullptr) mListener->OnObjectClicked(this);
        if (hideOnClick) SetVisible(false);
    }
}

bool TMultyToolObject::OnClick(TSceneMouseEvent& event) {
    const bool hit = HitTest(event.x, event.y, true);
    // A finished object lets the click through as if it had not been hit, so something else may
    // take it.
    if (!hit || mDone) return false;
    TTool* tool = event.tool;
    if (tool == nullptr) {
        CountClick(event);
    } else if (AcceptsTools()) {
        if (WantsTool(tool) && tool->IsUsable()) {
            TObject* target = ToolTarget(event);
            // A target whose tool counter has reached its limit takes nothing: no after-tool
            // actions run and the done flag is not looked at again.
            if (target != nullptr && AdvanceCounter(target->toolClickCounter, target->toolClickLimit)) {
                target->AfterTool(event);
                mDone = IsSolved();
                if (mDone) {
                    // The result is not checked, so the object's own after-tool actions run on
                    // completion even when its own counter is at its limit.
                    AdvanceCounter(toolClickCounter, toolClickLimit);
                    AfterTool(event);
                }
            }
        } else {
            wrongTool = true;
        }
    }
    // The children's answers do not change the result, since the object itself has already been
    // hit.
    if (mGroup) OfferFromTop(mChildren, [&](TObject& child) { return child.OnClick(event); });
    return hit;
}

bool TMultyToolObject::OnMouseMove(TSceneMouseEvent& event, bool& firstReported) {
    if (TObject::OnMouseMove(event, firstReported)) return true;
    return mGroup && OfferFromTop(mChildren, [&](TObject& child) { return child.OnMouseMove(event, firstReported); });
}

bool TMultyToolObject::OnMouseDown(TSceneMouseEvent& event) {
    if (TObject::OnMouseDown(event)) return true;
    return mGroup && OfferFromTop(mChildren, [&](TObject& child) { return child.OnMouseDown(event); });
}

bool TMultyToolObject::OnMouseDrag(TSceneMouseEvent& event) {
    return mGroup && OfferFromTop(mChildren, [&](TObject& child) { return child.OnMouseDrag(event); });
}

void TMultyToolObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteByte(mDone ? 1 : 0);
}

void TMultyToolObject::RestoreState(TBaseBuffer& buffer) {
    TObject::RestoreState(buffer);
    mDone = buffer.ReadByte() != 0;
}
