#pragma once
// Places puzzles: every item must be brought to its right place. A handle holds places as
// its children; the player takes the item of one place (the place's tool entry becomes a
// held tool showing the item's picture) and applies it to another place, and the two
// exchange what they show. A place is set when it shows what it should, or once it has
// been activated; when every place of a handle is set the handle fires event 0. A place
// with `lock_after_set` locks itself once set and shows its "set" picture over it.
//
// Two twin families: TPlacesObject shows its own picture and is set when that picture is
// its `needed_image` (named as the place's own picture is: the room's folder or
// "textures/" in front); the other place's picture slides over to it. TPlacesItemsObject
// shows one of its child objects and is set when that is child `correctindex`.
//
// A held tool says which place it came from through its source object, which the room
// sets when the player takes it from the place. A handle binds only the children of its
// own family (others are neither played nor judged), and a place outside any handle
// slides at the default pace.
//
// State records after the base record:
//   TPlacesObject       picture name (text), forced, done, visible, taken (bytes)
//   TPlacesItemsObject  done (byte), shown index (int32)
//   handles             nothing of their own

#include <cstdint>
#include <string>

#include "gfx/static_image.h"
#include "gfx/tween.h"
#include "scene/objects/object.h"
#include "scene/objects/transparent_object.h"

class TPlacesHandleBase;

// What the two place classes share.
class TPlacesBase : public TObject {
public:
    // The base at alpha 1, then the set picture.
    void Draw(float alpha) override;
    void LoadTextures() override;
    void UnloadTextures() override;
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    // Marks the place forced; not the base's activation.
    void Activate(int32_t n, int32_t x, int32_t y) override;
    // A set place that locks after set stays locked.
    void Unlock() override;
    // Hands out the item: the base marking, then "soundtake", and the tool of the entry
    // shows the picture of what the place shows.
    bool MarkToolUsed(int32_t index, std::vector<TObjectToolEntry>& entries) override;
    bool SavesPosition() const override { return true; }
    std::string GetWrongToolText(const TTool*) override { return std::string(); }

    // Shows what it should (or was activated).
    virtual bool IsSet() const = 0;
    // The texture name of what the place shows now.
    virtual std::string ShownPictureName() const = 0;
    // Done once: with `lock_after_set` the place locks and shows its set picture.
    void MarkSet();
    void SetHandle(TPlacesHandleBase* handle) { mHandle = handle; }
    TPlacesHandleBase* GetHandle() const { return mHandle; }
    bool IsSliding() const { return mSlide.active; }
    bool IsDone() const { return mDone; }
    bool IsForced() const { return mForced; }
    bool IsTaken() const { return mTaken; }
    const StaticImage& GetSetPicture() const { return mSetPicture; }

protected:
    // Where the set picture stands once the place is set.
    virtual void PlaceSetPicture() = 0;
    // Locks and shows the set picture centred on the place, after a restore.
    void RestoreSetLook();
    float MovingTime() const;

    bool mTaken = false;
    TPointTween mSlide;
    TPlacesHandleBase* mHandle = nullptr;
    bool mForced = false;
    bool mDone = false;
    bool mLockAfterSet = false;
    StaticImage mSetPicture;
    std::string mTakeSound;
};

class TPlacesObject : public TPlacesBase {
public:
    // Runs the picture's slide; when it ends, the handle fires if all is set.
    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindPlaces; }
    // A click with a held tool that came from a place exchanges the two pictures.
    bool OnClick(TSceneMouseEvent& event) override;
    void RestoreState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void SaveState(TBaseBuffer& buffer) override;

    bool IsSet() const override;
    std::string ShownPictureName() const override { return mImageName; }
    // This place takes the other's picture; the other's new picture slides over to it.
    void Swap(TPlacesObject& other);
    const std::string& GetNeededPicture() const { return mNeededPicture; }

protected:
    void PlaceSetPicture() override;

private:
    void StartSlide();

    std::string mNeededPicture;
};

class TPlacesItemsObject : public TPlacesBase {
public:
    TObjectKind GetObjectType() const override { return kKindPlaces; }
    // A click with a held tool that came from another item place exchanges what the two
    // show, then the handle judges its places.
    bool OnClick(TSceneMouseEvent& event) override;
    void RestoreState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // The base's, then the shown child again.
    void Refresh() override;

    bool IsSet() const override;
    std::string ShownPictureName() const override;
    // Shows child n only and takes its rectangle; the correct child sets the place.
    void SetIndex(int32_t n);
    int32_t GetIndex() const { return mIndex; }

protected:
    void PlaceSetPicture() override;

private:
    int32_t mIndex = 0;
    int32_t mCorrectIndex = 0;
};

// What the two handles share.
class TPlacesHandleBase : public TTransparentObject {
public:
    // The base at alpha 1, then the places whose pictures slide, so they pass over.
    void Draw(float alpha) override;
    TObjectKind GetObjectType() const override { return kKindPlacesHandle; }
    // While unlocked, the event to the places in child order until one takes it.
    bool OnClick(TSceneMouseEvent& event) override;
    bool OnMouseMove(TSceneMouseEvent& event, bool& firstReported) override;
    bool OnMouseDown(TSceneMouseEvent& event) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    // The base's, then its places are bound; fires at once when all are set.
    void Refresh() override;
    void Unlock() override;
    void Lock() override;

    // Every bound place is set; each set one is marked on the way.
    bool AllSet();
    // Fires event 0 when all is set and the handle is not locked.
    void CheckAll();
    float GetMovingTime() const { return mMovingTime; }

protected:
    // The children a handle of this family binds.
    virtual bool IsOwnPlace(const TObject& child) const = 0;

    float mMovingTime = 0.001f;
    bool mAlignToCenter = false;
};

class TPlacesHandleObject : public TPlacesHandleBase {
protected:
    bool IsOwnPlace(const TObject& child) const override;
};

class TPlacesItemsHandleObject : public TPlacesHandleBase {
public:
    // The base's; with `align_to_center` every child is then anchored by its centre.
    void OnEnterRoom() override;

protected:
    bool IsOwnPlace(const TObject& child) const override;
};
