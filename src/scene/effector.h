#pragma once
// The keyframe effector: animates one drawable (in practice a scene object) over seven
// channels, x, y, angle ("a"), alpha ("o"), uniform scale ("s"), scale x ("sx") and scale
// y ("sy"), each a value track read from the `key` elements of an `effector` element.
// The space binds it to the object that names it; that object advances it in its own
// update, so an effector nobody names stays idle. A repeater may restart it at random
// intervals; copies made by Clone share one repeater.
//
// A channel is written only while it plays. Start plays the keyed channels; Stop parks
// every track where it stands and stops the keyed channels too, so an unkeyed channel
// never writes its 0 over the target. A channel with one key holds that key's value.
//
// State record (inside the space's state section):
//   play flag (byte); for each channel 0..6: playing, keyed (bytes), the track's record
//   (TValueTrack); then the repeater's record when there is one:
//   TVariousTimeRepeater   countdown duration (int32 thousandths), running (byte).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/shared_ptr.h"
#include "data/timer.h"
#include "gfx/value_track.h"

class DrawObject;
class TBaseBuffer;
class TEffector;
class TiXmlElement;

enum TEffectorChannelId : int32_t {
    kChannelX = 0,
    kChannelY,
    kChannelAngle,
    kChannelAlpha,
    kChannelScale,
    kChannelScaleX,
    kChannelScaleY,
    kChannelCount
};

// "x", "y", "a", "o", "s", "sx", "sy" (exact); -1 for any other id.
int32_t EffectorChannelIndex(const std::string& id);

class TEffectorListener {
public:
    virtual ~TEffectorListener() = default;
    virtual void OnEffectorStarted(TEffector*) {}
    virtual void OnEffectorStopped(TEffector*) {}
    virtual void OnEffectorChannelFinished(TEffector*, int32_t) {}
};

struct TEffectorChannel {
    TEffectorChannel();

    bool playing = false;
    bool keyed = false;
    // Its tween never finishes at once between two equal keys: such a segment still
    // lasts its time.
    TValueTrack track;
};

class TRepeater {
public:
    virtual ~TRepeater() = default;
    virtual void Update(float seconds) = 0;
    virtual void SaveState(TBaseBuffer& buffer) = 0;
    virtual void LoadState(TBaseBuffer& buffer) = 0;
    // The effector that made the repeater dies.
    virtual void ForgetEffector(const TEffector* effector) = 0;
};

// Starts its effector after a random first delay and then again after each random
// interval; an interval range that is not positive restarts it on every update.
class TVariousTimeRepeater : public TRepeater {
public:
    // Reads "time", "offset", "stime", "soffset" and draws the first delay.
    TVariousTimeRepeater(const TiXmlElement* element, TEffector* effector);

    void Update(float seconds) override;
    void SaveState(TBaseBuffer& buffer) override;
    void LoadState(TBaseBuffer& buffer) override;
    void ForgetEffector(const TEffector* effector) override;

    const TTimer& GetCountdown() const { return mCountdown; }

private:
    TEffector* mEffector;
    TTimer mCountdown;
    float mTime = 0.0f;
    float mOffset = 0.0f;
    float mStartTime = 0.0f;
    float mStartOffset = 0.0f;
};

// "vartime" (also a missing type) makes a TVariousTimeRepeater for the effector; any
// other type none.
TRepeater* CreateRepeater(const TiXmlElement* element, TEffector* effector);

class TEffector {
public:
    TEffector();
    TEffector(const TEffector&) = delete;
    TEffector& operator=(const TEffector&) = delete;
    virtual ~TEffector();

    virtual void Update(float seconds);
    virtual void SetTarget(DrawObject* target) { mTarget = target; }
    virtual void RestoreState(TBaseBuffer& buffer);
    // "name", "play", "loop", the `key` children and the first `repeater` child; starts
    // at once when playing and without a repeater.
    virtual void LoadFromXml(const TiXmlElement* element);
    virtual void Start();
    virtual void Stop();
    virtual void FinishSignal(int32_t channel);
    virtual void ClearKeys();
    // A new effector of the same kind and state, sharing the repeater; the caller owns it.
    virtual TEffector* Clone() const;
    virtual void SaveState(TBaseBuffer& buffer);

    const std::string& GetName() const { return mName; }
    void SetName(const std::string& name) { mName = name; }
    TEffectorListener* GetListener() const { return mListener; }
    void SetListener(TEffectorListener* listener) { mListener = listener; }
    DrawObject* GetTarget() const { return mTarget; }
    int32_t GetLoop() const { return mLoop; }
    bool IsPlaying() const { return mPlay; }
    const TEffectorChannel& GetChannel(int32_t i) const { return mChannels[static_cast<size_t>(i)]; }
    TRepeater* GetRepeater() const { return mRepeater.Get(); }
    // Appends a key to a channel, as a `key` element does.
    void AddKey(int32_t channel, float time, float value);

protected:
    // Copies the base fields into a clone of any kind.
    void CopyTo(TEffector& clone) const;

    std::string mName;
    TEffectorListener* mListener = nullptr;
    DrawObject* mTarget = nullptr;
    int32_t mLoop = -1;
    bool mPlay = true;
    std::array<TEffectorChannel, kChannelCount> mChannels;
    SharedPtr<TRepeater> mRepeater;

private:
    void WriteChannel(int32_t channel, float value);
};

// The coordinates an effector keeps when it moves its target along one axis: a scene
// object's base position (its screen position adds anchoring and its space's offset,
// which placing it would add once more), any other drawable's position.
float EffectorTargetX(const DrawObject& target);
float EffectorTargetY(const DrawObject& target);

// One (low, high) pair per track from a list written "a,b;a,b;...". Pairs the list lacks
// are (0, 0), with a log line naming the attribute, so every track has its range.
struct TRangePair {
    float low = 0.0f;
    float high = 0.0f;
};
void ReadTrackRanges(const TiXmlElement* element, const char* name, size_t trackCount, std::vector<TRangePair>& ranges);
