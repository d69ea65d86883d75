#pragma once
// TInfraredObject ("infrared", kind 23): an image seen only through a finder tool's lens.
// The room writes the part of the object under the lens into its view window and hands it
// the lens while they overlap; the object then composes that part of its image, each
// pixel's alpha multiplied by the lens's, into a view texture and draws only that. It
// wanders from the pointer with `speed` (0: never) and is caught by a click with the right
// tool while `canbecatched` is set.
//
// State, after the base record: caught (byte).

#include <cstdint>

#include "gfx/texture.h"
#include "gfx/tween.h"
#include "scene/objects/object.h"

class TInfraredObject : public TObject {
public:
    TInfraredObject();
    ~TInfraredObject() override;

    // The view texture at the object's position, unscaled, while something is visible.
    void Draw(float alpha) override;
    // Composes the view under the lens (until caught), the wander move, then the base's.
    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindInfrared; }
    bool OnClick(TSceneMouseEvent& event) override;
    bool OnMouseMove(TSceneMouseEvent& event, bool& firstReported) override;
    // Unless caught: the image and a cleared view texture of its size; hits then test the
    // rectangle only.
    void LoadTextures() override;
    void UnloadTextures() override;
    void RestoreState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // Clears the view.
    void BroadcastB(int32_t value) override;

    void SetLens(int32_t offsetX, int32_t offsetY, const TTextureHandle& lens);
    void ClearLens();
    void ComposeLensView();
    void ClearLensView();
    void PickWanderTarget(int32_t& x, int32_t& y) const;

    bool IsCaught() const { return mCaught; }
    bool IsSomethingVisible() const { return mSomethingVisible; }
    const TTextureHandle& GetViewTexture() const { return mViewTexture; }
    const TPointTween& GetWanderMove() const { return mWanderMove; }

    bool underLens = false;
    bool canBeCaught = true;
    float speed = 0.0f;
    // The part of the object under the lens, in screen coordinates.
    TFloatRect viewWindow;

private:
    bool mCaught = false;
    bool mSomethingVisible = false;
    TPointTween mWanderMove;
    int32_t mHomeX = 0;
    int32_t mHomeY = 0;
    int32_t mLensX = 0;
    int32_t mLensY = 0;
    TTextureHandle mLensTexture;
    TTextureHandle mViewTexture;
};
