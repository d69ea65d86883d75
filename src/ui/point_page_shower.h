#pragma once
// TPointPageShower: a row of dots, one per page, the current page's dot drawn differently;
// a click on a dot selects that page, and the pointer is a hand over a dot. The host sets
// the page count and the current page, hears of a click through its window listener (and
// reads the current page there), and may forbid a change through a page listener.
//
// The dot image holds two dot pictures side by side: the left half is the dot of any other
// page, the right half the dot of the current page. One dot is half the texture wide and
// the whole texture high. Dots are laid out evenly over the width, centred in the height.

#include <cstdint>
#include <memory>
#include <vector>

#include "data/xml.h"
#include "gfx/static_image.h"
#include "ui/window.h"

class TUIBaseBox;

class TPointPageShower : public TMyWindow {
public:
    // With a parent, the control becomes its child.
    explicit TPointPageShower(TMyWindow* parent = nullptr);
    ~TPointPageShower() override;

    std::unique_ptr<TMyWindow> Clone() const override;

    // Picture, alignment, rectangle (a size of 0 takes the whole image's), disabled flag,
    // id, name, sounds, visibility and mouse reaction from a button box; a null box or a
    // box of another kind changes nothing.
    void SetupFromBox(const TUIBaseBox* box);
    // n dots, laid out when n is not 0.
    void SetPageCount(int32_t count);
    int32_t GetPageCount() const { return mPageCount; }
    void SetCurrentPage(int32_t page) { mCurrentPage = page; }
    int32_t GetCurrentPage() const { return mCurrentPage; }
    void SetPageListener(TPointPageShowerListener* listener) { mPageListener = listener; }
    TPointPageShowerListener* GetPageListener() const { return mPageListener; }

    // Spreads the dots over the width: spacing W / n, the first at (W - spacing (n - 1)) / 2,
    // all at H / 2 (integer arithmetic, control coordinates). Nothing without pages.
    void LayoutDots();
    // The dot under the point (control coordinates, or screen coordinates with the flag),
    // or -1.
    int32_t HitDot(int32_t x, int32_t y, bool screen) const;

    const std::vector<TPoint>& GetDots() const { return mDots; }
    int32_t GetDotWidth() const;
    int32_t GetDotHeight() const;
    StaticImage& GetDotImage() { return mDotImage; }

    void DrawSelf() override;
    // The hand over a dot, the default cursor elsewhere; then the window's own handling.
    // Nothing at all while the control takes no input.
    void OnMouseMove(const TWindowMouseEvent& event) override;
    // A release on a dot turns to its page unless the page listener forbids it; the
    // window listener hears of every release on a dot. A release beside the dots does
    // nothing at all.
    void OnMouseUp(const TWindowMouseEvent& event) override;

protected:
    TPointPageShower(const TPointPageShower& source, TCloneTag tag);

private:
    TPointPageShowerListener* mPageListener = nullptr;
    StaticImage mDotImage;
    int32_t mCurrentPage = 0;
    int32_t mPageCount = 0;
    std::vector<TPoint> mDots;
};
