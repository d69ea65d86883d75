/*
 * Toggles between two pictures and can pop out on a timer. OnClick flips the state first, then
 * passes only a push to the base, which may call back OnCountedClick; mCounted carries that answer
 * back so the sound isn't played twice. Release is the shared way out for a second click, the
 * timer and an unlock.
 */
#include "scene/objects/light_check_button_object.h"

#include "scene/objects/object_attributes.h"
#include "scene/objects/object_class_support.h"
#include "scene/scene_mouse_event.h"

void TLightCheckButtonObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    ReadImageElement(textureFolder, element->FirstChildElement("normal_image"), mNormalImage);
    ReadImageElement(textureFolder, element->FirstChildElement("pushed_image"), mPushedImage);
    // A button loaded as pushed has no timer running, so it stays in until something releases it.
    static const TObjectAttr<TLightCheckButtonObject> kAttributes[] = {
        {"pushed", "", 0, &TLightCheckButtonObject::mPushed},
        {"unpushtime", "", 0, &TLightCheckButtonObject::mUnpushTime},
    };
    ReadObjectAttributes(element, *this, kAttributes);
}

void TLightCheckButtonObject::OnCountedClick(int32_t, int32_t, int32_t) { mCounted = true; }

bool TLightCheckButtonObject::OnClick(TSceneMouseEvent& event) {
    if (mLocked || !ImageHitAt(Shown(), event.x, event.y)) return false;
    mPushed = !mPushed;
    mCounted = false;
    if (mPushed) {
        TObject::OnClick(event);
    } else {
        Release();
    }
    // A counted push has had its sound from the base click.
    if (!mCounted) PlayRootSound(mSound);
    // The state is read again because a release during the base click must not leave a timer
    // running.
    if (mPushed && mUnpushTime > 0.0f) mUnpushTimer.StartUnit(mUnpushTime);
    return true;
}

void TLightCheckButtonObject::Release() {
    mPushed = false;
    mUnpushTimer.SetValue(0.0f);
}

bool TLightCheckButtonObject::Update(float seconds) {
    if (mUnpushTimer.running && mUnpushTimer.Update(seconds)) {
        // Released before the event fires, so whatever the event triggers finds the button already
        // out.
        Release();
        FireEvent(0);
    }
    return TObject::Update(seconds);
}

bool TLightCheckButtonObject::HitTestSelf(int32_t x, int32_t y) {
    int32_t left = 0, top = 0, w = 0, h = 0;
    ImageRect(Shown(), left, top, w, h);
    return x >= left && x < left + w && y >= top && y < top + h;
}

void TLightCheckButtonObject::LoadTextures() {
    TObject::LoadTextures();
    LoadImageTexture(mNormalImage);
    LoadImageTexture(mPushedImage);
}

void TLightCheckButtonObject::UnloadTextures() {
    TObject::UnloadTextures();
    mNormalImage.ReleaseTexture();
    mPushedImage.ReleaseTexture();
}

void TLightCheckButtonObject::Draw(float) {
    TObject::Draw(1.0f);
    if (mVisible) (mPushed ? mPushedImage : mNormalImage).Draw(1.0f);
}

void TLCBResetOnUnlockObject::Unlock() {
    TObject::Unlock();
    // Stopping the timer here also keeps event 0 from following later.
    Release();
}
