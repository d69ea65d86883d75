/*
 * Shows a room's marker on a map and turns a click on it into a transition to that room.
 * LoadFromXml sets up the pictures and the label, Refresh copies the room's state into flags, and
 * Draw, DrawExtra and OnClick read those flags rather than the room, so a change in the room shows
 * only after the next Refresh. The label has no fade of its own: Update gives it the preview
 * picture's alpha.
 */
#include "scene/objects/map_object.h"

#include "scene/engine_context.h"
#include "scene/objects/object_attributes.h"
#include "scene/objects/object_class_support.h"
#include "scene/room.h"
#include "scene/scene_mouse_event.h"
#include "scene/scene_profile.h"
#include "ui/simple_text_image.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace {
// The host's map screen.
constexpr int32_t kMapWindowId = 6;
}  // namespace

TMapObject::TMapObject() : mLabel(std::make_unique<TSimpleTextImage>()) {
    mLabel->SetFont("maproomname");
    mLabel->SetColor(TColor4f{1.0f, 1.0f, 1.0f, 1.0f});
    mLabel->SetSize(174, 20);
    mLabel->SetAlpha(0.0f);
}

TMapObject::~TMapObject() = default;

void TMapObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TMapObject> kAttributes[] = {
        {"soundmouseenter", "", "mapmouseenter", &TMapObject::mMouseEnterSound},
        {"out_time", "", 0.3, &TMapObject::mOutTime},
        {"prev_time", "", 0.3, &TMapObject::mPreviewTime},
        {"prev_offset", "", 10, &TMapObject::mPreviewOffset},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    ReadImageElement(textureFolder, element->FirstChildElement("cur_img"), mCurrentImage);
    ReadImageElement(textureFolder, element->FirstChildElement("task_img"), mTaskImage);
    ReadImageElement(textureFolder, element->FirstChildElement("unav_img"), mUnavailableImage);
    ReadImageElement(textureFolder, element->FirstChildElement("out_img"), mOutImage);
    ReadImageElement(textureFolder, element->FirstChildElement("prev_img"), mPreviewImage);
    // The label hangs from the preview picture's corner in whole pixels: with the offsets 15 and
    // 115, a preview at (200, 100) puts the label at (215, 215).
    mPreviewX = static_cast<int32_t>(mPreviewImage.GetX());
    mPreviewY = static_cast<int32_t>(mPreviewImage.GetY());
    mLabel->SetTextKey("room" + mName);
    mLabel->SetPosition(mPreviewX + mLabelOffsetX, mPreviewY + mLabelOffsetY);
}

void TMapObject::LoadTextures() {
    TObject::LoadTextures();
    // The casts give the list one element type. With StaticImage and AlphaStaticImage pointers
    // mixed, the compiler could not deduce it.
    for (StaticImage* image : {static_cast<StaticImage*>(&mCurrentImage), &mTaskImage, &mUnavailableImage,
                               static_cast<StaticImage*>(&mOutImage), static_cast<StaticImage*>(&mPreviewImage)}) {
        LoadImageTexture(*image);
    }
}

void TMapObject::UnloadTextures() {
    TObject::UnloadTextures();
    for (StaticImage* image : {static_cast<StaticImage*>(&mCurrentImage), &mTaskImage, &mUnavailableImage,
                               static_cast<StaticImage*>(&mOutImage), static_cast<StaticImage*>(&mPreviewImage)}) {
        image->ReleaseTexture();
    }
}

void TMapObject::Refresh() {
    TObject::Refresh();
    TGameSpaceRegistry* registry = GetEngineContext().spaceRegistry;
    // The cast also gives null when the space of this name is not a TRoom, so mRoom is either a
    // real room or null, and OnClick relies on that.
    mRoom = registry != nullptr ? dynamic_cast<TRoom*>(registry->Find(mName)) : nullptr;
    // Without a room the flags keep their values; in a new marker these are not current, no tasks,
    // unavailable.
    if (mRoom != nullptr) {
        mCurrent = mRoom->IsCurrent();
        mHasTasks = mRoom->HasHintsAnywhere();
        mUnavailable = mRoom->IsFirstEnterPending();
    }
    mHidden = false;
    mOutImage.SetAlpha(0.0f);
    mPreviewImage.SetAlpha(0.0f);
    mLabel->SetAlpha(0.0f);
}

void TMapObject::OnHide() {
    TObject::OnHide();
    mHidden = true;
    mOutImage.SetAlpha(0.0f);
    mPreviewImage.SetAlpha(0.0f);
    mLabel->SetAlpha(0.0f);
}

bool TMapObject::Update(float seconds) {
    const bool finished = TObject::Update(seconds);
    mOutImage.Update(seconds);
    mPreviewImage.Update(seconds);
    // Copied after the preview's own update, so the label shows this frame's alpha and not the
    // last one's.
    mLabel->SetAlpha(mPreviewImage.GetAlpha());
    if (mPreviewMove.active) {
        mPreviewMove.Update(seconds);
        mPreviewImage.SetPosition(mPreviewMove.currentX, mPreviewMove.currentY, false);
        mLabel->SetPosition(static_cast<int32_t>(mPreviewMove.currentX) + mLabelOffsetX,
                            static_cast<int32_t>(mPreviewMove.currentY) + mLabelOffsetY);
    }
    return finished;
}

void TMapObject::SetAlpha(float alpha) {
    TObject::SetAlpha(alpha);
    for (StaticImage* image : {&mCurrentImage, &mTaskImage, &mUnavailableImage}) image->SetAlphaValue(alpha);
    // Past this point a hidden marker multiplies the alpha these two pictures already have. While
    // the marker is not hidden they keep their own alpha.
    if (!mHidden) return;
    mOutImage.SetAlphaValue(mOutImage.GetAlpha() * alpha);
    mPreviewImage.SetAlphaValue(mPreviewImage.GetAlpha() * alpha);
}

void TMapObject::Draw(float) {
    TObject::Draw(1.0f);
    if (!mVisible) return;
    // Unavailable wins over current: the early return skips both other pictures.
    if (mUnavailable) {
        mUnavailableImage.Draw(1.0f);
        return;
    }
    mOutImage.Draw(1.0f);
    if (mCurrent) mCurrentImage.Draw(1.0f);
}

void TMapObject::DrawExtra() {
    if (mHasTasks && !mUnavailable && GetHopaUserInfo() != nullptr) mTaskImage.Draw(1.0f);
}

bool TMapObject::OnClick(TSceneMouseEvent& event) {
    if (!mUnavailable && mRoom != nullptr && HitTest(event.x, event.y, true)) {
        // The lookup may find no open map window; the transition below is set either way.
        if (TMyWindow* map = GetWindowManager()->FindWindowById(kMapWindowId)) map->Deactivate();
        // Set before the base click runs, so the base class handles the event with the target
        // already in place. A click that misses, or an unavailable marker, leaves the transition
        // as it was.
        mTransitions[kTransitionRoom] = mCurrent ? std::string() : mName;
    }
    return TObject::OnClick(event);
}
