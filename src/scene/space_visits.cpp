// A space's visits: the show and hide lists read from its element, what Show, Hide and
// Close do with them, and the music settings a room plays from.

#include "audio/shared_ops.h"
#include "data/string_utils.h"
#include "data/xml.h"
#include "game/user_info.h"
#include "scene/game_command.h"
#include "scene/game_space.h"
#include "scene/room_controller.h"

namespace {
// The attributes of the lists, in reading order. A list whose attribute is missing or
// empty keeps what it held.
struct TActionsAttr {
    const char* name;
    TSpaceVerb verb;
    TSpaceMoment moment;
};
struct TStatesAttr {
    const char* name;
    TSpaceMoment moment;
};
struct TNamesAttr {
    const char* name;
    TNameListKind kind;
    bool show;
};

const TActionsAttr kActions[] = {
    {"unlock", kSpaceUnlock, kSpaceOwn},
    {"activate", kSpaceActivate, kSpaceOwn},
    {"deactivate", kSpaceDeactivate, kSpaceOwn},
    {"visible", kSpaceShowObjects, kSpaceOwn},
    {"hide", kSpaceHideObjects, kSpaceOwn},
    {"lock", kSpaceLock, kSpaceOwn},
    {"unlockshow", kSpaceUnlock, kSpaceOnShow},
    {"activateshow", kSpaceActivate, kSpaceOnShow},
    {"deactivateshow", kSpaceDeactivate, kSpaceOnShow},
    {"visibleshow", kSpaceShowObjects, kSpaceOnShow},
    {"hideshow", kSpaceHideObjects, kSpaceOnShow},
    {"lockshow", kSpaceLock, kSpaceOnShow},
};
const TActionsAttr kHideActions[] = {
    {"unlockhide", kSpaceUnlock, kSpaceOnHide},
    {"activatehide", kSpaceActivate, kSpaceOnHide},
    {"deactivatehide", kSpaceDeactivate, kSpaceOnHide},
    {"visiblehide", kSpaceShowObjects, kSpaceOnHide},
    {"hidehide", kSpaceHideObjects, kSpaceOnHide},
    // With an s after lock: no other name is read for it.
    {"lockshide", kSpaceLock, kSpaceOnHide},
};
const TStatesAttr kFlags[] = {{"flagsshow", kSpaceOnShow}, {"flags", kSpaceOwn}, {"flagshide", kSpaceOnHide}};
const TStatesAttr kStates[] = {{"states", kSpaceOwn}, {"statesshow", kSpaceOnShow}, {"stateshide", kSpaceOnHide}};
const TNamesAttr kNames[] = {
    {"aobj", kNamesA, false},    {"robj", kNamesR, false},    {"cobj", kNamesC, false},
    {"aobjshow", kNamesA, true}, {"robjshow", kNamesR, true}, {"cobjshow", kNamesC, true},
};

// The attribute's text when it is there and not empty.
bool ListText(const TiXmlElement* e, const char* name, std::string& text) {
    text = XmlAttrString(e, name, "");
    return !text.empty();
}

// Index i counts visits from 0. A list with two groups therefore acts on the first two visits and
// does nothing from the third on, and an index of -1 matches no group.
template <typename Groups>
bool HasGroup(const Groups& groups, int32_t i) {
    return i >= 0 && static_cast<size_t>(i) < groups.size();
}
}  // namespace

void TGameSpace::LoadShowHideActions(const TiXmlElement* e) {
    if (e == nullptr) return;
    std::string text;
    for (const TActionsAttr& a : kActions) {
        if (ListText(e, a.name, text)) ParseObjectActionList(text, mSpaceActions[a.moment][a.verb]);
    }
    if (ListText(e, "statesshow", text)) ParseStateList(text, mSpaceStates[kSpaceOnShow]);
    for (const TActionsAttr& a : kHideActions) {
        if (ListText(e, a.name, text)) ParseObjectActionList(text, mSpaceActions[a.moment][a.verb]);
    }
    // The hide-time tasks land in the show tasks, and a `tasksshow` replaces them.
    if (ListText(e, "taskshide", text)) ParseTaskList(text, mShowTasks);
    if (ListText(e, "tasksshow", text)) ParseTaskList(text, mShowTasks);
    if (ListText(e, "tasksr", text)) ParseTaskList(text, mTasksR);
    if (ListText(e, "tasksshowremove", text)) ParseTaskList(text, mShowTasksRemove);
    for (const TStatesAttr& a : kFlags) {
        if (ListText(e, a.name, text)) ParseFlagList(text, mSpaceFlags[a.moment]);
    }
    for (const TStatesAttr& a : kStates) {
        if (ListText(e, a.name, text)) ParseStateList(text, mSpaceStates[a.moment]);
    }
    for (const TNamesAttr& a : kNames) {
        if (ListText(e, a.name, text)) SplitString(text, ',', (a.show ? mShowNames : mSpaceNames)[a.kind]);
    }
    // Unlike the lists above, these two do not keep what they held: a missing attribute sets them
    // back to false.
    mFreeze = XmlAttrBool(e, "freeze", false);
    mFreezeHide = XmlAttrBool(e, "freezehide", false);
}

// The settings are replaced as a whole on each load, so nothing of an earlier element's music
// stays.
void TGameSpace::LoadMusic(const TiXmlElement* e) {
    mMusic.clear();
    mStartMusicNow = XmlAttrBool(e, "StartMusicNow", true);
    mMusicAfterShowCount = XmlAttrInt(e, "AnywayStartMusicAfterShowCount", 0);
    mStopPrevMusic = XmlAttrBool(e, "StopPrevMusic", true);
    XmlAttrSplit(e, "music", ',', mMusic);
    // StartMusicNow defaults to true, so an element that names no music has to clear it here.
    if (mMusic.empty()) mStartMusicNow = false;
}

void TGameSpace::HandOnSpaceActions(TSpaceMoment moment, int32_t i) {
    // Each list hands on only a group it has.
    using TOperation = void (TGameSpace::*)(const TObjectGroup&);
    // The verb's value is the index, so this order must match that of TSpaceVerb. It is also the
    // order of execution: an object named in both the unlock and the lock group of one visit is
    // unlocked first and then locked.
    static constexpr TOperation kOperations[kSpaceVerbCount] = {
        &TGameSpace::UnlockObjects, &TGameSpace::LockObjects,     &TGameSpace::ShowObjects,
        &TGameSpace::HideObjects,   &TGameSpace::ActivateObjects, &TGameSpace::DeactivateObjects,
    };
    for (int32_t verb = 0; verb < kSpaceVerbCount; ++verb) {
        const TObjectActionList& list = mSpaceActions[moment][verb];
        if (HasGroup(list, i)) (this->*kOperations[verb])(list[static_cast<size_t>(i)]);
    }
}

// Show calls this on the first visit, and Close calls it for a space that was never shown. Without
// a controller the names are not applied at all.
void TGameSpace::HandShowNamesToController() {
    if (mController == nullptr) return;
    if (!mShowNames[kNamesR].empty()) mController->ApplyRObj(this, mShowNames[kNamesR], nullptr);
    if (!mShowNames[kNamesC].empty()) mController->ApplyCObj(this, mShowNames[kNamesC], nullptr);
    if (!mShowNames[kNamesA].empty()) mController->ApplyAObj(this, mShowNames[kNamesA], nullptr);
}

// Entering and handing on the show names happen on the first visit only, before the objects are
// refreshed. The visit's groups follow: actions, then states, then flags. The controller hears of
// the show last, when all of that is done.
void TGameSpace::Show() {
    if (mShowCount == 0) {
        Enter();
        HandShowNamesToController();
    }
    for (auto& object : mObjects) object->Refresh();
    // The index is taken before the count goes up: the first show uses group 0 and the third uses
    // group 2. With mFreeze set, each show uses group 0.
    int32_t i = mShowCount;
    ++mShowCount;
    if (mFreeze) i = 0;
    HandOnSpaceActions(kSpaceOnShow, i);
    ApplySpaceStateList(i, mSpaceStates[kSpaceOnShow]);
    ApplySpaceFlagList(i, mSpaceFlags[kSpaceOnShow]);
    PlaySound(mShowSound);
    PlaySoundList();
    if (mController != nullptr) mController->OnSpaceShown(this);
}

// The counterpart of Show. The count has already gone up by then, so after the third show 3 - 1 =
// 2 picks the hide group of the same visit. With mFreezeHide the index is 0 at any time, even
// before the first show.
int32_t TGameSpace::Hide() {
    for (auto& effect : mTransientEffects) effect.reset();
    PlaySound(mHideSound);
    for (auto& object : mObjects) object->OnHide();
    // Before the first show the index is -1: no group is handed on.
    const int32_t i = mFreezeHide ? 0 : mShowCount - 1;
    HandOnSpaceActions(kSpaceOnHide, i);
    ApplySpaceStateList(i, mSpaceStates[kSpaceOnHide]);
    ApplySpaceFlagList(i, mSpaceFlags[kSpaceOnHide]);
    const int32_t stopped = StopSounds();
    // A controller's answer takes the place of the StopSounds result, but the sounds have been
    // stopped in either case.
    if (mController != nullptr) return mController->OnSpaceHidden(this);
    return stopped;
}

// The closing mark is set first, so the command, the recorded name and the controller call all
// follow with it in place. A space closed before its first show hands its show names on here,
// since Show has not done so; after a show they are not handed on again.
void TGameSpace::Close() {
    mClosing = true;
    PostGameCommand(TGameCommand("closeminigame", 150, ""), false);
    GetUserInfo()->AddPair("GSD", mSpaceName);
    if (mController != nullptr) mController->OnSpaceClosed(this);
    if (mShowCount == 0) HandShowNamesToController();
}

// Each state of the visit's group goes to the user info as a name and value pair, in list order.
// An index without a group changes nothing.
void TGameSpace::ApplySpaceStateList(int32_t i, const TStateGroups& list) {
    if (!HasGroup(list, i)) return;
    for (const TObjectStateRef& state : list[static_cast<size_t>(i)]) GetUserInfo()->AddPair(state.name, state.value);
}

void TGameSpace::ApplySpaceFlagList(int32_t i, const TFlagGroups& list) {
    if (!HasGroup(list, i)) return;
    for (const TObjectFlagRef& flag : list[static_cast<size_t>(i)]) {
        // A blocked flag is passed over alone; the rest of the group is still posted.
        if (IsGameCommandBlocked(flag.name)) continue;
        PostGameCommand(TGameCommand(flag.name, flag.number, flag.text), false);
    }
}
