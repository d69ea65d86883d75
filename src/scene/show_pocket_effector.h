#pragma once
// The zoom that opens and closes a pocket ("showpocket"): its target's scale runs from
// the start scales to the end scales while the zoom centre moves from the start point to
// the end point, and the target is placed so that the centre stays put on screen. The
// pocket sets every field itself before Start; the kind reads no attributes and ignores
// the keyframe channels, the repeater and the play flag.

#include <cstdint>

#include "gfx/tween.h"
#include "scene/effector.h"

class TShowPocketEffector;

class TShowPocketEffectorListener {
public:
    virtual ~TShowPocketEffectorListener() = default;
    // On every update once the zoom has ended.
    virtual void OnShowPocketEffectorFinished(TShowPocketEffector*) {}
};

// The zoom's fields, which the pocket sets directly.
struct TShowPocketZoom {
    // 0 opens (towards the end scales), anything else closes (towards the start scales).
    int32_t reverse = 0;
    TPointTween pivot;
    TTween scaleX;
    TTween scaleY;
    float startX = 0.0f;
    float startY = 0.0f;
    float endX = 0.0f;
    float endY = 0.0f;
    float startScaleX = 0.2f;
    float startScaleY = 0.2f;
    float endScaleX = 1.0f;
    float endScaleY = 1.0f;
    float duration = 0.3f;
    bool finished = false;
    // Held, never owned.
    TShowPocketEffectorListener* listener = nullptr;
};

class TShowPocketEffector : public TEffector, public TShowPocketZoom {
public:
    void Update(float seconds) override;
    // The centre and both scales run over the duration.
    void Start() override;
    // Everything at its end at once; the target follows on the next update.
    void Stop() override;
    void ClearKeys() override {}
    TEffector* Clone() const override;
};
