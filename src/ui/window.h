#pragma once
// TMyWindow: every screen, dialog and control. A rectangle in the logical 1366 x 768 space,
// relative to its parent's top-left corner, that draws itself and then its children,
// takes mouse and key input, tracks the pointer's hover, plays its enter, leave and press
// sounds, and tells a TMyWindowListener what happened. The window manager owns the
// top-level windows; a window owns its children.
//
// Drawing: a child is drawn at its own position plus the draw origin its parent sets just
// before drawing it (the parent's x and y, or 0 for an absolute child), so a control is
// placed relative to its parent; the origin is the parent's position only, not the sum of
// all ancestors'.
//
// Hit testing (FindWindowAt) searches the children from the topmost down before the window
// itself: the result is the deepest, topmost window under the point.
//
// Kind ids (GetType) let callers tell windows apart without casting.

#include <cstdint>
#include <memory>
#include <string>

#include "ui/window_container.h"
#include "ui/window_listeners.h"
#include "ui/window_mouse_event.h"

enum : int32_t {
    kWindowKindPlain = 0,  // plain window, slider, edit box, page indicator
    kWindowKindButton = 1,
    kWindowKindClassic = 2,
    kWindowKindText = 4,
    kWindowKindFly = 6,
    kWindowKindImage = 7,
};

// Propagation flags: what a window passes on to its parent.
enum : int32_t {
    kPassMouseMove = 1,
    kPassMouseDown = 2,
    kPassMouseUp = 4,
};

// Alignment codes: the point given to SetRect becomes the centre (0) or the right or
// bottom edge (1); -1 leaves it the top-left corner.
enum : int32_t {
    kAlignNone = -1,
    kAlignCentre = 0,
    kAlignEnd = 1,
};

// A rectangle record in logical pixels.
struct TWindowRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
};

class TMyWindow : public TMyWindowContainer {
public:
    // With a parent, the window appends itself to the parent's children, which then owns
    // it (the controls are built this way).
    explicit TMyWindow(TMyWindow* parent = nullptr);
    // Deletes the children; a hovered window gives the default cursor back first.
    ~TMyWindow() override;

    // A twin with the same values and no place in a tree: no parent, no children. A class
    // with fields of its own overrides it through a constructor of the tagged form below.
    virtual std::unique_ptr<TMyWindow> Clone() const;

    virtual void SetListener(TMyWindowListener* listener) { mListener = listener; }
    virtual void Draw();
    // The window's own content; drawn before the children.
    virtual void DrawSelf() {}
    // Drawn after the children.
    virtual void DrawOver() {}

    virtual void OnMouseDown(const TWindowMouseEvent& event);
    virtual void OnMouseMove(const TWindowMouseEvent& event);
    virtual void OnMouseUp(const TWindowMouseEvent& event);
    virtual void OnMouseDrag(const TWindowMouseEvent&) {}
    virtual void OnMouseWheel(const TWindowMouseEvent&) {}
    virtual void OnDoubleClick(const TWindowMouseEvent&) {}
    virtual void OnMouseEnter();
    virtual void OnMouseLeave();
    // On: the cursor "hand" when the cursor set has it; off: the default cursor.
    virtual void SetHoverCursor(bool on);
    virtual void OnShow();
    virtual void OnHide();
    // Visible, then OnShow down the tree.
    virtual void Activate();
    // Neither visible nor hovered, then OnHide down the tree.
    virtual void Deactivate();
    // Offer the key to the children in order until one takes it.
    virtual bool OnKeyDown(const TWindowKeyEvent& key);
    virtual bool OnKeyUp(const TWindowKeyEvent& key);
    virtual void OnTextInput(int32_t character);

    // Coordinates of the parent's frame.
    virtual bool ContainsPoint(int32_t x, int32_t y) const;
    // Coordinates relative to the window's top-left corner.
    virtual bool PixelTest(int32_t, int32_t) const { return true; }
    virtual bool HitTest(int32_t x, int32_t y) const;
    virtual void SetPosition(int32_t x, int32_t y);
    virtual void SetSize(int32_t w, int32_t h);
    virtual int32_t GetX() const { return mX; }
    virtual int32_t GetY() const { return mY; }
    virtual int32_t GetCenterX() const { return mWidth / 2 + mX; }
    virtual int32_t GetCenterY() const { return mHeight / 2 + mY; }
    virtual int32_t GetWidth() const { return mWidth; }
    virtual int32_t GetHeight() const { return mHeight; }
    virtual void SetHeight(int32_t h) { mHeight = h; }
    virtual void SetWidth(int32_t w) { mWidth = w; }
    virtual void SetPaused(bool paused) { mPaused = paused; }
    virtual bool IsPaused() const { return mPaused; }
    virtual void Move(int32_t dx, int32_t dy);
    virtual void PlaceAt(int32_t x, int32_t y) { SetPosition(x, y); }
    // A class that overrides one of the two SetRect brings the other back with
    // `using TMyWindow::SetRect;`: otherwise its override hides the other overload, and a
    // call with a rectangle record no longer compiles, or one through a base pointer no
    // longer reaches the override.
    virtual void SetRect(const TWindowRect& rect) { SetRect(rect.x, rect.y, rect.w, rect.h); }
    // Stores the size, then places the window at the aligned point. Because SetSize and
    // SetPosition pass the current (aligned) position back through here, each call on an
    // aligned window moves it by the alignment offset again.
    virtual void SetRect(int32_t x, int32_t y, int32_t w, int32_t h);
    // Text labels re-read their text here.
    virtual void UpdateLayout() {}
    // Children no longer under the point (parent's frame) lose their hover.
    virtual void UpdateChildHover(int32_t x, int32_t y);
    // To the end of the parent's children; nothing without a parent.
    virtual void BringToFront();
    // Takes part in hit testing: input-enabled, visible and not transparent.
    virtual bool IsInputEnabled() const;
    virtual void ApplyAlignment(int32_t x, int32_t y, int32_t& outX, int32_t& outY) const;

    // The deepest, topmost window under the point (x, y in this window's parent's frame),
    // or null; the local coordinates are relative to the window found.
    TMyWindow* FindWindowAt(int32_t x, int32_t y, int32_t* localX, int32_t* localY);

    TMyWindowListener* GetListener() const { return mListener; }
    // The parent's id, or -1 without a parent: what the control listeners are told.
    int32_t GetParentId() const;
    bool HasHoverCursor() const { return mHoverCursor; }
    void SetHoverCursorFlag(bool on) { mHoverCursor = on; }
    bool IsInputFlag() const { return mInputEnabled; }
    void SetInputEnabled(bool enabled) { mInputEnabled = enabled; }
    int32_t GetPropagation() const { return mPropagation; }
    void SetPropagation(int32_t flags) { mPropagation = flags; }
    void SetSounds(const std::string& enter, const std::string& leave, const std::string& down);
    const std::string& GetEnterSound() const { return mEnterSound; }
    const std::string& GetLeaveSound() const { return mLeaveSound; }
    const std::string& GetDownSound() const { return mDownSound; }
    int32_t GetVerticalAlignment() const { return mVerticalAlignment; }
    int32_t GetHorizontalAlignment() const { return mHorizontalAlignment; }
    void SetAlignment(int32_t vertical, int32_t horizontal) {
        mVerticalAlignment = vertical;
        mHorizontalAlignment = horizontal;
    }

protected:
    TMyWindow(const TMyWindow& source, TCloneTag tag);

    bool mHoverCursor = false;
    bool mPaused = false;
    bool mInputEnabled = true;
    TMyWindowListener* mListener = nullptr;
    int32_t mPropagation = 0;
    std::string mEnterSound;
    std::string mLeaveSound;
    std::string mDownSound;
    int32_t mVerticalAlignment = kAlignNone;
    int32_t mHorizontalAlignment = kAlignNone;
};

// Makes the cursor of that name current when the cursor set has it (and it is not current
// already). Like the sounds, the cursors are made at start-up and never by a window.
void SelectWindowCursor(const std::string& name);
// The cursor set's "default" cursor.
void SelectDefaultWindowCursor();
