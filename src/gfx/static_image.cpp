/*
 * Places a textured picture on screen, tests points against it, fades it and clips it.
 * RebuildTransform turns the position, scale, angle and centre fields into mParams just before
 * each draw, so setters take effect at the next Draw and the matrix, translation and angle in
 * mParams are only as fresh as the last one. HitTest works from the fields instead and needs no
 * earlier draw. For the fading image, Update must run regularly: it counts the delay down, then
 * copies the tween's value into mAlpha, which Draw multiplies by the parent's alpha.
 */
#include "gfx/static_image.h"

#include <cmath>

#include "core/global_context.h"
#include "core/renderer.h"
#include "data/saturate.h"
#include "gfx/texture_cache.h"

StaticImage::StaticImage() { mParams.Init(0.0f, 0.0f, 1.0f, 1.0f, 0); }

StaticImage::~StaticImage() { mTexture.Reset(); }

void StaticImage::SetPosition(float x, float y, bool positionIsCentre) {
    DrawObject::SetPosition(x, y, positionIsCentre);
    mPositionIsCentre = positionIsCentre;
}

float StaticImage::GetX() const {
    if (mPositionIsCentre && mParams.srcW != 0.0f) return mX + mParams.srcW * 0.5f;
    return mX;
}

float StaticImage::GetY() const {
    if (mPositionIsCentre && mParams.srcH != 0.0f) return mY + mParams.srcH * 0.5f;
    return mY;
}

int32_t StaticImage::GetWidth() const {
    if (mParams.srcW > 0.0f) return static_cast<int32_t>(mParams.srcW);
    if (mTexture) return static_cast<int32_t>(mTexture->GetWidth());
    return 0;
}

int32_t StaticImage::GetHeight() const {
    if (mParams.srcH > 0.0f) return static_cast<int32_t>(mParams.srcH);
    if (mTexture) return static_cast<int32_t>(mTexture->GetHeight());
    return 0;
}

void StaticImage::Load(const std::string& name) {
    ReleaseTexture();
    if (name.empty()) return;
    mTextureName = name;
    mTexture = GetMaskedTexture(name, name, true);
    // The leading :: is needed because the member GetTexture, which takes no arguments, hides the
    // free function here.
    if (!mTexture) mTexture = ::GetTexture(name);
}

void StaticImage::ReleaseTexture() { mTexture.Reset(); }

bool StaticImage::SetTextureFromSurface(SDL_Surface* surface) {
    mTexture = CreateTextureFromSurface(surface);
    return static_cast<bool>(mTexture);
}

void StaticImage::SetCustomCenter(float x, float y) {
    mParams.centerX = x;
    mParams.centerY = y;
    mParams.flags |= kDrawUseCenter;
    mCustomCenter = true;
}

void StaticImage::RebuildTransform() {
    // Starting from identity each time keeps the scale from piling up over successive draws.
    mParams.matrix = TMatrix3::Identity();
    mParams.matrix.Scale(mScaleX, mScaleY);
    mParams.angle = mAngle;
    float tx = mOffsetX + mX + static_cast<float>(gGlobalContext.drawOffsetX);
    float ty = mOffsetY + mY + static_cast<float>(gGlobalContext.drawOffsetY);
    if (mPositionIsCentre) {
        // A source frame wins over a custom centre: centerX and centerY are overwritten by the
        // frame's middle.
        if ((mParams.flags & kDrawUseSource) != 0) {
            mParams.centerX = mParams.srcW * 0.5f;
            mParams.centerY = mParams.srcH * 0.5f;
            // The middle of the frame is also the rotation centre, as for a whole texture.
            mParams.flags |= kDrawUseCenter;
        } else if (mTexture && !mCustomCenter) {
            mParams.centerX = static_cast<float>(mTexture->GetWidth()) * 0.5f;
            mParams.centerY = static_cast<float>(mTexture->GetHeight()) * 0.5f;
            mParams.flags |= kDrawUseCenter;
        }
        // The matrix holds the top-left corner, so the scaled centre is taken off the position. A
        // 40 pixel wide frame at scale 2 has centerX 20 and moves 40 pixels left.
        tx -= mParams.centerX * mScaleX;
        ty -= mParams.centerY * mScaleY;
    } else if (!mCustomCenter) {
        // Clears what an earlier centred draw left behind; otherwise the picture would go on
        // turning about its old middle.
        mParams.centerX = 0.0f;
        mParams.centerY = 0.0f;
        mParams.flags &= ~kDrawUseCenter;
    } else {
        // The custom centre counts from the texture's origin, so the frame's origin comes off
        // first: centre 50 with srcX 40 at scale 2 shifts by 20.
        tx -= (mParams.centerX - mParams.srcX) * mScaleX;
        ty -= (mParams.centerY - mParams.srcY) * mScaleY;
    }
    mParams.matrix.SetTranslation(tx, ty);
}

void StaticImage::Draw(float parentAlpha) {
    if (!mTexture || mTexture->GetWidth() == 0 || !mVisible) return;
    RebuildTransform();
    mParams.alpha = mAlpha * parentAlpha;
    mTexture->Draw(mParams);
}

bool StaticImage::HitTestAlpha(int32_t x, int32_t y, int32_t threshold) const {
    if (!mTexture || x < 0 || y < 0) return false;
    // The texture's sizes are unsigned; widening before the subtraction makes a width of 0 give
    // -1, which refuses every x, instead of wrapping round.
    if (static_cast<int64_t>(x) > static_cast<int64_t>(mTexture->GetWidth()) - 1) return false;
    if (static_cast<int64_t>(y) > static_cast<int64_t>(mTexture->GetHeight()) - 1) return false;
    return mTexture->AlphaAt(x, y) >= threshold;
}

bool StaticImage::HitTest(int32_t x, int32_t y) const {
    // A zero scale covers no pixel (and would divide by zero), nor does one that is not a
    // finite number; positions and angles from descriptions may be anything, so every
    // conversion saturates.
    if (mScaleX == 0.0f || mScaleY == 0.0f || !std::isfinite(mScaleX) || !std::isfinite(mScaleY)) return false;
    if (mCustomCenter) {
        const double a = mAngle;
        const double dx = static_cast<double>(x) - TruncToInt32(GetX());
        const double dy = static_cast<double>(y) - TruncToInt32(GetY());
        // Turning the offset by -a undoes the drawn rotation. With a quarter turn, a point 10
        // below the position comes out about 10 to the right.
        const int32_t u = TruncToInt32(dx * std::cos(-a) - dy * std::sin(-a));
        const int32_t v = TruncToInt32(dx * std::sin(-a) + dy * std::cos(-a));
        x = TruncToInt32(static_cast<double>(GetWidth() * mScaleX * 0.5f) + u);
        y = TruncToInt32(static_cast<double>(GetHeight() * mScaleY * 0.5f) + v);
    }
    return HitTestAlpha(TruncToInt32(x / mScaleX), TruncToInt32(y / mScaleY), 63);
}

AlphaStaticImage::AlphaStaticImage() { mTween.SetValue(0.0f); }

AlphaStaticImage::~AlphaStaticImage() = default;

bool AlphaStaticImage::Update(float seconds) {
    // This comes before the delay, so a delay counts down only while the tween is unfinished.
    if (mTween.finished) return true;
    if (mDelay > 0.0f) {
        mDelay -= seconds;
        if (mDelay <= 0.0f && mListener != nullptr) mListener->OnDelayExpired();
        // The step that ends the delay does not advance the fade, and its surplus time is dropped.
        return false;
    }
    if (mTween.running) mTween.Update(seconds);
    mAlpha = mTween.value;
    if (mMode == 1 && mTween.finished) {
        const bool stop = mListener != nullptr && mListener->OnFadeFinished(mAlpha);
        // Runs back from the value reached to the old start: a fade 0 to 1 is followed by 1 to 0
        // over the same duration.
        if (!stop) mTween.Start(mTween.value, mTween.from, mTween.duration, true);
    }
    return mTween.finished;
}

void AlphaStaticImage::Fade(float from, float to, float seconds) {
    mTween.Start(from, to, seconds, true);
    // Set at once so that a draw before the next Update already shows the starting alpha.
    mAlpha = from;
}

void AlphaStaticImage::SetAlpha(float value) {
    mMode = 0;
    mTween.SetValue(value);
    mAlpha = value;
}

TClippingImage::~TClippingImage() = default;

void TClippingImage::DrawClipped() {
    const bool clipped = mClip.x != 0 || mClip.y != 0 || mClip.w != 0 || mClip.h != 0;
    SDL_Renderer* renderer = GetSdlRenderer();
    if (!clipped || renderer == nullptr) {
        Draw(1.0f);
        return;
    }
    SDL_RenderSetClipRect(renderer, &mClip);
    Draw(1.0f);
    // A null rectangle turns clipping off altogether, so a clip set by the caller beforehand is
    // not restored.
    SDL_RenderSetClipRect(renderer, nullptr);
}
