#pragma once
// A button that shows its second picture after each click the base accepts, until the
// next press reaches it. It adds nothing to the base state record.

#include "gfx/static_image.h"
#include "scene/objects/object.h"

class TClickButtonObject : public TObject {
public:
    // The base draw, then the picture shown.
    void Draw(float alpha) override;
    TObjectKind GetObjectType() const override { return kKindClickButton; }
    bool OnClick(TSceneMouseEvent& event) override;
    bool OnMouseDown(TSceneMouseEvent& event) override;
    void LoadTextures() override;
    void UnloadTextures() override;
    // The first two `img` children (image descriptions); a missing one stays empty.
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    // The base test, else the picture shown.
    bool HitTestSelf(int32_t x, int32_t y) override;

    bool IsPushed() const { return mPushed; }

private:
    StaticImage& Shown() { return mPushed ? mSecond : mFirst; }

    StaticImage mFirst;
    StaticImage mSecond;
    bool mPushed = false;
};
