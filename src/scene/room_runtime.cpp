// A room while it lives: visits, the frame with its lens for ghost and infrared objects,
// drawing, input routed to the open pocket, pockets opening and closing, and hints.

#include <algorithm>
#include <optional>

#include "audio/sound_manager.h"
#include "core/log.h"
#include "game/effect_hint.h"
#include "game/user_info.h"
#include "gfx/cursors.h"
#include "gfx/draw_params.h"
#include "gfx/fader.h"
#include "platform/utf.h"
#include "scene/clip_scope.h"
#include "scene/engine_context.h"
#include "scene/game_command.h"
#include "scene/ghost_catcher_tool.h"
#include "scene/hint_effects.h"
#include "scene/items_panel.h"
#include "scene/objects/ghost_object.h"
#include "scene/objects/infrared_object.h"
#include "scene/pocket.h"
#include "scene/room.h"
#include "scene/room_controller.h"
#include "scene/scene_mouse_event.h"
#include "scene/scene_profile.h"
#include "scene/scene_random.h"

namespace {
constexpr float kShadowAlpha = 0.7f;
constexpr float kShadowFadeSeconds = 0.2f;
constexpr float kBackHintSeconds = 6.0f;

bool Overlaps(const TFloatRect& a, const TFloatRect& b) {
    return a.x < b.x + b.w && a.y < b.y + b.h && b.x < a.x + a.w && b.y < a.y + a.h;
}

TFloatRect Intersection(const TFloatRect& a, const TFloatRect& b) {
    const float left = std::max(a.x, b.x);
    const float top = std::max(a.y, b.y);
    const float right = std::min(a.x + a.w, b.x + b.w);
    const float bottom = std::min(a.y + a.h, b.y + b.h);
    if (right <= left || bottom <= top) return TFloatRect{};
    return TFloatRect{left, top, right - left, bottom - top};
}

// A lens of the size with its top-left corner at the anchor less the hand offset, or
// centred on the anchor when the tool gives no hand offset.
TFloatRect LensAt(int32_t anchorX, int32_t anchorY, int32_t width, int32_t height, const TPoint& hand) {
    const bool centred = hand.x == 0 && hand.y == 0;
    const int32_t left = anchorX - (centred ? width / 2 : hand.x);
    const int32_t top = anchorY - (centred ? height / 2 : hand.y);
    return TFloatRect{static_cast<float>(left), static_cast<float>(top), static_cast<float>(width),
                      static_cast<float>(height)};
}

TGhostCatcherTool* AsGhostCatcher(TTool* tool) {
    return tool != nullptr && tool->GetKind() == kToolKindGhostCatcher ? static_cast<TGhostCatcherTool*>(tool)
                                                                         : nullptr;
}

bool IsRoom(const TGameSpace* space) {
    return space != nullptr && (space->GetSpaceType() == kSpaceTypeRoom || space->GetSpaceType() == kSpaceTypePocket);
}

void PostRoomCommand(const char* name, int32_t delay, bool force) { PostGameCommand(TGameCommand(name, delay, ""), force); }
}  // namespace

// TBaseRoom.

void TBaseRoom::Show() {
    TGameSpace::Show();
    mHeldTool = nullptr;
    GetGameCursors()->SelectDefault();
    if (DrawObject* marker = mTransientDrawables.FindByName("909090")) {
        mTransientDrawables.Remove(marker);
        if (mTransientDrawables.IsOwning()) delete marker;
    }
}

int32_t TBaseRoom::Hide() {
    const THopaBaseUserInfo* profile = GetHopaUserInfo();
    if (mShowCount == 1 && profile != nullptr) {
        LogPrintf(GetLog(), "==============  %s First Hide : %s =======================", GetName().c_str(),
                  Utf16ToUtf8(profile->GetPlayedTimeText()).c_str());
    }
    mHoverText.clear();
    return TGameSpace::Hide();
}

bool TBaseRoom::LensRect(bool special, TFloatRect& lens) const {
    TGhostCatcherTool* catcher = AsGhostCatcher(mHeldTool);
    TItemsPanel* panel = GetItemsPanel();
    if (catcher == nullptr || panel == nullptr) return false;
    const TItemsPanelSlot* slot = special ? panel->FindSpecialSlot() : panel->FindSlot(catcher);
    if (slot == nullptr || (!special && !slot->active)) return false;
    const StaticImage& shape = catcher->GetShapeImage();
    lens = LensAt(slot->x, slot->y, shape.GetWidth(), shape.GetHeight(), catcher->GetHandOffset());
    return true;
}

void TBaseRoom::UpdateLensObject(TObject& object, float seconds) {
    const bool ghost = object.GetObjectType() == kKindGhost;
    TFloatRect lens;
    const bool under = LensRect(ghost, lens) && Overlaps(object.GetRect(), lens);
    TGhostCatcherTool* catcher = AsGhostCatcher(mHeldTool);
    const TFloatRect r = object.GetRect();
    const int32_t offsetX = static_cast<int32_t>(r.x - lens.x);
    const int32_t offsetY = static_cast<int32_t>(r.y - lens.y);
    if (ghost) {
        auto& g = static_cast<TGhostObject&>(object);
        if (under) {
            g.SetLens(offsetX, offsetY, catcher->GetShapeImage().GetTexture());
            g.Update(seconds);
        } else {
            g.ClearLens();
        }
        g.underLens = under;
        return;
    }
    auto& infrared = static_cast<TInfraredObject&>(object);
    if (under) {
        infrared.viewWindow = Intersection(r, lens);
        infrared.SetLens(offsetX, offsetY, catcher->GetShapeImage().GetTexture());
        infrared.Update(seconds);
    } else {
        infrared.ClearLens();
    }
    infrared.underLens = under;
}

bool TBaseRoom::DrawsGhost(const TObject& ghost) const {
    TGhostCatcherTool* catcher = AsGhostCatcher(mHeldTool);
    if (catcher == nullptr) return false;
    const StaticImage* pointer = catcher->GetPointerImage();
    if (pointer == nullptr || !GameCursorsExist()) return false;
    const TGameCursors* cursors = GetGameCursors();
    const TFloatRect lens =
        LensAt(cursors->GetX(), cursors->GetY(), pointer->GetWidth(), pointer->GetHeight(), catcher->GetHandOffset());
    return Overlaps(ghost.GetRect(), lens);
}

bool TBaseRoom::Update(float seconds) {
    TGameSpace::Update(seconds);
    if (mController != nullptr) mController->OnFrame(this);
    for (size_t i = 0; i < mObjects.size(); ++i) {
        TObject& object = *mObjects[i];
        const TObjectKind kind = object.GetObjectType();
        if (kind == kKindGhost || kind == kKindInfrared) {
            UpdateLensObject(object, seconds);
        } else {
            object.Update(seconds);
        }
    }
    ItemsList* list = CurrentItemsList();
    if (list != nullptr && !list->GetVisibleItems().empty()) list->Update(seconds);
    mTransientDrawables.Update(seconds);
    return false;
}

void TBaseRoom::Draw() {
    {
        const TClipScope clip(mClipRect);
        for (auto& object : mObjects) {
            if (object->drawLayer != 0) continue;
            if (object->GetObjectType() == kKindGhost && !DrawsGhost(*object)) continue;
            object->Draw(1.0f);
        }
    }
    for (int32_t slot = 0; slot < 2; ++slot) {
        if (DrawObject* effect = GetTransientEffect(slot)) effect->Draw(1.0f);
    }
    mTransientDrawables.Draw();
}

bool TBaseRoom::OnMouseDrag(TSceneMouseEvent& event) {
    for (auto it = mObjects.rbegin(); it != mObjects.rend(); ++it) {
        if ((*it)->OnMouseDrag(event)) return true;
    }
    return false;
}

void TBaseRoom::SetObjectsOffset(int32_t dx, int32_t dy) {
    for (auto& object : mObjects) object->MoveBy(static_cast<float>(dx), static_cast<float>(dy));
}

void TBaseRoom::UpdateHintMarks(bool) {
    // Objects carry no mark of their own: with the switch off, as it always is here,
    // there is nothing to show.
}

// TRoom: visits.

void TRoom::Show() {
    TBaseRoom::Show();
    const int32_t i = mFreeze ? 0 : mShowCount - 1;
    if (mController != nullptr) {
        if (i >= 0 && static_cast<size_t>(i) < mShowTasks.size()) AddTasks(mShowTasks[static_cast<size_t>(i)], nullptr);
        if (i >= 0 && static_cast<size_t>(i) < mShowTasksRemove.size()) {
            RemoveTasks(mShowTasksRemove[static_cast<size_t>(i)], nullptr);
        }
    }
    const int32_t type = GetSpaceType();
    if (type == kSpaceTypeRoom || type == kSpaceTypeItemsRoom) {
        const bool start = mStartMusicNow || (mMusicAfterShowCount > 0 && mShowCount >= mMusicAfterShowCount);
        if (start) {
            if (!mMusic.empty()) GetSoundManager()->PlayMusic(mMusic.front());
        } else if (mStopPrevMusic && SoundManagerExists()) {
            GetSoundManager()->StopMusic();
        }
    } else if (type != kSpaceTypePocket && SoundManagerExists()) {
        GetSoundManager()->StopMusic();
    }
    mHoverText.clear();
    ShowHelpText(Utf8ToUtf16(mHintOnShow), 0.0f);
    UpdateHintMarks(false);
}

void TRoom::Enter() {
    TGameSpace::Enter();
    PassToolsToMinigames();
    mFirstEnterPending = false;
}

int32_t TRoom::Hide() {
    ClosePocket(true);
    mOpenPocket = nullptr;
    mShadow.reset();
    return TBaseRoom::Hide();
}

void TRoom::RunShowActions() {
    const int32_t type = GetSpaceType();
    const bool run = mController != nullptr &&
                     ((type == kSpaceTypeMiniGame && mClosing) || type == kSpaceTypeRoom || type == kSpaceTypePocket ||
                      type == kSpaceTypeItemsRoom);
    bool doneByList = false;
    if (type == kSpaceTypeItemsRoom) {
        ItemsList* list = CurrentItemsList();
        doneByList = list != nullptr && list->UpdateAndCheckDone(0.0f);
        if (!doneByList) {
            if (mController != nullptr) mController->OnSpaceComplete(this);
            return;
        }
    }
    if (run) {
        HandOnSpaceActions(kSpaceOwn, 0);
        ApplySpaceFlagList(0, mSpaceFlags[kSpaceOwn]);
        ApplySpaceStateList(0, mSpaceStates[kSpaceOwn]);
    }
    if (doneByList) GetUserInfo()->AddPair("HO", GetName());
    if (mController != nullptr) mController->OnSpaceComplete(this);
}

bool TRoom::RequestClose(bool keep) {
    if (mOpenPocket != nullptr && !mOpenPocket->RequestClose(keep)) {
        mOpenPocket->RunShowActions();
        return true;
    }
    return keep;
}

bool TRoom::Update(float seconds) {
    TBaseRoom::Update(seconds);
    if (mShadow) mShadow->Update(seconds);
    if (mOpenPocket != nullptr) mOpenPocket->Update(seconds);
    // A closing zoom that ended inside that update has let the pocket go.
    if (mOpenPocket != nullptr && mOpenPocket->WantsClose()) PostRoomCommand("closepocket", 500, false);
    if (mCloseAfterAllToolsTakenUpdate && AllToolsTaken()) {
        mCloseAfterAllToolsTakenUpdate = false;
        if (GetSpaceType() == kSpaceTypePocket) {
            PostRoomCommand("closepocket", 500, false);
        } else {
            PostRoomCommand("goback", 100, false);
        }
    }
    return false;
}

bool TRoom::AllToolsTaken() {
    for (auto it = mObjects.rbegin(); it != mObjects.rend(); ++it) {
        if (!(*it)->AllToolsUsed()) return false;
    }
    for (const TObject* object : mLockedToClose) {
        if (!object->IsLocked()) return false;
    }
    for (auto& pocket : mPockets) {
        if (!pocket->AllToolsTaken()) return false;
    }
    return true;
}

// Drawing.

void TRoom::Draw() {
    const TEffector* zoom = GetOwnEffector();
    std::optional<TViewportScope> scope;
    if (zoom != nullptr && zoom->GetTarget() != nullptr) {
        // The whole space is drawn zoomed about its position.
        scope.emplace(0.0f, 0.0f, 1.0f, 1.0f);
        SetZoomedViewport(DrawObject::GetX(), DrawObject::GetY(), GetScaleX(), GetScaleY());
    }
    TBaseRoom::Draw();
    scope.reset();
    if (mShadow) mShadow->Draw();
    if (mOpenPocket != nullptr) mOpenPocket->Draw();
}

void TRoom::DrawSecondLayer() {
    DrawLayer(1);
    if (mOpenPocket != nullptr) mOpenPocket->DrawSecondLayer();
}

void TRoom::DrawThirdEffect() {
    if (DrawObject* effect = GetTransientEffect(2)) effect->Draw(1.0f);
    for (auto& pocket : mPockets) pocket->DrawThirdEffect();
}

// Input.

bool TRoom::OnClick(TSceneMouseEvent& event) {
    if (mInputBlocked) return false;
    if (mClipRect[2] > 0 && (event.x < mClipRect[0] || event.y < mClipRect[1] || event.x >= mClipRect[0] + mClipRect[2] ||
                             event.y >= mClipRect[1] + mClipRect[3])) {
        return false;
    }
    mHoverText.clear();
    if (mOpenPocket != nullptr) {
        const bool taken = mOpenPocket->OnClick(event);
        mHoverText = mOpenPocket->GetHoverText();
        if (taken) return true;
        PostRoomCommand("undoneclosepocket", 100, false);
        return false;
    }
    TObject* under = ObjectAt(event.x, event.y);
    const bool taken = TGameSpace::OnClick(event);
    if (under != nullptr) under->GetHintText(mHoverText, event);
    return taken;
}

bool TRoom::OnMouseMove(TSceneMouseEvent& event) {
    if (mInputBlocked) return false;
    if (mOpenPocket != nullptr) return mOpenPocket->OnMouseMove(event);
    return TGameSpace::OnMouseMove(event);
}

bool TRoom::OnMouseDown(TSceneMouseEvent& event) {
    if (mInputBlocked) return false;
    bool result = mOpenPocket != nullptr && mOpenPocket->OnMouseDown(event);
    if (!result) result = TGameSpace::OnMouseDown(event);
    if (TObject* under = ObjectAt(event.x, event.y)) under->GetHintText(mHoverText, event);
    return result;
}

TObject* TRoom::ObjectAt(int32_t px, int32_t py) {
    return mOpenPocket != nullptr ? mOpenPocket->ObjectAt(px, py) : TGameSpace::ObjectAt(px, py);
}

TObject* TRoom::HoveredObject() const {
    return mOpenPocket != nullptr ? mOpenPocket->HoveredObject() : TGameSpace::HoveredObject();
}

bool TRoom::GetCursorKind(int32_t px, int32_t py, std::string& name) {
    if (mOpenPocket != nullptr && mOpenPocket->GetCursorKind(px, py, name)) return true;
    return TGameSpace::GetCursorKind(px, py, name);
}

// Pockets.

void TRoom::ShowPocket(TPocket* pocket, int32_t px, int32_t py) {
    if (pocket == nullptr) return;
    mOpenPocket = pocket;
    if (pocket->startX == TPocket::kUnset) pocket->startX = static_cast<float>(px);
    if (pocket->startY == TPocket::kUnset) pocket->startY = static_cast<float>(py);
    pocket->SetOpen(true);
    pocket->Show();
    GetUserInfo()->AddPair("IHelpShown", "WAS_SHOW_POCKET");
    if (pocket->ActivatesShadow()) ShowShadow();
}

bool TRoom::HasShadow() const {
    const TGameSpace* outermost = this;
    while (outermost->GetParentSpace() != nullptr) outermost = outermost->GetParentSpace();
    return IsRoom(outermost) && static_cast<const TRoom*>(outermost)->mShadow != nullptr;
}

void TRoom::ShowShadow() {
    if (mParentSpace != nullptr && HasShadow()) return;
    if (mShadow) return;
    mShadow = std::make_unique<TFaderShadow>(nullptr);
    mShadow->SetStayDark(true);
    mShadow->FadeBetween(0.0f, kShadowAlpha, kShadowFadeSeconds);
}

bool TRoom::ClosePocket(bool all) {
    if (mOpenPocket == nullptr) return false;
    if (mOpenPocket->ClosePocket(all)) return !all;
    TPocket* closing = mOpenPocket;
    closing->SetOpen(false);
    closing->Hide();
    mShadow.reset();
    // A pocket that zooms out stays open until its zoom ends.
    const bool zoomsOut = closing->GetZoom() != nullptr && closing->GetDisappearTime() != 0.0f;
    if (!zoomsOut) mOpenPocket = nullptr;
    if (GetSpaceType() == kSpaceTypePocket && mCloseAfterAllToolsTaken && AllToolsTaken()) {
        PostRoomCommand("closepocket", mOpenPocket != nullptr ? 350 : 150, true);
    }
    return !all;
}

void TRoom::ResetPockets(bool deleteAll) {
    for (auto& pocket : mPockets) pocket->Reset(deleteAll);
    if (!deleteAll) return;
    mOpenPocket = nullptr;
    mPockets.clear();
}

void TRoom::SetObjectsOffset(int32_t dx, int32_t dy) {
    if (dx != 0 || dy != 0) {
        TBaseRoom::SetObjectsOffset(dx, dy);
        return;
    }
    for (auto& pocket : mPockets) pocket->SetObjectsOffset(pocket->x, pocket->y);
}

// Hints.

bool TRoom::UseHint() {
    mHintUsed = true;
    if (mOpenPocket != nullptr) return mOpenPocket->UseHint();
    std::vector<TObject*> candidates;
    CollectHintables(candidates);
    if (candidates.empty()) {
        if (mCanShowBackHint) ShowBackHint();
        mSecondStateFlag = false;
        return mCanShowBackHint;
    }
    for (int32_t slot = 0; slot < 3; ++slot) SetTransientEffect(slot, nullptr);
    for (size_t i = candidates.size() - 1; i > 0; --i) {
        std::swap(candidates[i], candidates[static_cast<size_t>(SceneRand()) % (i + 1)]);
    }
    // One candidate is taken at once: the draw below would divide by zero.
    const size_t count = candidates.size();
    const size_t k = count == 1 ? 0 : static_cast<size_t>(SceneRand()) % (count - 1);
    std::vector<TObject*> takers;
    FindToolTakers(candidates, takers);
    auto hintPoint = [this](const TObject& o) {
        return TPoint{o.GetCenterX() + o.hintPointX + static_cast<int32_t>(GetOffsetX()),
                      o.GetCenterY() + o.hintPointY + static_cast<int32_t>(GetOffsetY())};
    };
    TObject* candidate = candidates[k];
    const TPoint point = hintPoint(*candidate);
    if (takers[k] != nullptr) {
        SetTransientEffect(1, std::make_unique<EffectHint>(point.x, point.y, takers[k]));
    } else {
        int32_t takerIndex = 0;
        int32_t slotIndex = 0;
        TItemsPanel* panel = GetItemsPanel();
        if (FindItemsPanelSlot(takers, takerIndex, slotIndex) && panel != nullptr) {
            const auto& row = panel->HintRow();
            if (slotIndex >= 0 && static_cast<size_t>(slotIndex) < row.size()) {
                const TItemsPanelSlot& slot = row[static_cast<size_t>(slotIndex)];
                SetTransientEffect(2, std::make_unique<EffectHint>(slot.x + slot.w / 2, slot.y + slot.h / 2, nullptr));
            }
        }
    }
    SetTransientEffect(0, std::make_unique<EffectHint>(point.x, point.y, candidate));
    mHintPoint = point;
    PlaySound("hint");
    mSecondStateFlag = true;
    const std::string& room = candidate->GetTransition(kTransitionRoom);
    TGameSpaceRegistry* registry = GetEngineContext().spaceRegistry;
    if (!room.empty() && registry != nullptr) {
        TGameSpace* found = registry->Find(room);
        if (IsRoom(found) && static_cast<TRoom*>(found)->HasHintables()) mSecondStateFlag = false;
    }
    return true;
}

void TRoom::ShowBackHint() {
    SetTransientEffect(0, nullptr);
    SetTransientEffect(1, nullptr);
    TPoint point{mBackHintX, mBackHintY};
    if (mBackHintX == 0 && mBackHintY == 0) {
        const TItemsPanel* panel = GetItemsPanel();
        if (panel == nullptr) return;
        point = TPoint{panel->x + panel->w / 2, panel->y - panel->h / 2};
    }
    SetTransientEffect(0, std::make_unique<TEffectBackHint>(point.x, point.y, "textures/gui/backarrow", kBackHintSeconds));
    PlaySound("hint");
}

void TRoom::UpdateHintMarks(bool on) {
    TBaseRoom::UpdateHintMarks(on);
    for (auto& pocket : mPockets) pocket->UpdateHintMarks(on);
}

void TRoom::DropHintEffects() {
    for (auto& object : mObjects) object->DropHintEffects();
    for (auto& pocket : mPockets) pocket->DropHintEffects();
}

bool TRoom::HasHintables() {
    if (mHintGuard) return false;
    mHintGuard = true;
    std::vector<TObject*> candidates;
    CollectHintables(candidates);
    mHintGuard = false;
    return !candidates.empty();
}

bool TRoom::HasHintsAnywhere() {
    std::vector<const TRoom*> asked;
    return HasHintsAnywhere(asked);
}

// Rooms on a map list each other both ways: each is asked once in a walk.
bool TRoom::HasHintsAnywhere(std::vector<const TRoom*>& asked) {
    asked.push_back(this);
    TGameSpaceRegistry* registry = GetEngineContext().spaceRegistry;
    std::vector<TRoom*> connected;
    if (registry != nullptr) {
        for (const std::string& name : mConnectedRooms) {
            TGameSpace* found = registry->Find(name);
            if (IsRoom(found)) connected.push_back(static_cast<TRoom*>(found));
        }
    }
    std::vector<TObject*> candidates;
    CollectHintables(candidates);
    if (candidates.empty()) return false;
    for (const TObject* candidate : candidates) {
        const std::string& room = candidate->GetTransition(kTransitionRoom);
        TGameSpace* found = room.empty() || registry == nullptr ? nullptr : registry->Find(room);
        if (!IsRoom(found) || !static_cast<TRoom*>(found)->HasHintables()) return true;
    }
    for (TRoom* room : connected) {
        if (std::find(asked.begin(), asked.end(), room) != asked.end()) continue;
        if (room->HasHintsAnywhere(asked)) return true;
    }
    return false;
}

bool TRoom::FindToolTakers(const std::vector<TObject*>& objects, std::vector<TObject*>& takers) {
    takers.assign(objects.size(), nullptr);
    for (size_t i = 0; i < objects.size(); ++i) {
        // What the object hands out, which some other object needs.
        const std::vector<TObjectToolEntry>& entries = objects[i]->GetToolEntries();
        if (entries.empty()) continue;
        const TTool* tool = mGlobalTools ? FindToolById(*mGlobalTools, entries.front().toolName) : nullptr;
        for (auto& object : mObjects) {
            TObject* taker = object->AcceptsTools() && object->WantsTool(tool) ? object.get()
                                                                                : object->FindChildWantingTool(tool);
            if (taker != nullptr) {
                takers[i] = taker;
                break;
            }
        }
    }
    return !takers.empty();
}

bool TRoom::FindItemsPanelSlot(const std::vector<TObject*>& takers, int32_t& takerIndex, int32_t& slotIndex) {
    TItemsPanel* panel = GetItemsPanel();
    if (panel == nullptr || panel->tools == nullptr) return false;
    for (TTool* tool : *panel->tools) {
        if (!tool->IsUsable()) continue;
        for (size_t j = 0; j < takers.size(); ++j) {
            const TObject* taker = takers[j];
            if (taker == nullptr || !taker->AcceptsTools() || !taker->WantsTool(tool)) continue;
            if (panel->FindSlot(tool) == nullptr) {
                takerIndex = static_cast<int32_t>(j);
                slotIndex = panel->ScrollTo(tool);
                return true;
            }
            const auto& row = panel->HintRow();
            for (size_t s = 0; s < row.size(); ++s) {
                if (row[s].tool != tool) continue;
                takerIndex = static_cast<int32_t>(j);
                slotIndex = static_cast<int32_t>(s);
                return true;
            }
            return false;
        }
    }
    return false;
}
