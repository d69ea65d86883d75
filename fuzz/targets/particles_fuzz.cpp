// Particle emitters: an INI file's "Default" section read into an emitter over the shipped
// particle sheet (and an area picture for emitters that emit from one), which is started,
// moved and run for a second and a half of frames, and drawn.

#include "fuzz_support.h"
#include "gfx/particles.h"
#include "gfx/texture_cache.h"

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsRenderer, nullptr);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("assets/fuzz/emitter.ini", data, size);
    const TTextureHandle area = GetTexture("cursors/hand");
    TParticleSystem emitter("fuzz/emitter.ini", area);
    if (emitter.areaType == TParticleSystem::kAreaPolygon) {
        emitter.SetEmissionPolygon({{0, 0}, {40, 0}, {40, 30}, {0, 30}, {0, 0}});
    }
    emitter.Start(300.0f, 200.0f);
    for (int step = 0; step < 90; ++step) {
        if (step == 45) emitter.SetLocation(320.0f, 180.0f);
        emitter.Update(1.0f / 60.0f);
        emitter.MoveParticles(1.0f / 60.0f);
        if (step % 15 == 0) emitter.Render(1.0f, 0.0f, 0.0f);
    }
    return 0;
}
