/*
 * Draws a picture control from up to three textures and gives it a hover cursor. SetupFromBox
 * fills the control from a box once, and its images load before its size is worked out because the
 * size can fall back to the main texture. Each DrawSelf first runs Fit, which leaves one scale in
 * the images and one pair of offsets in the members. The main image and DrawExtra then both read
 * those offsets, so the extra pictures stay in step with the main one.
 */
#include "ui/my_image.h"

#include "gfx/texture.h"
#include "ui/ui_button_boxes.h"

namespace {

// A colour component cut to a whole number of 255ths.
float WholeSteps(float component) { return static_cast<float>(static_cast<int32_t>(component * 255.0f)) / 255.0f; }

// A missing texture and one of width 0 both count as no picture; the height is not looked at.
bool HasPicture(const StaticImage& image) {
    const TTextureHandle texture = image.GetTexture();
    return texture && texture->GetWidth() != 0;
}

int32_t TextureWidth(const StaticImage& image) {
    const TTextureHandle texture = image.GetTexture();
    return texture ? static_cast<int32_t>(texture->GetWidth()) : 0;
}

int32_t TextureHeight(const StaticImage& image) {
    const TTextureHandle texture = image.GetTexture();
    return texture ? static_cast<int32_t>(texture->GetHeight()) : 0;
}

}  // namespace

TMyImage::TMyImage(TMyWindow* parent) : TMyWindow(parent) {}

TMyImage::~TMyImage() = default;

void TMyImage::SetupFromBox(const TUIMyImage* box) {
    if (box == nullptr) return;
    mId = box->id;
    mName = box->name;
    SetAlignment(box->valign, box->halign);
    mMainImage.Load(box->image);
    mSecondImage.Load(box->image2);
    mCheckedImage.Load(box->imageChecked);
    mChecked = box->checked;
    mDrawSecond = box->draw2;
    // With a box width of 0, a 64 pixel wide texture and a view rectangle 10 wide, the control
    // becomes 74 wide. Without a texture the fallback is 0.
    const int32_t width = box->w != 0 ? box->w : TextureWidth(mMainImage);
    const int32_t height = box->h != 0 ? box->h : TextureHeight(mMainImage);
    mViewRect = TWindowRect{box->viewRect[0], box->viewRect[1], box->viewRect[2], box->viewRect[3]};
    SetRect(box->x, box->y, width + mViewRect.w, height + mViewRect.h);
    mHoverCursor = box->doFinger;
    mDrawMode = box->drawMode;
    mHoverCursorName = box->cursorOver;
    mAlpha = box->alpha;
    mCache = box->needCache;
    mMainX = box->draw1X;
    mMainY = box->draw1Y;
    mCheckedX = box->checkedX;
    mCheckedY = box->checkedY;
    mSecondX = box->draw2X;
    mSecondY = box->draw2Y;
    mInputEnabled = box->allowMouseReaction;
}

void TMyImage::SetImage(const std::string& name) {
    // The flag is global and read by texture loading, so it is changed only around this one load.
    // Afterwards it is set to true whatever it was before; left at false it would carry over to
    // later loads.
    TextureAlphaCopy = mCache;
    mMainImage.Load(name);
    TextureAlphaCopy = true;
}

void TMyImage::Fit() {
    const int32_t iw = mMainImage.GetWidth();
    const int32_t ih = mMainImage.GetHeight();
    float scale = 1.0f;
    // Cleared on each run, so offsets from an earlier draw in fit mode do not linger after the
    // mode or image changes.
    mFitOffsetX = 0;
    mFitOffsetY = 0;
    // A main image of no size has nothing to fit (and would divide by zero).
    if (mDrawMode == kImageFit && iw > 0 && ih > 0) {
        const float sx = static_cast<float>(mWidth) / static_cast<float>(iw);
        const float sy = static_cast<float>(mHeight) / static_cast<float>(ih);
        // The smaller ratio keeps the whole image inside. A 100 x 100 image in a 200 x 100 control
        // gives ratios 2 and 1, so the scale is 1 and the x offset (200 - 100) / 2 = 50.
        scale = sx <= sy ? sx : sy;
        mFitOffsetX = (mWidth - static_cast<int32_t>(static_cast<float>(iw) * scale)) / 2;
        mFitOffsetY = (mHeight - static_cast<int32_t>(static_cast<float>(ih) * scale)) / 2;
    }
    // Set even when it is 1, which undoes the scale of an earlier draw in fit mode.
    mMainImage.SetScale(scale);
    if (HasPicture(mCheckedImage)) mCheckedImage.SetScale(scale);
    if (HasPicture(mSecondImage)) mSecondImage.SetScale(scale);
}

void TMyImage::DrawSelf() {
    if (!mVisible) return;
    Fit();
    const float alpha = GetParentAlpha() * mAlpha;
    mMainImage.SetPosition(static_cast<float>(GetX() + mMainX + mDrawOriginX + mFitOffsetX),
                           static_cast<float>(GetY() + mMainY + mDrawOriginY + mFitOffsetY), false);
    TDrawParams& params = mMainImage.GetParams();
    // The tint goes to the main image alone. The fraction is dropped, so a component of 0.5
    // becomes 127/255, about 0.498.
    params.red = WholeSteps(mTint.r);
    params.green = WholeSteps(mTint.g);
    params.blue = WholeSteps(mTint.b);
    params.colorAlpha = WholeSteps(mTint.a);
    mMainImage.Draw(alpha);
    if (mChecked) DrawExtra(mCheckedImage, mCheckedX, mCheckedY, alpha);
    if (mDrawSecond) DrawExtra(mSecondImage, mSecondX, mSecondY, alpha);
}

// Relies on Fit having run earlier in the same DrawSelf for the offsets and the image's scale. The
// offset x, y is added in unscaled pixels.
void TMyImage::DrawExtra(StaticImage& image, int32_t x, int32_t y, float alpha) {
    if (!HasPicture(image)) return;
    image.SetPosition(static_cast<float>(GetX() + x + mDrawOriginX + mFitOffsetX),
                      static_cast<float>(GetY() + y + mDrawOriginY + mFitOffsetY), false);
    image.Draw(alpha);
}

void TMyImage::OnMouseEnter() {
    TMyWindow::OnMouseEnter();
    if (mHoverCursor) SelectWindowCursor(mHoverCursorName);
}

void TMyImage::OnMouseLeave() {
    // Tests the same flag as OnMouseEnter, so a control that never set a cursor does not reset one
    // either.
    if (mHoverCursor) SelectDefaultWindowCursor();
    TMyWindow::OnMouseLeave();
}

TMyImage* CreateImageFromBox(const TUIMyImage* box, TMyWindow* parent) {
    if (box == nullptr) return nullptr;
    auto* image = new TMyImage(parent);  // without a parent the caller owns it
    image->SetupFromBox(box);
    return image;
}
