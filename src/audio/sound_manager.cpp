/*
 * Keeps the named sound and music lists, passes play, stop, pause and volume requests on to them,
 * and owns the thread that refills the audio streams. Creating the manager brings up the sound
 * system and, when there is a device, starts the thread; Load then fills the lists from XML. A
 * play request by id goes through the lists until one accepts it. Update has to run regularly,
 * since repeats, start delays and fades advance there. Shutdown ends the thread, then the lists,
 * then the sound system.
 */
#include "audio/sound_manager.h"

#include "core/global_context.h"
#include "core/log.h"
#include "audio/al_sound_system.h"
#include "data/xml.h"

namespace {

TSoundManager* gSoundManager = nullptr;

float ClampVolume(float value) {
    if (value < 0.0f) return 0.0f;
    if (value > 1.0f) return 1.0f;
    return value;
}

}  // namespace

TSoundManager::TSoundManager() {
    TAlSoundSystem* system = GetAlSoundSystem();
    // Without a device there is nothing to refill and no lock to refill under.
    if (!system->HasContext()) return;
    // UpdateStreams answers false while the flag is set, so a flag left over from an earlier
    // manager is cleared before the new thread can see it.
    system->ClearStop();
    mThread = SDL_CreateThread(SoundThreadProc, "audio", system);
    if (mThread == nullptr) LogPrintf(GetLog(), "Cannot start the audio thread: %s", SDL_GetError());
}

TSoundManager::~TSoundManager() {
    if (mThread != nullptr) {
        if (TAlSoundSystem* system = FindAlSoundSystem()) system->RequestStop();
        // Waiting here keeps refill passes from running while the lists close their streams, and
        // lets the system be deleted afterwards, since the thread holds it by raw pointer.
        SDL_WaitThread(mThread, nullptr);
        mThread = nullptr;
    }
    mMusicLists.clear();
    mSoundLists.clear();
}

bool TSoundManager::Load(const std::string& fileName) {
    TiXmlElement* root = LoadXmlFile(fileName);
    if (root == nullptr) return false;
    AddMusicList("music", root, "music");
    AddMusicList("music1", root, "music1");
    AddSoundList("sound", root, "sound", true, false);
    AddSoundList("voice", root, "voice", true, true);
    // TinyXML frees a document's elements along with it, so this waits until the entries have
    // copied their ids, paths and numbers.
    delete gGlobalContext.currentDocument;
    gGlobalContext.currentDocument = nullptr;
    return true;
}

void TSoundManager::AddSoundList(const std::string& name, const TiXmlElement* element,
                                 const std::string& tag, bool openStreams, bool voice) {
    if (name.empty()) return;
    SharedPtr<TSoundPlayList> list(new TSoundPlayList(element, tag, openStreams, voice));
    const float volume = ClampVolume(voice ? mVoiceVolume : mSoundVolume);
    list->SetVolume(volume);
    list->ApplyGain(volume);
    // A list already stored under this name is released here and lives on only while somebody else
    // holds a reference.
    mSoundLists[name] = list;
}

void TSoundManager::AddMusicList(const std::string& name, const TiXmlElement* element,
                                 const std::string& tag) {
    if (name.empty()) return;
    SharedPtr<TMusicPlayList> list(new TMusicPlayList(element, tag));
    const float volume = ClampVolume(mMusicVolume);
    list->SetVolume(volume);
    // A new list has no current track, so no gain changes yet; the volume set above is what the
    // list's Update multiplies into the fade.
    list->ApplyGain(volume);
    mMusicLists[name] = list;
}

void TSoundManager::RemoveSoundList(const std::string& name) { mSoundLists.erase(name); }

SharedPtr<TSoundPlayList> TSoundManager::FindSoundList(const std::string& name) const {
    auto it = mSoundLists.find(name);
    return it == mSoundLists.end() ? SharedPtr<TSoundPlayList>() : it->second;
}

SharedPtr<TMusicPlayList> TSoundManager::FindMusicList(const std::string& name) const {
    auto it = mMusicLists.find(name);
    return it == mMusicLists.end() ? SharedPtr<TMusicPlayList>() : it->second;
}

void TSoundManager::PlaySound(const std::string& id) {
    if (id.empty()) return;
    // The listener hears of the request even when no list has the id.
    if (mRequestListener != nullptr) mRequestListener->OnPlaySound(id);
    for (auto& entry : mSoundLists) {
        // A list with closed streams is passed over, so the same id in another list can still
        // play. The first open list that knows the id ends the search, even if that entry's file
        // did not open.
        if (entry.second->AreStreamsOpen() && entry.second->Play(id)) return;
    }
}

void TSoundManager::StopSound(const std::string& id) {
    for (auto& entry : mSoundLists) {
        if (SharedPtr<TAlSoundInfo> sound = entry.second->FindById(id)) {
            sound->Stop();
            return;
        }
    }
}

bool TSoundManager::IsSoundPlaying(const std::string& id) {
    for (auto& entry : mSoundLists) {
        if (entry.second->IsPlaying(id)) return true;
    }
    return false;
}

void TSoundManager::PlayMusic(const std::string& id) {
    if (mRequestListener != nullptr) mRequestListener->OnPlayMusic(id);
    for (auto& entry : mMusicLists) {
        if (entry.second->AreStreamsOpen() && entry.second->PlayTrack(id)) return;
    }
}

void TSoundManager::PlayMusicList(const std::string& name, bool random) {
    if (mRequestListener != nullptr) mRequestListener->OnPlayMusicList(name, random);
    auto it = mMusicLists.find(name);
    if (it == mMusicLists.end() || !it->second->AreStreamsOpen()) return;
    it->second->PlayFirst(random);
}

void TSoundManager::StopMusic() {
    if (mRequestListener != nullptr) mRequestListener->OnStopMusic();
    // The tracks fade out rather than stop at once, so each stays its list's current track until
    // its fade reaches zero.
    for (auto& entry : mMusicLists) entry.second->Stop();
}

bool TSoundManager::IsMusicPlaying(const std::string& id) {
    for (auto& entry : mMusicLists) {
        if (entry.second->IsPlaying(id)) return true;
    }
    return false;
}

bool TSoundManager::IsAnyMusicPlaying() {
    for (auto& entry : mMusicLists) {
        const SharedPtr<TAlSoundInfo>& track = entry.second->GetCurrentTrack();
        if (track && track->IsPlaying()) return true;
    }
    return false;
}

void TSoundManager::SetSoundVolume(float value, bool voice) {
    const float volume = ClampVolume(value);
    for (auto& entry : mSoundLists) {
        if (entry.second->IsVoice() != voice) continue;
        entry.second->SetVolume(volume);
        entry.second->ApplyGain(volume);
    }
    if (voice) {
        // The value is kept as given and clamped again when a list is added: 1.4 is stored as 1.4
        // while the lists get 1.0.
        mVoiceVolume = value;
    } else {
        mSoundVolume = value;
    }
}

void TSoundManager::SetMusicVolume(float value) {
    const float volume = ClampVolume(value);
    for (auto& entry : mMusicLists) {
        entry.second->SetVolume(volume);
        // Reaches the current track at its present fade level; later tracks pick up the list's
        // volume in Update.
        entry.second->ApplyGain(volume);
    }
    mMusicVolume = value;
}

void TSoundManager::Update(float dt) {
    for (auto& entry : mSoundLists) entry.second->Update(dt);
    for (auto& entry : mMusicLists) entry.second->Update(dt);
}

void TSoundManager::SetPaused(bool paused) {
    for (auto& entry : mSoundLists) entry.second->SetPaused(paused);
    for (auto& entry : mMusicLists) entry.second->SetPaused(paused);
}

// Creates the manager on first use; code that must not bring it to life asks SoundManagerExists
// first.
TSoundManager* GetSoundManager() {
    if (gSoundManager == nullptr) {
        GetAlSoundSystem();
        gSoundManager = new TSoundManager();
    }
    return gSoundManager;
}

bool SoundManagerExists() { return gSoundManager != nullptr; }

void DestroySoundManager() {
    // The manager goes first because its destructor still needs the sound system to stop the
    // thread and close the streams. Deleting null does nothing, so the system is taken down even
    // when there is no manager.
    delete gSoundManager;
    gSoundManager = nullptr;
    DestroyAlSoundSystem();
}
