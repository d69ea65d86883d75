#pragma once
// The scene engine's hint: twenty rings of six particles, one ring a frame, that circle a
// point at a fixed radius while they fade out over 2.5 s.

#include <cstdint>

#include "gfx/draw_object.h"
#include "gfx/static_image.h"
#include "gfx/timed_draw_list.h"
#include "gfx/tween.h"

class RollingParticle : public DrawObject {
public:
    // Starts at (x, y) on the circle of the radius around the centre, at the angle
    // (radians), and rolls on from there.
    RollingParticle(int32_t x, int32_t y, int32_t centerX, int32_t centerY, int32_t radius, float angle);
    ~RollingParticle() override;

    // Finished once faded out.
    bool Update(float seconds) override;
    // Additive, a third of the image's size, turned by the angle, at the fade's alpha.
    virtual void DrawParticle();

    int32_t GetPositionX() const { return mPositionX; }
    int32_t GetPositionY() const { return mPositionY; }
    float GetFade() const { return mFade.value; }

private:
    int32_t mCenterX;
    int32_t mCenterY;
    StaticImage mImage;
    TTween mFade;
    int32_t mPositionX;
    int32_t mPositionY;
    int32_t mRadius;
    float mTime = 0.0f;
    float mAngle;
    float mColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

class EffectHint : public DrawObject {
public:
    static constexpr int32_t kRings = 20;
    static constexpr int32_t kRadius = 50;

    // The owner is the object the hint points at (may be null); it is not used here.
    EffectHint(int32_t centerX, int32_t centerY, DrawObject* owner);
    ~EffectHint() override;

    // Adds the next ring while rings are left; finished once every particle has faded.
    bool Update(float seconds) override;
    // Every particle that has started.
    void Draw(float parentAlpha) override;

    DrawObject* GetOwner() const { return mOwner; }
    const TTimedDrawList& GetParticles() const { return mParticles; }
    int32_t GetRingsLeft() const { return mRingsLeft; }

private:
    DrawObject* mOwner;
    TTimedDrawList mParticles;
    int32_t mCenterX;
    int32_t mCenterY;
    int32_t mRingsLeft = kRings;
    int32_t mRadius = kRadius;
};
