#pragma once
// The two small effector kinds: the frame setter ("cadr"), which hands its frame
// settings to the frame strip of the object it is bound to, and the parent signal
// ("parent_signal"), which tells its target's parent object, not the target, when a
// channel ends. Both keep the keyframe effector's channels, state record and loading.

#include <cstdint>

#include "scene/effector.h"

class TCadrImage;

// A scene object that shows a frame strip (the frame-strip object class) exposes it here,
// so a frame effector bound to it can set its frames.
class TFrameStripHolder {
public:
    virtual ~TFrameStripHolder() = default;
    virtual TCadrImage* GetFrameStrip() = 0;
};

class TCadrEffector : public TEffector {
public:
    struct TSettings {
        int32_t cadrWidth = -1;
        int32_t cadrHeight = -1;
        int32_t frames = -1;
        int32_t tw = 0;
        int32_t th = 0;
        // Seconds per frame.
        float speed = 0.0f;
    };

    // A frame-strip object gets the sheet size tw x th, the frames and the object's scale
    // x; any other target is only kept.
    void SetTarget(DrawObject* target) override;
    // The keyframe loader, then "cadr_width", "cadr_height", "frames", "speed", "tw", "th".
    void LoadFromXml(const TiXmlElement* element) override;
    TEffector* Clone() const override;

    const TSettings& GetSettings() const { return mSettings; }

private:
    TSettings mSettings;
};

class TParentSignalEffector : public TEffector {
public:
    // The target's parent object hears of the channel's end, then the listener.
    void FinishSignal(int32_t channel) override;
    TEffector* Clone() const override;
};
