#pragma once
// TClassicWindow: a window built from a window description of the "ui/" folder. It owns
// the parsed description (its holder), draws the background picture its "window" box
// names, fades in when shown and out when hidden, builds a control for every box a control
// belongs to, and closes itself with a result. It listens to its own buttons, sliders and
// edit boxes, so a screen handles its controls by overriding those listener operations.
//
// Making one is two steps: the constructor only remembers where the description is, and
// Load reads it, once the whole window is built, so that the loading reaches the window's
// own overrides (its holder, its controls, its hooks): a constructor can reach only its
// own class's. MakeWindow does both.
//
// The "window" box gives the window's centre (its x and y), its size (else the
// background's, else the whole screen), the background, the fade time and, for a fly-in
// window, the flight. The background is drawn where it stands on screen, (0, 0) until
// PlaceAt centres it; the controls stand relative to the window's top-left corner. A
// classic window's alpha follows its fade on every update.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "gfx/static_image.h"
#include "gfx/tween.h"
#include "ui/ui_info_holder.h"
#include "ui/window.h"

class TScreenCache;
class TUIBaseBox;
class TUIClassicWindow;

// Names a box of the global description to build a window from.
struct TGlobalWindowBox {
    std::string name;
};

class TClassicWindow : public TMyWindow, public TMyButtonListener, public TBaseSliderListener, public TMyEditListener {
public:
    // A window of the description at that path: auto-delete, result -1.
    explicit TClassicWindow(std::string path = std::string());
    // A window of the global description's box of that name (the board window's): id 4,
    // no holder and no controls, not auto-delete.
    explicit TClassicWindow(TGlobalWindowBox box);
    ~TClassicWindow() override;

    // The window's kind, also as a button listener.
    int32_t GetType() const override { return kWindowKindClassic; }
    // The children, then the fade; answers the finished flag.
    bool Update(float seconds) override;
    // The background at the fade's alpha (the parents' alphas are not multiplied in).
    void DrawSelf() override;
    // The textures again; a cached background is made anew.
    void ReloadTextures() override;
    // Fades in over the box's "alphatime" (at once without one); the default cursor.
    void OnShow() override;
    // Fades out from where the fade stands, in that share of the time.
    void OnHide() override;
    // (x, y) becomes the centre of the window and of its background.
    void PlaceAt(int32_t x, int32_t y) override;

    // Reads the description into a new holder, applies the "window" box and builds the
    // controls. The classic window always reads the file; loadFile matters to fly-in
    // windows.
    virtual void LoadFromXml(const std::string& path, bool loadFile);
    // The control of one box (a child of this window from then on), or null for a box
    // that is not to be created or whose kind has no control.
    virtual TMyWindow* CreateControl(TUIBaseBox* box);
    // The holder the description is read into.
    virtual std::unique_ptr<TUIInfoHolder> CreateInfoHolder();
    // The background and the fade of the stored "window" box.
    virtual void ApplyWindowBox(TUIClassicWindow* box);
    // The listener of every direct child that is a button.
    virtual void SetButtonsListener(TMyButtonListener* listener);
    // Stores the result and asks to be removed (the manager deletes it in its next update).
    virtual void Close(int32_t result);

    // Reads the description (the file, or the global box); once, after construction.
    void Load();

    TUIInfoHolder* GetHolder() const { return mHolder.get(); }
    TUIClassicWindow* GetWindowBox() const { return mWindowBox; }
    int32_t GetResult() const { return mResult; }
    const std::string& GetPath() const { return mPath; }
    StaticImage& GetBackground() { return mBackground; }
    // A screen whose background stands still over the whole screen draws it from a cache
    // of the output's pixel size (see TScreenCache); off by default.
    void SetBackgroundCached(bool cached);
    bool IsBackgroundCached() const { return mBackgroundCache != nullptr; }
    const TTween& GetAlphaTween() const { return mAlphaTween; }

protected:
    // Size and place from the window box: its size, else the background's, else the
    // screen's, centred on the box's point; (0, 0) without a box.
    void PlaceFromWindowBox();
    float AlphaTime() const;

    TTween mAlphaTween;
    TUIClassicWindow* mWindowBox = nullptr;
    float mShownTime = 0.0f;
    StaticImage mBackground;
    std::unique_ptr<TScreenCache> mBackgroundCache;
    int32_t mResult = -1;
    std::unique_ptr<TUIInfoHolder> mHolder;
    std::string mPath;
    // Built from the global description's box named mPath.
    bool mFromGlobalBox = false;
};

// A window made and then loaded, so that the loading reaches the window's own overrides.
template <class Window, class... Args>
std::unique_ptr<Window> MakeWindow(Args&&... args) {
    auto window = std::make_unique<Window>(std::forward<Args>(args)...);
    window->Load();
    return window;
}
