/*
 * Lets places exchange their pictures or shown children and judges when a puzzle is solved.
 * MarkToolUsed puts the shown picture on the held tool; OnClick on another place finds the origin
 * through the tool's sourceObject and exchanges the two. The handle's AllSet then asks each of its
 * places IsSet and calls MarkSet on those that are. Item places are judged right after the
 * exchange, picture places when the slide ends. Places reach their handle through mHandle, which
 * the handle's Refresh must set first.
 */
#include "scene/objects/places_object.h"

#include <cmath>
#include <utility>

#include "audio/shared_ops.h"
#include "data/buffer.h"
#include "data/saturate.h"
#include "data/xml.h"
#include "scene/game_space.h"
#include "scene/objects/object_attributes.h"
#include "scene/objects/object_class_support.h"
#include "scene/scene_mouse_event.h"
#include "scene/scene_paths.h"
#include "scene/tool.h"

namespace {
constexpr float kDefaultMovingTime = 0.001f;

// Drops the fraction towards zero, so 12.7 becomes 12 and pictures stand on whole pixels.
float Whole(float value) { return static_cast<float>(TruncToInt32(value)); }
}  // namespace

// What both places share.

void TPlacesBase::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TPlacesBase> kAttributes[] = {
        {"lock_after_set", "", false, &TPlacesBase::mLockAfterSet},
        {"soundtake", "", "", &TPlacesBase::mTakeSound},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    // A repeated load starts from a clean state. The handle pointer is cleared too, and stays null
    // until the handle's Refresh binds the place again.
    mSetPicture = StaticImage();
    ReadImageElement(textureFolder, element, mSetPicture, "set picture");
    mSetPicture.SetVisible(false);
    mTaken = false;
    mForced = false;
    mDone = false;
    mSlide = TPointTween();
    mHandle = nullptr;
}

void TPlacesBase::LoadTextures() {
    TObject::LoadTextures();
    LoadImageTexture(mSetPicture);
}

void TPlacesBase::UnloadTextures() {
    TObject::UnloadTextures();
    mSetPicture.ReleaseTexture();
}

void TPlacesBase::Draw(float) {
    TObject::Draw(1.0f);
    if (mVisible) mSetPicture.Draw(1.0f);
}

// Only the flag changes here; the handle learns of it the next time AllSet runs.
void TPlacesBase::Activate(int32_t, int32_t, int32_t) { mForced = true; }

void TPlacesBase::Unlock() {
    // Without this test, unlocking the handle, which unlocks all its children, would reopen places
    // that are already solved.
    if (mDone && mLockAfterSet) return;
    mLocked = false;
}

bool TPlacesBase::MarkToolUsed(int32_t index, std::vector<TObjectToolEntry>& entries) {
    // When the base refuses the entry, nothing is played or taken, and index is not used to reach
    // into entries.
    if (!TObject::MarkToolUsed(index, entries)) return false;
    PlayRootSound(mTakeSound);
    if (TTool* tool = FindToolById(SceneTools(), entries[static_cast<size_t>(index)].toolName)) {
        if (StaticImage* pointer = tool->GetPointerImage()) pointer->Load(ShownPictureName());
    }
    mTaken = true;
    return true;
}

void TPlacesBase::MarkSet() {
    // AllSet calls this for every set place each time it runs, so mDone keeps the locking and the
    // placing of the picture to the first call.
    if (mDone) return;
    mDone = true;
    if (!mLockAfterSet) return;
    Lock();
    PlaceSetPicture();
    mSetPicture.SetVisible(true);
}

// MarkSet returns early for a place restored as done, so the lock and the set picture are brought
// back here instead.
void TPlacesBase::RestoreSetLook() {
    if (!mDone || !mLockAfterSet) return;
    mLocked = true;
    mSetPicture.SetPosition(Whole(GetScreenX()), Whole(GetScreenY()), true);
    mSetPicture.SetVisible(true);
}

// A place without a handle uses the default, so StartSlide works for it as well.
float TPlacesBase::MovingTime() const { return mHandle != nullptr ? mHandle->GetMovingTime() : kDefaultMovingTime; }

// A place showing its own picture.

void TPlacesObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TPlacesBase::LoadFromXml(element, textureFolder);
    // Named by the rule that names the place's own picture, so the two compare.
    mNeededPicture = ObjectImageName(textureFolder, XmlAttrBool(element, "udf", true),
                                     SafeAssetName(XmlAttrString(element, "needed_image", ""), "needed picture"));
}

bool TPlacesObject::IsSet() const { return mForced || mImageName == mNeededPicture; }

void TPlacesObject::PlaceSetPicture() {
    // The set picture goes where the place's image stands at this moment; the place's own screen
    // position serves only when there is no image.
    const float x = mImage ? mImage->GetX() : GetScreenX();
    const float y = mImage ? mImage->GetY() : GetScreenY();
    mSetPicture.SetPosition(Whole(x), Whole(y), false);
}

bool TPlacesObject::OnClick(TSceneMouseEvent& event) {
    if (mLocked) return false;
    if (event.kind == kSceneMouseClick && event.tool != nullptr && HitTestSelf(event.x, event.y)) {
        PlaySoundIfNamed(mToolSound);
        // The cast gives null when the tool came from something other than a picture place, and
        // then nothing is exchanged.
        if (auto* source = dynamic_cast<TPlacesObject*>(event.tool->sourceObject)) Swap(*source);
    }
    return TObject::OnClick(event);
}

// The picture from the other place snaps into position here at once. The one given away still
// stands at this place when StartSlide runs on the other, and that is where its slide begins.
// Applied to the place it came from, the item simply returns and mTaken is cleared.
void TPlacesObject::Swap(TPlacesObject& other) {
    std::swap(mImage, other.mImage);
    std::swap(mImageName, other.mImageName);
    if (mImage) mImage->SetPosition(Whole(GetScreenX()), Whole(GetScreenY()), false);
    other.StartSlide();
    other.mTaken = false;
}

void TPlacesObject::StartSlide() {
    if (!mImage) return;
    const float fromX = Whole(mImage->GetX());
    const float fromY = Whole(mImage->GetY());
    const float toX = Whole(GetScreenX());
    const float toY = Whole(GetScreenY());
    const float distance = std::hypot(toX - fromX, toY - fromY);
    // The time grows with the distance, so the pace is the same for near and far places: a move of
    // 30 by 40 pixels is 50 long and takes 50 * 0.001 = 0.05 at the default moving time.
    mSlide.StartSegment(fromX, fromY, toX, toY, distance * MovingTime(), 0.0f, 0, false);
}

bool TPlacesObject::Update(float seconds) {
    TObject::Update(seconds);
    if (!mSlide.active) return false;
    const bool finished = mSlide.Update(seconds);
    if (mImage) mImage->SetPosition(mSlide.currentX, mSlide.currentY, false);
    // The handle is judged only now, so event 0 waits until the picture has arrived. The lock is
    // tested before AllSet, so a locked handle marks no places here.
    if (finished && mHandle != nullptr && !mHandle->IsLocked() && mHandle->AllSet()) mHandle->FireEvent(0);
    return false;
}

void TPlacesObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteString(mImageName);
    buffer.WriteByte(mForced ? 1 : 0);
    buffer.WriteByte(mDone ? 1 : 0);
    buffer.WriteByte(mVisible ? 1 : 0);
    buffer.WriteByte(mTaken ? 1 : 0);
}

void TPlacesObject::RestoreState(TBaseBuffer& buffer) {
    TObject::RestoreState(buffer);
    // The fields must be read in the order SaveState writes them. The last byte, taken, has to be
    // consumed even though mTaken itself is always cleared.
    mImageName = SafeAssetName(buffer.ReadString(), "place picture");
    mForced = buffer.ReadByte() != 0;
    mDone = buffer.ReadByte() != 0;
    mVisible = buffer.ReadByte() != 0;
    // An item that was in the player's hand when the record was made is back in its place.
    if (buffer.ReadByte() != 0) mVisible = true;
    mTaken = false;
    mSlide = TPointTween();
    RestoreSetLook();
}

// A place showing one of its children.

void TPlacesItemsObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TPlacesBase::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TPlacesItemsObject> kAttributes[] = {
        {"index", "", 0, &TPlacesItemsObject::mIndex},
        {"correctindex", "", 0, &TPlacesItemsObject::mCorrectIndex},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    boundsOnly = true;
}

bool TPlacesItemsObject::IsSet() const { return mForced || mIndex == mCorrectIndex; }

std::string TPlacesItemsObject::ShownPictureName() const {
    // An index outside the children gives an empty name instead of reaching past the list.
    if (mIndex < 0 || static_cast<size_t>(mIndex) >= mChildren.size()) return std::string();
    return mChildren[static_cast<size_t>(mIndex)]->GetImageName();
}

// With three children and n = 1, children 0 and 2 are hidden and child 1 lends its position and
// size. An n outside the list hides them all and leaves the rectangle as it was. MarkSet comes
// last because PlaceSetPicture reads the position set here.
void TPlacesItemsObject::SetIndex(int32_t n) {
    mIndex = n;
    for (size_t i = 0; i < mChildren.size(); ++i) mChildren[i]->SetVisible(static_cast<int32_t>(i) == n);
    if (n >= 0 && static_cast<size_t>(n) < mChildren.size()) {
        const TObject& shown = *mChildren[static_cast<size_t>(n)];
        SetPosition(shown.GetBaseX(), shown.GetBaseY(), false);
        mWidth = static_cast<float>(shown.GetWidth());
        mHeight = static_cast<float>(shown.GetHeight());
    }
    if (n == mCorrectIndex) MarkSet();
}

void TPlacesItemsObject::PlaceSetPicture() {
    mSetPicture.SetPosition(Whole(GetScreenX()), Whole(GetScreenY()), drawType == 1);
}

void TPlacesItemsObject::Refresh() {
    TObject::Refresh();
    SetIndex(mIndex);
}

bool TPlacesItemsObject::OnClick(TSceneMouseEvent& event) {
    if (mLocked || !mVisible) return false;
    if (event.kind == kSceneMouseClick && event.tool != nullptr && HitTestSelf(event.x, event.y)) {
        auto* source = dynamic_cast<TPlacesItemsObject*>(event.tool->sourceObject);
        if (source != nullptr && source != this) {
            PlayRootSound(mToolSound);
            // The first SetIndex overwrites mIndex, so the old value is kept for the other place:
            // with 0 here and 2 there, this place ends at 2 and the source at 0. Both must be
            // changed before CheckAll judges them.
            const int32_t mine = mIndex;
            SetIndex(source->mIndex);
            source->SetIndex(mine);
            if (mHandle != nullptr) mHandle->CheckAll();
        }
    }
    return TObject::OnClick(event);
}

void TPlacesItemsObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteByte(mDone ? 1 : 0);
    // The cast keeps negative indices intact: -1 is written as 4294967295 and read back as -1.
    buffer.WriteU32(static_cast<uint32_t>(mIndex));
}

void TPlacesItemsObject::RestoreState(TBaseBuffer& buffer) {
    TObject::RestoreState(buffer);
    // mDone must be read before SetIndex, which would otherwise run MarkSet again for a place
    // already done.
    mDone = buffer.ReadByte() != 0;
    SetIndex(static_cast<int32_t>(buffer.ReadU32()));
    RestoreSetLook();
}

// Handles.

void TPlacesHandleBase::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TPlacesHandleBase> kAttributes[] = {
        {"moving_time", "", 0.001f, &TPlacesHandleBase::mMovingTime},
        {"align_to_center", "", false, &TPlacesHandleBase::mAlignToCenter},
    };
    ReadObjectAttributes(element, *this, kAttributes);
}

bool TPlacesHandleBase::OnClick(TSceneMouseEvent& event) {
    if (mLocked) return false;
    for (auto& child : mChildren) {
        if (child->OnClick(event)) return true;
    }
    return false;
}

bool TPlacesHandleBase::OnMouseMove(TSceneMouseEvent& event, bool& firstReported) {
    if (mLocked) return false;
    for (auto& child : mChildren) {
        if (child->OnMouseMove(event, firstReported)) return true;
    }
    return false;
}

bool TPlacesHandleBase::OnMouseDown(TSceneMouseEvent& event) {
    if (mLocked) return false;
    for (auto& child : mChildren) {
        if (child->OnMouseDown(event)) return true;
    }
    return false;
}

void TPlacesHandleBase::Lock() {
    TObject::Lock();
    for (auto& child : mChildren) child->Lock();
}

void TPlacesHandleBase::Unlock() {
    TObject::Unlock();
    for (auto& child : mChildren) child->Unlock();
}

void TPlacesHandleBase::Refresh() {
    TObject::Refresh();
    for (auto& child : mChildren) {
        // The static cast relies on IsOwnPlace accepting only classes derived from TPlacesBase.
        // All places are bound before CheckAll runs below.
        if (IsOwnPlace(*child)) static_cast<TPlacesBase&>(*child).SetHandle(this);
    }
    CheckAll();
}

// The loop does not stop at the first unset place, because every set one after it must still be
// marked. A handle with no places of its own counts as all set.
bool TPlacesHandleBase::AllSet() {
    bool all = true;
    for (auto& child : mChildren) {
        if (!IsOwnPlace(*child)) continue;
        auto& place = static_cast<TPlacesBase&>(*child);
        if (place.IsSet()) {
            place.MarkSet();
        } else {
            all = false;
        }
    }
    return all;
}

void TPlacesHandleBase::CheckAll() {
    // AllSet stands first, so set places are marked even while the handle is locked; the lock
    // holds back only the event.
    if (AllSet() && !mLocked) FireEvent(0);
}

void TPlacesHandleBase::Draw(float) {
    TObject::Draw(1.0f);
    if (!mVisible) return;
    for (auto& child : mChildren) {
        if (IsOwnPlace(*child) && static_cast<TPlacesBase&>(*child).IsSliding()) child->Draw(1.0f);
    }
}

bool TPlacesHandleObject::IsOwnPlace(const TObject& child) const {
    return dynamic_cast<const TPlacesObject*>(&child) != nullptr;
}

bool TPlacesItemsHandleObject::IsOwnPlace(const TObject& child) const {
    return dynamic_cast<const TPlacesItemsObject*>(&child) != nullptr;
}

void TPlacesItemsHandleObject::OnEnterRoom() {
    TObject::OnEnterRoom();
    if (!mAlignToCenter) return;
    for (auto& child : mChildren) {
        // The position is written again after the anchor changes, so the child's centre lands on
        // the point it had as its screen position.
        child->SetCentred();
        child->SetPosition(Whole(child->GetScreenX()), Whole(child->GetScreenY()), true);
    }
}
