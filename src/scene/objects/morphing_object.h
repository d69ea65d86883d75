#pragma once
// Objects that keep fading an image in and out. TMorphingObject pulses an extra image
// between two alphas, resting after each fade (the two pauses take turns, "pause" first);
// it pulses while active, which it is unless the room file says otherwise.
// TDoubleMorphingObject also fades its own base image the opposite way, so the two cross
// over. Fades and pauses start again from the loaded state: nothing is added to the base
// state record.

#include <string>

#include "data/timer.h"
#include "gfx/static_image.h"
#include "gfx/tween.h"
#include "scene/objects/object.h"

// The two pauses of a morphing object, taken in turn.
struct TMorphPauses {
    float first = 0.0f;
    float second = 0.0f;
    bool secondNext = false;

    float Next() {
        const float pause = secondNext ? second : first;
        secondNext = !secondNext;
        return pause;
    }
};

class TMorphingObject : public TObject {
public:
    TMorphingObject();

    // The base draw, then the morph image.
    void Draw(float alpha) override;
    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindMorphing; }
    void LoadTextures() override;
    void UnloadTextures() override;
    // "mname" (with the folder in front), "time" (seconds a fade), "min_alpha",
    // "max_alpha", "pause", "pause2" (the first pause by default), "mx", "my" (-1: at the
    // object), "score".
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    // The pulse resumes on the next update.
    void Activate(int32_t n, int32_t x, int32_t y) override;
    using TObject::Activate;
    // The rectangle that holds the object's and the morph image's.
    bool HitTestSelf(int32_t x, int32_t y) override;

    // The morph image at the minimum alpha.
    virtual void ResetAlpha();
    // Up: minimum to maximum; down: back.
    virtual void Fade(bool up);

    const AlphaStaticImage& GetMorphImage() const { return mMorph; }
    bool IsPausing() const { return mPause.IsActive(); }

protected:
    AlphaStaticImage mMorph;
    TTimer mPause;
    float mFadeTime = 2.0f;
    TMorphPauses mPauses;
    float mMinAlpha = 0.0f;
    float mMaxAlpha = 1.0f;
    int32_t mScore = 0;
};

class TDoubleMorphingObject : public TMorphingObject {
public:
    // The morph update, then the base image follows its own tween.
    bool Update(float seconds) override;
    // The base image also at the maximum alpha.
    void ResetAlpha() override;
    // The base image fades the other way.
    void Fade(bool up) override;

    float GetBaseImageAlpha() const { return mBaseFade.value; }

private:
    TTween mBaseFade;
};
