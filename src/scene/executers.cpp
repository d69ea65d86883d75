/*
 * Decides what a click, an applied tool or a hint request does to a scene object. The item kinds
 * look up the object's room or pocket, do nothing when there is none, and report the outcome to
 * the room's controller if it has one. The tool kinds mark entries of the object's tool list,
 * choosing the entry by its click or tool counter. The hint kind picks one text from the object's
 * lists.
 */
#include "scene/executers.h"

#include "game/effect_hint.h"
#include "scene/game_space.h"
#include "scene/objects/object.h"
#include "scene/room_controller.h"
#include "scene/scene_mouse_event.h"
#include "scene/scene_random.h"
#include "scene/tool.h"

namespace {
// The room or pocket the object lives in; null for any other space.
TGameSpace* RoomOf(const TObject& object) {
    TGameSpace* space = object.GetOwner();
    return space != nullptr && space->IsOfType(kSpaceTypeRoom | kSpaceTypePocket) ? space : nullptr;
}

// The room's pointing hint goes with the object it points at.
void DropRoomHint(TGameSpace& room, const TObject& object) {
    const auto* hint = dynamic_cast<const EffectHint*>(room.GetTransientEffect(0));
    if (hint != nullptr && hint->GetOwner() == &object) room.SetTransientEffect(0, nullptr);
}

// The object is hidden and its hint removed before the controller hears of the find, so the
// controller sees the room already updated.
void Found(TGameSpace& room, TObject& object) {
    object.SetVisible(false);
    DropRoomHint(room, object);
    if (TRoomController* controller = room.GetController()) controller->OnItemFound(&room, &object);
}

// Uses up the object's clicks; true when that was its last one.
bool UseUpClicks(TObject& object) {
    object.ExhaustClicks();
    return object.IsLastAllowedClick();
}

bool GiveEntry(TObject& object, int32_t counter) { return object.MarkToolUsed(counter, object.ToolEntries()); }
}  // namespace

bool TXOExecuter::OnClick(TObject& object, TSceneMouseEvent&) {
    TGameSpace* room = RoomOf(object);
    if (room == nullptr) return true;
    const TItemLookup item = room->LookUpItem(&object);
    if (item == TItemLookup::kNoList) return true;
    if (item != TItemLookup::kFindable) {
        if (TRoomController* controller = room->GetController()) controller->OnItemMissed(room, &object);
        return true;
    }
    // The lock is tested first so that a locked object keeps its clicks. A locked findable item is
    // not reported as a miss either.
    if (object.IsLocked() || !UseUpClicks(object)) return true;
    room->PlaySound("ho_item_found");
    Found(*room, object);
    return true;
}

bool TXOMissExecuter::OnClick(TObject& object, TSceneMouseEvent&) {
    TGameSpace* room = RoomOf(object);
    if (room == nullptr) return true;
    if (TRoomController* controller = room->GetController()) controller->OnItemMissed(room, &object);
    return true;
}

bool TXODoubleScoresExecuter::OnClick(TObject& object, TSceneMouseEvent&) {
    TGameSpace* room = RoomOf(object);
    // No item list is consulted here, so the object counts as found whatever the room's lists say.
    if (room == nullptr || object.IsLocked() || !UseUpClicks(object)) return true;
    Found(*room, object);
    return true;
}

bool TIteractionExecuter::OnClick(TObject& object, TSceneMouseEvent&) {
    TGameSpace* room = RoomOf(object);
    if (room == nullptr) return true;
    const TItemLookup item = room->LookUpItem(&object);
    // Any other answer goes on, so the item need not be kFindable as it must for the xo kind.
    if (item == TItemLookup::kNoList || item == TItemLookup::kNoItem || object.IsLocked()) return true;
    if (!UseUpClicks(object)) return true;
    object.SetVisible(false);
    DropRoomHint(*room, object);
    if (TRoomController* controller = room->GetController()) controller->OnItemInteraction(room, &object);
    return true;
}

bool TGiveTool::OnClick(TObject& object, TSceneMouseEvent&) {
    // The entry is marked before the other two conditions are looked at, so it is given even when
    // the object stays visible.
    if (GiveEntry(object, object.clickCounter) && object.IsLastAllowedClick() && object.hideAfterTakeTool) {
        // The flag alone: a hint effect the object shows stays.
        object.DrawObject::SetVisible(false);
    }
    return true;
}

bool TGiveToolAfterTool::OnToolApplied(TObject& object, TSceneMouseEvent&) {
    // With a limit of 3, a counter of 5 is set back to 2, and that value then picks the entry.
    if (object.toolClickCounter > object.freezeToolClickLimit - 1) {
        object.toolClickCounter = object.freezeToolClickLimit - 1;
    }
    GiveEntry(object, object.toolClickCounter);
    if (object.hideAfterTakeTool) object.DrawObject::SetVisible(false);
    return true;
}

bool TToolToolExecuter::OnClick(TObject& object, TSceneMouseEvent&) { return GiveEntry(object, object.clickCounter); }

bool TToolToolExecuter::OnToolApplied(TObject& object, TSceneMouseEvent&) {
    return GiveEntry(object, object.toolClickCounter);
}

std::string THintExecuter::GetHintText(TObject& object, const TSceneMouseEvent& event) {
    // A wrong tool comes before everything else: a text written for that tool is preferred, and
    // the object's general wrong-tool text is the fallback.
    if (object.wrongTool) {
        if (event.tool != nullptr) {
            const std::string id = event.tool->GetActiveId();
            for (const TWrongToolHint& hint : object.GetWrongToolHints()) {
                // An entry without texts is passed over, which also keeps the modulo below from
                // dividing by zero.
                if (hint.tool != id || hint.hints.empty()) continue;
                return hint.hints[static_cast<size_t>(SceneRand()) % hint.hints.size()];
            }
        }
        return object.GetWrongToolText(event.tool);
    }
    if (event.tool != nullptr) return std::string();
    if (object.IsLocked()) return object.GetLockedHints().empty() ? std::string() : object.GetLockedHints()[0];
    // The tool hint hides the ordinary hints until a tool has been applied.
    if (!object.GetToolHints().empty() && !object.toolApplied) return object.GetToolHints()[0];
    const TNameList& hints = object.GetHints();
    if (hints.empty()) {
        std::string text;
        if (object.parentHint && object.GetParent() != nullptr) object.GetParent()->GetHintText(text, event);
        return text;
    }
    const uint32_t n = static_cast<uint32_t>(hints.size());
    uint32_t c = object.hintRotation;
    // With three texts, successive calls show 0, 1, 2, 1, 2, while the stored count becomes 1, 2,
    // 1, 2, 1.
    if (c == 0 || n == 1) {
        object.hintRotation = static_cast<uint16_t>(c + 1);
        return hints[0];
    }
    // Past the first round the rotation skips text 0.
    const uint32_t shown = c % n == 0 ? 1 : c % n;
    c = (c + 1) % n;
    // A wrapped count is stored as 1, because 0 means that nothing has been shown yet and would
    // bring text 0 back.
    object.hintRotation = static_cast<uint16_t>(c == 0 ? 1 : c);
    return hints[shown];
}
