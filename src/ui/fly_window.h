#pragma once
// TFlyWindow: a classic window that flies in when it is shown, stays, and flies out. The
// flight is its "flywindow" box: the window's centre moves from (x1, y1) to its place
// (the box's x and y, -1 for the middle of the screen) and, when it closes, on to
// (x2, y2). Each leg moves first along x and then along y, each axis in half the box's
// "time"; with "fade" set the fly-out also fades the window and ends when both are done.
// It stays "stay" seconds (-1: until it is closed) and takes input only while it stays.
//
// Any button on it closes it with the button's id as the result, which OnClosed reports
// once it has flown out; the manager then removes and deletes it in the same update.
//
// A window whose "window" box is not a "flywindow" box has no flight: it stands where its
// box puts it, takes input at once, and closes (without moving) when it is closed.
//
// States: 0 start, 1 flying in, 2 shown, 3 flying out, 4 closed.

#include <cstdint>
#include <string>

#include "gfx/tween.h"
#include "ui/classic_window.h"

class TUIFlyWindow;

enum : int32_t {
    kFlyStart = 0,
    kFlyIn = 1,
    kFlyShown = 2,
    kFlyOut = 3,
    kFlyClosed = 4,
};

class TFlyWindow : public TClassicWindow {
public:
    // Id 0, auto-delete; both sounds "flywindow" until the box names its own.
    TFlyWindow(TFlyWindowListener* listener, std::string path);
    ~TFlyWindow() override;

    int32_t GetType() const override { return kWindowKindFly; }
    bool Update(float seconds) override;
    void OnShow() override;
    void OnHide() override;
    // Only while shown (state 2).
    bool IsInputEnabled() const override;
    // Reads the flight; with loadFile also the description first (the classic part).
    void LoadFromXml(const std::string& path, bool loadFile) override;
    // Stores the result and flies out.
    void Close(int32_t result) override;
    // A button closes the window with its id.
    void OnClick(int32_t parentId, TMyWindow* parent, int32_t buttonId, TMyButton* button) override;

    // Hooks for the screens; each is called just before the fly listener hears the same.
    virtual void OnArrived(TFlyWindow*, int32_t) {}
    virtual void OnClosed(TFlyWindow*, int32_t, int32_t) {}
    virtual void OnButtonClicked(int32_t, TMyWindow*, int32_t, TMyButton*) {}
    virtual void OnLoaded(TFlyWindow*, int32_t) {}
    virtual void OnFlyOutStarted(TFlyWindow*, int32_t) {}

    int32_t GetState() const { return mState; }
    TUIFlyWindow* GetFlyBox() const { return mFlyBox; }
    TFlyWindowListener* GetFlyListener() const { return mFlyListener; }
    void SetFlyListener(TFlyWindowListener* listener) { mFlyListener = listener; }
    const TTween& GetXTween() const { return mXTween; }
    const TTween& GetYTween() const { return mYTween; }
    float GetShownTime() const { return mShownTime; }

protected:
    void StartFlyOut();
    // The x tween, and once it has ended the y tween; true when both have ended.
    bool AdvanceFlight(float seconds);
    // The window and its background centred on the flight's point.
    void PlaceOnFlight();
    bool FadesOut() const;

    TFlyWindowListener* mFlyListener = nullptr;
    TTween mXTween;
    TTween mYTween;
    TUIFlyWindow* mFlyBox = nullptr;
    int32_t mState = kFlyShown;
    std::string mFlyInSound = "flywindow";
    std::string mFlyOutSound = "flywindow";
};
