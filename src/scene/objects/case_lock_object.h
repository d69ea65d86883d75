#pragma once
// A combination lock of wheels: its children include slide-image rotators, and once each
// of them, in child order, shows the index its entry of `combination` names, the lock
// fires event 0 and, `delay` seconds later (when above 0), event 1. It binds itself as
// every wheel's listener after loading and judges the wheels each time one stops. Neither
// the lock nor its wheels lock themselves: each later turn into the combination fires
// both events again. Locking or unlocking the lock does the same to all its children.
//
// A `combination` shorter than the wheels never matches the wheels it does not reach.
// Nothing is added to the state record (the delay's timer is not saved).

#include <cstdint>
#include <string>
#include <vector>

#include "data/timer.h"
#include "scene/objects/slide_image_rotator.h"
#include "scene/objects/transparent_object.h"

class TCaseLockObject : public TTransparentObject, public TSlideRotatorListener {
public:
    // Runs the delay; at its end event 1.
    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindCaseLock; }
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void AfterLoad() override;
    void Unlock() override;
    void Lock() override;

    void OnTurned() override;

    bool IsCombinationSet() const;
    const TTimer& GetDelayTimer() const { return mTimer; }

private:
    std::vector<int32_t> mCombination;
    float mDelay = 1.0f;
    TTimer mTimer;
};
