#pragma once
// TLogosWindow: the branding images shown one after another before the main menu. Each
// fades in over a second, stays two seconds (growing slowly through the second half and
// on through its fade-out), fades out over a second and is followed by a short pause; a
// click cuts the current one short. After the last one the main menu takes the screen.
//
// The images are "branding/splash1.jpg" (else ".png"), then 2, 3, ... up to the first
// number without either file. Nothing starts before the window has been drawn once, so
// the first image begins with the first frame on screen, not while start-up still loads.
//
// States: 4 waiting for the first image, 0 fading in, 1 shown, 2 fading out, 3 faded out.

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/static_image.h"
#include "gfx/tween.h"
#include "ui/classic_window.h"

struct TSplashEntry {
    std::string file;
    float holdTime = 2.0f;
};

class TLogosWindow : public TClassicWindow {
public:
    enum : int32_t { kFadingIn = 0, kShown = 1, kFadingOut = 2, kFadedOut = 3, kWaiting = 4 };
    static constexpr float kFadeTime = 1.0f;
    static constexpr float kClickFadeTime = 0.5f;
    static constexpr float kPause = 0.5f;
    static constexpr float kGrownScale = 1.1f;
    // The index once the main menu has been asked for.
    static constexpr int32_t kDone = -2;

    // The whole screen, id -1, and the list of the images present.
    TLogosWindow();
    ~TLogosWindow() override;

    // No description: the window covers the screen.
    void LoadFromXml(const std::string& path, bool loadFile) override;
    bool Update(float seconds) override;
    // Marks the window drawn, then the current image.
    void DrawSelf() override;
    // Cuts a fading-in or shown image short.
    void OnMouseDown(const TWindowMouseEvent& event) override;

    const std::vector<TSplashEntry>& GetEntries() const { return mEntries; }
    int32_t GetIndex() const { return mIndex; }
    int32_t GetState() const { return mState; }
    const AlphaStaticImage& GetImage() const { return mImage; }

private:
    void NextEntry();

    std::vector<TSplashEntry> mEntries;
    AlphaStaticImage mImage;
    TTween mScaleTween;
    int32_t mIndex = -1;
    int32_t mState = kWaiting;
    float mTimer = 0.0f;
    bool mStarted = false;
};

// The splash images present, in order: "branding/splash%d.jpg", else ".png", from 1 up to
// the first number without either.
std::vector<std::string> FindSplashImages();
