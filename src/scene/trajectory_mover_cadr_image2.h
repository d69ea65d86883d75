#pragma once
// A self-contained animated picture that flies: a frame animation (a list of "item"
// frames, or a sprite sheet read from the element itself) carried along a named
// trajectory (type 0) or a list of straight moves (type 1), with particle emitters that
// travel with it, and a pause after each run before it starts again. Type 2 (a curve
// through points) is loaded but stands still, as the scene's own files expect.
//
// TParticleVectors owns the emitters; each TParticleItem draws on a layer: -1 under the
// picture, 0 over it (other layers are never drawn).

#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/cadr_image.h"
#include "gfx/cadr_image2.h"
#include "gfx/draw_object.h"
#include "gfx/move_obj.h"
#include "gfx/particles.h"
#include "gfx/tween.h"

class TiXmlElement;

class TParticleItem : public DrawObject {
public:
    ~TParticleItem() override;

    // Renders the emitter at its offset plus the position.
    void Draw(float alpha) override;
    // Answers the emitter's done flag (true without an emitter).
    bool Update(float seconds) override;
    void SetPosition(float x, float y, bool) override;
    // The emitter emits again from the start of its lifetime.
    void Reset() override;
    // "particle" (emitter file), "x", "y", "z", "active".
    void Load(const TiXmlElement* element);

    int32_t GetLayer() const { return mLayer; }
    TParticleSystem* GetEmitter() const { return mEmitter.get(); }

private:
    int32_t mOffsetX = 0;
    int32_t mOffsetY = 0;
    int32_t mLayer = 0;
    float mPositionX = 0.0f;
    float mPositionY = 0.0f;
    std::unique_ptr<TParticleSystem> mEmitter;
};

class TParticleVectors : public DrawObject {
public:
    ~TParticleVectors() override;

    void Draw(float alpha) override;
    // Every item is updated; true when all of them are done.
    bool Update(float seconds) override;
    void SetPosition(float x, float y, bool) override;
    void Reset() override;
    void DrawLayer(int32_t layer, float alpha);
    // One item per "object" child, replacing the present ones.
    void Load(const TiXmlElement* element);

    const std::vector<std::unique_ptr<TParticleItem>>& GetItems() const { return mItems; }

private:
    std::vector<std::unique_ptr<TParticleItem>> mItems;
};

class TrajectoryMoverCadrImage2 : public DrawObject,
                                  public IncValueListener,
                                  public TMoveObjListener,
                                  public TPointTweenListener {
public:
    TrajectoryMoverCadrImage2();
    ~TrajectoryMoverCadrImage2() override;

    // Layer -1 particles, the picture, layer 0 particles.
    void Draw(float alpha) override;
    // Moves the picture and its particles; answers whether the run has ended.
    bool Update(float seconds) override;
    // Places the picture only.
    void SetPosition(float x, float y, bool) override;
    // The animation replays and the run starts again from its beginning.
    void Reset() override;
    virtual void LoadTextures();
    virtual void ReleaseTextures();

    void OnTweenFinished(TTween& tween) override;
    void OnMoveObjFinished(MoveObj_t& follower) override;
    void OnPointTweenFinished(TPointTween& mover) override;

    int32_t GetTrajectoryType() const { return mType; }
    bool UsesSheet() const { return mUsesSheet; }
    float GetPictureScale() const { return mScale; }
    const TTween& GetRestartTween() const { return mRestart; }
    const MoveObj_t& GetFollower() const { return mFollower; }
    const TPointTween& GetLineMover() const { return mLine; }
    const TCadrImage& GetSheet() const { return mSheet; }
    const TCadrImage2& GetItems() const { return mItems; }
    const TParticleVectors& GetParticles() const { return mParticles; }
    // The point the picture stands on after the last update.
    float GetPointX() const { return mPointX; }
    float GetPointY() const { return mPointY; }

private:
    friend void LoadTrajectoryMoverCadrImage2(const TiXmlElement* element, TrajectoryMoverCadrImage2& mover,
                                              float fitWidth, float fitHeight);
    void StartRestartPause();

    TCadrImage2 mItems;
    TCadrImage mSheet;
    MoveObj_t mFollower;
    TPointTween mLine;
    int32_t mType = 0;
    int32_t mOffsetX = 0;
    int32_t mOffsetY = 0;
    float mAddAngle = 0.0f;
    float mRestartDelay = 0.0f;
    TTween mRestart;
    bool mUsesSheet = false;
    float mScale = 1.0f;
    TParticleVectors mParticles;
    float mPointX = 0.0f;
    float mPointY = 0.0f;
};

// Reads the picture element. With a positive fit width or height and a positive "w" or
// "h", the picture and its moves are scaled to fit that box, keeping their proportions.
void LoadTrajectoryMoverCadrImage2(const TiXmlElement* element, TrajectoryMoverCadrImage2& mover, float fitWidth,
                                   float fitHeight);
