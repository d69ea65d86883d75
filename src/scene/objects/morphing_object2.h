#pragma once
// An object that cross-fades between two images: the current image fades out, and its
// pause after that fade began the other one becomes current and fades in; once fully in
// it fades out in turn, and so on. With a pause of 0 or less the first image fades out
// and the cycle stops. The cycle runs from its first fade-out, which the load starts for
// an active object and every activation starts again; an inactive object stands still
// until activated. Nothing is added to the base state record.

#include <string>

#include "data/timer.h"
#include "gfx/static_image.h"
#include "scene/objects/object.h"

class TMorphingObject2 : public TObject {
public:
    TMorphingObject2();

    // The base draw, then both images.
    void Draw(float alpha) override;
    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindMorphing2; }
    // The base textures, both images'; the object takes the first image's rectangle.
    void LoadTextures() override;
    void UnloadTextures() override;
    // "mname1", "mname2" (with the folder in front), "time" (seconds a fade), "pause",
    // "score", "x1", "y1", "x2", "y2" (-1: at the object); an active object starts fading.
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void Activate(int32_t n, int32_t x, int32_t y) override;
    using TObject::Activate;
    // The rectangle that holds both images.
    bool HitTestSelf(int32_t x, int32_t y) override;

    // In: the current image from 0 to 1; out: from 1 to 0, and the pause starts.
    void Fade(bool in);

    const AlphaStaticImage& GetImage(int32_t i) const { return mImages[i == 0 ? 0 : 1]; }
    int32_t GetCurrent() const { return mCurrent; }
    bool IsStarted() const { return mStarted; }

private:
    AlphaStaticImage mImages[2];
    int32_t mCurrent = 0;
    TTimer mPause;
    bool mStarted = true;
    float mFadeTime = 2.0f;
    float mPauseTime = 1.0f;
    int32_t mScore = 0;
};
