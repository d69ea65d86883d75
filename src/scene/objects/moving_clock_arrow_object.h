#pragma once
// A decoration hand that ticks round its dial by itself: each division it turns one step
// in its tick time, with the tick sound, then rests for its tack time. It starts ticking
// when its textures load and stands still while locked. It turns its image only; the base
// update (and with it the image's placement) does not run.
//
// State record after the base record: phase (byte: 0 stopped, 1 turning, 2 resting), the
// current division (int32), the tick tween's record, then the tack timer's time (int32
// milliseconds) and running flag (byte).

#include <string>

#include "data/timer.h"
#include "gfx/tween.h"
#include "scene/objects/object.h"

class TMovingClockArrowObject : public TObject {
public:
    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindMovingClockArrow; }
    // The base textures; the image turns to the current division and the first tick starts.
    void LoadTextures() override;
    // The base's, which places the image; the image keeps the hand's angle.
    void Refresh() override;
    void RestoreState(TBaseBuffer& buffer) override;
    // "start_count", "div_num" (divisions of the turn; one below 1 takes the 60 of a
    // clock), "time_per_div", "time_tick", "time_tack" (seconds), "tick_sound".
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void SaveState(TBaseBuffer& buffer) override;
    bool SavesPosition() const override { return true; }

    // Stopped, back on the start division.
    void ReturnToStart();
    // The turn to the next division, with the tick sound.
    void Tick();
    // The rest after a turn.
    void Tack();

    int32_t GetPhase() const { return mPhase; }
    int32_t GetCurrentDivision() const { return mCurrent; }
    float GetStepAngle() const { return mStepAngle; }
    float GetTickTime() const { return mTickTime; }
    float GetTackTime() const { return mTackTime; }

private:
    void TurnImage(float radians);
    // Where the hand stands: its division while stopped, else where its tick has brought it.
    float ShownAngle() const;

    int32_t mCurrent = 0;
    int32_t mStart = 0;
    int32_t mDivisions = 60;
    float mStepAngle = 0.0f;
    float mTackTime = 0.0f;
    float mTickTime = 0.0f;
    float mTimePerDivision = 1.0f;
    TTimer mTackTimer;
    TTween mTickTween;
    int32_t mPhase = 0;
    std::string mTickSound;
};
