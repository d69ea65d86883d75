/*
 * Turns pointer positions into a value from 0 to 1 and values back into a thumb position. Grab
 * toggles mDragging and notes where on the thumb the pointer took hold; Drag uses that offset to
 * move the thumb and derive mValue, while SetValue goes the other way, from value to place. The
 * three classes share these methods and differ in which pointer events reach them. The springed
 * class adds a tween that feeds SetValue from Update.
 */
#include "scene/objects/slider_object.h"

#include "data/buffer.h"
#include "scene/objects/object_attributes.h"
#include "scene/objects/object_class_support.h"
#include "scene/scene_mouse_event.h"

// Slider.

void TSliderObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TSliderObject> kAttributes[] = {
        {"length", "", 0, &TSliderObject::mLength},
        {"slide_sound", "", "", &TSliderObject::mSlideSound},
        {"def_val", "", 0, &TSliderObject::mDefault},
        {"horiz", "", 1, &TSliderObject::mHorizontal},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    mTrack.SetTextureName(FolderImageName(textureFolder, XmlAttrString(element, "slider", ""), "slider track"));
    mThumb.SetTextureName(FolderImageName(textureFolder, XmlAttrString(element, "thumb", ""), "slider thumb"));
    const float x = static_cast<float>(static_cast<int32_t>(GetScreenX()));
    const float y = static_cast<float>(static_cast<int32_t>(GetScreenY()));
    mTrack.SetPosition(x, y, true);
    mThumb.SetPosition(x, y, true);
    mDragging = false;
    // Needs mLength and mHorizontal, read above. A "val" outside 0..1 is ignored, leaving mValue
    // as it was and the thumb at the start of the track.
    SetValue(XmlAttrFloat(element, "val", 0.0f));
}

void TSliderObject::SetValue(float value) {
    // The negated test also turns away NaN, for which both comparisons are false.
    if (!(value >= 0.0f && value <= 1.0f)) return;
    mValue = value;
    const int32_t x = static_cast<int32_t>(GetScreenX());
    const int32_t y = static_cast<int32_t>(GetScreenY());
    // Length 200 and value 0.25 put the thumb 50 pixels along.
    const int32_t along = static_cast<int32_t>(static_cast<float>(mLength) * value);
    if (mHorizontal) {
        mThumb.SetPosition(static_cast<float>(x + along), static_cast<float>(y), true);
    } else {
        mThumb.SetPosition(GetScreenX(), static_cast<float>(y + along), true);
    }
}

void TSliderObject::ResetToDefault() {
    // A default outside 0..1 changes nothing, as SetValue ignores it.
    if (!mDragging) SetValue(mDefault);
}

void TSliderObject::LoadTextures() {
    TObject::LoadTextures();
    LoadImageTexture(mTrack);
    LoadImageTexture(mThumb);
}

void TSliderObject::UnloadTextures() {
    TObject::UnloadTextures();
    mTrack.ReleaseTexture();
    mThumb.ReleaseTexture();
}

void TSliderObject::Draw(float) {
    TObject::Draw(1.0f);
    if (!mVisible) return;
    mTrack.Draw(1.0f);
    mThumb.Draw(1.0f);
}

bool TSliderObject::HitTest(int32_t x, int32_t y, bool forClick) {
    return TObject::HitTest(x, y, forClick) || ImageHitAt(mTrack, x, y) || ImageHitAt(mThumb, x, y);
}

bool TSliderObject::Grab(TSceneMouseEvent& event) {
    const bool answer = TObject::OnClick(event);
    if (event.kind != kSceneMouseClick) return answer;
    // A click on the thumb during a drag lands here too, which is how the second click lets go.
    if (!ImageHitAt(mThumb, event.x, event.y) || mDragging || mLocked) {
        mDragging = false;
        return answer;
    }
    mDragging = true;
    const float thumb = mHorizontal ? mThumb.GetX() : mThumb.GetY();
    // Keeps the thumb from jumping to the pointer: a thumb at 150 clicked at 156 gives 6, which
    // Drag takes off again.
    mGrabOffset = (mHorizontal ? event.x : event.y) - static_cast<int32_t>(thumb);
    return answer;
}

bool TSliderObject::Drag(TSceneMouseEvent& event, bool& firstReported) {
    const bool answer = TObject::OnMouseMove(event, firstReported);
    if (!mDragging) return answer;
    KeepManagedSoundPlaying(mSlideSound);
    // With an offset of 6, a pointer at 176 asks for 170; on a track from 100 with length 200 the
    // value is 70 / 200 = 0.35.
    const int32_t p = (mHorizontal ? event.x : event.y) - mGrabOffset;
    const int32_t s = static_cast<int32_t>(mHorizontal ? GetScreenX() : GetScreenY());
    if (p > s + mLength) {
        SetValue(1.0f);
    } else if (p < s) {
        SetValue(0.0f);
    } else {
        // A track without length has one place: the thumb stands at its start.
        mValue = mLength > 0 ? static_cast<float>(p - s) / static_cast<float>(mLength) : 0.0f;
        if (mHorizontal) {
            mThumb.SetPosition(static_cast<float>(p), mThumb.GetY(), true);
        } else {
            mThumb.SetPosition(mThumb.GetX(), static_cast<float>(p), true);
        }
    }
    return answer;
}

bool TSliderObject::OnClick(TSceneMouseEvent& event) { return Grab(event); }

bool TSliderObject::OnMouseMove(TSceneMouseEvent& event, bool& firstReported) { return Drag(event, firstReported); }

void TSliderObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteFloat(mValue);
}

void TSliderObject::RestoreState(TBaseBuffer& buffer) {
    TObject::RestoreState(buffer);
    // Runs after the base's restore because SetValue places the thumb from the object's current
    // screen position.
    SetValue(buffer.ReadFloat());
}

// Drag slider.

bool TDragSliderObject::OnMouseMove(TSceneMouseEvent& event, bool& firstReported) {
    // Goes past TSliderObject to the base, so a drag moves only through OnMouseDrag.
    return TObject::OnMouseMove(event, firstReported);
}

// Without a drag, Grab and its base click are not run; a drag begins through the inherited
// OnClick.
bool TDragSliderObject::OnMouseDown(TSceneMouseEvent& event) { return mDragging && Grab(event); }

bool TDragSliderObject::OnMouseDrag(TSceneMouseEvent& event) {
    if (!mDragging) return false;
    // Drag needs the flag for the base's pointer move; its result is dropped here.
    bool firstReported = false;
    return Drag(event, firstReported);
}

// Springed object.

void TSpringedObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TDragSliderObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TSpringedObject> kAttributes[] = {{"time", "", 0.1f, &TSpringedObject::mSpringTime}};
    ReadObjectAttributes(element, *this, kAttributes);
}

void TSpringedObject::StartSpring() { mSpring.Start(mValue, mDefault, mSpringTime, true); }

bool TSpringedObject::OnMouseDown(TSceneMouseEvent& event) {
    if (!mDragging) {
        StartSpring();
        return false;
    }
    const bool answer = Grab(event);
    // Grab leaves mValue alone, so the spring starts from where the drag had brought it.
    StartSpring();
    return answer;
}

bool TSpringedObject::Update(float seconds) {
    const bool finished = TObject::Update(seconds);
    if (mSpring.running) {
        mSpring.Update(seconds);
        SetValue(mSpring.value);
    }
    return finished;
}

void TSpringedObject::SaveState(TBaseBuffer& buffer) {
    TSliderObject::SaveState(buffer);
    mSpring.SaveState(buffer);
}

void TSpringedObject::RestoreState(TBaseBuffer& buffer) {
    TSliderObject::RestoreState(buffer);
    mSpring.LoadState(buffer);
}
