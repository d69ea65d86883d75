/*
 * Moves a window along a path in, lets it stay and moves it out again, with Update as the state
 * machine behind it. LoadFromXml aims two tweens at the resting point and picks the first state;
 * StartFlyOut, reached from Close or when the stay runs out, aims the same tweens at the exit.
 * AdvanceFlight and PlaceOnFlight therefore serve both directions. The result waits in mResult
 * from Close until the flight out has ended and OnClosed reports it.
 */
#include "ui/fly_window.h"

#include <cmath>

#include "audio/shared_ops.h"
#include "core/display.h"
#include "ui/ui_text_boxes.h"

TFlyWindow::TFlyWindow(TFlyWindowListener* listener, std::string path)
    : TClassicWindow(std::move(path)), mFlyListener(listener) {
    mAutoDelete = true;
    mId = 0;
    mFixedStep = false;
}

TFlyWindow::~TFlyWindow() = default;

void TFlyWindow::LoadFromXml(const std::string& path, bool loadFile) {
    if (loadFile) TClassicWindow::LoadFromXml(path, true);
    // Only a "flywindow" box carries a flight.
    TUIBaseBox* box = mHolder != nullptr ? mHolder->FindBox("window") : nullptr;
    mFlyBox = box != nullptr && box->kind == kUIBoxFlyWindow ? dynamic_cast<TUIFlyWindow*>(box) : nullptr;
    if (mFlyBox != nullptr) {
        const float targetX = mFlyBox->targetX == -1 ? static_cast<float>(GetBaseWidth()) * 0.5f
                                                     : static_cast<float>(mFlyBox->targetX);
        const float targetY = mFlyBox->targetY == -1 ? static_cast<float>(GetBaseHeight()) * 0.5f
                                                     : static_cast<float>(mFlyBox->targetY);
        // A time of 2 gives x one second and then y one second. fabs keeps a negative time from
        // becoming a negative duration.
        const float leg = std::fabs(mFlyBox->time * 0.5f);
        mXTween.Start(static_cast<float>(mFlyBox->startX), targetX, leg, true);
        mYTween.Start(static_cast<float>(mFlyBox->startY), targetY, leg, true);
        mBackground.SetPosition(static_cast<float>(mFlyBox->startX), static_cast<float>(mFlyBox->startY), true);
        mFlyInSound = mFlyBox->flyInSound;
        mFlyOutSound = mFlyBox->flyOutSound;
    }
    mState = mFlyBox != nullptr && mFlyBox->time > 0.0f ? kFlyStart : kFlyShown;
    mShownTime = 0.0f;
    OnLoaded(this, mId);
    PlaySoundIfNamed(mFlyInSound);
    if (mFlyListener != nullptr) mFlyListener->OnLoaded(this, mId);
    mResult = 0;
    PlaceFromWindowBox();
    if (mFlyBox != nullptr) {
        if (mFlyBox->startX != mFlyBox->x) mX = mFlyBox->startX;
        if (mFlyBox->startY != mFlyBox->y) mY = mFlyBox->startY;
    }
}

bool TFlyWindow::FadesOut() const { return mFlyBox != nullptr && mFlyBox->fade; }

bool TFlyWindow::AdvanceFlight(float seconds) {
    // While x is under way y stands still. Once x has ended, its Update must go on returning true,
    // since it is asked again in each later frame before y can move.
    if (!mXTween.Update(seconds)) return false;
    return mYTween.Update(seconds);
}

void TFlyWindow::PlaceOnFlight() {
    mBackground.SetPosition(mXTween.value, mYTween.value, true);
    // The flight tracks the centre while SetPosition takes the corner: x at 400.7 with a width of
    // 301 gives 400 - 150 = 250.
    SetPosition(static_cast<int32_t>(mXTween.value) - mWidth / 2, static_cast<int32_t>(mYTween.value) - mHeight / 2);
}

bool TFlyWindow::Update(float seconds) {
    TClassicWindow::Update(seconds);
    switch (mState) {
        case kFlyStart:
            // This update moves nothing, so the time it brings is not taken off the flight.
            mState = kFlyIn;
            break;
        case kFlyIn:
            if (AdvanceFlight(seconds)) {
                mState = kFlyShown;
                PlaceOnFlight();
                OnArrived(this, mId);
                if (mFlyListener != nullptr) mFlyListener->OnArrived(this, mId);
            }
            break;
        case kFlyShown:
            mShownTime += seconds;
            // A stay that runs out leaves mResult as it was, 0 after loading. Exactly -1 means no
            // limit; a stay of 0 ends at the first update in this state.
            if (mFlyBox != nullptr && mFlyBox->stay != -1.0f && mShownTime >= mFlyBox->stay) StartFlyOut();
            break;
        case kFlyOut: {
            bool done = AdvanceFlight(seconds);
            if (done && FadesOut()) done = mAlpha == 0.0f;
            if (done) {
                mState = kFlyClosed;
                mFinished = true;
                OnClosed(this, mId, mResult);
                if (mFlyListener != nullptr) mFlyListener->OnClosed(this, mId, mResult);
            }
            break;
        }
        default:
            break;
    }
    // Without a flight the window stays where its box put it.
    if (mFlyBox != nullptr) PlaceOnFlight();
    return mFinished && (!FadesOut() || mAlpha == 0.0f);
}

void TFlyWindow::StartFlyOut() {
    mState = kFlyOut;
    PlaySoundIfNamed(mFlyOutSound);
    if (mFlyBox != nullptr) {
        const float leg = std::fabs(mFlyBox->time * 0.5f);
        // Starting from the current values lets a close in mid-flight go on from where the window
        // is.
        mXTween.Start(mXTween.value, static_cast<float>(mFlyBox->endX), leg, true);
        mYTween.Start(mYTween.value, static_cast<float>(mFlyBox->endY), leg, true);
        // Scaling by the current alpha keeps the fading rate the same: an alphaTime of 2 at alpha
        // 0.5 fades in 1 second.
        if (mFlyBox->fade) mAlphaTween.Start(mAlpha, 0.0f, std::fabs(mFlyBox->alphaTime * mAlpha), true);
    }
    OnFlyOutStarted(this, mId);
    if (mFlyListener != nullptr) mFlyListener->OnFlyOutStarted(this, mId);
}

void TFlyWindow::Close(int32_t result) {
    mResult = result;
    StartFlyOut();
}

void TFlyWindow::OnClick(int32_t parentId, TMyWindow* parent, int32_t buttonId, TMyButton* button) {
    OnButtonClicked(parentId, parent, buttonId, button);
    if (mFlyListener != nullptr) mFlyListener->OnButtonClicked(parentId, parent, buttonId, button);
    // Close comes last, so the button's id replaces any result stored during the two calls above.
    Close(buttonId);
}

void TFlyWindow::OnShow() {
    TClassicWindow::OnShow();
    if (mFlyListener != nullptr) mFlyListener->OnShow(this, mId);
}

void TFlyWindow::OnHide() {
    TClassicWindow::OnHide();
    if (mFlyListener != nullptr) mFlyListener->OnHide(this, mId);
}

bool TFlyWindow::IsInputEnabled() const { return TMyWindow::IsInputEnabled() && mState == kFlyShown; }
