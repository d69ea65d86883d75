#pragma once
// Objects that hold a value from 0 to 1, shown as a thumb on a track. A click on the thumb
// grabs it and a second click lets it go; in between the thumb follows the pointer along
// the track. TSliderObject follows the room's own pointer moves; TDragSliderObject only
// the drags an owning container hands it, and a press lets it go; TSpringedObject is a
// drag slider that springs back to its default value after every press. None fires an
// event: other objects and hosts read and set the value.
//
// State record after the base record: the value as thousandths (int32); the springed
// object appends its spring tween's record.

#include <string>

#include "gfx/static_image.h"
#include "gfx/tween.h"
#include "scene/objects/object.h"

class TSliderObject : public TObject {
public:
    // The base draw, then the track and the thumb.
    void Draw(float alpha) override;
    TObjectKind GetObjectType() const override { return kKindSlider; }
    // The grab: a click (event kind 1) on the thumb of an unlocked slider starts a drag,
    // any other click of that kind ends one. The base click runs first and gives the answer.
    bool OnClick(TSceneMouseEvent& event) override;
    // The drag, while one is in progress.
    bool OnMouseMove(TSceneMouseEvent& event, bool& firstReported) override;
    void LoadTextures() override;
    void UnloadTextures() override;
    void RestoreState(TBaseBuffer& buffer) override;
    // "length" (the thumb's travel in pixels), "slide_sound", "slider" and "thumb" (image
    // names, with the folder in front), "def_val", "horiz", "val" (the first value).
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // The object, its track or its thumb.
    bool HitTest(int32_t x, int32_t y, bool forClick) override;
    bool SavesPosition() const override { return true; }

    // A value outside 0..1 is ignored; the thumb is centred on its place on the track.
    void SetValue(float value);
    // Back to the default value, unless a drag is in progress.
    void ResetToDefault();

    float GetValue() const { return mValue; }
    bool IsDragging() const { return mDragging; }
    const StaticImage& GetTrack() const { return mTrack; }
    const StaticImage& GetThumb() const { return mThumb; }

protected:
    bool Grab(TSceneMouseEvent& event);
    bool Drag(TSceneMouseEvent& event, bool& firstReported);

    std::string mSlideSound;
    int32_t mGrabOffset = 0;
    int32_t mLength = 0;
    float mValue = 0.0f;
    float mDefault = 0.0f;
    bool mDragging = false;
    bool mHorizontal = true;
    StaticImage mTrack;
    StaticImage mThumb;
};

class TDragSliderObject : public TSliderObject {
public:
    TObjectKind GetObjectType() const override { return kKindDragSlider; }
    // The room's pointer moves do not drag.
    bool OnMouseMove(TSceneMouseEvent& event, bool& firstReported) override;
    // A press during a drag ends it (through the grab).
    bool OnMouseDown(TSceneMouseEvent& event) override;
    bool OnMouseDrag(TSceneMouseEvent& event) override;
};

class TSpringedObject : public TDragSliderObject {
public:
    TObjectKind GetObjectType() const override { return kKindSpringed; }
    // The value follows the spring while it runs.
    bool Update(float seconds) override;
    // Every press starts the spring back to the default.
    bool OnMouseDown(TSceneMouseEvent& event) override;
    void RestoreState(TBaseBuffer& buffer) override;
    // The slider's attributes, then "time" (the spring's seconds).
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void SaveState(TBaseBuffer& buffer) override;

    const TTween& GetSpring() const { return mSpring; }

private:
    void StartSpring();

    TTween mSpring;
    float mSpringTime = 0.1f;
};
