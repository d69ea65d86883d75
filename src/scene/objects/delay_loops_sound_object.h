#pragma once
// Plays a sound ("sound") after each delay of a list ("delays", seconds separated by ","),
// counted from activation or the reset hook: after the last delay it starts over when
// "loop" is -1 and fires event 0 otherwise. A delay of 0 or below ends the sequence there,
// without a further sound or event; no delays at all play nothing. Nothing is saved
// beyond the base record.

#include <cstdint>
#include <string>
#include <vector>

#include "data/timer.h"
#include "scene/objects/object.h"

class TDelayLoopsSoundObject : public TObject, public TTimerListener {
public:
    TDelayLoopsSoundObject();
    ~TDelayLoopsSoundObject() override;

    bool Update(float seconds) override;
    void Reset() override { StartDelays(); }
    TObjectKind GetObjectType() const override { return kKindDelayLoopsSound; }
    // "loop", "sound", "delays".
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    using TObject::Activate;
    void Activate(int32_t n, int32_t x, int32_t y) override;
    // The timer's end: the sound, then the next delay.
    void OnTimerFinished() override { OnTimer(); }

    void StartDelays();
    virtual void OnTimer();

    const std::vector<float>& GetDelays() const { return mDelays; }
    size_t GetNextDelay() const { return mNext; }
    const TTimer& GetTimer() const { return mTimer; }

private:
    std::vector<float> mDelays;
    size_t mNext = 0;
    std::string mSound;
    TTimer mTimer;
    int32_t mLoop = 1;
};
