/*
 * Switches a button between two pictures through one flag: an accepted click sets it, and a press
 * or the start of another click clears it. Drawing and hit testing both go through Shown, so the
 * area that can be hit follows the picture.
 */
#include "scene/objects/click_button_object.h"

#include "data/xml.h"
#include "scene/objects/object_class_support.h"

void TClickButtonObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    const TiXmlElement* first = element->FirstChildElement("img");
    ReadImageElement(textureFolder, first, mFirst);
    if (first != nullptr) ReadImageElement(textureFolder, first->NextSiblingElement("img"), mSecond);
}

bool TClickButtonObject::OnClick(TSceneMouseEvent& event) {
    // Cleared before the base call, so a refused click also leaves the first picture showing.
    mPushed = false;
    const bool answer = TObject::OnClick(event);
    if (answer) mPushed = true;
    return answer;
}

bool TClickButtonObject::OnMouseDown(TSceneMouseEvent& event) {
    // The first picture returns whatever the base answers to the press.
    mPushed = false;
    return TObject::OnMouseDown(event);
}

bool TClickButtonObject::HitTestSelf(int32_t x, int32_t y) {
    return TObject::HitTestSelf(x, y) || ImageHitAt(Shown(), x, y);
}

void TClickButtonObject::LoadTextures() {
    TObject::LoadTextures();
    LoadImageTexture(mFirst);
    LoadImageTexture(mSecond);
}

void TClickButtonObject::UnloadTextures() {
    TObject::UnloadTextures();
    mFirst.ReleaseTexture();
    mSecond.ReleaseTexture();
}

void TClickButtonObject::Draw(float) {
    TObject::Draw(1.0f);
    if (mVisible) Shown().Draw(1.0f);
}
