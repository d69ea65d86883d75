/*
 * Loads groups of sound entries from XML and drives their plays, fades and gains. Entries of a
 * sound list run side by side, while a music list holds one current track and at most one waiting
 * track. A music change fades the current track to zero, and the update that sees zero starts the
 * waiting one. An entry that runs out of plays calls back into its owning list, and a music list
 * answers by starting the next track. Fades, repeats and track changes therefore happen only while
 * updates keep coming.
 */
#include "audio/play_list.h"

#include <cstdlib>

#include "core/log.h"
#include "audio/al_sound_system.h"
#include "data/xml.h"

TPlayList::~TPlayList() {
    // A caller may still hold an entry; it must not report to a list that is gone.
    for (auto& entry : mEntries) {
        if (entry->GetOwner() == this) entry->SetOwner(nullptr);
    }
}

void TPlayList::Update(float) {}

void TPlayList::LoadEntries(const TiXmlElement* element, const std::string& tag, bool openStreams) {
    if (element != nullptr) {
        std::vector<const TiXmlElement*> children;
        XmlChildElements(element, tag, children);
        for (const TiXmlElement* child : children) {
            SharedPtr<TAlSoundInfo> entry = CreateAlSoundInfo(child, openStreams);
            entry->SetOwner(this);
            mEntries.push_back(entry);
        }
    }
    // Records what was asked for, not whether each file opened; an entry whose file failed keeps
    // stream key 0.
    mStreamsOpen = openStreams;
}

void TPlayList::OpenStreams() {
    for (auto& entry : mEntries) entry->OpenStream();
    mStreamsOpen = true;
}

// Closing zeroes each entry's source, so a play cut off here is not reported through
// OnSoundFinished.
void TPlayList::CloseStreams() {
    for (auto& entry : mEntries) entry->CloseStream();
    mStreamsOpen = false;
}

SharedPtr<TAlSoundInfo> TPlayList::FindById(const std::string& id) const {
    for (const auto& entry : mEntries) {
        if (entry->GetId() == id) return entry;
    }
    return SharedPtr<TAlSoundInfo>();
}

TSoundPlayList::TSoundPlayList(const TiXmlElement* element, const std::string& tag, bool openStreams,
                               bool voice)
    : mVoice(voice) {
    LoadEntries(element, tag, openStreams);
}

void TSoundPlayList::OnSoundFinished(TAlSoundInfo*) {}

bool TSoundPlayList::Play(const std::string& id) {
    SharedPtr<TAlSoundInfo> entry = FindById(id);
    if (!entry) return false;
    entry->Play();
    return true;
}

void TSoundPlayList::SetPaused(bool paused) {
    TAlSoundSystem* system = FindAlSoundSystem();
    if (system == nullptr) return;
    for (auto& entry : mEntries) {
        if (entry->GetSource() != 0) system->SetSourcePaused(entry->GetSource(), paused);
    }
}

void TSoundPlayList::Stop() {
    for (auto& entry : mEntries) entry->Stop();
}

bool TSoundPlayList::IsPlaying(const std::string& id) {
    SharedPtr<TAlSoundInfo> entry = FindById(id);
    return entry && entry->IsPlaying();
}

void TSoundPlayList::Update(float dt) {
    TPlayList::Update(dt);
    for (auto& entry : mEntries) entry->Update(dt);
}

void TSoundPlayList::ApplyGain(float level) {
    for (auto& entry : mEntries) entry->SetGain(level);
}

TMusicPlayList::TMusicPlayList(const TiXmlElement* element, const std::string& tag) {
    // Even a fade between equal levels runs for its whole time.
    mFade.finishAtOnce = false;
    LoadEntries(element, tag, true);
}

void TMusicPlayList::FadeOut() {
    const float level = mFade.value;
    // The time shrinks with the level to keep the pace of a full fade: from 0.4 it takes 0.4 x 5 =
    // 2 seconds. At level 0 the short time avoids a fade of no length.
    mFade.Start(level, 0.0f, level != 0.0f ? level * kFadeSeconds : kShortFadeSeconds, true);
}

void TMusicPlayList::StartTrack(const SharedPtr<TAlSoundInfo>& entry) {
    mCurrent = entry;
    // Silent before it starts, so not even the first mixed moment is loud.
    mCurrent->SetGain(0.0f);
    if (mCurrent->GetStreamKey() != 0) {
        mCurrent->Play();
    } else {
        LogDebug(GetLog(), "Cannot play sound %s", mCurrent->GetId().c_str());
    }
    mFade.Start(0.0f, 1.0f, kFadeSeconds, true);
}

bool TMusicPlayList::PlayTrack(const std::string& id) {
    SharedPtr<TAlSoundInfo> entry = FindById(id);
    if (!entry) return false;
    if (entry == mCurrent) {
        // Asking for the current track again cancels the waiting one and fades back up: from 0.4
        // that takes 0.6 x 5 = 3 seconds.
        mNext = nullptr;
        const float level = mFade.value;
        mFade.Start(level, 1.0f, level != 1.0f ? (1.0f - level) * kFadeSeconds : kShortFadeSeconds, true);
    } else if (mCurrent) {
        // A later request replaces the waiting track, so the last one asked for follows the fade.
        if (!(mNext == entry)) mNext = entry;
        FadeOut();
    } else {
        StartTrack(entry);
    }
    return true;
}

bool TMusicPlayList::PlayFirst(bool random) {
    if (mEntries.empty()) return false;
    size_t index = 0;
    if (random) index = static_cast<size_t>(std::rand()) % mEntries.size();
    const std::string id = mEntries[index]->GetId();
    return PlayTrack(id);
}

bool TMusicPlayList::Play(const std::string& id) { return PlayTrack(id); }

void TMusicPlayList::SetPaused(bool paused) {
    if (!mCurrent) return;
    mPaused = paused;
    if (mCurrent->GetSource() == 0) return;
    if (TAlSoundSystem* system = FindAlSoundSystem()) system->SetSourcePaused(mCurrent->GetSource(), paused);
}

void TMusicPlayList::Stop() {
    if (!mCurrent) return;
    mNext = nullptr;
    FadeOut();
}

bool TMusicPlayList::IsPlaying(const std::string& id) {
    return mCurrent && mCurrent->GetId() == id && mCurrent->IsPlaying();
}

void TMusicPlayList::Update(float dt) {
    TPlayList::Update(dt);
    // The fade stands still during a pause too, so a stop or track change asked for now takes
    // effect after the pause ends.
    if (mPaused) return;
    if (mFade.running) {
        if (mFade.Update(dt) && mFade.value == 0.0f) {
            if (mCurrent) mCurrent->Stop();
            mCurrent = nullptr;
            if (mNext) {
                SharedPtr<TAlSoundInfo> next = mNext;
                StartTrack(next);
                mNext = nullptr;
            }
        }
    }
    if (mCurrent) {
        // The entry may end its plays here and the list move on to another track.
        SharedPtr<TAlSoundInfo> track = mCurrent;
        // Set before the entry's update, so a repeat started there already uses this frame's
        // level. Volume 0.5 and fade 0.4 give a level of 0.2.
        track->SetGain(mVolume * mFade.value);
        track->Update(dt);
    }
}

void TMusicPlayList::ApplyGain(float level) {
    if (mCurrent) mCurrent->SetGain(mFade.value * level);
}

void TMusicPlayList::OnSoundFinished(TAlSoundInfo*) {
    if (mEntries.empty()) return;
    size_t position = 0;
    for (size_t i = 0; i < mEntries.size(); ++i) {
        if (mEntries[i] == mCurrent) {
            position = i;
            break;
        }
    }
    // Cleared first so that PlayTrack starts the next track at once; with the ended track still
    // current it would begin a fade instead.
    mCurrent = nullptr;
    // After the last entry the list wraps around: with three tracks, index 2 leads to index 0.
    const size_t next = position + 1 < mEntries.size() ? position + 1 : 0;
    const std::string id = mEntries[next]->GetId();
    PlayTrack(id);
}
