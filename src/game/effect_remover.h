#pragma once
// Sparks that fly from one point to up to five targets along arcs, leaving a trail of
// fading particles; the board's hint uses it to point at regions. Each target is reported
// once when its spark arrives, and the end once the last trail particle has faded.

#include <cstdint>
#include <memory>
#include <vector>

#include "data/xml.h"
#include "gfx/draw_object.h"
#include "gfx/move_obj.h"
#include "gfx/particles.h"

class EffectRemover;

class EffectRemoverListener {
public:
    virtual void OnRemoverFinished(EffectRemover&) {}
    virtual void OnTargetReached(EffectRemover&, int32_t) {}

protected:
    ~EffectRemoverListener() = default;
};

class EffectRemover : public DrawObject {
public:
    // Targets beyond the fifth are dropped: each target has its own trail colour.
    static constexpr size_t kMaxTargets = 5;

    EffectRemover(int32_t startX, int32_t startY, const std::vector<TPoint>& targets,
                  EffectRemoverListener* listener);
    ~EffectRemover() override;

    bool Update(float seconds) override;
    // Every spark at alpha 1; the movers are not drawn.
    void Draw(float parentAlpha) override;

    const std::vector<TPoint>& GetTargets() const { return mTargets; }
    size_t GetSparkCount() const { return mSparks.size(); }
    const Particle& GetSpark(size_t index) const { return *mSparks[index]; }
    bool AllArrived() const { return mAllArrived; }

    // The trail colour of each target (AARRGGBB).
    static uint32_t TargetColor(size_t index);

private:
    void AddSpark(float x, float y, size_t index);

    EffectRemoverListener* mListener;
    bool mAllArrived = false;
    std::vector<std::unique_ptr<Particle>> mSparks;
    std::vector<std::unique_ptr<MoveObj_t>> mMovers;
    std::vector<bool> mArrived;
    std::vector<TPoint> mTargets;
};
