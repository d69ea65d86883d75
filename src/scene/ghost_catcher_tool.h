#pragma once
// The ghost catcher ("ghostcatcher", tool kind 3): the one special tool. While held it is
// drawn as a lens (its shape image, which the room also hands ghost and infrared objects
// as their lens), a target, a finger, a glow and a row of eye marks. Applying it plays a
// catch movie centred on the click, pulses the glow for 0.6 s, hides the finger for half
// a second and, with `runeffect`, throws a burst of six sparkling comets downwards.
//
// Tool element additions: shape, target, finger, glow (image names after the tool's
// folder), fingerx, fingery, eyex, eyey, glowx, glowy (offsets from the pointer), `eye`
// children (name, x, y), video (the catch movie), runeffect.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/draw_object.h"
#include "gfx/static_image.h"
#include "gfx/tween.h"
#include "gfx/value_oscillator.h"
#include "scene/objects/video_object.h"
#include "scene/tool.h"

class MoveObj_t;
class Particle;
class TSplinePath;

// One comet: it flies along an arc from one point to the other in about a second,
// trailing green sparkles; done once it has arrived and its last sparkle has died. A
// comet between equal points is done at once.
class TEffectCatchGhost : public DrawObject {
public:
    TEffectCatchGhost(float factor, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    ~TEffectCatchGhost() override;

    bool Update(float seconds) override;
    using DrawObject::Draw;
    void Draw();

    const MoveObj_t* GetFollower() const { return mFollower.get(); }
    size_t SparkleCount() const { return mSparkles.size(); }

private:
    std::unique_ptr<TSplinePath> mPath;
    std::unique_ptr<MoveObj_t> mFollower;
    std::vector<std::unique_ptr<Particle>> mSparkles;
};

// Six comets from (x1, y1 + 10, 30, 50) to (x2, y2 + 10, 30, 50), three bending each way.
class TEffectCatchGhostFull : public DrawObject {
public:
    TEffectCatchGhostFull(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    ~TEffectCatchGhostFull() override;

    bool Update(float seconds) override;
    using DrawObject::Draw;
    void Draw();

    const std::vector<std::unique_ptr<TEffectCatchGhost>>& GetComets() const { return mComets; }

private:
    std::vector<std::unique_ptr<TEffectCatchGhost>> mComets;
};

struct TGhostCatcherEye {
    StaticImage image;
    int32_t x = 0;
    int32_t y = 0;
};

class TGhostCatcherTool : public TTool {
public:
    TGhostCatcherTool();
    ~TGhostCatcherTool() override;

    int32_t GetKind() const override { return kToolKindGhostCatcher; }
    void Reset() override;
    // No sound and no effect: the burst goes, the finger shows, the movie closes.
    void Take() override;
    // The plain apply, then the catch at the click point.
    void ApplyAt(int32_t x, int32_t y) override;
    void Update(float seconds) override;
    void DrawPass1(int32_t x, int32_t y, int32_t a, int32_t b) override;
    void DrawPass2(int32_t x, int32_t y, int32_t a, int32_t b) override;
    void LoadFromXml(const TiXmlElement* element) override;
    void LoadTextures() override;
    void UnloadTextures() override;

    // The target fades as the catch progresses and the eyes light up: p 1 or more is a
    // transparent target and every eye lit.
    void SetProgress(float p);
    void StartCatchBurst(int32_t x, int32_t y);

    StaticImage& GetShapeImage() { return mShape; }
    const StaticImage& GetFinger() const { return mFinger; }
    const StaticImage& GetGlow() const { return mGlow; }
    float GetTargetAlpha() const { return mTargetAlpha; }
    int32_t GetEyesShown() const { return mEyesShown; }
    size_t EyeCount() const { return mEyes.size(); }
    bool IsFingerHidden() const { return mFingerHidden != 0; }
    const TEffectCatchGhostFull* GetCatchBurst() const { return mCatchBurst.get(); }
    TVideoObject& GetCatchMovie() { return mCatchMovie; }
    bool RunsEffect() const { return mRunEffect; }

private:
    // Frame-shown cleared, closed set, and the movie's end handling.
    void CloseCatchMovie();
    void ParkGlow();

    StaticImage mShape;
    StaticImage mTarget;
    StaticImage mFinger;
    StaticImage mGlow;
    std::string mShapePath;
    std::string mTargetPath;
    std::string mFingerPath;
    std::string mGlowPath;
    float mTargetAlpha = 0.0f;
    int32_t mFingerX = 0;
    int32_t mFingerY = 0;
    TTween mFingerTween;
    TValueOscillator mGlowPulse;
    int32_t mFingerHidden = 0;
    std::vector<std::unique_ptr<TGhostCatcherEye>> mEyes;
    int32_t mEyesShown = 0;
    int32_t mEyeX = 0;
    int32_t mEyeY = 0;
    int32_t mGlowX = 0;
    int32_t mGlowY = 0;
    std::unique_ptr<TEffectCatchGhostFull> mCatchBurst;
    TVideoObject mCatchMovie;
    bool mRunEffect = false;
};
