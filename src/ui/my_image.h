#pragma once
// TMyImage: a picture on a screen. The main image, tinted, optionally scaled down or up to
// fit the control's rectangle (draw mode 1) and centred in it, with two extra images drawn
// over it at their own offsets while their flags are set: the "checked" mark and a second
// picture. While hovered it can show a cursor of its own.
//
// In fit mode the one scale that fits both sides applies to all three images, and the fit
// offsets that centre the main image move the other two with it. A main image of no size
// has nothing to fit: it is drawn (or not) at scale 1 without offsets.

#include <cstdint>
#include <string>

#include "data/xml.h"
#include "gfx/static_image.h"
#include "ui/window.h"

class TUIMyImage;

enum : int32_t {
    kImageNaturalSize = 0,
    kImageFit = 1,
};

class TMyImage : public TMyWindow {
public:
    explicit TMyImage(TMyWindow* parent = nullptr);
    ~TMyImage() override;

    int32_t GetType() const override { return kWindowKindImage; }
    void DrawSelf() override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;

    // The values of an image box. Its size is the box's, else the main image's, enlarged
    // by the view rectangle's width and height.
    void SetupFromBox(const TUIMyImage* box);
    // A new main image; it keeps an alpha copy for hit tests only with the cache flag set.
    // The control's size stays.
    void SetImage(const std::string& name);

    StaticImage& GetMainImage() { return mMainImage; }
    StaticImage& GetCheckedImage() { return mCheckedImage; }
    StaticImage& GetSecondImage() { return mSecondImage; }
    void SetTint(const TColor4f& tint) { mTint = tint; }
    const TColor4f& GetTint() const { return mTint; }
    void SetDrawMode(int32_t mode) { mDrawMode = mode; }
    int32_t GetDrawMode() const { return mDrawMode; }
    int32_t GetFitOffsetX() const { return mFitOffsetX; }
    int32_t GetFitOffsetY() const { return mFitOffsetY; }
    void SetChecked(bool checked) { mChecked = checked; }
    bool IsChecked() const { return mChecked; }
    void SetDrawSecond(bool draw) { mDrawSecond = draw; }
    bool IsDrawSecond() const { return mDrawSecond; }
    void SetCacheFlag(bool cache) { mCache = cache; }
    const std::string& GetHoverCursorName() const { return mHoverCursorName; }

protected:
    StaticImage mMainImage;
    StaticImage mCheckedImage;
    StaticImage mSecondImage;
    int32_t mDrawMode = kImageNaturalSize;
    int32_t mFitOffsetX = 0;
    int32_t mFitOffsetY = 0;
    TColor4f mTint{1.0f, 1.0f, 1.0f, 1.0f};
    std::string mHoverCursorName;
    bool mCache = false;
    bool mChecked = false;
    bool mDrawSecond = false;
    int32_t mCheckedX = 0;
    int32_t mCheckedY = 0;
    int32_t mMainX = 0;
    int32_t mMainY = 0;
    int32_t mSecondX = 0;
    int32_t mSecondY = 0;
    TWindowRect mViewRect;

private:
    // The fit scale and offsets for this draw (scale 1 and no offsets outside fit mode).
    void Fit();
    // An extra image drawn over the main one at its offset.
    void DrawExtra(StaticImage& image, int32_t x, int32_t y, float alpha);
};

// An image control of the box with that parent (null for a null box).
TMyImage* CreateImageFromBox(const TUIMyImage* box, TMyWindow* parent);
