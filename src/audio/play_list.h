#pragma once
// Play lists: named groups of sound entries loaded from the children of one XML element
// that carry a given tag. A sound list lets any number of its entries sound at once; a
// music list plays one track at a time, fades between tracks and moves on to the next
// track when one ends. Main thread only.

#include <tinyxml.h>

#include <string>
#include <vector>

#include "audio/sound_info.h"
#include "common/shared_ptr.h"
#include "gfx/tween.h"

class TPlayList : public TSoundInfoListener {
public:
    TPlayList() = default;
    ~TPlayList() override;
    TPlayList(const TPlayList&) = delete;
    TPlayList& operator=(const TPlayList&) = delete;

    void OnSoundFinished(TAlSoundInfo* entry) override = 0;
    virtual bool Play(const std::string& id) = 0;
    virtual void SetPaused(bool paused) = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying(const std::string& id) = 0;
    virtual void Update(float dt);
    virtual void ApplyGain(float level) = 0;

    // Appends an entry for every child with the tag, in document order, and owns it.
    void LoadEntries(const TiXmlElement* element, const std::string& tag, bool openStreams);
    void OpenStreams();
    // Closes every entry's stream, which also ends a play in progress.
    void CloseStreams();
    // The first entry whose id equals the text byte for byte.
    SharedPtr<TAlSoundInfo> FindById(const std::string& id) const;

    const std::vector<SharedPtr<TAlSoundInfo>>& GetEntries() const { return mEntries; }
    float GetVolume() const { return mVolume; }
    void SetVolume(float volume) { mVolume = volume; }
    bool AreStreamsOpen() const { return mStreamsOpen; }

protected:
    std::vector<SharedPtr<TAlSoundInfo>> mEntries;
    float mVolume = 1.0f;
    bool mStreamsOpen = false;
};

class TSoundPlayList : public TPlayList {
public:
    TSoundPlayList(const TiXmlElement* element, const std::string& tag, bool openStreams, bool voice);

    void OnSoundFinished(TAlSoundInfo* entry) override;
    bool Play(const std::string& id) override;
    void SetPaused(bool paused) override;
    void Stop() override;
    bool IsPlaying(const std::string& id) override;
    void Update(float dt) override;
    void ApplyGain(float level) override;

    bool IsVoice() const { return mVoice; }

private:
    bool mVoice = false;
};

class TMusicPlayList : public TPlayList {
public:
    // Music fades take this long from silence to full level.
    static constexpr float kFadeSeconds = 5.0f;
    // A fade whose levels are already equal still takes this long.
    static constexpr float kShortFadeSeconds = 0.1f;

    // Music tracks open their streams at once.
    TMusicPlayList(const TiXmlElement* element, const std::string& tag);

    void OnSoundFinished(TAlSoundInfo* entry) override;
    bool Play(const std::string& id) override;
    void SetPaused(bool paused) override;
    void Stop() override;
    bool IsPlaying(const std::string& id) override;
    void Update(float dt) override;
    void ApplyGain(float level) override;
    virtual bool PlayFirst(bool random);

    // Fades from the current track to the one with the id (or back up, when it is the
    // current one); false when no track has the id.
    bool PlayTrack(const std::string& id);
    void FadeOut();

    const SharedPtr<TAlSoundInfo>& GetCurrentTrack() const { return mCurrent; }
    const SharedPtr<TAlSoundInfo>& GetNextTrack() const { return mNext; }
    // The music fade level, 0 to 1.
    const TTween& GetFade() const { return mFade; }
    bool IsPaused() const { return mPaused; }

private:
    void StartTrack(const SharedPtr<TAlSoundInfo>& entry);

    TTween mFade;
    bool mPaused = false;
    SharedPtr<TAlSoundInfo> mCurrent;
    SharedPtr<TAlSoundInfo> mNext;
};
