/*
 * Plays the splash images as a small state machine and then opens the main menu. The constructor
 * collects the files, the first DrawSelf sets mStarted, and from then on Update moves each image
 * through its states. NextEntry loads the following image or, past the last one, asks for the
 * menu. A click does not skip ahead itself: it only starts a quicker fade-out, and Update carries
 * on from there.
 */
#include "screens/logos_window.h"

#include "core/display.h"
#include "core/file_layer.h"
#include "core/log.h"
#include "data/string_utils.h"
#include "screens/screen_flow.h"

std::vector<std::string> FindSplashImages() {
    std::vector<std::string> files;
    // With 1.png, 2.jpg, 2.png and 4.jpg present the result is 1.png and 2.jpg: the jpg wins at 2,
    // and the gap at 3 ends the search.
    for (int32_t n = 1;; ++n) {
        const std::string jpg = FormatString("branding/splash%d.jpg", n);
        const std::string png = FormatString("branding/splash%d.png", n);
        if (FileExists(jpg)) {
            files.push_back(jpg);
        } else if (FileExists(png)) {
            files.push_back(png);
        } else {
            return files;
        }
    }
}

TLogosWindow::TLogosWindow() {
    LogPrintf(GetLog(), "LogosWindow start constructor");
    mId = -1;
    for (const std::string& file : FindSplashImages()) mEntries.push_back({file, 2.0f});
    mScaleTween.SetValue(1.0f);
    LogPrintf(GetLog(), "LogosWindow end constructor");
}

TLogosWindow::~TLogosWindow() = default;

void TLogosWindow::LoadFromXml(const std::string&, bool) {
    mX = 0;
    mY = 0;
    mWidth = GetBaseWidth();
    mHeight = GetBaseHeight();
}

void TLogosWindow::NextEntry() {
    // Update can still call this after the menu was requested. Without the test, kDone would be
    // raised from -2 to -1 and used as an index.
    if (mIndex == kDone) return;
    LogPrintf(GetLog(), "logos next %d", mIndex);
    ++mIndex;
    // The index starts at -1, so an empty list gives 0 >= 0 on the first call and the menu opens
    // at once.
    if (mIndex >= static_cast<int32_t>(mEntries.size())) {
        mIndex = kDone;
        mImage.ReleaseTexture();
        LogPrintf(GetLog(), "add mainmenu");
        ShowMainMenuScreen();
        return;
    }
    mImage.Load(mEntries[static_cast<size_t>(mIndex)].file);
    mImage.SetPosition(static_cast<float>(mWidth / 2), static_cast<float>(mHeight / 2), true);
    mImage.Fade(0.0f, 1.0f, kFadeTime);
    mScaleTween.SetValue(1.0f);
    mState = kFadingIn;
}

bool TLogosWindow::Update(float seconds) {
    const bool finished = TClassicWindow::Update(seconds);
    mScaleTween.Update(seconds);
    mImage.SetScale(mScaleTween.value);
    if (!mStarted) return finished;

    if (mState == kWaiting) NextEntry();
    mImage.Update(seconds);
    if (mImage.IsFinished()) {
        if (mState == kFadingIn) {
            mState = kShown;
            mTimer = 0.0f;
        } else if (mState == kFadingOut) {
            mState = kFadedOut;
            mTimer = 0.0f;
        }
    }
    if (mState == kShown && mIndex >= 0) {
        const float hold = mEntries[static_cast<size_t>(mIndex)].holdTime;
        mTimer += seconds;
        // With a hold of 2 seconds the growth starts at 1 second and lasts 2, so it ends together
        // with the one-second fade-out. Testing the running flag keeps later frames from starting
        // it over.
        if (mTimer >= hold * 0.5f && !mScaleTween.running) mScaleTween.Start(1.0f, kGrownScale, hold, true);
        if (mTimer >= hold) {
            mImage.Fade(1.0f, 0.0f, kFadeTime);
            mState = kFadingOut;
        }
    } else if (mState == kFadedOut) {
        mTimer += seconds;
        // After the last image there is no pause to wait for, so the menu follows as soon as the
        // fade-out ends.
        const bool last = mIndex + 1 >= static_cast<int32_t>(mEntries.size());
        if (mTimer >= kPause || last) NextEntry();
    }
    return finished;
}

void TLogosWindow::DrawSelf() {
    mStarted = true;
    mImage.Draw(1.0f);
}

void TLogosWindow::OnMouseDown(const TWindowMouseEvent& event) {
    TClassicWindow::OnMouseDown(event);
    // In the other states there is nothing to cut short, and a second click during a fade-out
    // would start that fade again.
    if (mState != kFadingIn && mState != kShown) return;
    mImage.Fade(1.0f, 0.0f, kClickFadeTime);
    mState = kFadingOut;
}
