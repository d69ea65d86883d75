/*
 * Converts between a pointer's x, a position on the track and the value told to the listener.
 * PositionAt turns x into a position and GetThumbCentre does the reverse; drawing and hit testing
 * both take the thumb's place from the latter, so they agree. A press only stores state, while
 * drags and the release report through the slider listener.
 */
#include "ui/base_slider.h"

#include <algorithm>

#include "ui/ui_button_boxes.h"

TBaseSlider::TBaseSlider(TMyWindow* parent) : TMyWindow(parent) {}

TBaseSlider::~TBaseSlider() = default;

void TBaseSlider::SetupFromBox(const TUIBaseSlider* box) {
    if (box == nullptr) return;
    const TUISliderValues& values = box->slider;
    mId = box->id;
    mName = box->name;
    mPosition = values.value;
    mYOffset = values.yOffset;
    mXOffset = values.xOffset;
    mThumbYOffset = values.thumbYOffset;
    mTrackImage.Load(values.image);
    mThumbImage.Load(values.thumb);
    // Placed as the box says: sliders know no alignment or centre rule.
    mX = box->x;
    mY = box->y;
    // The size is known only once the track image is loaded above.
    mWidth = mTrackImage.GetWidth();
    mHeight = mTrackImage.GetHeight();
    mThumbWidth = values.thumbW;
    mThumbHeight = values.thumbH;
    // A width of 0 or less leaves the thumb's source rectangle as loaded; otherwise the thumb is
    // cut from the picture's top-left corner.
    if (mThumbWidth > 0) {
        mThumbImage.GetParams().SetSourceRect(0.0f, 0.0f, static_cast<float>(mThumbWidth),
                                              static_cast<float>(mThumbHeight));
    }
}

float TBaseSlider::GetValue() const {
    // Equal ends mean that no range is set. With a range of 10 to 30, position 0.25 gives 10 + 20
    // x 0.25 = 15.
    if (mRangeMin == mRangeMax) return mPosition;
    return mRangeMin + (mRangeMax - mRangeMin) * mPosition;
}

void TBaseSlider::SetSliderPos(float position) { mPosition = std::clamp(position, 0.0f, 1.0f); }

// Width 220, offset 10 and position 0.25 give 10 + 200 x 0.25 = 60; a fraction of a pixel is cut
// off.
int32_t TBaseSlider::GetThumbCentre() const {
    return mXOffset + static_cast<int32_t>(static_cast<float>(mWidth - 2 * mXOffset) * mPosition);
}

// With the same 220 and 10, x = 60 gives 0.25 and x = 0 gives -0.05, which is why the callers
// clamp. On false, position is left untouched.
bool TBaseSlider::PositionAt(int32_t x, float& position) const {
    const int32_t usable = mWidth - 2 * mXOffset;
    if (usable <= 0) return false;
    position = static_cast<float>(x - mXOffset) / static_cast<float>(usable);
    return true;
}

bool TBaseSlider::IsOverThumb(int32_t x, int32_t y) const {
    const int32_t w = mThumbImage.GetWidth();
    const int32_t left = GetThumbCentre() - w / 2;
    // The right and bottom edges are excluded: a thumb 21 wide centred at 60 covers 50 to 70.
    return x >= left && x < left + w && y >= mThumbYOffset && y < mThumbYOffset + mThumbImage.GetHeight();
}

void TBaseSlider::DrawSelf() {
    const float alpha = GetParentAlpha() * mAlpha;
    const int32_t left = GetX() + mDrawOriginX;
    const int32_t top = GetY() + mDrawOriginY;
    // Each image has its own vertical offset from the slider's top, so moving the track by
    // mYOffset does not move the thumb.
    mTrackImage.SetPosition(static_cast<float>(left), static_cast<float>(top + mYOffset), false);
    mTrackImage.Draw(alpha);
    mThumbImage.SetPosition(static_cast<float>(left + GetThumbCentre() - mThumbImage.GetWidth() / 2),
                            static_cast<float>(top + mThumbYOffset), false);
    mThumbImage.Draw(alpha);
}

void TBaseSlider::OnMouseDown(const TWindowMouseEvent& event) {
    // No sound and no window listener: the value is told at the release.
    if (IsOverThumb(event.x, event.y)) {
        // The position stays as it is, so the thumb does not jump to centre itself under the
        // pointer before the first drag.
        mDragging = true;
        return;
    }
    float position = 0.0f;
    if (PositionAt(event.x, position)) SetSliderPos(position);
}

// mDragging is not asked, so a press beside the thumb can go on as a drag too. Clamping comes
// before the comparison: a pointer moving further past an end yields the same position and the
// listener is not called again.
void TBaseSlider::OnMouseDrag(const TWindowMouseEvent& event) {
    float position = 0.0f;
    if (!PositionAt(event.x, position)) return;
    position = std::clamp(position, 0.0f, 1.0f);
    if (position == mPosition) return;
    mPosition = position;
    if (mSliderListener != nullptr) mSliderListener->OnSliderChanged(mId, GetValue(), this);
}

void TBaseSlider::OnMouseUp(const TWindowMouseEvent&) {
    // Cleared before the calls, so a listener that asks IsDragging already gets false.
    mDragging = false;
    SelectDefaultWindowCursor();
    if (mSliderListener == nullptr) return;
    mSliderListener->OnSliderChanged(mId, GetValue(), this);
    mSliderListener->OnSliderReleased(mId, GetValue(), this);
}

void TBaseSlider::OnMouseMove(const TWindowMouseEvent& event) {
    if (IsOverThumb(event.x, event.y)) {
        SelectWindowCursor("drag");
    } else {
        SelectDefaultWindowCursor();
    }
}

void TBaseSlider::OnMouseLeave() {
    // During a drag the pointer may leave the slider and keep its drag cursor; the release
    // restores the default one.
    if (!mDragging) SelectDefaultWindowCursor();
    TMyWindow::OnMouseLeave();
}

// A null box still yields a slider, with its members at their defaults.
TBaseSlider* CreateSliderFromBox(const TUIBaseSlider* box, TMyWindow* parent) {
    auto* slider = new TBaseSlider(parent);  // without a parent the caller owns it
    slider->SetupFromBox(box);
    return slider;
}
