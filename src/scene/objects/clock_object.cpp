/*
 * Routes mouse and tool input from a clock face to its child hands and decides when the whole
 * clock is solved. OnClick is the gate: a plain click goes through the click counter to
 * ClickHands, a held tool goes through WantsTool to ApplyToolToHand. Both paths lean on state the
 * hands keep themselves (dragging, solved, toolApplied), so the clock stores no progress but its
 * own solved flag. Once that is set, OnClick takes nothing more.
 */
#include "scene/objects/clock_object.h"

#include <algorithm>

#include "gfx/cursors.h"
#include "scene/object_listener.h"
#include "scene/objects/clock_arrow_object.h"
#include "scene/objects/object_attributes.h"
#include "scene/objects/object_class_support.h"
#include "scene/scene_mouse_event.h"

void TClockObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TClockObject> kAttributes[] = {
        {"keeporder", "", 0, &TClockObject::mKeepOrder},
        {"onclick", "", 1, &TClockObject::mPassClicks},
    };
    ReadObjectAttributes(element, *this, kAttributes);
}

// The cast rests on the reported kind alone. TDragClockArrowObject inherits kKindClockArrow and
// passes; TLimitedArrowObject reports its own kind, so it gets null here and does not count as a
// hand.
TClockArrowObject* TClockObject::AsHand(TObject& child) {
    return child.GetObjectType() == kKindClockArrow ? static_cast<TClockArrowObject*>(&child) : nullptr;
}

// True as well when no child is a hand; ClickHands therefore asks only after it has found a solved
// hand.
bool TClockObject::AllHandsSolved() const {
    return std::all_of(mChildren.begin(), mChildren.end(), [](const std::unique_ptr<TObject>& child) {
        return child->GetObjectType() != kKindClockArrow || child->IsSolved();
    });
}

bool TClockObject::AcceptsTools() const {
    return std::any_of(mChildren.begin(), mChildren.end(),
                       [](const std::unique_ptr<TObject>& child) { return child->AcceptsTools(); });
}

bool TClockObject::WantsTool(const TTool* tool) const {
    for (size_t i = 0; i < mChildren.size(); ++i) {
        if (!mChildren[i]->TObject::WantsTool(tool)) continue;
        if (!mKeepOrder) return true;
        // Child i is the first that wants the tool, so the children before it have just been found
        // not to want it. With keep order, one of them that accepts tools and still waits is
        // enough to refuse: if child 0 waits for another tool and child 1 wants this one, the
        // answer is false until child 0 has toolApplied.
        for (size_t j = 0; j < i; ++j) {
            const TObject& before = *mChildren[j];
            if (before.TObject::AcceptsTools() && !before.toolApplied && !before.TObject::WantsTool(tool)) return false;
        }
        return true;
    }
    return false;
}

bool TClockObject::HitTest(int32_t x, int32_t y, bool forClick) {
    if (TObject::HitTest(x, y, forClick)) return true;
    // A held hand takes every point, so while one is held the clock is hit everywhere and the
    // click that lets the hand go arrives even from outside the face.
    return std::any_of(mChildren.begin(), mChildren.end(),
                       [&](const std::unique_ptr<TObject>& child) { return child->HitTest(x, y, forClick); });
}

bool TClockObject::OnMouseMove(TSceneMouseEvent& event, bool& firstReported) {
    bool taken = false;
    for (auto& child : mChildren) {
        TClockArrowObject* hand = AsHand(*child);
        // No early return here: the held hand must turn before another child can take the move.
        if (hand != nullptr && hand->IsDragging() && hand->OnMouseMove(event, firstReported)) taken = true;
    }
    for (auto& child : mChildren) {
        TClockArrowObject* hand = AsHand(*child);
        if (hand != nullptr && hand->IsDragging()) continue;
        if (child->OnMouseMove(event, firstReported)) return true;
    }
    return taken;
}

bool TClockObject::OnMouseDown(TSceneMouseEvent& event) {
    bool any = false;
    // The call stands left of the || so that it runs for each child; the other way round, the
    // first taker would keep the press from the rest.
    for (auto& child : mChildren) any = child->OnMouseDown(event) || any;
    return any;
}

bool TClockObject::ApplyToolToHand(TSceneMouseEvent& event) {
    auto wanting = std::find_if(mChildren.begin(), mChildren.end(),
                                [&](const std::unique_ptr<TObject>& child) { return child->WantsTool(event.tool); });
    if (wanting == mChildren.end()) return false;
    TObject& child = **wanting;
    // The tool click that only grabs a hand leaves it unsolved and ends here; the click that lets
    // it go near its right angle gets past.
    if (!child.OnClick(event) || AsHand(child) == nullptr || !child.IsSolved()) return false;
    return std::all_of(mChildren.begin(), mChildren.end(),
                       [](const std::unique_ptr<TObject>& c) { return c->toolApplied; });
}

bool TClockObject::ClickHands(TSceneMouseEvent& event) {
    // Read before the loop, because the clicks below change which hand is dragging.
    const bool heldBefore = std::any_of(mChildren.begin(), mChildren.end(), [](const std::unique_ptr<TObject>& c) {
        const TClockArrowObject* hand = AsHand(*c);
        return hand != nullptr && hand->IsDragging();
    });
    bool grabbed = false;
    for (auto& child : mChildren) {
        child->OnClick(event);
        TClockArrowObject* hand = AsHand(*child);
        // At most one hand is held; a click while one is held only lets it go.
        if (!heldBefore && !grabbed) {
            grabbed = hand != nullptr && hand->IsDragging();
        } else if (hand != nullptr) {
            // Undoes a grab made by this same click. If A is held and the click also lies on B, A
            // lets go, B grabs, and B is released again here.
            hand->SetDragging(false);
        }
        if (hand == nullptr || !hand->IsSolved() || !AllHandsSolved()) continue;
        // Set before the event and the after-click actions, so whatever they trigger already sees
        // the clock as solved.
        solved = true;
        FireEvent(0);
        AfterClick(event);
        if (ReportToolEntryAt(*this, clickCounter)) {
            Lock();
            if (hideOnClick) SetVisible(false);
        } else if (mListener != nullptr) {
            mListener->OnObjectClicked(this);
        }
        return true;
    }
    return false;
}

bool TClockObject::OnClick(TSceneMouseEvent& event) {
    // A locked clock still swallows a plain click that hits it, but lets a tool click pass as not
    // taken.
    if (mLocked) return event.tool == nullptr && HitTest(event.x, event.y, true);
    const bool hit = HitTest(event.x, event.y, true);
    if (!hit || solved) return false;
    GetGameCursors()->Select("active");
    if (event.tool != nullptr) {
        if (!AcceptsTools() || !WantsTool(event.tool)) {
            wrongTool = true;
        } else if (ApplyToolToHand(event)) {
            solved = true;
            FireEvent(0);
            AfterTool(event);
        }
        return hit;
    }
    if (!mPassClicks) return false;
    // The counter comes first: when AdvanceCounter returns false, the hands do not hear the click
    // at all.
    if (AdvanceCounter(clickCounter, clickLimit) && ClickHands(event)) return true;
    return hit;
}
