#pragma once
// TMyButton: the push button and check box of every screen. One image holds its state
// pictures (normal, over, down, disabled), each cut out by a source rectangle; a caption
// label (owned, not a child) draws its text on top. A TMyButtonListener hears every step:
// the raw mouse calls first, then enter, press, leave, and at a release over the button
// the question whether the click may go on, then the click itself.
//
// A click needs a press and a release on the button with the pointer still over it:
// leaving the button cancels the press, and coming back does not renew it. Which mouse
// button was used does not matter. After a click the button is not hovered until the
// pointer moves over it again, which enters it anew (sound and OnEnter again).
//
// The area that reacts is the button's rectangle, widened to at least vw by vh about its
// middle and multiplied by its scale; with a minimum alpha only image pixels at least that
// opaque react.
//
// A button can glide: MoveTo moves its top-left corner to a point over some seconds,
// MoveBack returns it to where it was built.

#include <cstdint>
#include <memory>
#include <string>

#include "gfx/static_image.h"
#include "gfx/tween.h"
#include "ui/window.h"

class TSimpleTextImage;
class TUIMyButton;

// The pictures a button's image holds, in their order from the top.
enum : int32_t {
    kButtonNormal = 0,
    kButtonOver = 1,
    kButtonDown = 2,
    kButtonDisabled = 3,
    kButtonStateCount = 4,
};

class TMyButton : public TMyWindow {
public:
    // Id 0; asks for the hand cursor while hovered.
    explicit TMyButton(TMyWindow* parent = nullptr);
    ~TMyButton() override;

    int32_t GetType() const override { return kWindowKindButton; }
    // Runs the glide; a button never finishes and updates no children.
    bool Update(float seconds) override;
    // The state image's texture only.
    void ReleaseTextures() override;
    void DrawSelf() override;
    void OnMouseDown(const TWindowMouseEvent& event) override;
    void OnMouseMove(const TWindowMouseEvent& event) override;
    void OnMouseUp(const TWindowMouseEvent& event) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    bool ContainsPoint(int32_t x, int32_t y) const override;
    bool PixelTest(int32_t x, int32_t y) const override;

    // A width override other than 0 replaces the state rectangle's width.
    virtual void DrawState(int32_t state, int32_t widthOverride);
    // Pressed, hovered and not disabled.
    virtual bool IsPressedOver() const;
    virtual void SetForcedDown(bool down) { mForcedDown = down; }
    virtual bool IsForcedDown() const { return mForcedDown; }
    // Glides the top-left corner from where it is to (x, y); the listener hears
    // OnMoveStarted now and OnMoveFinished at the end.
    virtual void MoveTo(int32_t x, int32_t y, float seconds);
    // Glides back to where the button was built; only the end is told.
    virtual void MoveBack(float seconds);
    // The top-left corner at the glide's current point.
    virtual void ApplyMovePosition();
    // The drawn state: the listener's override, else down (forced, checked or pressed
    // over), disabled, over (hovered or pressed), normal.
    virtual int32_t GetState();
    virtual void DrawCaption();

    // The values of a button box. A box of w or h 0 gets the image's width and the height
    // of one of its pictures written back into it.
    void SetupFromBox(TUIMyButton* box);
    // Places the button and cuts the default state rectangles: `states` pictures of w x h
    // stacked from the top (fewer than four reuse the last ones).
    void SetRectWithStates(int32_t x, int32_t y, int32_t w, int32_t h, int32_t states);

    void SetButtonListener(TMyButtonListener* listener) { mButtonListener = listener; }
    TMyButtonListener* GetButtonListener() const { return mButtonListener; }
    bool IsPressed() const { return mPressed; }
    bool IsCheckBox() const { return mCheckBox; }
    void SetCheckBox(bool checkBox) { mCheckBox = checkBox; }
    bool IsChecked() const { return mChecked; }
    void SetChecked(bool checked) { mChecked = checked; }
    const TWindowRect& GetStateRect(int32_t state) const { return mStateRects[state]; }
    void SetStateRect(int32_t state, const TWindowRect& rect) { mStateRects[state] = rect; }
    StaticImage& GetStateImage() { return mStateImage; }
    TSimpleTextImage* GetCaption() const { return mCaption.get(); }
    int32_t GetHomeX() const { return mHomeX; }
    int32_t GetHomeY() const { return mHomeY; }
    const TPointTween& GetMoveTween() const { return mMoveTween; }
    void SetReactArea(int32_t vw, int32_t vh) {
        mVw = vw;
        mVh = vh;
    }
    void SetMinAlpha(float alpha) { mMinAlpha = alpha; }
    float GetScale() const { return mScale; }
    void SetScale(float scale) { mScale = scale; }

protected:
    StaticImage mStateImage;
    bool mPressed = false;
    bool mForcedDown = false;
    bool mCheckBox = false;
    bool mChecked = false;
    int32_t mVw = 0;
    int32_t mVh = 0;
    TWindowRect mStateRects[kButtonStateCount];
    TMyButtonListener* mButtonListener = nullptr;
    std::unique_ptr<TSimpleTextImage> mCaption;
    int32_t mDownTextOffset = 0;
    int32_t mHomeX = 0;
    int32_t mHomeY = 0;
    bool mCaptionAsHint = false;
    int32_t mHintX = 0;
    int32_t mHintY = 0;
    int32_t mCaptionX = 0;
    int32_t mCaptionY = 0;
    TWindowRect mTextRect;
    int32_t mTextFlags = 0;
    TPointTween mMoveTween;
    float mMinAlpha = 0.0f;
    float mScale = 1.0f;
};

// A button of the box with that parent; the caller sets its listener.
TMyButton* CreateButtonFromBox(TUIMyButton* box, TMyWindow* parent);
