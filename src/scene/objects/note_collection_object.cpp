/*
 * Fills picture objects from the collection list and dims them by a factor. The loaders look up
 * the entry by object name, replace the image name before the textures load and set the factor,
 * which is then multiplied into the alpha. The item also owns a text label whose alpha follows a
 * tween started by the pointer entering or leaving.
 */
#include "scene/objects/note_collection_object.h"

#include <cmath>
#include <cstdlib>

#include "data/saturate.h"
#include "data/string_utils.h"
#include "data/terminology.h"
#include "scene/collection_list.h"
#include "scene/objects/object_attributes.h"
#include "scene/scene_paths.h"
#include "ui/simple_text_image.h"

// Collection.

void TNoteCollectionObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    const TCollection* collection = FindCollection(mName);
    if (collection == nullptr) return;
    mImageName = SafeAssetName(collection->pictureName, "collection picture");
    mFactor = collection->HasFlaggedItem() ? 1.0f : 0.3f;
}

void TNoteCollectionObject::LoadTextures() {
    TObject::LoadTextures();
    // The base version is called because the override would multiply by the factor a second time,
    // making 0.09 of a factor of 0.3.
    TObject::SetAlpha(mFactor * mAlpha);
}

void TNoteCollectionObject::SetAlpha(float alpha) { TObject::SetAlpha(mFactor * alpha); }

// Collection item.

TNoteCollectionItemObject::TNoteCollectionItemObject() : mLabel(std::make_unique<TSimpleTextImage>()) {
    mLabel->SetFont("default");
    mLabel->SetColor(TColor4f{0.0f, 0.0f, 0.0f, 1.0f});
    mLabel->SetSize(100, 20);
    mLabel->SetAlpha(0.0f);
}

TNoteCollectionItemObject::~TNoteCollectionItemObject() = default;

void TNoteCollectionItemObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    // This goes straight to the base loader, since the collection's would look for a collection
    // with the item's name.
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TNoteCollectionItemObject> kAttributes[] = {
        {"text_alpha_time", "", 0.2, &TNoteCollectionItemObject::mFadeTime},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    mLabel->SetPosition(XmlAttrInt(element, "tx", 0), XmlAttrInt(element, "ty", 0));
    mItem = FindCollectionItem(mName);
    if (mItem == nullptr) return;
    mImageName = SafeAssetName(mItem->imageName, "collection item picture");
    mFactor = mItem->found ? 1.0f : 0.3f;
    // Text that does not start with a number counts as 0 points, and values beyond int32 are
    // clamped.
    const int32_t points = ClampToInt32(std::strtoll(mItem->value.c_str(), nullptr, 10));
    mLabel->SetTextW(WidenBytes(FormatString("%d ", points)) + GetTerminology()->GetTextW("points"));
    // The pointer then counts as over the item anywhere in its rectangle, including clear parts of
    // the picture.
    boundsOnly = true;
}

bool TNoteCollectionItemObject::Update(float seconds) {
    const bool finished = TObject::Update(seconds);
    mLabelFade.Update(seconds);
    mLabel->SetAlpha(mLabelFade.value);
    return finished;
}

void TNoteCollectionItemObject::OnMouseEnter(int32_t, int32_t) {
    if (mItem == nullptr || !mItem->found) return;
    const float from = mLabelFade.value;
    // The time shrinks with the distance left, so a fade turned round midway keeps its speed: from
    // 0.25 with a fade time of 0.2 it takes 0.15 seconds.
    mLabelFade.Start(from, 1.0f, std::fabs((1.0f - from) * mFadeTime), true);
}

void TNoteCollectionItemObject::OnMouseLeave(int32_t, int32_t) {
    const float from = mLabelFade.value;
    mLabelFade.Start(from, 0.0f, std::fabs(from * mFadeTime), true);
}

void TNoteCollectionItemObject::Draw(float) {
    TObject::Draw(1.0f);
    // The base draw returns early for a hidden object, but control comes back here, so the label
    // needs its own test.
    if (mVisible) mLabel->DrawSelf();
}
