#pragma once
// Drawables that show one texture: StaticImage, the faded AlphaStaticImage and the clipped
// TClippingImage.

#include <SDL.h>

#include <cstdint>
#include <string>

#include "gfx/draw_object.h"
#include "gfx/draw_params.h"
#include "gfx/texture.h"
#include "gfx/tween.h"

class StaticImage : public DrawObject {
public:
    StaticImage();
    // Copies share the texture.
    StaticImage(const StaticImage&) = default;
    StaticImage& operator=(const StaticImage&) = default;
    ~StaticImage() override;

    // Draws when visible and textured, at the image's alpha times the parent's.
    void Draw(float parentAlpha) override;
    // With positionIsCentre, x and y name the image's centre.
    void SetPosition(float x, float y, bool positionIsCentre) override;
    // Positioned by centre with a source width: x + half that width.
    float GetX() const override;
    float GetY() const override;
    // The source width when above 0, else the texture's, else 0.
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;

    // Drops the old texture and takes the colour-and-mask pair of the name, else the plain
    // texture. An empty name only drops the texture.
    void Load(const std::string& name);
    void ReleaseTexture();
    void SetTexture(const TTextureHandle& handle) { mTexture = handle; }
    void ShareTexture(const StaticImage& other) { mTexture = other.mTexture; }
    TTextureHandle GetTexture() const { return mTexture; }
    // A new texture of the surface's pixels (main thread only); false when none was made.
    bool SetTextureFromSurface(SDL_Surface* surface);

    // Whether the texture's alpha at (x, y) reaches the threshold; false outside it.
    bool HitTestAlpha(int32_t x, int32_t y, int32_t threshold) const;
    // A point relative to the top-left corner, or, with a custom centre, to the position
    // (the rotation undone); threshold 63.
    bool HitTest(int32_t x, int32_t y) const;

    // The rotation centre in source pixels that the image's position names.
    void SetCustomCenter(float x, float y);
    bool HasCustomCenter() const { return mCustomCenter; }
    bool IsPositionCentre() const { return mPositionIsCentre; }
    const std::string& GetTextureName() const { return mTextureName; }
    void SetTextureName(const std::string& name) { mTextureName = name; }
    TDrawParams& GetParams() { return mParams; }
    const TDrawParams& GetParams() const { return mParams; }

protected:
    // Matrix, angle, translation and centre from the image's fields.
    void RebuildTransform();

    bool mPositionIsCentre = false;
    std::string mTextureName;
    TTextureHandle mTexture;
    TDrawParams mParams;
    bool mCustomCenter = false;
};

class AlphaStaticImageListener {
public:
    virtual ~AlphaStaticImageListener() = default;
    virtual void OnDelayExpired() {}
    // True stops the fade: no reversal follows.
    virtual bool OnFadeFinished(float) { return false; }
};

class AlphaStaticImage : public StaticImage {
public:
    AlphaStaticImage();
    ~AlphaStaticImage() override;

    // Delay first, then the fade; in mode 1 the fade turns back each time it completes
    // unless the listener stops it. Answers whether the fade has finished.
    bool Update(float seconds) override;
    bool IsFinished() const override { return mTween.finished; }

    // The fade from -> to over |seconds|, at alpha `from` now; mode and delay stay.
    void Fade(float from, float to, float seconds);
    // Mode 0, no fade, alpha at the value.
    void SetAlpha(float value);

    void SetListener(AlphaStaticImageListener* listener) { mListener = listener; }
    void SetDelay(float seconds) { mDelay = seconds; }
    float GetDelay() const { return mDelay; }
    void SetMode(int32_t mode) { mMode = mode; }
    int32_t GetMode() const { return mMode; }
    const TTween& GetTween() const { return mTween; }

private:
    AlphaStaticImageListener* mListener = nullptr;
    float mDelay = 0.0f;
    TTween mTween;
    int32_t mMode = 0;
};

class TClippingImage : public StaticImage {
public:
    ~TClippingImage() override;

    void SetClipRect(int32_t x, int32_t y, int32_t w, int32_t h) { mClip = SDL_Rect{x, y, w, h}; }
    const SDL_Rect& GetClipRect() const { return mClip; }
    // Draws at parent alpha 1 inside the clip rectangle; all zero draws unclipped.
    void DrawClipped();

private:
    SDL_Rect mClip{0, 0, 0, 0};
};
