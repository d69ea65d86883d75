/*
 * Builds a text label from the object's element and keeps it at the object's place. The label does
 * not exist before loading, so moving, setting the text and drawing each test for it.
 */
#include "scene/objects/text_object.h"

#include "ui/simple_text_image.h"
#include "ui/ui_info_holder.h"
#include "ui/ui_text_boxes.h"

TTextObject::TTextObject() : mDescription(std::make_unique<TUIInfoHolder>()) {}

// Defined here, where the label and description types are complete: unique_ptr cannot delete a
// type that is only declared.
TTextObject::~TTextObject() = default;

void TTextObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    mDescription->Load(element);
    mLabel = std::make_unique<TSimpleTextImage>();
    // A box of another kind under that name describes no label: the label keeps its defaults.
    mLabel->SetupFromBox(dynamic_cast<const TUIImageText*>(mDescription->FindBox("text")));
    mBaseX = static_cast<float>(mLabel->GetX());
    mBaseY = static_cast<float>(mLabel->GetY());
}

void TTextObject::SetPosition(float x, float y, bool moveChildren) {
    TObject::SetPosition(x, y, moveChildren);
    if (mLabel) mLabel->SetPosition(static_cast<int32_t>(x), static_cast<int32_t>(y));
}

void TTextObject::SetText(const std::string& text) {
    if (mLabel) mLabel->SetText(text);
}

void TTextObject::Draw(float) {
    TObject::Draw(1.0f);
    if (mVisible && mLabel) mLabel->DrawSelf();
}
