/*
 * Records the names of the child buttons as they are clicked and judges the record after each
 * press. OnClick locks the button and either fires event 0 or, with no button left to press,
 * starts the reset timer. Update runs that timer and brings the buttons up again. The list of
 * pressed names and the buttons' locks must change together, which is why ResetButtons clears
 * both.
 */
#include "scene/objects/button_sequence_control_object.h"

#include <algorithm>

#include "audio/shared_ops.h"
#include "game/user_info.h"
#include "platform/utf.h"
#include "scene/hint_effects.h"
#include "scene/objects/object_attributes.h"
#include "scene/scene_mouse_event.h"

void TButtonSequenceControlObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TButtonSequenceControlObject> kAttributes[] = {
        {"unlock_time", "", 0.5f, &TButtonSequenceControlObject::mResetDelay},
        {"ehint", "", "", &TButtonSequenceControlObject::mWrongHint},
        {"wrongsound", "", "", &TButtonSequenceControlObject::mWrongSound},
        {"hasgamestate", "", "", &TButtonSequenceControlObject::mGameStateKey},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    mRightSequence.clear();
    XmlAttrSplit(element, "right_seq", ',', mRightSequence);
    mPressed.clear();
    mResetTimer = TTimer();
}

bool TButtonSequenceControlObject::IsSequenceComplete() const {
    // Without a key both names and order must match: "a,b" is complete after a then b, even if a
    // third button is still up. With a key only the number of presses counts, not their order.
    if (mGameStateKey.empty()) return mPressed == mRightSequence;
    return mPressed.size() == mChildren.size() && GetUserInfo()->HasPair(mGameStateKey, "true");
}

bool TButtonSequenceControlObject::AllButtonsLocked() const {
    return std::all_of(mChildren.begin(), mChildren.end(),
                       [](const std::unique_ptr<TObject>& child) { return child->IsLocked(); });
}

void TButtonSequenceControlObject::ResetButtons() {
    for (auto& child : mChildren) child->Unlock();
    mPressed.clear();
}

void TButtonSequenceControlObject::Unlock() {
    // The flag is cleared here directly, and the pressed list goes with it, so the next try starts
    // from nothing.
    mLocked = false;
    ResetButtons();
}

bool TButtonSequenceControlObject::OnClick(TSceneMouseEvent& event) {
    if (mLocked || !mVisible) return false;
    TObject::OnClick(event);
    TObject* pressed = nullptr;
    for (auto& child : mChildren) {
        if (child->OnClick(event)) {
            pressed = child.get();
            break;
        }
    }
    if (pressed == nullptr) return false;
    mPressed.push_back(pressed->GetName());
    // The lock must come before the checks below, or the last button would still count as up and a
    // wrong order would go unnoticed.
    pressed->Lock();
    if (IsSequenceComplete()) {
        FireEvent(0);
    } else if (AllButtonsLocked()) {
        if (!mWrongHint.empty()) ShowHelpText(Utf8ToUtf16(mWrongHint), 0.0f);
        PlaySoundIfNamed(mWrongSound);
        if (mResetDelay > 0.0f) mResetTimer.Start(mResetDelay);
    }
    return true;
}

bool TButtonSequenceControlObject::HitTestSelf(int32_t x, int32_t y) {
    if (std::any_of(mChildren.begin(), mChildren.end(),
                    [x, y](const std::unique_ptr<TObject>& child) { return child->HitTestSelf(x, y); })) {
        return true;
    }
    return TObject::HitTestSelf(x, y);
}

bool TButtonSequenceControlObject::OnMouseMove(TSceneMouseEvent& event, bool& firstReported) {
    bool child = false;
    for (auto& button : mChildren) {
        if (button->OnMouseMove(event, firstReported)) {
            // The button is noted before the panel's own move runs. That move runs whether or not
            // a button took the event.
            mHitChild = button.get();
            child = true;
            break;
        }
    }
    const bool own = TObject::OnMouseMove(event, firstReported);
    return own || child;
}

void TButtonSequenceControlObject::Draw(float) {
    // The alpha passed in is ignored; the panel draws at 1.
    if (mVisible) TObject::Draw(1.0f);
}

bool TButtonSequenceControlObject::Update(float seconds) {
    TObject::Update(seconds);
    if (mResetTimer.IsActive() && mResetTimer.Update(seconds)) {
        ResetButtons();
        clickCounter = 0;
        // No real click lies behind the reset, so the after-click actions get a blank event, with
        // the click counter back at 0 first.
        TSceneMouseEvent none;
        AfterClick(none);
    }
    return false;
}
