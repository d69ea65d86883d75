/*
 * Turns ranges read from XML into keyframes for the base effector. Binding a target captures start
 * values, appends one generated sequence and starts it when playing. A countdown as long as that
 * sequence then drives renewal: when it runs out, the keys are dropped, new ones drawn and
 * playback restarted. Tracks, ranges and start values are parallel lists matched by index, so they
 * must keep the same order. The second class replaces just the source of the start values and
 * redraws them before each renewal.
 */
#include "scene/random_effector.h"

#include "core/log.h"
#include "data/string_utils.h"
#include "data/xml.h"
#include "gfx/draw_object.h"
#include "scene/scene_random.h"

namespace {
// Each change adds two keys to every track; no sequence a room plays needs more changes,
// nor more tracks, and so a sequence holds at most two million keys.
constexpr int32_t kMaxChanges = 1024;
constexpr size_t kMaxTracks = 1024;
}  // namespace

void TRandomEffector::LoadFromXml(const TiXmlElement* element) {
    TEffector::LoadFromXml(element);
    mTracks.clear();
    std::vector<std::string> ids;
    SplitString(XmlAttrString(element, "tracks", ""), ',', ids);
    for (const std::string& id : ids) {
        const int32_t channel = EffectorChannelIndex(id);
        // Unknown channels are dropped here, so ranges pair with the tracks kept: if the middle
        // one of three ids is unknown, the second range belongs to the third id.
        if (channel >= 0) mTracks.push_back(channel);
    }
    // The cut comes before the ranges are read, because their count is taken from the tracks that
    // remain.
    if (mTracks.size() > kMaxTracks) {
        LogPrintf(GetLog(), "effector %s: %u random tracks, %u kept", mName.c_str(),
                  static_cast<unsigned>(mTracks.size()), static_cast<unsigned>(kMaxTracks));
        mTracks.resize(kMaxTracks);
    }
    ReadTrackRanges(element, "minmax", mTracks.size(), mRanges);
    // The default is the present value, which lets a derived constructor choose its own.
    mChanges = XmlAttrInt(element, "changes", mChanges);
    if (mChanges > kMaxChanges) {
        LogPrintf(GetLog(), "effector %s: %d random changes, %d kept", mName.c_str(), mChanges, kMaxChanges);
        mChanges = kMaxChanges;
    }
    mRegen = XmlAttrBool(element, "regen", true);
    mReturnToStart = XmlAttrBool(element, "rts", false);
    mRelative = XmlAttrBool(element, "relative", false);
    mStartAtReturn = XmlAttrBool(element, "rst", false);
    mMoveTime = XmlAttrFloat(element, "dt", 0.0f);
    mMoveTimeSpread = XmlAttrFloat(element, "dtd", 0.0f);
    mHoldAfterChange = XmlAttrFloat(element, "tbc", 0.0f);
    mHoldAfterChangeSpread = XmlAttrFloat(element, "tbcd", 0.0f);
    // The return hold falls back to the change hold, so that one has to be read first.
    mHoldAtReturn = XmlAttrFloat(element, "tbr", mHoldAfterChange);
    mHoldAtReturnSpread = XmlAttrFloat(element, "tbrd", mHoldAfterChangeSpread);
}

void TRandomEffector::SetTarget(DrawObject* target) {
    TEffector::SetTarget(target);
    if (target == nullptr) return;
    // Captured before generating, since the first key of each track takes its start value.
    CaptureStartValues();
    GenerateKeys();
    if (mPlay) Start();
}

float TRandomEffector::CurrentValue(int32_t channel) const {
    if (mTarget == nullptr) return 0.0f;
    switch (channel) {
        case kChannelX:
            return EffectorTargetX(*mTarget);
        case kChannelY:
            return EffectorTargetY(*mTarget);
        case kChannelAngle:
            return mTarget->DrawObject::GetAngle();
        case kChannelAlpha:
            return mTarget->GetAlpha();
        case kChannelScale:
        case kChannelScaleX:
            return mTarget->GetScaleX();
        case kChannelScaleY:
            return mTarget->GetScaleY();
        default:
            return 0.0f;
    }
}

void TRandomEffector::CaptureStartValues() {
    // The values of this binding's target only: each binding starts from its own place.
    mStartValues.clear();
    for (int32_t channel : mTracks) mStartValues.push_back(CurrentValue(channel));
}

// Walks a time cursor forward. With two changes, a move time of 1, a change hold of 0.5, a return
// hold of 2 and no spreads, keys fall at 0, then 1 and 1.5, then 2.5 and 4.5, giving a length of
// 4.5.
void TRandomEffector::GenerateKeys() {
    // Both holds are drawn once per sequence, while the move time is drawn anew for each change.
    const float changeHold = RandomFloatRange(mHoldAfterChange, mHoldAfterChange + mHoldAfterChangeSpread);
    const float returnHold = RandomFloatRange(mHoldAtReturn, mHoldAtReturn + mHoldAtReturnSpread);
    auto startValue = [&](size_t j) { return j < mStartValues.size() ? mStartValues[j] : 0.0f; };
    float cursor = mStartAtReturn ? returnHold : 0.0f;
    for (size_t j = 0; j < mTracks.size(); ++j) AddKey(mTracks[j], cursor, startValue(j));
    for (int32_t i = 0; i < mChanges; ++i) {
        cursor += RandomFloatRange(mMoveTime, mMoveTime + mMoveTimeSpread);
        const bool last = i == mChanges - 1;
        const float hold = last ? returnHold : changeHold;
        for (size_t j = 0; j < mTracks.size(); ++j) {
            const TRangePair range = j < mRanges.size() ? mRanges[j] : TRangePair{};
            float value = 0.0f;
            if (last && mReturnToStart) {
                value = startValue(j);
            } else if (mRelative) {
                // Relative ranges centre on the target's value at generation time, not on the
                // previous key.
                const float now = CurrentValue(mTracks[j]);
                value = RandomFloatRange(now + range.low, now + range.high);
            } else {
                value = RandomFloatRange(range.low, range.high);
            }
            AddKey(mTracks[j], cursor, value);
            // A second key with the same value keeps the track flat during the hold.
            AddKey(mTracks[j], cursor + hold, value);
        }
        cursor += hold;
    }
    mSequenceLength = cursor;
}

void TRandomEffector::Start() {
    TEffector::Start();
    // A sequence without length never arms the countdown, which would otherwise ask for a new
    // sequence at once.
    if (mRegen && mSequenceLength > 0.0f) mCountdown.Start(mSequenceLength);
}

void TRandomEffector::Update(float seconds) {
    TEffector::Update(seconds);
    if (!mCountdown.IsActive() || !mCountdown.Update(seconds)) return;
    // Must precede generation, which reads the start values this hook may redraw.
    BeforeRegenerate();
    Stop();
    // Generation appends, so without clearing, old keys would pile up with each renewal.
    ClearKeys();
    GenerateKeys();
    Start();
}

void TRandomEffector::CopyRandomTo(TRandomEffector& clone) const {
    CopyTo(clone);
    // Assigns the whole settings struct at once, running countdown included; a field added there
    // is copied without a change here.
    static_cast<TRandomEffectorFields&>(clone) = *this;
}

TEffector* TRandomEffector::Clone() const {
    auto* clone = new TRandomEffector();
    CopyRandomTo(*clone);
    return clone;
}

TRandomEffectorOwnSV::TRandomEffectorOwnSV() { mChanges = 1; }

void TRandomEffectorOwnSV::LoadFromXml(const TiXmlElement* element) {
    // The base loader goes first because the start ranges are counted by its tracks.
    TRandomEffector::LoadFromXml(element);
    ReadTrackRanges(element, "sminmax", mTracks.size(), mStartRanges);
}

void TRandomEffectorOwnSV::CaptureStartValues() {
    mStartValues.clear();
    for (size_t j = 0; j < mTracks.size(); ++j) {
        const TRangePair range = j < mStartRanges.size() ? mStartRanges[j] : TRangePair{};
        mStartValues.push_back(RandomFloatRange(range.low, range.high));
    }
}

TEffector* TRandomEffectorOwnSV::Clone() const {
    // The copy must be of this type, or it would take its start values from the target.
    auto* clone = new TRandomEffectorOwnSV();
    CopyRandomTo(*clone);
    return clone;
}
