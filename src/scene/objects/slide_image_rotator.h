#pragma once
// A combination-lock wheel: a window onto a vertical strip of equally tall pictures. Each
// counted click steps the window one picture down over `rtime` seconds; from the last
// picture it rewinds to the first in a third of the time that stepping through all of
// them would take. The index changes when a turn starts; a click while the wheel turns is
// counted by the base and does nothing more. When a turn ends the wheel tells its
// listener (a case lock binds itself).
//
// State record after the base record: the window tween's record; window x, y, width,
// height and the current index, 16 bits each; the turning flag (byte). The strip takes the
// restored window at the next LoadTextures; a restored index that names no picture of
// the strip keeps the one shown.

#include <cstdint>
#include <string>

#include "gfx/static_image.h"
#include "gfx/tween.h"
#include "scene/objects/object.h"

class TSlideRotatorListener {
public:
    virtual ~TSlideRotatorListener() = default;
    virtual void OnTurned() {}
};

class TSlideImageRotator : public TObject {
public:
    // The base at alpha 1, then the strip at the object's alpha.
    void Draw(float alpha) override;
    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindSlideImageRotator; }
    bool OnClick(TSceneMouseEvent& event) override;
    // The base's, then the strip's texture, showing the current picture.
    void LoadTextures() override;
    void UnloadTextures() override;
    void RestoreState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void SaveState(TBaseBuffer& buffer) override;

    // Shows picture n at once; an index that names no picture changes nothing.
    void SetImageIndex(int32_t n);
    void SetRotatorListener(TSlideRotatorListener* listener) { mListener = listener; }
    int32_t GetImageIndex() const { return mIndex; }
    int32_t GetImageCount() const { return mCount; }
    bool IsTurning() const { return mTurning; }
    int32_t GetWindowY() const { return mWindow[1]; }
    const StaticImage& GetStrip() const { return mStrip; }

private:
    void Turn();
    void ApplyWindow();

    StaticImage mStrip;
    float mTurnTime = 0.15f;
    TTween mTween;
    // x, y, width, height on the strip; the height is also the step between pictures.
    int32_t mWindow[4] = {0, 0, 0, 0};
    int32_t mIndex = 0;
    int32_t mCount = 0;
    bool mTurning = false;
    TSlideRotatorListener* mListener = nullptr;
};
