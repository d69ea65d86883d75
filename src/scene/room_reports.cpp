// What a room makes of its objects' reports: the transitions an object leads to after a
// click or a tool, the game commands posted for objects, a pocket closing once its tools
// are taken, the tool lists of pocket-opening objects, and the room's other listener
// parts (items lists, the pocket zoom). What only a host could carry out goes to the
// controller; without one, as here, nothing happens for it.

#include "core/log.h"
#include "game/user_info.h"
#include "scene/engine_context.h"
#include "scene/game_command.h"
#include "scene/objects/object.h"
#include "scene/pocket.h"
#include "scene/room.h"
#include "scene/room_controller.h"

namespace {
void Post(const std::string& name, int32_t delay, const std::string& param, const TObject* sender, bool force) {
    TGameCommand command(name, delay, param);
    command.SetSender(sender);
    PostGameCommand(command, force);
}
}  // namespace

// TBaseRoom.

bool TBaseRoom::PostFlagCommand(const TObjectFlagRef& flag, TObject* object) {
    Post(flag.name, flag.number, flag.text, object, false);
    return false;
}

bool TBaseRoom::PostCommand(const std::string& name, int32_t delay, TObject* object) {
    Post(name, delay, "", object, false);
    return false;
}

void TBaseRoom::OnListenerNotify() {
    if (mController != nullptr) mController->OnListenerNotify(this);
}

void TBaseRoom::OnObjectMouseEnter(TObject* object, const TSceneMouseEvent& event) {
    if (mController != nullptr) mController->OnObjectMouseEnter(this, object, event);
}

void TBaseRoom::OnObjectMouseLeave(TObject* object, const TSceneMouseEvent& event) {
    if (mController != nullptr) mController->OnObjectMouseLeave(this, object, event);
}

void TBaseRoom::OnObjectMouseOver(TObject* object, const TSceneMouseEvent& event) {
    if (mController != nullptr) mController->OnObjectMouseOver(this, object, event);
}

void TBaseRoom::OnObjectClick(TObject* object, const TSceneMouseEvent& event) {
    if (mController != nullptr) mController->OnObjectClick(this, object, event);
}

// TRoom.

void TRoom::FollowTransitions(TObject& object, bool afterTool) {
    auto name = [&](TTransition t) -> const std::string& {
        return afterTool ? object.GetToolTransition(t) : object.GetTransition(t);
    };
    if (!name(kTransitionPocket).empty()) {
        TPocket* pocket = FindPocketByName(name(kTransitionPocket));
        if (pocket == nullptr) {
            LogDebug(GetLog(), "Pocket not found %s", name(kTransitionPocket).c_str());
        } else if (!pocket->IsOpen() && pocket->CanBeOpened()) {
            ShowPocket(pocket, object.GetCenterX(), object.GetCenterY());
        }
    } else if (!name(kTransitionRoom).empty()) {
        GetUserInfo()->AddPair("IHelpShown", "WAS_ENTER_ROOM");
        if (mController != nullptr) mController->EnterRoom(name(kTransitionRoom), this, true);
    } else if (!name(kTransitionRoomXo).empty()) {
        GetUserInfo()->AddPair("IHelpShown", "WAS_ENTER_ROOM");
        if (mController != nullptr) mController->EnterRoomXo(name(kTransitionRoomXo), this);
    } else if (!name(kTransitionMinigame).empty()) {
        Post("runminigame", 0, name(kTransitionMinigame), &object, false);
    } else if (!name(kTransitionDialog).empty()) {
        Post("dialog", 300, name(kTransitionDialog), &object, false);
    } else if (!name(kTransitionDialog2).empty()) {
        Post("dialog2", 300, "personages/" + name(kTransitionDialog2), &object, false);
    }
}

bool TRoom::OnObjectClicked(TObject* object) {
    if (object != nullptr) FollowTransitions(*object, false);
    return true;
}

bool TRoom::OnObjectToolApplied(TObject* object, TTool* tool, bool flag) {
    if (object == nullptr) return false;
    if (mController != nullptr) {
        mController->OnToolApplied(this, object, tool);
        if (mController->KeepsToolAfterUse(tool != nullptr ? tool->maxClicks : 0, object->holdToolAfterUse)) {
            mController->OnToolFlag(flag);
        }
    }
    FollowTransitions(*object, true);
    return true;
}

bool TRoom::OnToolsTaken(const std::vector<TObjectToolEntry>& entries, TObject* object, float delay) {
    for (const TObjectToolEntry& entry : entries) {
        TTool* tool = FindToolById(SceneTools(), entry.toolName);
        if (tool == nullptr) continue;
        // The places puzzles exchange what a tool's source object shows.
        tool->sourceObject = object;
        if (tool->WillBeUsable()) GetUserInfo()->AddPair("T", entry.toolName);
    }
    bool done = !mToolsToClosePocket.empty();
    for (const std::string& id : mToolsToClosePocket) {
        bool used = false;
        for (auto it = mObjects.rbegin(); it != mObjects.rend() && !used; ++it) used = (*it)->HasUsedToolEntry(id);
        if (!used) {
            done = false;
            break;
        }
    }
    if (mCloseAfterAllToolsTaken) done = AllToolsTaken();
    if (done) {
        if (GetSpaceType() == kSpaceTypePocket) {
            const bool zooming = mOpenPocket != nullptr && mOpenPocket->GetZoom() != nullptr;
            Post("closepocket", zooming ? 350 : 150, "", nullptr, true);
        } else {
            Post("goback", 800, "", nullptr, true);
        }
    }
    if (mController != nullptr) mController->OnToolsTaken(entries, object, delay);
    return false;
}

void TRoom::UnlockObjects(const TObjectGroup& group) {
    TGameSpace::UnlockObjects(group);
    if (mSetToolsToOpenPocketAuto) SetToolsToOpenPocketAuto();
}

void TRoom::LockObjects(const TObjectGroup& group) {
    TGameSpace::LockObjects(group);
    if (mSetToolsToOpenPocketAuto) SetToolsToOpenPocketAuto();
}

void TRoom::SetToolsToOpenPocketAuto() {
    for (auto& object : mObjects) {
        TNameList& tools = object->PocketToolsRef();
        tools.clear();
        const std::string& name = object->GetTransition(kTransitionPocket);
        TPocket* pocket = name.empty() ? nullptr : FindPocketByName(name);
        if (pocket == nullptr) continue;
        for (const auto& inner : pocket->GetObjects()) {
            if (!inner->IsLocked()) tools.insert(tools.end(), inner->GetToolList().begin(), inner->GetToolList().end());
            for (const auto& child : inner->GetChildren()) child->CollectToolEntries(tools, true);
        }
        pocket->SetToolsToOpenPocketAuto();
    }
}

void TRoom::PassToolsToMinigames() {
    TGameSpaceRegistry* registry = GetEngineContext().spaceRegistry;
    if (registry == nullptr) return;
    for (auto& object : mObjects) {
        const std::string& name = object->GetTransition(kTransitionMinigame);
        if (name.empty()) continue;
        TGameSpace* game = registry->Find(name);
        if (game != nullptr && game->GetSpaceType() == kSpaceTypeMiniGame) game->SetMinigameTools(object->GetMinigameTools());
    }
}

void TRoom::OnItemToolFound(const TObjectToolEntry& entry) {
    if (mController != nullptr) mController->OnItemToolFound(this, entry);
}

void TRoom::OnItemsListDone(ItemsList& list) {
    using TOperation = void (TRoom::*)(const TObjectGroup&);
    struct TStep {
        TItemsListVerb verb;
        TOperation operation;
    };
    static const TStep kSteps[] = {
        {kItemsUnlock, &TRoom::UnlockObjects},     {kItemsLock, &TRoom::LockObjects},
        {kItemsVisible, &TRoom::ShowObjects},      {kItemsHide, &TRoom::HideObjects},
        {kItemsActivate, &TRoom::ActivateObjects}, {kItemsDeactivate, &TRoom::DeactivateObjects},
    };
    for (const TStep& step : kSteps) {
        const TObjectActionList& actions = list.GetActions(step.verb);
        if (!actions.empty()) (this->*step.operation)(actions.front());
    }
    if (!list.GetTasks().empty()) AddTasks(list.GetTasks().front(), nullptr);
    if (!list.GetTasksR().empty()) RemoveTasks(list.GetTasksR().front(), nullptr);
    ApplySpaceFlagList(0, list.GetFlags());
    ApplySpaceStateList(0, list.GetStates());
}

void TRoom::OnShowPocketEffectorFinished(TShowPocketEffector* effector) {
    if (effector == nullptr) return;
    effector->SetTarget(nullptr);
    if (effector->reverse == 0 || mOpenPocket == nullptr) return;
    // The closing zoom has ended: the pocket lets its pictures go.
    mOpenPocket->UnloadTextures();
    mOpenPocket = nullptr;
}
