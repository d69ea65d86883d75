#pragma once
// TBaseSlider: the horizontal slider of the options screens and the board. A track image
// with a thumb that moves along it; the position runs from 0 at the left end of the usable
// track to 1 at its right end, the usable track being the slider's width less the x offset
// at each end. The listener hears the value (the position, or the position mapped into the
// range when one is set) at every change while the thumb is dragged, and a changed and a
// released call at the end of every press, even when nothing changed.
//
// A press on the thumb takes hold of it where it is; a press anywhere else first moves the
// thumb there. Drags report positions wherever the pointer is, clamped to the ends. A track
// no wider than its two offsets has no usable length: the position then stays.

#include <cstdint>
#include <string>

#include "gfx/static_image.h"
#include "ui/window.h"

class TUIBaseSlider;

class TBaseSlider : public TMyWindow {
public:
    explicit TBaseSlider(TMyWindow* parent = nullptr);
    ~TBaseSlider() override;

    void DrawSelf() override;
    void OnMouseDown(const TWindowMouseEvent& event) override;
    void OnMouseMove(const TWindowMouseEvent& event) override;
    void OnMouseUp(const TWindowMouseEvent& event) override;
    void OnMouseDrag(const TWindowMouseEvent& event) override;
    void OnMouseLeave() override;

    // Clamped to [0, 1]; the listener is not told.
    virtual void SetSliderPos(float position);

    // The values of a slider box; the size is the track image's. The box's value is taken
    // as it stands, even beyond the ends, until the first press or drag.
    void SetupFromBox(const TUIBaseSlider* box);
    // The position, or minimum + (maximum - minimum) x position with a range set.
    float GetValue() const;
    float GetSliderPos() const { return mPosition; }
    void SetRange(float minimum, float maximum) {
        mRangeMin = minimum;
        mRangeMax = maximum;
    }
    void SetSliderListener(TBaseSliderListener* listener) { mSliderListener = listener; }
    TBaseSliderListener* GetSliderListener() const { return mSliderListener; }
    bool IsDragging() const { return mDragging; }
    int32_t GetXOffset() const { return mXOffset; }
    // The thumb's centre from the slider's left edge.
    int32_t GetThumbCentre() const;
    StaticImage& GetTrackImage() { return mTrackImage; }
    StaticImage& GetThumbImage() { return mThumbImage; }

protected:
    // Whether the local point lies on the drawn thumb.
    bool IsOverThumb(int32_t x, int32_t y) const;
    // The position of a local x on the usable track, unclamped; false without a usable track.
    bool PositionAt(int32_t x, float& position) const;

    TBaseSliderListener* mSliderListener = nullptr;
    float mPosition = 0.0f;
    int32_t mYOffset = 0;
    int32_t mXOffset = 0;
    int32_t mThumbYOffset = 0;
    StaticImage mTrackImage;
    StaticImage mThumbImage;
    bool mDragging = false;
    float mRangeMin = 0.0f;
    float mRangeMax = 0.0f;
    int32_t mThumbWidth = 0;
    int32_t mThumbHeight = 0;
};

// A slider of the box with that parent; the caller sets its listener.
TBaseSlider* CreateSliderFromBox(const TUIBaseSlider* box, TMyWindow* parent);
