#pragma once
// The tutorial tips. One window shows them all, for the whole run: a tip is a box of the
// global description (type "tutorial", named by its key) that gives where the tip rests,
// its two texts, whether its skip button shows, how it is dismissed, and the pictures it
// points with, each pulsing in alpha and scale.
//
// While a tip shows, the window lies over everything and takes every mouse event (it
// holds every point). Pointer moves reach the window the tip points at, and that window's
// control under the pointer, as hover only (without the buttons held), so the screen
// under the tip stays alive; a press and a release are the tip's own and reach nothing
// below it, so dismissing a tip never paints, clicks or plays what lies under it. The
// next release anywhere dismisses the tip: a tip that finalizes flies out, one that hides
// fast vanishes, any other fades out; either way the window manager then takes it out of
// its top list, and it waits for the next tip. When the tip asks for it, the release also
// records it in the player's profile, and a recorded tip is not shown to that player again.
//
// The target is kept by pointer and may go away while the tip shows (its screen replaced):
// it is asked of the window manager before every use.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/board_screens.h"
#include "gfx/static_image.h"
#include "gfx/value_oscillator.h"
#include "ui/fly_window.h"

class TMyButton;

class TSimpleTextImage;
class TUITutorial;
struct TUITutorialArrow;

inline constexpr int32_t kTutorialWindowId = 26;

// One pulsing picture of a tip.
class TTutorialHintItem {
public:
    // A minimum or maximum of -1 pulses nothing: the scale stays `scale`, the alpha 1.
    explicit TTutorialHintItem(const TUITutorialArrow& arrow);

    void Update(float seconds);
    // At its place relative to the window's top-left corner.
    void Draw(int32_t windowX, int32_t windowY, float windowAlpha);

    StaticImage& GetImage() { return mImage; }
    const TValueOscillator& GetAlpha() const { return mAlpha; }
    const TValueOscillator& GetScale() const { return mScale; }

private:
    StaticImage mImage;
    float mX = 0.0f;
    float mY = 0.0f;
    TValueOscillator mAlpha;
    TValueOscillator mScale;
};

class TMyTutorialWindow : public TFlyWindow, public TFlyWindowListener, public TMyWindowListener {
public:
    // "ui/tutorial.xml"; not auto-delete.
    TMyTutorialWindow();
    ~TMyTutorialWindow() override;

    void LoadFromXml(const std::string& path, bool loadFile) override;
    // The pulses, the captured window let go, then the flight; finished once the flight
    // is over or the tip is done.
    bool Update(float seconds) override;
    // With the tip's scale flag, drawn at the plain global scale from the screen's origin.
    void Draw() override;
    // The pictures, then the panel.
    void DrawSelf() override;
    void OnMouseDown(const TWindowMouseEvent& event) override;
    void OnMouseMove(const TWindowMouseEvent& event) override;
    void OnMouseUp(const TWindowMouseEvent& event) override;
    void OnShow() override;
    void OnHide() override;
    bool OnKeyUp(const TWindowKeyEvent&) override { return false; }
    bool ContainsPoint(int32_t, int32_t) const override { return true; }
    // The skip button closes the tip; the window's other buttons do nothing.
    void OnClick(int32_t parentId, TMyWindow* parent, int32_t buttonId, TMyButton* button) override;
    // The tutorial listener hears that the tip is done, then the fly-out.
    void Close(int32_t result) override;

    // The texts' mouse events, handed to the window's own handling.
    void OnMouseDown(TMyWindow* window, const TWindowMouseEvent& event) override;
    void OnMouseMove(TMyWindow* window, const TWindowMouseEvent& event) override;
    void OnMouseUp(TMyWindow* window, const TWindowMouseEvent& event) override;
    using TFlyWindowListener::OnShow;
    using TFlyWindowListener::OnHide;

    // The tip of the box (null: an empty tip): its place, texts, pictures and flags; the
    // fly-in starts again.
    void SetupFromBox(const TUITutorial* box);
    void SetVisible(bool visible, bool force);
    // Gone at once: the tutorial listener hears that the tip is done, the alpha drops to 0,
    // and the tip counts as done, so that the manager takes the window out.
    void Reset();

    void SetTutorialListener(TMyTutorialWindowListener* listener) { mTutorialListener = listener; }
    TMyTutorialWindowListener* GetTutorialListener() const { return mTutorialListener; }
    void SetTarget(TMyWindow* target) { mTarget = target; }
    // The target while the window manager still has it, else null.
    TMyWindow* GetTarget() const;
    void SetRecordAsSeen(bool record) { mRecordAsSeen = record; }
    bool IsRecordAsSeen() const { return mRecordAsSeen; }
    const std::string& GetTipKey() const { return mTipKey; }
    bool IsDone() const { return mDone; }
    bool IsFinalize() const { return mFinalize; }
    bool IsHideFast() const { return mHideFast; }
    const std::vector<std::unique_ptr<TTutorialHintItem>>& GetHintItems() const { return mHintItems; }
    TMyButton* GetSkipButton() const { return mSkipButton; }
    TSimpleTextImage* GetText1() const { return mText1; }
    TSimpleTextImage* GetText2() const { return mText2; }

private:
    void TellTipDone();
    // The flight from the (moved) start point again.
    void RestartFlight();
    // The event at a point of the window's own frame, made relative to a child.
    static TWindowMouseEvent RelativeTo(const TWindowMouseEvent& event, int32_t x, int32_t y);

    TSimpleTextImage* mText1 = nullptr;
    TSimpleTextImage* mText2 = nullptr;
    TMyButton* mSkipButton = nullptr;
    std::string mTipKey;
    TMyWindow* mTarget = nullptr;
    TMyTutorialWindowListener* mTutorialListener = nullptr;
    std::vector<std::unique_ptr<TTutorialHintItem>> mHintItems;
    bool mDone = false;
    bool mFinalize = false;
    bool mHideFast = false;
    bool mScale = false;
    bool mRecordAsSeen = true;
    // The description's flight, from which every tip's flight is moved.
    int32_t mHomeStartX = 0;
    int32_t mHomeStartY = 0;
    int32_t mHomeTargetX = 0;
    int32_t mHomeTargetY = 0;
    int32_t mHomeEndX = 0;
    int32_t mHomeEndY = 0;
};

// The one tutorial window, made (and reset) on first use.
TMyTutorialWindow* GetTutorialWindow();
// GetTutorialWindow with its tutorial listener set (null clears it).
TMyTutorialWindow* GetTutorialWindowFor(TMyTutorialWindowListener* listener);
bool TutorialWindowExists();
// At the end of the run, after the window manager has let go of it.
void DestroyTutorialWindow();

// Closes the tip on screen, if there is one (with nothing on screen there is nothing to fly
// out).
void CloseTutorialTip(int32_t result);

// Shows the tip of that key pointing at the window of that id (-1: the board window),
// playing the sound when it is not empty. Nothing while another tip is on screen (the
// window visible with an alpha other than 0), nor when the profile holds the pair
// ("IHelpShown", key).
void ShowTutorialHint(const std::string& key, bool recordAsSeen, int32_t targetId, const std::string& sound);
