/*
 * Turns one XML element into a playable sound and counts its repeats. Play resets the count and
 * goes through the delay timer or straight to PlayNow, which asks the sound system for a source
 * and uses up one play. Update notices that the source has ended and either plays again or tells
 * the owner. The stream key lasts until the stream is closed, while the source id is dropped as
 * soon as the plays end or are stopped.
 */
#include "audio/sound_info.h"

#include "core/log.h"
#include "audio/al_sound_system.h"
#include "data/xml.h"

TAlSoundInfo::TAlSoundInfo() { mDelayTimer.SetListener(this); }

TAlSoundInfo::~TAlSoundInfo() { CloseStream(); }

void TAlSoundInfo::Load(const TiXmlElement* element, bool openStream) {
    mId = XmlAttrString(element, "id", std::string());
    mLoopCount = XmlAttrInt(element, "loop", mLoopCount);
    mPlaysLeft = mLoopCount;
    mVolume = XmlAttrFloat(element, "volume", 1.0f);
    mDelay = XmlAttrFloat(element, "delay", 0.0f);
    mPath = "assets/" + XmlAttrString(element, "name", std::string()) + ".ogg";
    if (openStream) OpenStream();
}

void TAlSoundInfo::OpenStream() {
    if (mStreamKey != 0) return;
    mStreamKey = GetAlSoundSystem()->OpenStream(mPath);
}

void TAlSoundInfo::CloseStream() {
    if (mStreamKey == 0) return;
    // The system may already be gone at shutdown; its Close freed the stream then.
    if (TAlSoundSystem* system = FindAlSoundSystem()) system->CloseStream(mStreamKey);
    mStreamKey = 0;
    mSource = 0;
}

void TAlSoundInfo::Play() {
    if (mStreamKey == 0) {
        LogDebug(GetLog(), "Cannot play sound %s", mId.c_str());
        return;
    }
    mPlaysLeft = mLoopCount;
    if (mDelay > 0.0f) {
        mDelayTimer.Start(mDelay);
    } else {
        PlayNow();
    }
}

void TAlSoundInfo::PlayNow() {
    TAlSoundSystem* system = FindAlSoundSystem();
    mSource = system != nullptr ? system->PlayStream(mStreamKey, mLoopCount == -1, mGain) : 0;
    // Only positive counts go down, so -1, which makes the stream itself loop, stays -1. With a
    // loop count of 3, Play sets 3 and the first start leaves 2.
    if (mPlaysLeft > 0) --mPlaysLeft;
}

void TAlSoundInfo::Stop() {
    if (TAlSoundSystem* system = FindAlSoundSystem()) system->StopSource(mSource);
    mSource = 0;
    // A start still waiting for its delay belongs to the play being stopped.
    mDelayTimer = TTimer();
    // The fresh timer does not know this entry; without this line later delayed plays would not
    // start.
    mDelayTimer.SetListener(this);
}

void TAlSoundInfo::SetGain(float level) {
    if (level < 0.0f || level > 1.0f) {
        LogDebug(GetLog(), "Wrong volume value(%f) on sound %s", static_cast<double>(level), mId.c_str());
        level = level < 0.0f ? 0.0f : 1.0f;
    }
    mGain = mVolume * level;
    // IsPlaying is true only when the system exists, so the pointer needs no check here.
    if (IsPlaying()) FindAlSoundSystem()->SetSourceGain(mSource, mGain);
}

bool TAlSoundInfo::IsPlaying() const {
    TAlSoundSystem* system = FindAlSoundSystem();
    return system != nullptr && system->IsPlaying(mSource);
}

bool TAlSoundInfo::IsPaused() const {
    TAlSoundSystem* system = FindAlSoundSystem();
    return system != nullptr && system->IsPaused(mSource);
}

void TAlSoundInfo::Update(float dt) {
    // A paused source does not count as ended, or a pause would start the next play. Repeats call
    // PlayNow directly and so skip the delay.
    if (mSource != 0 && !IsPlaying() && !IsPaused()) {
        if (mPlaysLeft != 0) {
            PlayNow();
        } else {
            mSource = 0;
            if (mOwner != nullptr) mOwner->OnSoundFinished(this);
        }
    }
    mDelayTimer.Update(dt);
}

void TAlSoundInfo::OnTimerFinished() { PlayNow(); }

SharedPtr<TAlSoundInfo> CreateAlSoundInfo(const TiXmlElement* element, bool openStream) {
    SharedPtr<TAlSoundInfo> entry(new TAlSoundInfo());
    entry->Load(element, openStream);
    return entry;
}
