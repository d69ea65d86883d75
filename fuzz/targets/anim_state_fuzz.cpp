// The running state that animations save into a buffer and restore: tweens, point tweens,
// keyframed value tracks, oscillators, timers and frame-strip animations. The first byte
// picks the kind, the rest is the record; the restored object is run for a while, saved
// and restored once more.

#include "data/buffer.h"
#include "data/timer.h"
#include "fuzz_support.h"
#include "gfx/cadr_image.h"
#include "gfx/tween.h"
#include "gfx/value_oscillator.h"
#include "gfx/value_track.h"
#include "record_kinds.h"

namespace {

// The caller supplies the object, so it can be prepared beforehand, while the second object is
// only default-constructed. T therefore needs a default constructor plus LoadState and SaveState.
// A type that must be set up before it can restore does its own steps in the table instead.
template <typename T, typename Run>
void RoundTrip(TBaseBuffer& buffer, TBaseBuffer& saved, T& object, Run run) {
    object.LoadState(buffer);
    // The step grows with the counter: 0 first, then 0.05, 0.10 and so on up to 0.55, or 3.3 in
    // total. One run thus covers a zero step as well as short and longer ones.
    for (int step = 0; step < 12; ++step) run(object, 0.05f * static_cast<float>(step));
    object.SaveState(saved);
    T again;
    again.LoadState(saved);
}

// Frame animations restore into an animation of known frames, as their owners do.
template <typename T>
void SetupStrip(T& strip) {
    strip.SetSheetSize(64, 64);
    // Restoring and seed writing both come through here, so a seed is restored into a strip with
    // the same settings as the one that wrote it.
    strip.Setup(0.1f, "none", 8, 16, 16, false);
}

// The position in this table is the kind's number: seeds start with it, and an input's first byte
// is taken modulo the table's size. With seven entries, byte 9 gives 9 % 7 = 2, the value track.
// Adding, removing or moving an entry changes what existing inputs select. The lambdas capture
// nothing, since the fields are plain function pointers.
const fuzz::TRecordKind kKinds[] = {
    {"tween",
     [](TBaseBuffer& b, TBaseBuffer& s) {
         TTween t;
         RoundTrip(b, s, t, [](TTween& o, float dt) { o.Update(dt); });
     },
     [](TBaseBuffer& b) {
         TTween t;
         t.Start(0.0f, 10.0f, 2.0f, true);
         t.Update(0.5f);
         t.SaveState(b);
     }},
    {"point_tween",
     [](TBaseBuffer& b, TBaseBuffer& s) {
         TPointTween t;
         RoundTrip(b, s, t, [](TPointTween& o, float dt) { o.Update(dt); });
     },
     [](TBaseBuffer& b) {
         TPointTween t;
         t.StartSegment(0, 0, 100, 50, 1.0f, 0.5f, 0, true);
         t.Update(0.25f);
         t.SaveState(b);
     }},
    {"value_track",
     [](TBaseBuffer& b, TBaseBuffer& s) {
         TValueTrack t;
         // The track names its methods Load and Save, so RoundTrip cannot take it and the same
         // steps are written out.
         t.Load(b);
         for (int step = 0; step < 12; ++step) t.Update(0.05f * static_cast<float>(step));
         t.Save(s);
         TValueTrack again;
         again.Load(s);
     },
     [](TBaseBuffer& b) {
         TValueTrack t;
         t.Reset();
         t.values = {0.0f, 1.0f, 0.5f};
         t.times = {0.0f, 0.5f, 1.5f};
         t.repeat = 2;
         t.index = 0;
         t.finished = false;
         // The segment is started only once the values and times it works from are in place.
         t.StartSegment(0);
         t.Update(0.7f);
         t.Save(b);
     }},
    {"oscillator",
     [](TBaseBuffer& b, TBaseBuffer& s) {
         TValueOscillator o;
         RoundTrip(b, s, o, [](TValueOscillator& v, float dt) { v.Update(dt); });
     },
     [](TBaseBuffer& b) {
         TValueOscillator o;
         o.loopLimit = 3;
         o.pauseTime = 0.1f;
         o.Start(0.0f, 1.0f, 2.0f, 0.4f);
         o.Update(0.5f);
         o.SaveState(b);
     }},
    {"timer",
     [](TBaseBuffer& b, TBaseBuffer& s) {
         TTimer t;
         t.LoadState(b);
         for (int step = 0; step < 12; ++step) t.Update(0.05f * static_cast<float>(step));
         t.SaveState(s);
     },
     [](TBaseBuffer& b) {
         TTimer t;
         t.Start(1.5f);
         t.SaveState(b);
     }},
    {"frame_strip",
     [](TBaseBuffer& b, TBaseBuffer& s) {
         TCadrImage strip;
         SetupStrip(strip);
         strip.LoadState(b);
         for (int step = 0; step < 12; ++step) strip.Update(0.05f * static_cast<float>(step));
         strip.SaveState(s);
     },
     [](TBaseBuffer& b) {
         TCadrImage strip;
         SetupStrip(strip);
         strip.Play(3);
         strip.Update(0.15f);
         strip.SaveState(b);
     }},
    {"timed_strip",
     [](TBaseBuffer& b, TBaseBuffer& s) {
         TTimeCadrImage strip;
         SetupStrip(strip);
         // The frame times are added before the state is restored, and they match the seed
         // writer's list below.
         for (float t : {0.1f, 0.2f, 0.05f}) strip.AddFrameTime(t);
         strip.LoadState(b);
         for (int step = 0; step < 12; ++step) strip.Update(0.05f * static_cast<float>(step));
         strip.SaveState(s);
     },
     [](TBaseBuffer& b) {
         TTimeCadrImage strip;
         SetupStrip(strip);
         for (float t : {0.1f, 0.2f, 0.05f}) strip.AddFrameTime(t);
         strip.Play(2);
         strip.Update(0.15f);
         strip.SaveState(b);
     }},
};

void WriteSeeds() { fuzz::WriteKindSeeds(kKinds); }

}  // namespace

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsFiles, WriteSeeds);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An empty input returns at once, as it has no byte to pick a kind.
    fuzz::RestoreKind(kKinds, data, size);
    return 0;
}
