#pragma once
// Pictures of the host's collections. TNoteCollectionObject shows the picture of the
// collection named like its id, dimmed until one of its items is found;
// TNoteCollectionItemObject shows one item, dimmed until found, with a points label that
// fades in while the pointer is over a found item. Both draw at their factor times their
// alpha: without a collection list (always here) the factor stays 0 and they are drawn
// fully transparent. Nothing is added to the base state record.

#include <memory>
#include <string>

#include "gfx/tween.h"
#include "scene/objects/object.h"

class TSimpleTextImage;
struct TCollectionItem;

class TNoteCollectionObject : public TObject {
public:
    TObjectKind GetObjectType() const override { return kKindNoteCollection; }
    // The base textures, then the alpha at the factor.
    void LoadTextures() override;
    // The collection's picture and factor, when the list holds it.
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    // The factor times the alpha, when that lies in 0..1.
    void SetAlpha(float alpha) override;

    float GetAlphaFactor() const { return mFactor; }

protected:
    float mFactor = 0.0f;
};

// Dimmed at its factor the way the collection is; its own loader replaces the collection's.
class TNoteCollectionItemObject : public TNoteCollectionObject {
public:
    TNoteCollectionItemObject();
    ~TNoteCollectionItemObject() override;

    // The base draw at full alpha, then the label.
    void Draw(float alpha) override;
    // The label's alpha follows its tween.
    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindNoteCollectionItem; }
    // "text_alpha_time" (seconds of a whole fade), "tx", "ty" (the label's place); the
    // item named like the id gives the picture, the factor and the label's points.
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    // Over a found item the label fades in; leaving, out.
    void OnMouseEnter(int32_t x, int32_t y) override;
    void OnMouseLeave(int32_t x, int32_t y) override;

    const TSimpleTextImage& GetLabel() const { return *mLabel; }
    const TTween& GetLabelFade() const { return mLabelFade; }

private:
    std::unique_ptr<TSimpleTextImage> mLabel;
    TTween mLabelFade;
    float mFadeTime = 0.2f;
    TCollectionItem* mItem = nullptr;
};
