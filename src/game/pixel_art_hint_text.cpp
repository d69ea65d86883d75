/*
 * Shows one randomly chosen hint text on a background and drives its opacity through a small state
 * machine. Update advances only the tween of the current state, and Draw applies the fade value to
 * both background and text.
 */
#include "game/pixel_art_hint_text.h"

#include <cstdlib>

#include "core/log.h"

namespace {
constexpr int32_t kFadingIn = 0;
constexpr int32_t kHolding = 1;
constexpr int32_t kFadingOut = 2;
constexpr int32_t kDone = 3;
}  // namespace

TPixelArtHintText::TPixelArtHintText(const std::vector<std::string>& keys, int32_t x, int32_t y, int32_t,
                                     int32_t, const std::string& fontId, const TColor4f& color) {
    mFade.Start(0.0f, 1.0f, kFadeTime, true);
    mHold.Start(0.0f, 1.0f, kHoldTime, true);
    if (keys.empty()) {
        LogPrintf(GetLog(), "hint text without keys: nothing to say");
    } else {
        // The empty check above also protects this remainder from a division by zero.
        mLabel.SetTextKey(keys[static_cast<size_t>(std::rand()) % keys.size()]);
    }
    mLabel.SetSize(kTextWidth, kTextHeight);
    mLabel.SetPosition(x + kTextInset, y + kTextInset);
    mLabel.SetFont(fontId);
    mLabel.SetColor(color);
    mBackground.Load("textures/gui/windows/hint");
    mBackground.SetPosition(static_cast<float>(x), static_cast<float>(y), false);
    // SetPosition is not overridden here, so moving the object later leaves the background and
    // text where the constructor put them.
    DrawObject::SetPosition(static_cast<float>(x), static_cast<float>(y), false);
}

TPixelArtHintText::~TPixelArtHintText() = default;

bool TPixelArtHintText::Update(float seconds) {
    if (mState == kFadingIn) {
        // Each call makes at most one state change, and time left over from a finished phase is
        // not carried into the next.
        if (mFade.Update(seconds)) mState = kHolding;
    } else if (mState == kHolding) {
        if (mHold.Update(seconds)) {
            // The same tween restarts with its ends swapped, so its value remains the opacity in
            // all states.
            mFade.Start(1.0f, 0.0f, kFadeTime, true);
            mState = kFadingOut;
        }
    } else if (mState == kFadingOut) {
        if (mFade.Update(seconds)) {
            mFinished = true;
            mState = kDone;
        }
    }
    return mFinished;
}

void TPixelArtHintText::Draw(float parentAlpha) {
    const float alpha = parentAlpha * mFade.value;
    mBackground.Draw(alpha);
    mLabel.SetAlpha(alpha);
    mLabel.Draw();
}
