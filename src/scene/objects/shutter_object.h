#pragma once
// A shutter that, when activated, slides `shutter_offset` pixels to the left over 0.2
// seconds (event 1), then lets its ball, the frame-strip child "sh_ball", drop
// `ball_offset` pixels over 0.4 seconds while its frames play (event 0 when it lands). A
// second activation starts again from where the shutter stands. A shutter without such
// a ball fires event 0 as soon as it has opened.
//
// State record after the base record: the state (byte: 0 closed, 1 opening, 2 ball
// falling, 3 done), then the slide's record.

#include <cstdint>
#include <string>

#include "gfx/tween.h"
#include "scene/objects/object.h"

class TShutterObject : public TObject {
public:
    enum TState : uint8_t { kClosed = 0, kOpening, kBallFalling, kDone };

    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindShutter; }
    void RestoreState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // The base's, then the ball is bound: "sh_ball" when it is a frame strip of any kind.
    void Refresh() override;
    // The base's activation, then the shutter starts to open.
    void Activate(int32_t n, int32_t x, int32_t y) override;
    using TObject::Activate;
    bool SavesPosition() const override { return true; }

    uint8_t GetState() const { return mState; }
    TObject* GetBall() const { return mBall; }

private:
    TObject* mBall = nullptr;
    TPointTween mSlide;
    int32_t mShutterOffset = 0;
    int32_t mBallOffset = 0;
    uint8_t mState = kClosed;
};
