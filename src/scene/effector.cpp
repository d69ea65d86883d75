/*
 * Turns lists of timed keys into value tracks and writes their running values to one drawable.
 * Start rewinds the keyed tracks and sets mPlay. Update does nothing unless mPlay is set and a
 * target is bound; otherwise it steps the playing channels and reports each one's end through
 * FinishSignal. The repeater is advanced at the end of Update and calls back into Start, so a new
 * effector with a repeater waits for it. Clones copy the tracks but share the repeater.
 */
#include "scene/effector.h"

#include "core/log.h"
#include "data/buffer.h"
#include "data/xml.h"
#include "gfx/draw_object.h"
#include "scene/objects/object.h"
#include "scene/scene_random.h"

namespace {
// The order must follow TEffectorChannelId, because the position found here is used as the channel
// index: "sx" at position 5 is kChannelScaleX.
constexpr const char* kChannelIds[kChannelCount] = {"x", "y", "a", "o", "s", "sx", "sy"};

// The track stands where it is: value, from and to all equal, finished, not running.
void Park(TValueTrack& track) {
    track.tween.SetValue(track.tween.value);
    track.finished = true;
}
}  // namespace

int32_t EffectorChannelIndex(const std::string& id) {
    for (int32_t i = 0; i < kChannelCount; ++i) {
        if (id == kChannelIds[i]) return i;
    }
    return -1;
}

TEffectorChannel::TEffectorChannel() { track.tween.finishAtOnce = false; }

TVariousTimeRepeater::TVariousTimeRepeater(const TiXmlElement* element, TEffector* effector)
    : mEffector(effector),
      mTime(XmlAttrFloat(element, "time", 0.0f)),
      mOffset(XmlAttrFloat(element, "offset", 0.0f)),
      mStartTime(XmlAttrFloat(element, "stime", 0.0f)),
      mStartOffset(XmlAttrFloat(element, "soffset", 0.0f)) {
    // An stime of 2 with an soffset of 0.5 draws between 1.5 and 2.5 seconds. A draw of zero or
    // less leaves the countdown unstarted, so the first Update starts the effector.
    const float first = RandomFloatRange(mStartTime - mStartOffset, mStartTime + mStartOffset);
    if (first > 0.0f) mCountdown.Start(first);
}

void TVariousTimeRepeater::Update(float seconds) {
    // A running countdown holds everything back until it ends; an idle one falls through to the
    // start below.
    if (mCountdown.IsActive() && !mCountdown.Update(seconds)) return;
    if (mEffector != nullptr) mEffector->Start();
    const float next = RandomFloatRange(mTime - mOffset, mTime + mOffset);
    if (next > 0.0f) mCountdown.Start(next);
}

// Only the countdown is recorded. The interval ranges come from the element, so the repeater must
// be built from it before LoadState runs.
void TVariousTimeRepeater::SaveState(TBaseBuffer& buffer) { mCountdown.SaveState(buffer); }

void TVariousTimeRepeater::LoadState(TBaseBuffer& buffer) { mCountdown.LoadState(buffer); }

void TVariousTimeRepeater::ForgetEffector(const TEffector* effector) {
    // Each dying effector that holds the repeater calls this, clones included; the comparison
    // keeps a clone's end from cutting off the original.
    if (mEffector == effector) mEffector = nullptr;
}

TRepeater* CreateRepeater(const TiXmlElement* element, TEffector* effector) {
    if (XmlAttrString(element, "type", "vartime") != "vartime") return nullptr;
    return new TVariousTimeRepeater(element, effector);
}

TEffector::TEffector() = default;

TEffector::~TEffector() {
    // Clones share the repeater and may outlive the effector it restarts.
    if (mRepeater) mRepeater->ForgetEffector(this);
}

void TEffector::AddKey(int32_t channel, float time, float value) {
    // Also catches the -1 that EffectorChannelIndex gives for an unknown id, so such a key is
    // dropped silently.
    if (channel < 0 || channel >= kChannelCount) return;
    TEffectorChannel& c = mChannels[static_cast<size_t>(channel)];
    c.keyed = true;
    c.track.values.push_back(value);
    c.track.times.push_back(time);
}

void TEffector::LoadFromXml(const TiXmlElement* element) {
    mName = XmlAttrString(element, "name", "");
    mPlay = XmlAttrBool(element, "play", mPlay);
    mLoop = XmlAttrInt(element, "loop", mLoop);
    std::vector<const TiXmlElement*> keys;
    XmlChildElements(element, "key", keys);
    for (const TiXmlElement* key : keys) {
        AddKey(EffectorChannelIndex(XmlAttrString(key, "id", "")), XmlAttrFloat(key, "time", 0.0f),
               XmlAttrFloat(key, "value", 0.0f));
    }
    const TiXmlElement* repeater = element != nullptr ? element->FirstChildElement("repeater") : nullptr;
    if (repeater != nullptr) mRepeater = SharedPtr<TRepeater>(CreateRepeater(repeater, this));
    // With a repeater the first start is left to it: mPlay stays true, so Update advances the
    // repeater although no channel plays yet.
    if (mPlay && !mRepeater) Start();
}

// Needs a bound target, which Update checks first. Channels go out in index order, so sx and sy
// come after the uniform scale: with s at 2 and sx at 3 both playing, the target ends the frame at
// 3 by 2.
void TEffector::WriteChannel(int32_t channel, float value) {
    DrawObject& t = *mTarget;
    switch (channel) {
        case kChannelX:
            t.SetPosition(value, EffectorTargetY(t), true);
            break;
        case kChannelY:
            t.SetPosition(EffectorTargetX(t), value, true);
            break;
        case kChannelAngle:
            // The field itself: a class's own SetAngle (which may turn its children) is
            // not asked.
            t.DrawObject::SetAngle(value);
            break;
        case kChannelAlpha:
            t.SetAlphaValue(value);
            break;
        case kChannelScale:
            t.SetScale(value);
            break;
        case kChannelScaleX:
            t.SetScaleXY(value, t.GetScaleY());
            break;
        case kChannelScaleY:
            t.SetScaleXY(t.GetScaleX(), value);
            break;
        default:
            break;
    }
}

void TEffector::Update(float seconds) {
    if (!mPlay || mTarget == nullptr) return;
    TEffectorChannel& x = mChannels[kChannelX];
    if (x.playing) {
        // Written from the value before this frame's step.
        WriteChannel(kChannelX, x.track.tween.value);
        if (x.keyed && x.track.Update(seconds)) {
            x.playing = false;
            FinishSignal(kChannelX);
        }
    }
    for (int32_t i = kChannelY; i < kChannelCount; ++i) {
        // A channel's notice may have unbound the effector.
        if (mTarget == nullptr) return;
        TEffectorChannel& c = mChannels[static_cast<size_t>(i)];
        if (!c.playing) continue;
        bool ended = false;
        if (c.keyed && c.track.Update(seconds)) {
            // Cleared before the notice, so a handler that calls Start from it leaves the channel
            // playing.
            c.playing = false;
            ended = true;
        }
        WriteChannel(i, c.track.tween.value);
        if (ended) FinishSignal(i);
    }
    if (mRepeater) mRepeater->Update(seconds);
}

void TEffector::Start() {
    for (TEffectorChannel& c : mChannels) {
        if (!c.keyed) continue;
        TValueTrack& track = c.track;
        track.repeat = mLoop;
        track.index = 0;
        track.finished = false;
        if (track.values.size() >= 2) {
            track.StartSegment(0);
        } else if (!track.values.empty()) {
            // One key: nothing to play between, the channel holds that key.
            track.tween.SetValue(track.values[0]);
        }
        c.playing = true;
    }
    mPlay = true;
    if (mListener != nullptr) mListener->OnEffectorStarted(this);
}

// Clearing mPlay is what halts the motion: Update then returns before it steps a channel or
// advances the repeater.
void TEffector::Stop() {
    for (TEffectorChannel& c : mChannels) {
        Park(c.track);
        // An unkeyed channel that played would write its parked 0 on the next start.
        c.playing = c.keyed;
    }
    mPlay = false;
    if (mListener != nullptr) mListener->OnEffectorStopped(this);
}

void TEffector::FinishSignal(int32_t channel) {
    // The cast gives null for a missing target or a drawable that is no scene object; the listener
    // is told in either case.
    if (TObject* object = dynamic_cast<TObject*>(mTarget)) object->OnEffectorFinished(channel);
    if (mListener != nullptr) mListener->OnEffectorChannelFinished(this, channel);
}

void TEffector::ClearKeys() {
    for (TEffectorChannel& c : mChannels) {
        c.track.values.clear();
        c.track.times.clear();
        Park(c.track);
        c.playing = false;
        c.keyed = false;
    }
}

// The tracks are copied as they stand, so a clone made in mid-play goes on from the same point
// without a start notice. The target pointer is copied directly, without a call to SetTarget.
void TEffector::CopyTo(TEffector& clone) const {
    clone.mName = mName;
    clone.mListener = mListener;
    clone.mTarget = mTarget;
    clone.mLoop = mLoop;
    clone.mPlay = mPlay;
    clone.mChannels = mChannels;
    clone.mRepeater = mRepeater;
}

TEffector* TEffector::Clone() const {
    auto* clone = new TEffector();
    CopyTo(*clone);
    return clone;
}

void TEffector::SaveState(TBaseBuffer& buffer) {
    buffer.WriteByte(mPlay ? 1 : 0);
    for (const TEffectorChannel& c : mChannels) {
        buffer.WriteByte(c.playing ? 1 : 0);
        buffer.WriteByte(c.keyed ? 1 : 0);
        c.track.Save(buffer);
    }
    if (mRepeater) mRepeater->SaveState(buffer);
}

// The record does not say whether a repeater part follows, so this effector must have a repeater
// exactly when the saved one did; otherwise the next reads from the buffer are out of step.
void TEffector::RestoreState(TBaseBuffer& buffer) {
    mPlay = buffer.ReadByte() != 0;
    for (TEffectorChannel& c : mChannels) {
        c.playing = buffer.ReadByte() != 0;
        c.keyed = buffer.ReadByte() != 0;
        c.track.Load(buffer);
    }
    if (mRepeater) mRepeater->LoadState(buffer);
}

float EffectorTargetX(const DrawObject& target) {
    if (const auto* object = dynamic_cast<const TObject*>(&target)) return object->GetBaseX();
    return target.GetX();
}

float EffectorTargetY(const DrawObject& target) {
    if (const auto* object = dynamic_cast<const TObject*>(&target)) return object->GetBaseY();
    return target.GetY();
}

void ReadTrackRanges(const TiXmlElement* element, const char* name, size_t trackCount, std::vector<TRangePair>& ranges) {
    std::vector<TFloatPair> pairs;
    XmlFloatPairList(element, name, pairs);
    if (pairs.size() < trackCount) {
        LogPrintf(GetLog(), "effector %s: %u ranges for %u tracks, the rest are 0,0", name,
                  static_cast<unsigned>(pairs.size()), static_cast<unsigned>(trackCount));
    }
    ranges.clear();
    // The result has exactly trackCount entries: "1,2;3,4" for three tracks gives (1,2), (3,4),
    // (0,0), and surplus pairs are ignored.
    for (size_t i = 0; i < trackCount; ++i) {
        ranges.push_back(i < pairs.size() ? TRangePair{pairs[i].x, pairs[i].y} : TRangePair{});
    }
}
