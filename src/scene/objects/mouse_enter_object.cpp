/*
 * Lets a pointer flag and a selection flag share one highlight. Entering and leaving switch it at
 * once, while Draw sets it from the selection when the pointer is away, so a click's toggle
 * becomes visible only after the pointer has left.
 */
#include "scene/objects/mouse_enter_object.h"

#include "scene/objects/object_attributes.h"

void TMouseEnterObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TMouseEnterObject> kAttributes[] = {
        {"over", "", 0, &TMouseEnterObject::mOver},
        {"canselect", "", 0, &TMouseEnterObject::mCanSelect},
        {"select", "", 0, &TMouseEnterObject::mSelected},
    };
    ReadObjectAttributes(element, *this, kAttributes);
}

void TMouseEnterObject::ShowHighlight(bool show) {
    // The highlight is found by its place in the list; an object without children shows none.
    if (!mChildren.empty()) mChildren.front()->SetVisible(show);
}

void TMouseEnterObject::AfterLoad() { ShowHighlight(mOver); }

void TMouseEnterObject::OnMouseEnter(int32_t, int32_t) {
    PlayRootSound(mMouseEnterSound);
    mOver = true;
    ShowHighlight(true);
}

void TMouseEnterObject::OnMouseLeave(int32_t, int32_t) {
    PlayRootSound(mMouseLeaveSound);
    mOver = false;
    ShowHighlight(false);
}

void TMouseEnterObject::AfterClick(TSceneMouseEvent& event) {
    if (mCanSelect) mSelected = !mSelected;
    TObject::AfterClick(event);
}

void TMouseEnterObject::Draw(float) {
    // Must precede the base draw, so that the highlight is already switched for this frame.
    if (mCanSelect && !mOver) ShowHighlight(mSelected);
    TObject::Draw(1.0f);
}
