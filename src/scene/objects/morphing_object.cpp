/*
 * Pulses an image between two alphas and, in the double class, fades the base image against it.
 * Update advances either the running pause or the running fade, and the alpha at which a fade
 * ended picks the next direction. Fade and ResetAlpha are virtual, so the load and the update of
 * TMorphingObject reach the double class's versions, and its second fade needs no timing logic of
 * its own.
 */
#include "scene/objects/morphing_object.h"

#include <algorithm>
#include <cmath>

#include "scene/objects/object_attributes.h"
#include "scene/objects/object_class_support.h"

// Morphing object.

TMorphingObject::TMorphingObject() { mActive = true; }

void TMorphingObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TMorphingObject> kAttributes[] = {
        {"time", "", 2.0, &TMorphingObject::mFadeTime},
        {"min_alpha", "", 0, &TMorphingObject::mMinAlpha},
        {"max_alpha", "", 1.0, &TMorphingObject::mMaxAlpha},
        {"score", "", 0, &TMorphingObject::mScore},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    mMorph.SetTextureName(FolderImageName(textureFolder, XmlAttrString(element, "mname", ""), "morph image"));
    // Starts the turns over, so a second load begins with the first pause again.
    mPauses = TMorphPauses{};
    mPauses.first = XmlAttrFloat(element, "pause", 0.0f);
    // With "pause" 1.5 alone, both rests last 1.5 seconds; with "pause2" 3 as well, they go 1.5,
    // 3, 1.5 and so on.
    mPauses.second = XmlAttrFloat(element, "pause2", mPauses.first);
    const int32_t mx = XmlAttrInt(element, "mx", -1);
    const int32_t my = XmlAttrInt(element, "my", -1);
    // A single -1 discards both coordinates: "mx" 40 without "my" still puts the image at the
    // object.
    if (mx == -1 || my == -1) {
        mMorph.SetPosition(static_cast<float>(static_cast<int32_t>(GetScreenX())),
                           static_cast<float>(static_cast<int32_t>(GetScreenY())), false);
    } else {
        mMorph.SetPosition(static_cast<float>(mx), static_cast<float>(my), false);
    }
    ResetAlpha();
}

void TMorphingObject::ResetAlpha() { mMorph.SetAlpha(mMinAlpha); }

void TMorphingObject::Fade(bool up) {
    if (up) {
        mMorph.Fade(mMinAlpha, mMaxAlpha, mFadeTime);
    } else {
        mMorph.Fade(mMaxAlpha, mMinAlpha, mFadeTime);
    }
}

void TMorphingObject::Activate(int32_t n, int32_t x, int32_t y) { TObject::Activate(n, x, y); }

void TMorphingObject::LoadTextures() {
    TObject::LoadTextures();
    LoadImageTexture(mMorph, !boundsOnly);
    // One missing side replaces both: a size of 120 by 0 becomes the morph image's full width and
    // height. It must follow the texture load above.
    if (mWidth == 0.0f || mHeight == 0.0f) {
        mWidth = static_cast<float>(mMorph.GetWidth());
        mHeight = static_cast<float>(mMorph.GetHeight());
    }
}

void TMorphingObject::UnloadTextures() {
    TObject::UnloadTextures();
    mMorph.ReleaseTexture();
}

void TMorphingObject::Draw(float alpha) {
    TObject::Draw(alpha);
    if (mVisible) mMorph.Draw(alpha);
}

bool TMorphingObject::HitTestSelf(int32_t x, int32_t y) {
    int32_t mx = 0, my = 0, mw = 0, mh = 0;
    ImageRect(mMorph, mx, my, mw, mh);
    // The smallest rectangle around both, gaps included: an object spanning 100 to 150 and an
    // image spanning 180 to 220 are hit from 100 up to, but not at, 220.
    const float left = std::min(GetScreenX(), static_cast<float>(mx));
    const float top = std::min(GetScreenY(), static_cast<float>(my));
    const float right = std::max(GetScreenX() + mWidth, static_cast<float>(mx) + static_cast<float>(mw));
    const float bottom = std::max(GetScreenY() + mHeight, static_cast<float>(my) + static_cast<float>(mh));
    const float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
    return left <= px && px < right && top <= py && py < bottom;
}

bool TMorphingObject::Update(float seconds) {
    const bool finished = TObject::Update(seconds);
    if (!mActive) return finished;
    mMorph.SetScaleXY(mScaleX, mScaleY);
    // While active, the image follows the object's position and scale on every update.
    mMorph.SetPosition(GetScreenX(), GetScreenY(), false);
    if (mPause.IsActive()) {
        // A pause that ends in this update falls through to Fade below, so the next fade starts
        // without losing a frame.
        if (!mPause.Update(seconds)) return finished;
    } else {
        if (!mMorph.Update(seconds)) return finished;
        const float pause = mPauses.Next();
        if (pause > 0.0f) {
            mPause.Start(pause);
            return finished;
        }
    }
    // The comparison is exact: a fade that ended at the minimum leads up, and any other alpha
    // leads down.
    Fade(mMorph.GetAlpha() == mMinAlpha);
    return finished;
}

// Double morphing object.

void TDoubleMorphingObject::ResetAlpha() {
    TMorphingObject::ResetAlpha();
    mBaseFade.SetValue(mMaxAlpha);
    if (mImage) mImage->SetAlphaValue(mMaxAlpha);
}

void TDoubleMorphingObject::Fade(bool up) {
    TMorphingObject::Fade(up);
    if (up) {
        // Takes the same length as the morph fade: with alphas 0 and 1 and a time of 2, one image
        // rises from 0 to 1 while the other falls from 1 to 0.
        mBaseFade.Start(mMaxAlpha, mMinAlpha, std::fabs(mFadeTime), true);
    } else {
        mBaseFade.Start(mMinAlpha, mMaxAlpha, std::fabs(mFadeTime), true);
    }
}

bool TDoubleMorphingObject::Update(float seconds) {
    const bool finished = TMorphingObject::Update(seconds);
    // Runs after the morph update, which may have just started this tween through Fade, and runs
    // even while the object is inactive.
    mBaseFade.Update(seconds);
    if (mImage) mImage->SetAlphaValue(mBaseFade.value);
    return finished;
}
