/*
 * Plays a sound at the end of each delay in a list, driven by one timer that is started again for
 * each entry. Activate or Reset calls StartDelays, Update runs the timer, and the timer calls back
 * into OnTimer, which plays the sound and picks the next delay.
 */
#include "scene/objects/delay_loops_sound_object.h"

#include "audio/shared_ops.h"
#include "data/xml.h"
#include "scene/objects/object_attributes.h"

TDelayLoopsSoundObject::TDelayLoopsSoundObject() { mTimer.SetListener(this); }

TDelayLoopsSoundObject::~TDelayLoopsSoundObject() = default;

void TDelayLoopsSoundObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TDelayLoopsSoundObject> kAttributes[] = {
        {"loop", "", 1, &TDelayLoopsSoundObject::mLoop},
        {"sound", "", "", &TDelayLoopsSoundObject::mSound},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    mDelays.clear();
    XmlFloatList(element, "delays", mDelays, ',');
}

void TDelayLoopsSoundObject::Activate(int32_t n, int32_t x, int32_t y) {
    TObject::Activate(n, x, y);
    StartDelays();
}

void TDelayLoopsSoundObject::StartDelays() {
    if (mDelays.empty()) return;
    // Index 0 is used right here, so mNext names the delay after the running one.
    mNext = 1;
    if (mDelays[0] > 0.0f) mTimer.Start(mDelays[0]);
}

bool TDelayLoopsSoundObject::Update(float seconds) {
    TObject::Update(seconds);
    mTimer.Update(seconds);
    return false;
}

void TDelayLoopsSoundObject::OnTimer() {
    PlaySoundIfNamed(mSound);
    // With delays 2 and 3, the sound plays after 2 and after 5 seconds; at the second, mNext is 2
    // and the list is done.
    if (mNext >= mDelays.size()) {
        if (mLoop == -1) {
            StartDelays();
        } else {
            FireEvent(0);
        }
        return;
    }
    const float delay = mDelays[mNext++];
    if (delay > 0.0f) mTimer.Start(delay);
}
