#pragma once
// Dials that show one of several pictures. TChangeOnClickObject moves to its next picture
// (the first after the last) on every click it counts, the new one fading in over the old;
// TChangeOnClickParentObject, a container of such dials, fires event 0 after every click
// it accepts while every dial shows its correct picture.
//
// State record of the dial after the base record: the index of the picture shown (int32).

#include <memory>
#include <vector>

#include "gfx/static_image.h"
#include "scene/objects/transparent_object.h"

class TChangeOnClickObject : public TObject {
public:
    // The base draw; then, while the new picture fades in, the old one under it; then the
    // picture shown.
    void Draw(float alpha) override;
    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindChangeOnClick; }
    // A click the base counts shows the next picture.
    bool OnClick(TSceneMouseEvent& event) override;
    void LoadTextures() override;
    void UnloadTextures() override;
    // A stored index outside the pictures leaves the picture shown as it is.
    void RestoreState(TBaseBuffer& buffer) override;
    // `img` children (image descriptions), "correct_idx", "morphing_time" (seconds),
    // "cur_idx" (the picture shown first; one outside the pictures shows the first).
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // The picture shown, else the base test.
    bool HitTestSelf(int32_t x, int32_t y) override;

    int32_t GetCurrentIndex() const { return mCurrent; }
    int32_t GetCorrectIndex() const { return mCorrect; }
    bool ShowsCorrectImage() const { return mCurrent == mCorrect; }
    const std::vector<std::unique_ptr<AlphaStaticImage>>& GetImages() const { return mImages; }

private:
    AlphaStaticImage* Current() const;

    int32_t mCorrect = 0;
    float mMorphTime = 0.2f;
    std::vector<std::unique_ptr<AlphaStaticImage>> mImages;
    int32_t mCurrent = 0;
    int32_t mPrevious = 0;
};

class TChangeOnClickParentObject : public TTransparentObject {
public:
    TObjectKind GetObjectType() const override { return kKindChangeOnClickParent; }
    bool OnClick(TSceneMouseEvent& event) override;
};
