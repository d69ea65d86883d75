#pragma once
// A button that toggles between a normal and a pushed picture. A click on the picture shown
// pushes it (a counted click of the base, with its sound and after-click actions) or
// releases it (only the sound). With an unpush time it pops out by itself that long after
// being pushed and fires event 0; a button released earlier fires nothing.
// TLCBResetOnUnlockObject also pops out, without an event, when it is unlocked. Neither
// adds to the base state record.

#include "gfx/static_image.h"
#include "gfx/tween.h"
#include "scene/objects/object.h"

class TLightCheckButtonObject : public TObject {
public:
    // The base draw, then the picture shown.
    void Draw(float alpha) override;
    // The unpush timer, then the base update.
    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindLightCheckButton; }
    bool OnClick(TSceneMouseEvent& event) override;
    void OnCountedClick(int32_t n, int32_t x, int32_t y) override;
    void LoadTextures() override;
    void UnloadTextures() override;
    // "normal_image" and "pushed_image" children (image descriptions), "pushed",
    // "unpushtime" (seconds; 0 or less: never by itself).
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    // The rectangle of the picture shown.
    bool HitTestSelf(int32_t x, int32_t y) override;

    // Pops out; the unpush timer stops with it.
    void Release();

    bool IsPushed() const { return mPushed; }
    const StaticImage& Shown() const { return mPushed ? mPushedImage : mNormalImage; }

protected:
    StaticImage mNormalImage;
    StaticImage mPushedImage;
    float mUnpushTime = 0.0f;
    TTween mUnpushTimer;
    bool mPushed = false;
    // The click being handled was counted by the base, which played "sound" then.
    bool mCounted = false;
};

class TLCBResetOnUnlockObject : public TLightCheckButtonObject {
public:
    TObjectKind GetObjectType() const override { return kKindLCBResetOnUnlock; }
    void Unlock() override;
};
