#pragma once
// Screen changes are covered by a fader: the window manager's TFaderShadow darkens the
// screen with the image "textures/gui/sh1", tells its listener when the screen is fully dark
// (the moment the windows are swapped), lightens it again, holds briefly and reports that it
// has finished. TShadow is a separate dimming overlay with the same image that fades in to a
// target alpha and out again; dialogs and the board use it behind themselves.

#include <cstdint>

#include "gfx/static_image.h"
#include "gfx/tween.h"

class TFader;

class TFaderListener {
public:
    virtual ~TFaderListener() = default;
    virtual void OnFaderStarted(TFader*) {}
    virtual void OnFaderMiddle(TFader*) {}
    virtual void OnFaderFinished(TFader*) {}
};

// The base of the screen faders: every operation is empty.
class TFader {
public:
    TFader() = default;
    TFader(const TFader&) = delete;
    TFader& operator=(const TFader&) = delete;
    virtual ~TFader() = default;
    virtual void Update(float) {}
    virtual void Draw() {}
    virtual void Hook(int32_t) {}
    virtual void Start() {}
    virtual void Reserved() {}
    // Who is told the fader's moments; not owned.
    virtual void SetListener(TFaderListener*) {}
    // Loads the textures again after the renderer's targets were reset.
    virtual void ReloadTextures() {}
};

class TFaderShadow : public TFader {
public:
    enum TState : int32_t { kDarkening = 0, kLightening = 1, kHolding = 2, kIdle = 3 };

    explicit TFaderShadow(TFaderListener* listener);
    ~TFaderShadow() override;

    void Update(float seconds) override;
    // Sets the image's alpha to the tween's value and draws it.
    void Draw() override;
    // Darkens from 0 to 1 over half the period.
    void Start() override;
    void ReloadTextures() override;
    void SetListener(TFaderListener* listener) override { mListener = listener; }
    // Darkens (or lightens) from one alpha to another; a room that dims itself uses
    // (0, 0.7, 0.2) with stay dark set.
    void FadeBetween(float from, float to, float seconds);

    void SetStayDark(bool stay) { mStayDark = stay; }
    void SetHoldTime(float seconds) { mHoldTime = seconds; }
    void SetPeriod(float seconds) { mPeriod = seconds; }
    int32_t GetState() const { return mState; }
    float GetAlpha() const { return mTween.value; }
    const TTween& GetTween() const { return mTween; }
    StaticImage& GetImage() { return mImage; }

private:
    void Finish();

    TFaderListener* mListener = nullptr;
    StaticImage mImage;
    int32_t mState = kIdle;
    TTween mTween;
    float mHoldTime = 0.2f;
    float mPeriod = 1.0f;
    bool mStayDark = false;
    float mHoldCountdown = 0.2f;
};

class TShadowListener {
public:
    virtual ~TShadowListener() = default;
    virtual void OnShadowShown() {}
    virtual void OnShadowHidden() {}
};

class TShadow {
public:
    enum TState : int32_t { kFadingIn = 0, kFadingOut = 1, kDone = 2 };

    explicit TShadow(TShadowListener* listener = nullptr);
    TShadow(const TShadow&) = delete;
    TShadow& operator=(const TShadow&) = delete;
    virtual ~TShadow();

    // True only in the update that completes a fade-out.
    virtual bool Update(float seconds);
    // Draws the image with the current alpha as parent alpha.
    virtual void Draw();

    // Fades in from 0 to the target alpha.
    void Show();
    // Fades out from the alpha reached so far.
    void Hide();

    void SetListener(TShadowListener* listener) { mListener = listener; }
    // With stay set the shadow waits at its target until Hide.
    void SetStay(bool stay) { mStay = stay; }
    void SetTargetAlpha(float alpha) { mTargetAlpha = alpha; }
    void SetFadeTime(float seconds) { mFadeTime = seconds; }
    float GetAlpha() const { return mAlpha; }
    int32_t GetState() const { return mState; }
    bool IsHidden() const { return mHidden; }
    StaticImage& GetImage() { return mImage; }

private:
    TShadowListener* mListener = nullptr;
    bool mStay = false;
    StaticImage mImage;
    bool mHidden = false;
    int32_t mState = kFadingIn;
    float mAlpha = 0.0f;
    float mTargetAlpha = 1.0f;
    float mFadeTime = 1.0f;
    TTween mTween;
};
