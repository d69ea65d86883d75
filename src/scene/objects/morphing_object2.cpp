/*
 * Cross-fades two images by means of one timer and the index of the current image. Fade(false)
 * starts the fade-out and the pause together; when the pause ends, Update swaps the index and
 * fades the other image in, and an image that has reached alpha 1 starts the next fade-out. The
 * pause therefore counts from the start of a fade-out: with a time of 2 and a pause of 1, the
 * second image begins to appear one second before the first is gone.
 */
#include "scene/objects/morphing_object2.h"

#include <algorithm>

#include "scene/objects/object_attributes.h"
#include "scene/objects/object_class_support.h"

TMorphingObject2::TMorphingObject2() { mActive = true; }

void TMorphingObject2::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TMorphingObject2> kAttributes[] = {
        {"time", "", 2.0, &TMorphingObject2::mFadeTime},
        {"pause", "", 1.0, &TMorphingObject2::mPauseTime},
        {"score", "", 0, &TMorphingObject2::mScore},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    static const char* const kNames[2] = {"mname1", "mname2"};
    static const char* const kX[2] = {"x1", "x2"};
    static const char* const kY[2] = {"y1", "y2"};
    const float ownX = static_cast<float>(static_cast<int32_t>(GetScreenX()));
    const float ownY = static_cast<float>(static_cast<int32_t>(GetScreenY()));
    for (int32_t i = 0; i < 2; ++i) {
        AlphaStaticImage& image = mImages[i];
        image.SetTextureName(FolderImageName(textureFolder, XmlAttrString(element, kNames[i], ""), "morph image"));
        // The first image starts opaque and the second invisible, which matches mCurrent being 0.
        image.SetAlpha(i == 0 ? 1.0f : 0.0f);
        const int32_t x = XmlAttrInt(element, kX[i], -1);
        const int32_t y = XmlAttrInt(element, kY[i], -1);
        // Both coordinates must be given; with one missing, the image goes to the object's
        // whole-pixel position.
        if (x == -1 || y == -1) {
            image.SetPosition(ownX, ownY, false);
        } else {
            image.SetPosition(static_cast<float>(x), static_cast<float>(y), false);
        }
    }
    mCurrent = 0;
    // A freshly loaded first image stands finished at alpha 1, which would start the cycle
    // on the first update: an inactive object waits for its activation instead.
    mStarted = mActive;
    // Comes last because Fade needs the times read above and the current index.
    if (mActive) Fade(false);
}

void TMorphingObject2::Fade(bool in) {
    AlphaStaticImage& image = mImages[mCurrent];
    if (in) {
        image.Fade(0.0f, 1.0f, mFadeTime);
        return;
    }
    image.Fade(1.0f, 0.0f, mFadeTime);
    if (mPauseTime > 0.0f) mPause.Start(mPauseTime);
}

void TMorphingObject2::Activate(int32_t n, int32_t x, int32_t y) {
    TObject::Activate(n, x, y);
    mStarted = true;
    // The index is not reset: whichever image is current jumps to alpha 1 and fades out from
    // there, with a fresh pause if the pause time is above 0.
    Fade(false);
}

void TMorphingObject2::LoadTextures() {
    TObject::LoadTextures();
    for (AlphaStaticImage& image : mImages) LoadImageTexture(image, !boundsOnly);
    int32_t x = 0, y = 0, w = 0, h = 0;
    // Position and size come from the first image alone, replacing what the base load gave; the
    // second image counts only in HitTestSelf.
    ImageRect(mImages[0], x, y, w, h);
    mBaseX = static_cast<float>(x);
    mBaseY = static_cast<float>(y);
    mWidth = static_cast<float>(w);
    mHeight = static_cast<float>(h);
}

void TMorphingObject2::UnloadTextures() {
    TObject::UnloadTextures();
    for (AlphaStaticImage& image : mImages) image.ReleaseTexture();
}

bool TMorphingObject2::Update(float seconds) {
    const bool finished = TObject::Update(seconds);
    if (!mStarted) return finished;
    if (mPause.IsActive() && mPause.Update(seconds)) {
        // Swaps 0 and 1. Fade works on mCurrent, so the swap must come first.
        mCurrent = 1 - mCurrent;
        Fade(true);
    }
    for (AlphaStaticImage& image : mImages) {
        // Finishing is not enough, since a faded-out image finishes too, at alpha 0. Alpha 1 marks
        // the image that has just faded in, which is the current one that Fade acts on.
        if (image.Update(seconds) && image.GetAlpha() == 1.0f) Fade(false);
    }
    return finished;
}

void TMorphingObject2::Draw(float) {
    TObject::Draw(1.0f);
    if (!mVisible) return;
    for (AlphaStaticImage& image : mImages) image.Draw(1.0f);
}

bool TMorphingObject2::HitTestSelf(int32_t x, int32_t y) {
    int32_t ax = 0, ay = 0, aw = 0, ah = 0;
    int32_t bx = 0, by = 0, bw = 0, bh = 0;
    ImageRect(mImages[0], ax, ay, aw, ah);
    ImageRect(mImages[1], bx, by, bw, bh);
    const int64_t left = std::min(ax, bx);
    const int64_t top = std::min(ay, by);
    // The far edges are added in 64 bits: 2147483000 plus 1000 would overflow 32.
    const int64_t right = std::max<int64_t>(static_cast<int64_t>(ax) + aw, static_cast<int64_t>(bx) + bw);
    const int64_t bottom = std::max<int64_t>(static_cast<int64_t>(ay) + ah, static_cast<int64_t>(by) + bh);
    return left <= x && x < right && top <= y && y < bottom;
}
