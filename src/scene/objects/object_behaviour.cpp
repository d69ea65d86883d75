// How a scene object takes input and reports to its space: the click and tool rules with
// their counters, the action lists a counted click, an applied tool or a numbered event
// hands to the listener, flags and states, activation, the tool queries and the hint side
// (which objects can be pointed at, and the sparkle that points at them).

#include <cstddef>

#include "audio/shared_ops.h"
#include "audio/sound_manager.h"
#include "scene/executer.h"
#include "scene/game_command.h"
#include "scene/game_space.h"
#include "scene/hint_effects.h"
#include "scene/object_listener.h"
#include "scene/objects/object.h"
#include "scene/scene_mouse_event.h"
#include "scene/scene_profile.h"
#include "scene/engine_context.h"
#include "scene/tool.h"

namespace {
// Group n of the list, null when there is none.
template <typename Group>
const Group* GroupAt(const std::vector<Group>& groups, int32_t n) {
    // The sign is tested before the cast, because -1 as a size_t would become a huge index. The
    // result points into the list itself, so it is good only until that list changes.
    return n >= 0 && static_cast<size_t>(n) < groups.size() ? &groups[static_cast<size_t>(n)] : nullptr;
}

using TGroupOperation = void (TObjectListener::*)(const TObjectGroup&);
using TObjectGroupOperation = void (TObjectListener::*)(const TObjectGroup&, TObject*);
using TNamesOperation = void (TObjectListener::*)(const TNameList&, TObject*);

// The hand-over order after a click or a tool.
struct TVerbStep {
    // Picks the row of mActions to read; the moment and the group number then choose the group in
    // it.
    TObjectVerb verb;
    TGroupOperation operation;
};
// The rows run top to bottom. An object named in both the lock and the unlock group gets the
// unlock call last, and one hidden by the first pair can still be shown by the second.
constexpr TVerbStep kMomentVerbs[] = {
    {kVerbLock, &TObjectListener::LockObjects},       {kVerbUnlock, &TObjectListener::UnlockObjects},
    {kVerbShow, &TObjectListener::ShowObjects},       {kVerbHide, &TObjectListener::HideObjects},
    {kVerbShow2, &TObjectListener::ShowObjects},      {kVerbHide2, &TObjectListener::HideObjects},
    {kVerbActivate, &TObjectListener::ActivateObjects}, {kVerbDeactivate, &TObjectListener::DeactivateObjects},
};
// The hand-over order after an event.
constexpr TVerbStep kEventVerbs[] = {
    {kVerbActivate, &TObjectListener::ActivateObjects}, {kVerbDeactivate, &TObjectListener::DeactivateObjects},
    {kVerbLock, &TObjectListener::LockObjects},         {kVerbUnlock, &TObjectListener::UnlockObjects},
    {kVerbShow, &TObjectListener::ShowObjects},         {kVerbHide, &TObjectListener::HideObjects},
};
// Unlike a verb step, a names step hands over the whole list; the group number merely decides
// whether the call is made.
struct TNamesStep {
    TNameListKind kind;
    TNamesOperation operation;
};
constexpr TNamesStep kNameSteps[] = {
    {kNamesR, &TObjectListener::ApplyRObj}, {kNamesC, &TObjectListener::ApplyCObj}, {kNamesA, &TObjectListener::ApplyAObj}};
}  // namespace

// Input.

bool TObject::OnClick(TSceneMouseEvent& event) {
    // Cleared before the hit test, so a click that misses also wipes the mark left by an earlier
    // wrong tool.
    wrongTool = false;
    if (!HitTest(event.x, event.y, true)) return false;
    if (mClickExecuter != nullptr && !mClickExecuter->AllowClick(*this, event)) return false;
    if (clickDelayTimer > 0.0f) return false;
    TTool* tool = event.tool;
    if (tool != nullptr) {
        // A wrong tool moves no counter, yet the click still reaches the listener below and
        // returns true. A wanted tool that is not usable takes the same path without the
        // wrong-tool mark.
        if (!AcceptsTools() || !WantsTool(tool)) {
            wrongTool = true;
        } else if (tool->IsUsable()) {
            // A tool that opens the object's pocket or mini-game is the room's to act on:
            // it counts nothing here.
            if (OpensPocketWithTool(tool) || OpensMinigameWithTool(tool)) {
                // The click is reported both as counted and as plain, in the same order as for an
                // ordinary counted click, although AdvanceCounter is never called on this path.
                if (mListener != nullptr) {
                    mListener->OnObjectClicked(this);
                    mListener->OnObjectClick(this, event);
                }
                return true;
            }
            // AdvanceCounter has to succeed before AfterTool runs, since AfterTool and the action
            // lists use toolClickCounter as their group number.
            if (AdvanceCounter(toolClickCounter, toolClickLimit)) AfterTool(event);
        }
    } else {
        // AdvanceCounter stands last in the condition, so a click refused by the earlier tests
        // leaves clickCounter alone. An object with a tool list counts bare clicks only when
        // allowClickWithTool is set.
        if (clickable && (allowClickWithTool || mToolList.empty()) && AdvanceCounter(clickCounter, clickLimit)) {
            AfterClick(event);
        }
        // Tested after the counter has moved, and independently of whether the click counted: an
        // object that allows bare clicks can run its click actions and still ask for a tool.
        if (!mToolList.empty() && !IsLastAllowedClick()) PlayRootSound(mNeedToolSound);
    }
    if (mListener != nullptr) mListener->OnObjectClick(this, event);
    return true;
}

// The caller shares firstReported between the objects it visits: the first one hit sets it and
// becomes hovered, and later ones still get enter and leave but no mouse-over. The return value
// tells of the hit alone.
bool TObject::OnMouseMove(TSceneMouseEvent& event, bool& firstReported) {
    const bool hit = HitTest(event.x, event.y, true);
    if (hit && mClickExecuter != nullptr) mClickExecuter->OnMouseMove(*this, event);
    // Enter and leave follow the pointer across the edge, not the hovered flag, which
    // only the topmost object keeps.
    if (hit && !pointerInside) {
        // Set before the listener is called, so a nested move over the same object does not report
        // a second enter. The leave branch does the same.
        pointerInside = true;
        if (mListener != nullptr) mListener->OnObjectMouseEnter(this, event);
        OnMouseEnter(event.x, event.y);
    } else if (!hit && pointerInside) {
        pointerInside = false;
        if (mListener != nullptr) mListener->OnObjectMouseLeave(this, event);
        OnMouseLeave(event.x, event.y);
    }
    // Dropped on each move and set again below, so an object that another one now covers loses it
    // even with the pointer still inside.
    hovered = false;
    if (!firstReported && hit) {
        if (mListener != nullptr) mListener->OnObjectMouseOver(this, event);
        hovered = true;
        firstReported = true;
    }
    return hit;
}

bool TObject::OnMouseDown(TSceneMouseEvent& event) {
    const bool hit = HitTest(event.x, event.y, true);
    if (hit && mClickExecuter != nullptr) mClickExecuter->OnMouseDown(*this, event);
    // The listener hears of a press that missed as well; the executer hears of hits alone.
    if (mListener != nullptr) mListener->OnObjectMouseDown(this, event);
    return hit;
}

bool TObject::OnMouseDrag(TSceneMouseEvent&) { return false; }

void TObject::OnMouseEnter(int32_t, int32_t) { PlayRootSound(mMouseEnterSound); }

void TObject::OnMouseLeave(int32_t, int32_t) { PlayRootSound(mMouseLeaveSound); }

// The sound goes through the root space, so an object without a root stays silent, as does an
// empty name.
void TObject::PlayRootSound(const std::string& name) const {
    TGameSpace* root = GetRootOwner();
    if (root != nullptr && !name.empty()) root->PlaySound(name);
}

// After a counted click or tool.

void TObject::AfterTool(TSceneMouseEvent& event) {
    TTool* tool = event.tool;
    if (tool != nullptr) {
        // A negative toolPower leaves the tool's power as it is; zero is a real value and restarts
        // it.
        if (toolPower >= 0.0f) tool->RestartPower(toolPower);
        tool->ApplyAt(event.x, event.y);
    }
    PlaySoundIfNamed(mToolSound);
    toolApplied = true;
    // Activate receives the count from one, while the action lists, flags and states below use the
    // counter from zero: with toolClickCounter at 0 it gets 1, and group 0 runs.
    Activate(toolClickCounter + 1, event.x, event.y);
    RunAfterToolActions(event.x, event.y);
    if (mClickExecuter != nullptr) mClickExecuter->OnToolApplied(*this, event);
    if (mListener != nullptr) mListener->OnObjectToolApplied(this, tool, true);
    if (toolClickCounter >= 0) {
        ApplyFlags(toolClickCounter, mFlags[kAfterTool]);
        ApplyStates(toolClickCounter, mStates[kAfterTool]);
    }
}

void TObject::AfterClick(TSceneMouseEvent& event) {
    // Past the freeze limit the last group before it runs again on every click.
    if (clickCounter > freezeClickLimit - 1) clickCounter = freezeClickLimit - 1;
    OnCountedClick(clickCounter + 1, event.x, event.y);
    RunAfterClickActions(event.x, event.y);
    if (mClickExecuter != nullptr) mClickExecuter->OnClick(*this, event);
    if (mListener != nullptr) mListener->OnObjectClicked(this);
    // Hiding comes after the action lists and the listener's report, so both of them still find
    // the object as it was when clicked.
    if (hideOnClick) SetVisible(false);
    PlayRootSound(mSound);
    if (clickCounter >= 0) {
        ApplyFlags(clickCounter, mFlags[kAfterClick]);
        ApplyStates(clickCounter, mStates[kAfterClick]);
    }
}

// Action lists.

void TObject::RunMomentActions(TMoment moment, int32_t n, int32_t namesSlack) {
    if (mListener == nullptr || n < 0) return;
    for (const TVerbStep& step : kMomentVerbs) {
        if (const TObjectGroup* group = GroupAt(mActions[step.verb][moment], n)) (mListener->*step.operation)(*group);
    }
    if (const TNameList* tasks = GroupAt(mTasks[moment], n)) mListener->AddTasks(*tasks, this);
    if (const TNameList* tasks = GroupAt(mRemoveTasks[moment], n)) mListener->RemoveTasks(*tasks, this);
    if (const TObjectGroup* group = GroupAt(mActions[kVerbEffectors][moment], n)) mListener->StartEffectors(*group, this);
    if (const TObjectGroup* group = GroupAt(mActions[kVerbEffector][moment], n)) mListener->StartEffector(*group, this);
    for (const TNamesStep& step : kNameSteps) {
        const TNameList& names = mNames[step.kind][moment];
        // With two names and no slack, n may be 0 or 1; with a slack of 1 it may also be 2. The
        // test for empty is needed because with that slack n = 0 would let an empty list through.
        if (!names.empty() && n < static_cast<int32_t>(names.size()) + namesSlack) {
            (mListener->*step.operation)(names, this);
        }
    }
}

void TObject::RunAfterToolActions(int32_t, int32_t) { RunMomentActions(kAfterTool, toolClickCounter, 0); }

// After a click the name lists still go when the counter equals their length.
void TObject::RunAfterClickActions(int32_t, int32_t) { RunMomentActions(kAfterClick, clickCounter, 1); }

// Differs from RunMomentActions in more than its verb order: the second show and hide lists are
// not read, the single effector starts before the effectors, and flags and states are applied here
// instead of by the caller.
void TObject::FireEvent(int32_t n) {
    if (n < 0) return;
    if (mListener != nullptr) {
        for (const TVerbStep& step : kEventVerbs) {
            if (const TObjectGroup* group = GroupAt(mActions[step.verb][kAfterEvent], n)) {
                (mListener->*step.operation)(*group);
            }
        }
        if (const TObjectGroup* group = GroupAt(mActions[kVerbEffector][kAfterEvent], n)) {
            mListener->StartEffector(*group, this);
        }
        if (const TObjectGroup* group = GroupAt(mActions[kVerbEffectors][kAfterEvent], n)) {
            mListener->StartEffectors(*group, this);
        }
        if (const TNameList* tasks = GroupAt(mTasks[kAfterEvent], n)) mListener->AddTasks(*tasks, this);
        if (const TNameList* tasks = GroupAt(mRemoveTasks[kAfterEvent], n)) mListener->RemoveTasks(*tasks, this);
        for (const TNamesStep& step : kNameSteps) {
            const TNameList& names = mNames[step.kind][kAfterEvent];
            // No test for empty is needed here: n is at least 0, so it is never below the length
            // of an empty list.
            if (n < static_cast<int32_t>(names.size())) (mListener->*step.operation)(names, this);
        }
    }
    // Both stand outside the listener test, since ApplyStates writes to the profile and works
    // without a listener. ApplyFlags makes that test itself.
    ApplyFlags(n, mFlags[kAfterEvent]);
    ApplyStates(n, mStates[kAfterEvent]);
}

void TObject::ApplyFlags(int32_t n, const TFlagGroups& groups) {
    const std::vector<TObjectFlagRef>* group = GroupAt(groups, n);
    if (group == nullptr || mListener == nullptr) return;
    // The closing notice goes out once for the whole group, and not at all when the group is empty
    // or each of its flags is blocked.
    bool posted = false;
    for (const TObjectFlagRef& flag : *group) {
        if (IsGameCommandBlocked(flag.name)) continue;
        mListener->PostFlagCommand(flag, this);
        posted = true;
    }
    if (posted) mListener->OnFlagCommandsPosted();
}

void TObject::ApplyStates(int32_t n, const TStateGroups& groups) {
    const std::vector<TObjectStateRef>* group = GroupAt(groups, n);
    THopaBaseUserInfo* profile = GetHopaUserInfo();
    if (group == nullptr || profile == nullptr) return;
    // Values are written in list order, so for a name that stands twice in the group the later
    // value is set last.
    for (const TObjectStateRef& state : *group) profile->SetValue(state.name, state.value);
}

// Activation.

void TObject::Activate(int32_t, int32_t, int32_t) {
    mActive = true;
    for (const std::string& sound : mActiveSounds) PlayRootSound(sound);
}

void TObject::Deactivate(int32_t, int32_t, int32_t) {
    mActive = false;
    // Stopping goes to the sound manager directly, not through the root space that started the
    // sounds, so it also works for an object that has no root.
    if (!SoundManagerExists()) return;
    for (const std::string& sound : mActiveSounds) GetSoundManager()->StopSound(sound);
}

// Tools.

bool TObject::WantsTool(const TTool* tool) const {
    if (tool == nullptr) return false;
    const std::string id = tool->GetActiveId();
    // The executer's refusal comes first and outweighs the tool list as well as a pocket or
    // mini-game the tool would open.
    if (mClickExecuter != nullptr && !mClickExecuter->AllowTool(*this, id)) return false;
    return NameListHas(mToolList, id) || OpensPocketWithTool(tool) || OpensMinigameWithTool(tool);
}

// Appends to ids without emptying it or dropping duplicates. With skipLocked a locked object
// leaves out its own tools, but its children are still asked and answer by their own locks.
void TObject::CollectToolEntries(TNameList& ids, bool skipLocked) const {
    if (!(skipLocked && mLocked)) ids.insert(ids.end(), mToolList.begin(), mToolList.end());
    for (const auto& child : mChildren) child->CollectToolEntries(ids, skipLocked);
}

void TObject::GetHintText(std::string& text, const TSceneMouseEvent& event) {
    text = mHintExecuter != nullptr ? mHintExecuter->GetHintText(*this, event) : std::string();
}

// Hint targets. The registry, the scene profile and the rooms' pockets are the host's and
// the rooms'; without them only the object's own lists decide.

TGameSpace* TObject::GetPocket() const {
    const std::string& name = mTransitions[kTransitionPocket];
    TGameSpace* root = GetRootOwner();
    // Pockets are looked up in the room that holds the object, so under any other kind of root the
    // result is null even when a pocket is named.
    if (name.empty() || root == nullptr || root->GetSpaceType() != kSpaceTypeRoom) return nullptr;
    return root->FindPocket(name);
}

TGameSpace* TObject::GetMiniGame() const {
    const std::string& name = mTransitions[kTransitionMinigame];
    TGameSpaceRegistry* registry = GetEngineContext().spaceRegistry;
    return registry != nullptr && !name.empty() ? registry->Find(name) : nullptr;
}

TGameSpace* TObject::GetMinigameRoom() const {
    TGameSpace* space = GetMiniGame();
    return space != nullptr && space->IsOfType(kSpaceTypeRoom) ? space : nullptr;
}

// A missing name, registry or room, a space of another type and a room that cannot be opened all
// give false. Setting any lifts just the last test, which turns down one particular room.
bool TObject::RoomCanBeOpened(bool any) const {
    const std::string& name = mTransitions[kTransitionRoom];
    TGameSpaceRegistry* registry = GetEngineContext().spaceRegistry;
    if (name.empty() || registry == nullptr) return false;
    TGameSpace* room = registry->Find(name);
    if (room == nullptr || !room->IsOfType(kSpaceTypeRoom) || !room->CanBeOpened()) return false;
    return any || room != registry->Find(std::string());
}

bool TObject::CanBeHinted() const {
    // Visibility and the lock come before everything else, so hintMode 2 does not bring back a
    // hidden or locked object. The qualified call asks the base class, not an override.
    if (!DrawObject::IsVisible() || mLocked) return false;
    // For a ghost the profile alone decides; its hint mode, tools and transitions are not looked
    // at.
    if (GetObjectType() == kKindGhost) {
        const THopaBaseUserInfo* profile = GetHopaUserInfo();
        return profile != nullptr && profile->showGhostsHint;
    }
    if (hintMode == 1) return false;
    if (hintMode == 2) return true;
    // An object with a tool list never gets to the tests in this block: if none of its tools is
    // usable it is not hinted, even when its pocket or mini-game could be opened.
    if (mToolList.empty()) {
        if (!mToolEntries.empty()) return true;
        if (const TGameSpace* pocket = GetPocket(); pocket != nullptr && pocket->CanBeOpened()) return true;
        if (const TGameSpace* game = GetMiniGame(); game != nullptr && game->CanBeOpened()) return true;
        // The plain room transition is consulted only when none of these three is named. Naming
        // one of them is enough for a hint, with no check that its target can be opened.
        if (mTransitions[kTransitionRoomXo].empty() && mTransitions[kTransitionDialog].empty() &&
            mTransitions[kTransitionDialog2].empty()) {
            return RoomCanBeOpened(false);
        }
        return true;
    }
    for (const std::string& id : mToolList) {
        const TTool* tool = FindToolById(SceneTools(), id);
        if (tool != nullptr && tool->IsUsable()) return true;
    }
    return false;
}

// Appends parents before children and does not empty the list. A parent that fails the test does
// not shut out its children.
void TObject::CollectHintables(std::vector<TObject*>& list) {
    if (CanBeHinted()) list.push_back(this);
    for (auto& child : mChildren) child->CollectHintables(list);
}

void TObject::UpdateSparkle(float seconds) {
    const THopaBaseUserInfo* profile = GetHopaUserInfo();
    if (profile == nullptr || profile->hintPeriod <= 0) return;
    const TGameSpace* root = GetRootOwner();
    if (root == nullptr || root->GetSpaceType() != kSpaceTypeRoom) return;
    // Stricter than CanBeHinted: an object with this transition can be hinted but does not
    // sparkle. While any of these tests fails the timer stands still and keeps its value.
    if (!mVisible || mLocked || !mTransitions[kTransitionRoomXo].empty() || !CanBeHinted()) return;
    sparkleTimer += seconds;
    // With a period of 10 and steps of 0.5 the sparkle comes on the twentieth call. The timer
    // keeps growing while an effect exists, so the next one may start as soon as mHintEffect is
    // empty again.
    if (sparkleTimer < static_cast<float>(profile->hintPeriod) || mHintEffect) return;
    sparkleTimer = 0.0f;
    // An offset of 0 means the centre, decided for each axis alone: with mBaseX 100 and offsets 20
    // and 0 the sparkle is at x 120 and at the vertical centre.
    const int32_t x = sparkleOffsetX != 0 ? static_cast<int32_t>(mBaseX + static_cast<float>(sparkleOffsetX)) : GetCenterX();
    const int32_t y = sparkleOffsetY != 0 ? static_cast<int32_t>(mBaseY + static_cast<float>(sparkleOffsetY)) : GetCenterY();
    mHintEffect = std::make_unique<EffectBlink>(x, y, 2.0f, "textures/effect/single_particle", 5.0f);
}
