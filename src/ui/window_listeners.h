#pragma once
// The callback interfaces of the window framework. Each operation has a neutral default
// (nothing, allow, accept, no override), so an implementer overrides only what it needs
// and one class may implement several. Listeners are held by pointer and never owned or
// deleted by the object that calls them. "Parent id" is the id of the control's parent,
// or -1 when it has none.

#include <cstdint>
#include <string>

#include "ui/window_mouse_event.h"

class TMyWindow;
class TMyButton;
class TFlyWindow;
class TBaseSlider;

// Told about one window.
class TMyWindowListener {
public:
    virtual ~TMyWindowListener() = default;
    virtual void OnMouseEnter(TMyWindow*) {}
    virtual void OnMouseLeave(TMyWindow*) {}
    virtual void OnMouseDown(TMyWindow*, const TWindowMouseEvent&) {}
    virtual void OnMouseUp(TMyWindow*, const TWindowMouseEvent&) {}
    virtual void OnMouseMove(TMyWindow*, const TWindowMouseEvent&) {}
    // May the window be hit at this point (relative to its own top-left corner)?
    virtual bool HitFilter(TMyWindow*, int32_t, int32_t) { return true; }
    // The manager put the window on screen.
    virtual void OnShown(TMyWindow*) {}
    // The manager took the window out of its lists.
    virtual void OnRemoved(TMyWindow*) {}
};

// Told about buttons.
class TMyButtonListener {
public:
    virtual ~TMyButtonListener() = default;
    // A window that is also a button listener answers its own kind id here.
    virtual int32_t GetType() const { return 0; }
    // May the click go on?
    virtual void OnBeforeClick(int32_t, TMyWindow*, int32_t, TMyButton*, bool* allow) {
        if (allow != nullptr) *allow = true;
    }
    virtual void OnClick(int32_t, TMyWindow*, int32_t, TMyButton*) {}
    virtual void OnDisabledClick(int32_t, TMyWindow*, int32_t, TMyButton*) {}
    // True keeps a disabled button from reacting to the pointer.
    virtual bool IgnoreDisabledHover(int32_t, TMyWindow*, int32_t, TMyButton*) { return true; }
    virtual void OnPress(int32_t, TMyWindow*, int32_t, TMyButton*) {}
    virtual void OnEnter(int32_t, TMyWindow*, int32_t, TMyButton*) {}
    virtual void OnLeave(int32_t, TMyWindow*, int32_t, TMyButton*) {}
    virtual void OnMoveFinished(TMyButton*) {}
    virtual void OnMoveStarted(TMyButton*) {}
    virtual void OnRawMouseUp(TMyButton*) {}
    virtual void OnRawMouseDown(TMyButton*) {}
    virtual void OnRawMouseMove(TMyButton*) {}
    // True makes *state the drawn state.
    virtual bool GetStateOverride(TMyButton*, int32_t*) { return false; }
};

// Told about a fly-in window; the id is the window's.
class TFlyWindowListener {
public:
    virtual ~TFlyWindowListener() = default;
    virtual void OnLoaded(TFlyWindow*, int32_t) {}
    virtual void OnArrived(TFlyWindow*, int32_t) {}
    virtual void OnClosed(TFlyWindow*, int32_t, int32_t) {}
    virtual void OnButtonClicked(int32_t, TMyWindow*, int32_t, TMyButton*) {}
    virtual void OnFlyOutStarted(TFlyWindow*, int32_t) {}
    virtual void OnShow(TFlyWindow*, int32_t) {}
    virtual void OnHide(TFlyWindow*, int32_t) {}
};

class TBaseSliderListener {
public:
    virtual ~TBaseSliderListener() = default;
    virtual void OnSliderChanged(int32_t, float, TBaseSlider*) {}
    virtual void OnSliderReleased(int32_t, float, TBaseSlider*) {}
};

// Told about an edit box; texts are UTF-16, characters code points.
class TMyEditListener {
public:
    virtual ~TMyEditListener() = default;
    // Enter was pressed.
    virtual void OnSubmit(int32_t, const std::u16string&) {}
    virtual bool AcceptKey(int32_t, int32_t) { return true; }
    virtual bool AcceptChar(int32_t, int32_t) { return true; }
    // False undoes the edit.
    virtual bool ValidateText(int32_t, const std::u16string&) { return true; }
};

// Asked by the page indicator before it turns a page.
class TPointPageShowerListener {
public:
    virtual ~TPointPageShowerListener() = default;
    virtual bool CanChangePage() { return true; }
};
