/*
 * Sends one invisible mover along an arc to each target and drops a fading spark at each mover's
 * place on every update. The constructor builds paths, movers and arrival flags, which share the
 * target's index. Update ages the sparks, moves the movers, reports arrivals and removes dead
 * sparks, in that order; the effect ends when all movers have arrived and the last spark is gone.
 */
#include "game/effect_remover.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gfx/spline_path.h"

namespace {
constexpr uint32_t kTargetColors[EffectRemover::kMaxTargets] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFF00FFu,
                                                                 0xFF00FFFFu};
constexpr float kSpeedPerLength = 0.8f;
constexpr int32_t kSparkSize = 32;
constexpr float kSparkDecay = 0.03f;
}  // namespace

uint32_t EffectRemover::TargetColor(size_t index) { return kTargetColors[index % kMaxTargets]; }

EffectRemover::EffectRemover(int32_t startX, int32_t startY, const std::vector<TPoint>& targets,
                             EffectRemoverListener* listener)
    : mListener(listener),
      mTargets(targets.begin(), targets.begin() + static_cast<std::ptrdiff_t>(std::min(targets.size(), kMaxTargets))) {
    for (size_t i = 0; i < mTargets.size(); ++i) {
        const double dx = static_cast<double>(mTargets[i].x) - startX;
        const double dy = static_cast<double>(mTargets[i].y) - startY;
        // The arc bulges by a sixth of the straight distance, to alternating sides: targets 60
        // away get 10, then -10, so neighbouring trails spread apart.
        const float bulge = static_cast<float>(std::sqrt(dx * dx + dy * dy) / 6.0) * (i % 2 == 0 ? 1.0f : -1.0f);
        TSplinePath* path = MakeArcPath(startX, startY, mTargets[i].x, mTargets[i].y, bulge);
        // Speed is proportional to the arc's length, so that long and short arcs take equally
        // long.
        auto mover = std::make_unique<MoveObj_t>(kSpeedPerLength * path->totalLength, path);
        // The mover takes over the path; the raw pointer used below stays valid because the mover
        // is still alive.
        mover->ownsPath = true;
        // A target on the start point has no way to cover: it is reached at once.
        if (!(path->totalLength > 0.0f)) {
            mover->fixedTime = true;
            mover->speed = 0.0f;
        }
        mMovers.push_back(std::move(mover));
    }
    mArrived.assign(mTargets.size(), false);
}

EffectRemover::~EffectRemover() = default;

bool EffectRemover::Update(float seconds) {
    if (mFinished) return true;
    // Runs before new sparks are added, so a new spark is first drawn at its full starting state.
    for (const std::unique_ptr<Particle>& spark : mSparks) spark->Update(seconds);
    if (!mAllArrived) {
        for (size_t i = 0; i < mMovers.size(); ++i) {
            mMovers[i]->Update(seconds);
            // A mover that has arrived goes on dropping sparks at its target until the others
            // arrive too.
            AddSpark(mMovers[i]->GetX(), mMovers[i]->GetY(), i);
        }
        // Without targets this stays true, and the first update finishes the effect.
        bool all = true;
        for (size_t i = 0; i < mMovers.size(); ++i) {
            if (mMovers[i]->IsAtEnd() && !mArrived[i]) {
                mArrived[i] = true;
                if (mListener != nullptr) mListener->OnTargetReached(*this, static_cast<int32_t>(i));
            }
            all = all && mArrived[i];
        }
        // Set after the loop, so a listener hearing of the last target still sees AllArrived() as
        // false.
        mAllArrived = all;
    }
    std::erase_if(mSparks, [](const std::unique_ptr<Particle>& spark) { return spark->IsFinished(); });
    if (mAllArrived && mSparks.empty()) {
        mFinished = true;
        if (mListener != nullptr) mListener->OnRemoverFinished(*this);
    }
    return mFinished;
}

void EffectRemover::AddSpark(float x, float y, size_t index) {
    // Drift runs from 0 to 99 / 5000, or 0.0198.
    const float drift = static_cast<float>(std::rand() % 100) / 5000.0f;
    auto spark = std::make_unique<Particle>(std::trunc(x), std::trunc(y), drift, "textures/effect/particles", 0, 0,
                                            kSparkSize, kSparkSize);
    spark->SetPositionIsCentre(true);
    spark->SetLifeDecay(kSparkDecay);
    spark->SetAdditive(false);
    // About half the sparks are white, the rest in the target's colour.
    spark->SetColor(TPackedColor(std::rand() % 2 == 0 ? 0xFFFFFFFFu : TargetColor(index)));
    mSparks.push_back(std::move(spark));
}

void EffectRemover::Draw(float) {
    for (const std::unique_ptr<Particle>& spark : mSparks) spark->Draw(1.0f);
}
