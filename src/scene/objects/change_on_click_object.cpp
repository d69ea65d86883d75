/*
 * Turns a dial one picture per counted click and lets the parent judge all its dials after a
 * click. OnClick changes mCurrent at once and keeps the old index in mPrevious, which Draw uses as
 * the backdrop until the fade ends. Because the index moves at the click, the parent can find a
 * dial correct while its picture is still fading in.
 */
#include "scene/objects/change_on_click_object.h"

#include <algorithm>

#include "data/buffer.h"
#include "scene/objects/object_attributes.h"
#include "scene/objects/object_class_support.h"

// Dial.

void TChangeOnClickObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    ReadImageElements(textureFolder, element, "img", mImages);
    static const TObjectAttr<TChangeOnClickObject> kAttributes[] = {
        {"correct_idx", "", 0, &TChangeOnClickObject::mCorrect},
        {"morphing_time", "", 0.2, &TChangeOnClickObject::mMorphTime},
        {"cur_idx", "", 0, &TChangeOnClickObject::mCurrent},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    // Current indexes the list without a check, so a bad index is replaced here; when there are no
    // pictures it returns null instead.
    if (mCurrent < 0 || static_cast<size_t>(mCurrent) >= mImages.size()) mCurrent = 0;
    mPrevious = 0;
}

AlphaStaticImage* TChangeOnClickObject::Current() const {
    return mImages.empty() ? nullptr : mImages[static_cast<size_t>(mCurrent)].get();
}

bool TChangeOnClickObject::OnClick(TSceneMouseEvent& event) {
    // Only a click the base counts turns the dial; one it refuses or cannot count any more
    // leaves the picture.
    const bool clicksLeft = HasClicksLeft();
    // The clicks left are read before this call because the base may spend the last one in it:
    // with one left, that click still turns the dial.
    if (!TObject::OnClick(event)) return false;
    if (!clicksLeft || mImages.empty()) return true;
    mPrevious = mCurrent;
    mCurrent = (mCurrent + 1) % static_cast<int32_t>(mImages.size());
    // Current now names the new picture, so mCurrent must have moved before the fade starts. With
    // four pictures index 3 goes to 0.
    Current()->Fade(0.0f, 1.0f, mMorphTime);
    return true;
}

bool TChangeOnClickObject::Update(float seconds) {
    const bool finished = TObject::Update(seconds);
    if (AlphaStaticImage* current = Current()) current->Update(seconds);
    return finished;
}

void TChangeOnClickObject::Draw(float) {
    TObject::Draw(1.0f);
    AlphaStaticImage* current = Current();
    if (!mVisible || current == nullptr) return;
    if (!current->IsFinished()) mImages[static_cast<size_t>(mPrevious)]->Draw(1.0f);
    current->Draw(1.0f);
}

bool TChangeOnClickObject::HitTestSelf(int32_t x, int32_t y) {
    const AlphaStaticImage* current = Current();
    return (current != nullptr && ImageHitAt(*current, x, y)) || TObject::HitTestSelf(x, y);
}

void TChangeOnClickObject::LoadTextures() {
    TObject::LoadTextures();
    LoadImageTextures(mImages);
}

void TChangeOnClickObject::UnloadTextures() {
    TObject::UnloadTextures();
    ReleaseImageTextures(mImages);
}

void TChangeOnClickObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteU32(static_cast<uint32_t>(mCurrent));
}

void TChangeOnClickObject::RestoreState(TBaseBuffer& buffer) {
    TObject::RestoreState(buffer);
    const int32_t index = static_cast<int32_t>(buffer.ReadU32());
    // A stored 0xFFFFFFFF comes back as -1 and is refused, as is any index when the dial has no
    // pictures.
    if (index >= 0 && static_cast<size_t>(index) < mImages.size()) mCurrent = index;
}

// Parent.

bool TChangeOnClickParentObject::OnClick(TSceneMouseEvent& event) {
    // The base handles the click before the dials are judged, so a dial turned by it counts with
    // its new index. Children of other kinds pass, and a parent without dials fires on each
    // accepted click.
    if (mLocked || !TTransparentObject::OnClick(event)) return false;
    const bool allCorrect = std::all_of(mChildren.begin(), mChildren.end(), [](const std::unique_ptr<TObject>& c) {
        return c->GetObjectType() != kKindChangeOnClick || static_cast<TChangeOnClickObject&>(*c).ShowsCorrectImage();
    });
    if (allCorrect) FireEvent(0);
    return true;
}
