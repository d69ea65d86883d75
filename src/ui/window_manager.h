#pragma once
// TMyWindowManager owns what is on screen: the main stack of full screens (the last is the
// top, the one that gets keys), the top list of dialogs and overlays drawn above it (the
// last is the topmost), the pending list of dialogs still counting their start delay down,
// and the faders that cover a change of screen. The application task updates it every
// 16 ms, the frame loop draws it every frame and hands it every application message.
//
// Input: the left-down goes to the window under the pointer (inside the modal dialog, the
// topmost visible, enabled and not transparent window of the top list, when there is one;
// else down the main stack from the top) and that window becomes the pressed one; a
// top-level window that takes no input (a dialog still flying in) is hit by nothing, the
// modal dialog then passing the press to nobody. Drags
// and the release go only to the pressed window, and only while it is still on screen,
// wherever the pointer is. Keys and text go to the modal dialog, else to the top screen.
//
// The hovered, pressed and captured windows are references the manager does not own. The
// manager lets go of them whenever their window, or a window above them in the tree, is
// removed from a list, taken out of its parent or deleted, so none of them can name a
// window that has gone (or a new window that was given the same address).
//
// Ownership: the manager deletes what is in its lists when it is destroyed (of the top and
// pending lists only what has its auto-delete flag set; the others belong to their
// maker), and a window that finishes or is swapped out by a fade when its auto-delete flag
// is set. A window taken out with RemoveWindow or CloseWindowById belongs to the caller
// again.
//
// A screen change through a fader swaps the screens when the fader is fully dark. A
// second change asked for while a fade runs waits for it and then runs in turn.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "core/app_message.h"
#include "gfx/fader.h"
#include "ui/window_mouse_event.h"

class TMyWindow;

class TMyWindowManager : public TFaderListener {
public:
    TMyWindowManager() = default;
    TMyWindowManager(const TMyWindowManager&) = delete;
    TMyWindowManager& operator=(const TMyWindowManager&) = delete;
    ~TMyWindowManager() override;

    void OnFaderStarted(TFader*) override {}
    // The swap of screens.
    void OnFaderMiddle(TFader* fader) override;
    void OnFaderFinished(TFader* fader) override;

    virtual void Update(float seconds);
    virtual void Draw();
    virtual bool OnMouseDown(const TWindowMouseEvent& event);
    virtual bool OnMouseMove(const TWindowMouseEvent& event);
    virtual bool OnMouseUp(const TWindowMouseEvent& event);
    virtual bool OnMouseDrag(const TWindowMouseEvent& event);
    virtual bool OnMouseWheel(const TWindowMouseEvent& event);
    virtual bool OnDoubleClick(const TWindowMouseEvent& event);
    virtual void OnKeyUp(const TWindowKeyEvent& key);
    virtual void OnKeyDown(const TWindowKeyEvent& key);
    virtual void OnTextInput(int32_t character);
    virtual bool DispatchEvent(const TAppMessage& message);
    // Shows a dialog or overlay in the top list, after `delay` seconds when above 0.
    virtual void AddTopWindow(TMyWindow* window, float delay);
    // Fader n is AddFader's n-th (from 1).
    virtual void AddFader(std::unique_ptr<TFader> fader);
    // Puts a screen on top of the main stack: at once with fader 0, else through that
    // fader. A window already on the stack, or already waiting to be shown, is ignored.
    virtual void ShowWindow(TMyWindow* window, bool replaceTop, int32_t faderIndex);
    // RemoveWindow(FindWindowById(id)); the caller deletes what it gets (null when none).
    virtual TMyWindow* CloseWindowById(int32_t id);
    // Takes the window out of the main stack, else the top list, else the pending list
    // (telling its listener OnRemoved), and out of any screen change it waits for. It is
    // neither deactivated nor deleted. Answers the window given.
    virtual TMyWindow* RemoveWindow(TMyWindow* window);
    // Only where the renderer is "direct3d": the windows' textures are made again.
    virtual void ReloadTextures();

    // The first window with that id in the main stack, the top list, then the pending list.
    TMyWindow* FindWindowById(int32_t id) const;
    // The window that takes all input: from the topmost of the top list down, the first
    // that is visible, enabled and not transparent.
    TMyWindow* FindModalWindow() const;
    // Empties the top and pending lists, deleting the windows whose auto-delete flag is set
    // and deactivating the others; no listener is told.
    void CloseAllTopWindows();
    // To the end of the top list (a window that was not in it joins it as it is).
    void BringToFront(TMyWindow* window);
    // Pauses or resumes the main stack and the top list (not the pending list).
    void SetPaused(bool paused);
    // On the main stack or in the top list, or a descendant of one of their windows.
    bool Contains(const TMyWindow* window) const;
    // The window under a screen point, with the point relative to it.
    TMyWindow* HitTest(int32_t x, int32_t y, int32_t* localX, int32_t* localY) const;
    // Lets go of every reference to the window and to the windows below it in its tree:
    // hovered, pressed, captured and a waiting screen change. Windows call it when they
    // leave their parent.
    void ForgetWindow(const TMyWindow* window);
    // ForgetWindow, and a window deleted while still listed leaves the lists without a
    // word. Every window's destructor calls it.
    void WindowDestroyed(const TMyWindow* window);

    // While set, the captured window takes every hit test; the manager never sets it.
    void SetCapturedWindow(TMyWindow* window) { mCaptured = window; }
    TMyWindow* GetCapturedWindow() const { return mCaptured; }
    TMyWindow* GetHoveredWindow() const { return mHovered; }
    TMyWindow* GetPressedWindow() const { return mPressed; }
    int32_t GetPressedButtons() const { return mPressedButtons; }
    TFader* GetCurrentFader() const { return mCurrentFader; }
    TFader* GetFader(int32_t index) const;
    const std::vector<TMyWindow*>& GetMainStack() const { return mMainStack; }
    const std::vector<TMyWindow*>& GetTopList() const { return mTopList; }
    const std::vector<TMyWindow*>& GetPendingList() const { return mPendingList; }
    int32_t GetLastMouseX() const { return mLastMouseX; }
    int32_t GetLastMouseY() const { return mLastMouseY; }

private:
    struct TScreenChange {
        TMyWindow* window = nullptr;
        bool replaceTop = false;
        int32_t faderIndex = 0;
    };

    void ShowAtOnce(TMyWindow* window, bool replaceTop);
    void StartFade(const TScreenChange& change);
    // One pass over a list for Update: a window that leaves the list (or is deleted) while
    // another updates is skipped, and none is skipped because another left.
    void UpdateList(std::vector<TMyWindow*>& list, bool topDown, float seconds);
    void FinishWindow(TMyWindow* window);
    void UpdateHover(const TWindowMouseEvent& event);
    void Enter(TMyWindow* window);
    void Leave(TMyWindow* window);
    bool IsWaitingToShow(const TMyWindow* window) const;

    std::vector<TMyWindow*> mMainStack;
    std::vector<TMyWindow*> mTopList;
    TMyWindow* mCaptured = nullptr;
    TMyWindow* mHovered = nullptr;
    TMyWindow* mPressed = nullptr;
    TMyWindow* mNewWindow = nullptr;
    TMyWindow* mOldWindow = nullptr;
    int32_t mPressedButtons = 0;
    TFader* mCurrentFader = nullptr;
    std::vector<std::unique_ptr<TFader>> mFaders;
    std::vector<TMyWindow*> mPendingList;
    int32_t mLastMouseX = -1;
    int32_t mLastMouseY = -1;
    // Screen changes asked for while a fade ran, in order.
    std::deque<TScreenChange> mWaitingChanges;
};

// The one manager, made on first use.
TMyWindowManager* GetWindowManager();
bool WindowManagerExists();
void DestroyWindowManager();
