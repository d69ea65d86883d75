#pragma once
// Spinners: wheels that show one of their pictures in a clipped window. Each click on a
// spinner slides the previous picture of its list in from above (from the first, the
// last). A spinner sequence watches the spinners among its children and, once each shows
// the index its `correct` list asks for, fires event 0 and locks itself and them. A
// spinner echo elsewhere in the room (a pocket, say) shows, with pictures of its own, the
// index a named spinner shows.
//
// While a spinner slides it counts as showing the picture it is leaving, so a sequence
// completes only after the last slide has ended. Indices from a room file or a record
// that name no picture are ignored; a `correct` list shorter than the spinners never
// matches the ones it does not reach, and an echo draws nothing for an index beyond its
// own pictures.
//
// State record after the base record: a spinner appends its current index (int32); the
// sequence and the echo append nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/static_image.h"
#include "gfx/tween.h"
#include "scene/objects/object.h"
#include "scene/objects/transparent_object.h"

class TSpinnerObject : public TObject {
public:
    ~TSpinnerObject() override;

    // The base at alpha 1, then the current picture and, while sliding, the leaving one,
    // each inside the clip rectangle.
    void Draw(float alpha) override;
    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindSpinner; }
    // A counted click starts a slide unless one runs; a click during a slide is counted
    // by the base and does nothing more.
    bool OnClick(TSceneMouseEvent& event) override;
    void LoadTextures() override;
    void UnloadTextures() override;
    void RestoreState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // The base test, or else the current picture under the point.
    bool HitTestSelf(int32_t x, int32_t y) override;

    // The leaving picture's index while a slide runs, else the current one.
    int32_t GetShownIndex() const;
    int32_t GetCurrentIndex() const { return mCurrent; }
    bool IsSliding() const { return mLeaving >= 0; }
    int32_t GetImageCount() const { return static_cast<int32_t>(mImages.size()); }
    const TClippingImage* GetImage(int32_t i) const;

private:
    void Spin();
    // The coming picture at y, the leaving one `dy` below it.
    void PlaceSliding(float y);
    TClippingImage* At(int32_t i);
    void Select(int32_t index);

    int32_t mDy = 0;
    float mTime = 0.2f;
    TTween mSlide;
    std::vector<std::unique_ptr<TClippingImage>> mImages;
    int32_t mCurrent = 0;
    int32_t mLeaving = -1;
};

class TSpinnerSequenceObject : public TTransparentObject {
public:
    // Fires event 0 and locks itself and its spinners once each shows its index.
    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindSpinnerSequence; }
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    // Collects the direct children that are spinners, in child order.
    void AfterLoad() override;

    // Every collected spinner shows its entry of `correct`; true without spinners.
    bool IsSequenceSet() const;
    const std::vector<TSpinnerObject*>& GetSpinners() const { return mSpinners; }

private:
    std::vector<int32_t> mCorrect;
    std::vector<TSpinnerObject*> mSpinners;
};

class TSpinnerEchoObject : public TObject {
public:
    ~TSpinnerEchoObject() override;

    // The base at alpha 1, then its picture of the target's shown index.
    void Draw(float alpha) override;
    TObjectKind GetObjectType() const override { return kKindSpinnerEcho; }
    void LoadTextures() override;
    void UnloadTextures() override;
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    // The base's; the first time also finds the target: the pockets named by the parts
    // of `objname` before the last, from the root space, then the object named by the
    // last part there; only a spinner counts.
    void Refresh() override;

    TSpinnerObject* GetTarget() const { return mTarget; }
    // The picture shown now, null when there is none.
    const StaticImage* GetShownImage() const;

private:
    std::string mTargetPath;
    std::vector<std::unique_ptr<StaticImage>> mImages;
    TSpinnerObject* mTarget = nullptr;
    bool mResolved = false;
};
