#pragma once
// Runs a particle emitter ("particle", an emitter file) while active: over the object's
// rectangle, over the outline of "points" (integer x and y joined by ".", points separated
// by ";"), or over the opaque pixels of the object's image. Activation starts a fresh
// emitter at the next update; when the emitter's lifetime is over it goes and the object
// is inactive again. The emitter emits and ages twice per update while its particles move
// once, which the emitter files are made for. Only the particles are drawn.
//
// Points give the object its rectangle: the smallest x and y, and the size from there to
// the largest plus one. An outline whose first and last points differ in both directions
// is closed with its first point.
//
// State after the base record: active (byte).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/particles.h"
#include "scene/objects/object.h"

class TParticleObject : public TObject {
public:
    ~TParticleObject() override;

    void Draw(float alpha) override;
    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindParticle; }
    void RestoreState(TBaseBuffer& buffer) override;
    // "particle", "particletype", "points".
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void SaveState(TBaseBuffer& buffer) override;
    void Refresh() override { TObject::Refresh(); }
    using TObject::Activate;
    void Activate(int32_t n, int32_t x, int32_t y) override;
    void OnCountedClick(int32_t, int32_t, int32_t) override {}
    void Restart() override { mActive = false; }

    const TParticleSystem* GetEmitter() const { return mEmitter.get(); }
    int32_t GetAreaType() const { return mAreaType; }
    const std::vector<TParticlePoint>& GetPoints() const { return mPoints; }
    const std::string& GetEmitterFile() const { return mEmitterFile; }

private:
    void StartEmitter();

    std::unique_ptr<TParticleSystem> mEmitter;
    std::string mEmitterFile;
    int32_t mAreaType = TParticleSystem::kAreaTexture;
    std::vector<TParticlePoint> mPoints;
};
