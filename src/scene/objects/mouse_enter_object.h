#pragma once
// An object that answers the pointer: entering and leaving play its sounds and show or
// hide its first child (the highlight). With "canselect" each counted click toggles a
// selected state, and while the pointer is away the highlight shows exactly when the
// object is selected. It adds nothing to the base state record.

#include "scene/objects/object.h"

class TMouseEnterObject : public TObject {
public:
    TObjectKind GetObjectType() const override { return kKindMouseEnter; }
    // The highlight follows the selection while the pointer is away, then the base draw.
    void Draw(float alpha) override;
    // "over", "canselect", "select".
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    // The highlight shows while the pointer is over the object.
    void AfterLoad() override;
    void OnMouseEnter(int32_t x, int32_t y) override;
    void OnMouseLeave(int32_t x, int32_t y) override;
    void AfterClick(TSceneMouseEvent& event) override;

    bool IsSelected() const { return mSelected; }
    bool IsPointerOver() const { return mOver; }

private:
    void ShowHighlight(bool show);

    bool mSelected = false;
    bool mCanSelect = false;
    bool mOver = false;
};
