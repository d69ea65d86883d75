#pragma once
// Shows its children one after another: each for "showtime" seconds, then none for
// "delaytime" seconds, for "count" passes (-1: endless), ending with every child hidden.
// The sequence starts when the object is loaded with "active" set, and again at room
// entry or restored activation, but never from an action list's activation, which only
// marks the object active. A locked sequence does not start. Sounds of "sounda" play
// each time a child shows. No event is fired and nothing is saved beyond the base record.

#include <cstdint>
#include <string>

#include "gfx/tween.h"
#include "scene/objects/object.h"

class TShowSequenceObject : public TObject {
public:
    enum TPhase : int32_t { kIdle = 0, kShowing = 1, kGap = 2 };

    ~TShowSequenceObject() override;

    bool Update(float seconds) override;
    // "showtime", "delaytime", "count", "active".
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    // The children exist now: a sequence started while loading shows only its first one.
    void AfterLoad() override;
    using TObject::Activate;
    // The argument-less activation starts the sequence from the first child.
    void Activate() override { Start(); }
    void Start();

    TPhase GetPhase() const { return mPhase; }
    int32_t GetIndex() const { return mIndex; }

private:
    void StartFirstChild();
    // The child's sounds, then only that child visible.
    void ShowOnlyChild(int32_t index);

    float mShowTime = 1.0f;
    float mDelayTime = 0.5f;
    TTween mPhaseTimer;
    TPhase mPhase = kIdle;
    int32_t mIndex = -1;
    int32_t mCount = 1;
    int32_t mCyclesDone = 0;
    bool mStartActive = false;
};
