#pragma once
// The one entry point through which the program makes sound: the play lists of
// "sounds.xml" by name, sounds and music played by id, the three volumes (sound, music,
// voice), pausing while the window has no focus, and the "audio" thread that refills the
// OpenAL streams. Main thread only; the lists never run on the thread.

#include <SDL_thread.h>
#include <tinyxml.h>

#include <map>
#include <string>

#include "audio/play_list.h"
#include "common/shared_ptr.h"

// Told of every sound, music track and music list asked for by id, and of every stop of
// the music, before the manager looks anything up, so whether it exists or plays does not
// matter (tests listen to what a screen asked for).
class TSoundRequestListener {
public:
    virtual void OnPlaySound(const std::string&) {}
    virtual void OnPlayMusicList(const std::string&, bool) {}
    virtual void OnPlayMusic(const std::string&) {}
    virtual void OnStopMusic() {}

protected:
    ~TSoundRequestListener() = default;
};

class TSoundManager {
public:
    using TSoundLists = std::map<std::string, SharedPtr<TSoundPlayList>>;
    using TMusicLists = std::map<std::string, SharedPtr<TMusicPlayList>>;

    // Volumes 1.0; starts the "audio" thread when the sound system has a device.
    TSoundManager();
    // Ends the thread (stop flag, then a wait for it), then releases the lists.
    ~TSoundManager();
    TSoundManager(const TSoundManager&) = delete;
    TSoundManager& operator=(const TSoundManager&) = delete;

    // Reads the lists "music", "music1", "sound" and "voice" from the file; false when it
    // had no root element.
    bool Load(const std::string& fileName);
    // A new list of the element's children with the tag, replacing any list of that name.
    void AddSoundList(const std::string& name, const TiXmlElement* element, const std::string& tag,
                      bool openStreams, bool voice);
    void AddMusicList(const std::string& name, const TiXmlElement* element, const std::string& tag);
    // Drops the list of that name (its entries close their streams with it).
    void RemoveSoundList(const std::string& name);
    SharedPtr<TSoundPlayList> FindSoundList(const std::string& name) const;
    SharedPtr<TMusicPlayList> FindMusicList(const std::string& name) const;
    const TSoundLists& GetSoundLists() const { return mSoundLists; }
    const TMusicLists& GetMusicLists() const { return mMusicLists; }

    void PlaySound(const std::string& id);
    void StopSound(const std::string& id);
    bool IsSoundPlaying(const std::string& id);
    void PlayMusic(const std::string& id);
    void PlayMusicList(const std::string& name, bool random);
    void StopMusic();
    bool IsMusicPlaying(const std::string& id);
    bool IsAnyMusicPlaying();

    // The value reaches the lists clamped to 0..1 and is stored as given.
    void SetSoundVolume(float value, bool voice);
    void SetMusicVolume(float value);
    float GetSoundVolume() const { return mSoundVolume; }
    float GetMusicVolume() const { return mMusicVolume; }
    float GetVoiceVolume() const { return mVoiceVolume; }

    void Update(float dt);
    void SetPaused(bool paused);

    bool HasAudioThread() const { return mThread != nullptr; }
    // Held, not owned; null for none.
    void SetRequestListener(TSoundRequestListener* listener) { mRequestListener = listener; }

private:
    TSoundLists mSoundLists;
    TMusicLists mMusicLists;
    float mSoundVolume = 1.0f;
    float mMusicVolume = 1.0f;
    float mVoiceVolume = 1.0f;
    SDL_Thread* mThread = nullptr;
    TSoundRequestListener* mRequestListener = nullptr;
};

// The manager, created with the sound system on first use.
TSoundManager* GetSoundManager();
bool SoundManagerExists();
// Deletes the manager, then closes the sound system.
void DestroySoundManager();
