/*
 * Implements the node of the scene's object tree: placing, drawing, hit testing, counting clicks,
 * tools and hints. State such as position, scale, alpha and angle lives in the object, and
 * PlaceImage copies it to the image on each update, refresh or texture load. Most operations
 * handle the object itself and then recurse into the children it owns. HitTest leaves its outcome
 * in the object, where LastHitResult and GetHitChild read it, so it has to run before them.
 */
#include "scene/objects/object.h"

#include <algorithm>
#include <cmath>

#include "core/global_context.h"
#include "gfx/texture.h"
#include "scene/clip_scope.h"
#include "scene/effector.h"
#include "scene/executer.h"
#include "scene/game_space.h"
#include "scene/hint_effects.h"
#include "scene/object_listener.h"
#include "scene/objects/object_class_support.h"
#include "scene/scene_mouse_event.h"
#include "scene/scene_profile.h"
#include "scene/tool.h"

TObject::TObject() = default;

TObject::~TObject() {
    // A tool taken from the object no longer points at it.
    for (const auto& tool : SceneTools()) {
        if (tool->sourceObject == this) tool->sourceObject = nullptr;
    }
    ReleaseAll();
}

// Geometry.

float TObject::GetOwnerOffsetX() const { return mOwner != nullptr && !skipOwnerOffset ? mOwner->GetOffsetX() : 0.0f; }

float TObject::GetOwnerOffsetY() const { return mOwner != nullptr && !skipOwnerOffset ? mOwner->GetOffsetY() : 0.0f; }

// The draw type decides which point the base position fixes. Types 1 and 4 centre the object on
// it: base 100, width 40 and scale 0.5 give 90. Type 2 keeps the unscaled right edge in place: the
// same numbers give 120, and the edge stays at 140. Type 5 is used as it stands, without any
// offset.
float TObject::GetScreenX() const {
    if (drawType == 5) return mBaseX;
    const float w = static_cast<float>(mImage ? mImage->GetWidth() : static_cast<int32_t>(mWidth));
    float x = mBaseX;
    if (drawType == 1 || drawType == 4) {
        x = mBaseX - mScaleX * w * 0.5f;
    } else if (drawType == 2) {
        const float own = static_cast<float>(static_cast<int32_t>(mWidth));
        x = own + mBaseX - mScaleX * own;
    }
    if (tcx != 0 || tcy != 0) x += static_cast<float>(tcx);
    return x + GetOwnerOffsetX();
}

// Type 1 is centred here too, while types 2 and 4 stand on the base line: base 100, height 40 and
// scale 0.5 give 80.
float TObject::GetScreenY() const {
    if (drawType == 5) return mBaseY;
    const float h = static_cast<float>(mImage ? mImage->GetHeight() : static_cast<int32_t>(mHeight));
    float y = mBaseY;
    if (drawType == 1) {
        y = mBaseY - mScaleY * h * 0.5f;
    } else if (drawType == 2 || drawType == 4) {
        y = mBaseY - mScaleY * h;
    }
    if (tcx != 0 || tcy != 0) y += static_cast<float>(tcy);
    return y + GetOwnerOffsetY();
}

// Works in base coordinates, leaving out scale, rotation centre and owner offset.
int32_t TObject::GetCenterX() const {
    return drawType == 1 ? static_cast<int32_t>(mBaseX) : static_cast<int32_t>(mBaseX + mWidth * 0.5f);
}

int32_t TObject::GetCenterY() const {
    return drawType == 1 ? static_cast<int32_t>(mBaseY) : static_cast<int32_t>(mBaseY + mHeight * 0.5f);
}

TFloatRect TObject::GetRect() const { return TFloatRect{GetScreenX(), GetScreenY(), mWidth, mHeight}; }

void TObject::SetPosition(float x, float y, bool moveChildren) {
    // Children hold positions of their own, not relative ones, so they move by the difference,
    // which must be taken before the base is overwritten: a parent going from 10 to 15 takes a
    // child from 40 to 45.
    const float dx = x - mBaseX;
    const float dy = y - mBaseY;
    mBaseX = x;
    mBaseY = y;
    if (mImage) mImage->SetPosition(GetScreenX(), GetScreenY(), false);
    if (!moveChildren) return;
    for (auto& child : mChildren) child->SetPosition(child->GetBaseX() + dx, child->GetBaseY() + dy, true);
}

void TObject::MoveBy(float dx, float dy) {
    // The children are left out here because the loop below moves them through their own MoveBy,
    // which also renews their start positions; moving them in both places would double the shift.
    SetPosition(mBaseX + dx, mBaseY + dy, false);
    startScreenX = static_cast<int32_t>(GetScreenX());
    startScreenY = static_cast<int32_t>(GetScreenY());
    for (auto& child : mChildren) child->MoveBy(dx, dy);
}

void TObject::SetVisible(bool visible) {
    mVisible = visible;
    // IsHintDue refuses a hidden object, so a running effect has to go as well.
    if (!visible) mHintEffect.reset();
}

void TObject::SetAlpha(float alpha) {
    // Written as a negated range test so that NaN is refused too; a refused value leaves the old
    // alpha in place.
    if (!(alpha >= 0.0f && alpha <= 1.0f)) return;
    mAlpha = alpha;
    if (mImage) mImage->SetAlphaValue(alpha);
}

void TObject::SetCentred() {
    // A second call must not shift the base again. For an object placed by its top left corner,
    // base 100, width 40 and scale 1 become a centre of 120, and the picture stays where it was.
    if (drawType == 1) return;
    drawType = 1;
    mBaseX += mWidth * 0.5f * mScaleX;
    mBaseY += mHeight * 0.5f * mScaleY;
}

void TObject::SetOffset(int32_t x, int32_t y) {
    tcx = x;
    tcy = y;
}

// Textures, update and drawing.

void TObject::ApplyFrame() {
    if (!mImage || mFrameMode == 0 || mCurrentFrame < 0 || static_cast<size_t>(mCurrentFrame) >= mFrames.size()) {
        return;
    }
    // A copy is clamped, so the stored frame stays whole for a larger sheet loaded later.
    TIntRect r = mFrames[static_cast<size_t>(mCurrentFrame)];
    // A sheet smaller than its frames shows what it has of them, never pixels beyond it.
    if (const TTextureHandle texture = mImage->GetTexture()) {
        const int32_t w = static_cast<int32_t>(texture->GetWidth());
        const int32_t h = static_cast<int32_t>(texture->GetHeight());
        // Each far edge is clamped from the near edge already clamped, so a size cannot go
        // negative: on a sheet 100 wide, a frame from 80 to 160 shows 80 to 100, and one from 120
        // to 160 has no width.
        r.left = std::clamp(r.left, 0, w);
        r.right = std::clamp(r.right, r.left, w);
        r.top = std::clamp(r.top, 0, h);
        r.bottom = std::clamp(r.bottom, r.top, h);
    }
    mImage->GetParams().SetSourceRect(static_cast<float>(r.left), static_cast<float>(r.top),
                                      static_cast<float>(r.right - r.left), static_cast<float>(r.bottom - r.top));
}

void TObject::PlaceImage() {
    // Everything below overwrites what was set on the image directly, so a subclass that changes
    // its image has to do it after the base call.
    if (dummy || !mImage) return;
    if (tcx != 0 || tcy != 0) mImage->SetCustomCenter(static_cast<float>(tcx), static_cast<float>(tcy));
    mImage->GetParams().blendMode = blendMode == 2 ? kBlendAdd : blendMode == 3 ? kBlendModulate : kBlendAlpha;
    mImage->SetScaleXY(mScaleX, mScaleY);
    mImage->SetAlphaValue(mAlpha);
    mImage->SetAngle(mAngle);
    mImage->SetPosition(GetScreenX(), GetScreenY(), false);
    ApplyFrame();
}

void TObject::LoadTextures() {
    mImage = std::make_unique<StaticImage>();
    // The option is global, so it is borrowed for this one load and put back before the children
    // load with their own.
    const bool colourCopy = gGlobalContext.textureOption;
    gGlobalContext.textureOption = keepColorCopy;
    TextureAlphaCopy = !boundsOnly;
    mImage->Load(mImageName);
    TextureAlphaCopy = true;
    gGlobalContext.textureOption = colourCopy;
    // A size that is already set wins, each dimension by itself: width 50 and height 0 with a
    // picture of 80 by 60 give 50 by 60.
    if (mWidth == 0.0f && mImage->GetWidth() > 0) mWidth = static_cast<float>(mImage->GetWidth());
    if (mHeight == 0.0f && mImage->GetHeight() > 0) mHeight = static_cast<float>(mImage->GetHeight());
    ApplyFrame();
    for (auto& child : mChildren) child->LoadTextures();
    PlaceImage();
    for (auto& child : mChildren) child->PlaceImage();
}

void TObject::UnloadTextures() {
    // The width and height stay, so rectangle tests still work without the picture, while pixel
    // tests then fail.
    mImage.reset();
    for (auto& child : mChildren) child->UnloadTextures();
}

void TObject::Refresh() {
    PlaceImage();
    if (IsHintDue()) CreateHintEffect();
    for (auto& child : mChildren) child->Refresh();
}

void TObject::HintRect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const {
    // Plain base coordinates are used, without scale or owner offset.
    x1 = static_cast<int32_t>(mBaseX);
    y1 = static_cast<int32_t>(mBaseY);
    x2 = x1 + static_cast<int32_t>(mWidth);
    y2 = y1 + static_cast<int32_t>(mHeight);
}

// Hidden and locked objects are updated too, since neither flag is tested here. The children's
// results are dropped.
bool TObject::Update(float seconds) {
    if (clickDelayTimer > 0.0f) clickDelayTimer -= seconds;
    if (IsHintDue()) CreateHintEffect();
    UpdateSparkle(seconds);
    if (mHintEffect && mHintEffect->Update(seconds)) mHintEffect.reset();
    if (mClickExecuter != nullptr) mClickExecuter->Update(*this, seconds);
    if (mBoundEffector != nullptr) mBoundEffector->Update(seconds);
    if (mFrameMode != 0 && !mFrames.empty()) {
        frameTimer += seconds;
        if (frameTimer >= mFrameDelay) {
            // The surplus time is dropped and at most one frame passes per update: with a delay of
            // 0.1, an update of 0.35 seconds moves on one frame.
            frameTimer = 0.0f;
            ++mCurrentFrame;
            const int32_t count = static_cast<int32_t>(mFrames.size());
            // Mode 1 goes round and the other modes hold the last frame: with 4 frames, index 4
            // becomes 0 or 3.
            if (mCurrentFrame >= count) mCurrentFrame = mFrameMode == 1 ? 0 : count - 1;
        }
    }
    // Placed after the executer and the effector, so that whatever they change in the object
    // reaches the image in the same update.
    PlaceImage();
    for (auto& child : mChildren) child->Update(seconds);
    return false;
}

void TObject::Draw(float alpha) {
    // A hidden object hides its whole subtree, whatever the children's own flags say.
    if (!mVisible) return;
    if (drawChildrenFirst) {
        for (auto& child : mChildren) child->Draw(alpha);
        DrawSelf(alpha);
        return;
    }
    DrawSelf(alpha);
    for (auto& child : mChildren) child->Draw(alpha);
}

void TObject::DrawSelf(float alpha) {
    // The clip lasts for this call, so it covers the object's picture and hint effect but not its
    // children.
    const TClipScope clip(mClipRect);
    if (!dummy && mImage) mImage->Draw(alpha);
    if (mHintEffect) mHintEffect->Draw(1.0f);
}

// Hit testing.

bool TObject::HitTestSelf(int32_t x, int32_t y) {
    // The rectangle of a bounds-only object answers for it also while it is hidden.
    if ((!mVisible && !boundsOnly) || mAlpha <= 0.0f) return false;
    // Turned, the point is taken back into the image's pixels round its rotation centre.
    if (mAngle != 0.0f) return mImage && ImageHitAt(*mImage, x, y);
    const float sx = GetScreenX();
    const float sy = GetScreenY();
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    // The left and top edges belong to the object, the right and bottom ones do not: at 100 with
    // width 40 and scale 0.5 it covers 100 to 119.
    const bool inside = sx <= fx && fx < sx + mScaleX * mWidth && sy <= fy && fy < sy + mScaleY * mHeight;
    if (boundsOnly || hitThreshold == 0 || !inside) return inside;
    if (!mImage || mScaleX == 0.0f || mScaleY == 0.0f) return false;
    // The scale is undone to reach the picture's own pixels: 10 to the right of the edge at scale
    // 0.5 is column 20.
    const int32_t u = static_cast<int32_t>(static_cast<float>(x - static_cast<int32_t>(sx)) / mScaleX);
    const int32_t v = static_cast<int32_t>(static_cast<float>(y - static_cast<int32_t>(sy)) / mScaleY);
    return mImage->HitTestAlpha(u, v, hitThreshold);
}

bool TObject::HitTest(int32_t x, int32_t y, bool forClick) {
    // The results of the previous test are cleared before any early return, so a refused test
    // leaves no old hit behind.
    mHitChild = nullptr;
    lastOwnHit = false;
    if (!boundsOnly && !mVisible) return false;
    if (forClick && mLocked) return false;
    lastOwnHit = HitTestSelf(x, y);
    if (lastOwnHit) return true;
    // The object's own hit comes before its children's, and these are tried from the last, which
    // is drawn on top of its siblings.
    for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
        if ((*it)->HitTest(x, y, forClick)) {
            mHitChild = (*it)->GetHitChild();
            return true;
        }
    }
    return false;
}

// The coordinates are ignored: this repeats the answer of the last HitTest about the object
// itself, with visibility and lock checked afresh. A hit on a child does not count.
bool TObject::LastHitResult(int32_t, int32_t, bool forClick) {
    if (!boundsOnly && !mVisible) return false;
    if (forClick && mLocked) return false;
    return lastOwnHit;
}

TObject* TObject::FindChildAt(int32_t x, int32_t y, bool forClick) {
    // The search runs forwards, so of overlapping siblings the first wins, unlike in HitTest, and
    // a deeper descendant is preferred to the child that holds it.
    for (auto& child : mChildren) {
        if (TObject* found = child->FindChildAt(x, y, forClick)) return found;
        if (child->HitTest(x, y, forClick)) return child.get();
    }
    return nullptr;
}

TObject* TObject::GetHitChild() {
    // Follows the chain of hit children down to its end; without a hit child the result is the
    // object itself, so it is not null.
    TObject* object = this;
    while (object->mHitChild != nullptr) object = object->mHitChild;
    return object;
}

// Counters.

bool TObject::AdvanceCounter(int32_t& counter, int32_t limit) {
    // Counters start at -1, so a limit of 3 allows three steps, to 0, 1 and 2, and then refuses. A
    // limit of 0 refuses at once.
    if (counter >= limit - 1) return false;
    ++counter;
    return true;
}

bool TObject::IsLastAllowedClick() const {
    // The tool list decides which counter matters. This is true as soon as the counter stands at
    // its last value, the exact opposite of HasClicksLeft.
    return mToolList.empty() ? clickCounter >= clickLimit - 1 : toolClickCounter >= toolClickLimit - 1;
}

void TObject::ExhaustClicks() {
    if (mToolList.empty()) {
        // This is one above the last value counting can reach, so AdvanceCounter and HasClicksLeft
        // both refuse from here on.
        clickCounter = clickLimit;
    } else {
        toolClickCounter = toolClickLimit;
    }
}

bool TObject::HasClicksLeft() const {
    return mToolList.empty() ? clickCounter < clickLimit - 1 : toolClickCounter < toolClickLimit - 1;
}

// Tree.

void TObject::AddChild(TObject* child) {
    // The child is owned from here on, so one already anywhere in the subtree is refused, as two
    // owners would delete it twice. A refused child remains the caller's.
    if (child == nullptr || child == this || ContainsObject(child)) return;
    mChildren.emplace_back(child);
}

bool TObject::RemoveChild(TObject* child) {
    for (auto it = mChildren.begin(); it != mChildren.end(); ++it) {
        if (it->get() == child) {
            // The caller takes the object over.
            it->release();
            mChildren.erase(it);
            return true;
        }
    }
    // Not a direct child, so each subtree is searched; false means that nothing was removed and
    // ownership has not changed.
    for (auto& c : mChildren) {
        if (c->RemoveChild(child)) return true;
    }
    return false;
}

std::vector<TObject*> TRecordedObjects::Of(const std::vector<std::unique_ptr<TObject>>& owned) const {
    // Once frozen, the list no longer follows children being added or removed. It holds plain
    // pointers and keeps no object alive.
    if (mFrozen) return mFrozenList;
    std::vector<TObject*> objects;
    objects.reserve(owned.size());
    for (const auto& object : owned) objects.push_back(object.get());
    return objects;
}

void TRecordedObjects::Freeze(const std::vector<std::unique_ptr<TObject>>& owned) {
    if (mFrozen) return;
    // The list must be taken before the flag is set, because Of would otherwise return the still
    // empty frozen list. A later call changes nothing until Clear.
    mFrozenList = Of(owned);
    mFrozen = true;
}

void TRecordedObjects::Clear() {
    mFrozen = false;
    mFrozenList.clear();
}

bool TObject::ContainsObject(const TObject* object) const {
    // The object does not count as part of itself.
    for (const auto& child : mChildren) {
        if (child.get() == object || child->ContainsObject(object)) return true;
    }
    return false;
}

TObject* TObject::FindParentOf(const TObject* object) {
    // All direct children are compared before any subtree is searched; null means that the object
    // is not below this one.
    for (auto& child : mChildren) {
        if (child.get() == object) return this;
    }
    for (auto& child : mChildren) {
        if (TObject* parent = child->FindParentOf(object)) return parent;
    }
    return nullptr;
}

TObject* TObject::FindChildById(const std::string& id) {
    // Depth first: with duplicate names, a match inside an earlier child comes before a later
    // sibling.
    for (auto& child : mChildren) {
        if (child->GetName() == id) return child.get();
        if (TObject* found = child->FindChildById(id)) return found;
    }
    return nullptr;
}

void TObject::SetListener(TObjectListener* listener) {
    mListener = listener;
    // The listener reaches the children present now; AddChild does not hand it on.
    for (auto& child : mChildren) child->SetListener(listener);
}

TGameSpace* TObject::GetRootOwner() const {
    TGameSpace* space = mOwner;
    while (space != nullptr && space->GetParentSpace() != nullptr) space = space->GetParentSpace();
    return space;
}

std::string TObject::GetFullName() const { return mOwner != nullptr ? mOwner->SpacePath() + "." + mName : mName; }

const std::string& TObject::GetStateKey() {
    // The key is built once and kept, so a later change of name or owner does not alter the key
    // the state is filed under.
    if (mStateKey.empty()) mStateKey = GetFullName();
    return mStateKey;
}

void TObject::BindEffector(TEffector* effector) {
    if (effector == nullptr) return;
    // A matching object keeps the effector from its own children, but its siblings are still
    // offered it; if several match, the effector's target is the last one.
    if (effector->GetName() == mEffectorName) {
        mBoundEffector = effector;
        effector->SetTarget(this);
        return;
    }
    for (auto& child : mChildren) child->BindEffector(effector);
}

void TObject::StartEffector() {
    if (mBoundEffector != nullptr) mBoundEffector->Start();
}

void TObject::StopEffector() {
    if (mBoundEffector != nullptr) mBoundEffector->Stop();
}

void TObject::ReleaseAll() {
    mHintEffect.reset();
    mImage.reset();
    // This may point at a child about to be destroyed, as may the recorded list, so both are
    // cleared first.
    mHitChild = nullptr;
    mRecordChildren.Clear();
    // Children go one by one, each through its own destructor; a child's destructor may
    // still look at this list.
    while (!mChildren.empty()) {
        // The child is moved out before it is destroyed, so the list no longer holds it while its
        // destructor runs.
        std::unique_ptr<TObject> child = std::move(mChildren.back());
        mChildren.pop_back();
    }
}

bool TObject::SavesPosition() const { return !mEffectorName.empty() || moveable; }

// Notices passed down the tree.

void TObject::NoticeA(int32_t value) {
    // The four notices do nothing here but travel down, so an override that does not call the base
    // cuts off its subtree.
    for (auto& child : mChildren) child->NoticeA(value);
}

void TObject::NoticeB(int32_t value) {
    for (auto& child : mChildren) child->NoticeB(value);
}

void TObject::BroadcastA(int32_t value) {
    for (auto& child : mChildren) child->BroadcastA(value);
}

void TObject::BroadcastB(int32_t value) {
    for (auto& child : mChildren) child->BroadcastB(value);
}

void TObject::OnHide() {
    for (auto& child : mChildren) child->OnHide();
}

void TObject::Reset() {
    mVisible = true;
    // -1 means that nothing has been counted yet. The lock and the children are left as they are.
    clickCounter = -1;
    toolClickCounter = -1;
}

void TObject::Lock() {
    mHintEffect.reset();
    mLocked = true;
}

void TObject::OnEnterRoom() {
    // The children enter first, so they are ready when the object's own activation runs at the
    // end.
    for (auto& child : mChildren) child->OnEnterRoom();
    if (tcx != 0 || tcy != 0) {
        // The base gives up the offset that the screen position adds back: base 100 with an offset
        // of 10 becomes 90 and is still shown at 100.
        mBaseX -= static_cast<float>(tcx);
        mBaseY -= static_cast<float>(tcy);
    }
    if (mActive) Activate();
}

// Tools.

bool TObject::AcceptsTools() const { return !mToolList.empty() || !mPocketTools.empty() || !mMinigameTools.empty(); }

bool TObject::OpensPocketWithTool(const TTool* tool) const {
    return tool != nullptr && NameListHas(mPocketTools, tool->GetActiveId());
}

bool TObject::OpensMinigameWithTool(const TTool* tool) const {
    return tool != nullptr && NameListHas(mMinigameTools, tool->GetActiveId());
}

TObject* TObject::FindChildWantingTool(const TTool* tool) {
    for (auto& child : mChildren) {
        // A child is asked before its own descendants; the object itself is not asked.
        if (child->WantsTool(tool)) return child.get();
        if (TObject* found = child->FindChildWantingTool(tool)) return found;
    }
    return nullptr;
}

TObject* TObject::FindObjectTakingTool(const std::string& toolId) {
    if (NameListHas(mToolList, toolId)) return this;
    for (auto& child : mChildren) {
        // The answer is the direct child through which the tool is reached, not the descendant
        // that lists it.
        if (child->FindObjectTakingTool(toolId) != nullptr) return child.get();
    }
    return nullptr;
}

bool TObject::HasUsedToolEntry(const std::string& toolName) const {
    for (const auto* list : {&mToolEntries, &mEventToolEntries}) {
        for (const TObjectToolEntry& entry : *list) {
            if (entry.used && entry.toolName == toolName) return true;
        }
    }
    return std::any_of(mChildren.begin(), mChildren.end(),
                       [&](const std::unique_ptr<TObject>& child) { return child->HasUsedToolEntry(toolName); });
}

bool TObject::AllToolsUsed() const {
    for (const auto* list : {&mToolEntries, &mEventToolEntries}) {
        for (const TObjectToolEntry& entry : *list) {
            // One unused entry anywhere in the subtree is enough for false; an object without
            // entries counts as used up.
            if (!entry.used) return false;
        }
    }
    return std::all_of(mChildren.begin(), mChildren.end(),
                       [](const std::unique_ptr<TObject>& child) { return child->AllToolsUsed(); });
}

bool TObject::MarkToolUsed(int32_t index, std::vector<TObjectToolEntry>& entries) {
    if (entries.empty() || index < 0 || static_cast<size_t>(index) >= entries.size()) return false;
    TObjectToolEntry& entry = entries[static_cast<size_t>(index)];
    entry.used = true;
    std::vector<TObjectToolEntry> taken;
    // The copy is made after the entry is marked, so the listener receives it as used. Entries of
    // other modes are marked and reported as a click, but not handed over as taken.
    if (entry.mode == 0) taken.push_back(entry);
    AddUsedToolEntry(entry);
    if (mListener != nullptr) {
        if (!taken.empty()) mListener->OnToolsTaken(taken, this, 0.1f);
        mListener->OnObjectClicked(this);
    }
    return true;
}

std::string TObject::GetWrongToolText(const TTool* tool) {
    // For this kind of tool the text is empty and the wrong-tool flag stays set; in the other
    // cases asking for the text clears the flag.
    if (tool != nullptr && tool->GetKind() == kToolKindGhostCatcher) return std::string();
    wrongTool = false;
    return "WrongTool1";
}

// Hints. They come from the scene profile, which this game never has.

bool TObject::IsHintDue() const {
    const THopaBaseUserInfo* profile = GetHopaUserInfo();
    if (profile == nullptr || !profile->hintEffectOn) return false;
    // The last test keeps Update and Refresh from replacing an effect that is still running.
    return mVisible && !mLocked && (!mTransitions[kTransitionRoomXo].empty() || canRunXoEffect) && !mHintEffect;
}

bool TObject::HintsEnabled() const {
    const THopaBaseUserInfo* profile = GetHopaUserInfo();
    return profile != nullptr && profile->hintPeriod > 0;
}

void TObject::CreateHintEffect() {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    HintRect(x1, y1, x2, y2);
    mHintEffect = std::make_unique<TEffectRoomXoHint>(x1, y1, x2, y2);
}

void TObject::DropHintEffects() {
    mHintEffect.reset();
    for (auto& child : mChildren) child->DropHintEffects();
}

bool TObject::IsDecoration() const {
    // A plain object that leads nowhere and hands out no tools; the tools it accepts and its
    // children are not considered.
    return GetObjectType() == kKindObject && !dummy && mTransitions[kTransitionMinigame].empty() &&
           mTransitions[kTransitionPocket].empty() && mTransitions[kTransitionDialog].empty() &&
           mTransitions[kTransitionDialog2].empty() && mTransitions[kTransitionRoomXo].empty() &&
           mToolEntries.empty();
}

void TObject::SetHintMode(const std::string& text) {
    // Any other text leaves the mode unchanged.
    if (text == "show_hint") {
        hintMode = 2;
    } else if (text == "no_hint") {
        hintMode = 1;
    } else if (text == "default") {
        hintMode = 0;
    }
}
