#pragma once
// One sound of a play list: an entry of "sounds.xml" (or of a level's or scene space's
// list) bound to one Ogg Vorbis file. It starts plays through the sound system, repeats
// them as often as its loop count asks, and tells its owner when the plays are used up.
// Entries are shared through SharedPtr between their list and callers that look them up.
// Main thread only.

#include <tinyxml.h>

#include <cstdint>
#include <string>

#include "data/timer.h"
#include "common/shared_ptr.h"

class TAlSoundInfo;

// The owner of entries (the play list that loaded them).
class TSoundInfoListener {
public:
    virtual ~TSoundInfoListener() = default;
    virtual void OnSoundFinished(TAlSoundInfo* /*entry*/) {}
};

class TAlSoundInfo : public TTimerListener {
public:
    TAlSoundInfo();
    ~TAlSoundInfo() override;
    TAlSoundInfo(const TAlSoundInfo&) = delete;
    TAlSoundInfo& operator=(const TAlSoundInfo&) = delete;

    // Reads "id", "loop", "volume", "delay" and "name"; the file is "assets/" + name +
    // ".ogg". "streamed" has no effect. With openStream set the stream opens at once.
    void Load(const TiXmlElement* element, bool openStream);
    void OpenStream();
    void CloseStream();

    // Starts the plays: after the delay when there is one, otherwise at once. Without an
    // open stream nothing plays.
    void Play();
    // One play at once, on the entry's stream from its start.
    void PlayNow();
    // Stops the current play and cancels a start that is still waiting for its delay.
    void Stop();
    // volume x level, the level clamped to 0..1; reaches a playing source at once,
    // otherwise waits for the next play.
    void SetGain(float level);
    bool IsPlaying() const;
    bool IsPaused() const;
    // Every frame: starts the next of the plays when one ended, tells the owner when all
    // are used up, and advances the start delay.
    void Update(float dt);

    void OnTimerFinished() override;

    // A list that closed the entry's stream directly forgets the stream here.
    void ForgetStream() {
        mStreamKey = 0;
        mSource = 0;
    }
    void ForgetSource() { mSource = 0; }

    const std::string& GetId() const { return mId; }
    const std::string& GetPath() const { return mPath; }
    uint32_t GetStreamKey() const { return mStreamKey; }
    uint32_t GetSource() const { return mSource; }
    int32_t GetLoopCount() const { return mLoopCount; }
    int32_t GetPlaysLeft() const { return mPlaysLeft; }
    float GetGain() const { return mGain; }
    float GetVolume() const { return mVolume; }
    float GetDelay() const { return mDelay; }
    bool IsDelayed() const { return mDelayTimer.IsActive(); }
    TSoundInfoListener* GetOwner() const { return mOwner; }
    void SetOwner(TSoundInfoListener* owner) { mOwner = owner; }

private:
    uint32_t mStreamKey = 0;
    uint32_t mSource = 0;
    std::string mId;
    std::string mPath;
    int32_t mLoopCount = 1;
    int32_t mPlaysLeft = 1;
    float mGain = 1.0f;
    float mVolume = 1.0f;
    float mDelay = 0.0f;
    TTimer mDelayTimer;
    TSoundInfoListener* mOwner = nullptr;
};

// A new entry loaded from the element.
SharedPtr<TAlSoundInfo> CreateAlSoundInfo(const TiXmlElement* element, bool openStream);
