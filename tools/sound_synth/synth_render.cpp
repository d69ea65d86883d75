/*
 * Turns a score into interleaved stereo float samples. RenderScore first walks the notes to check
 * their instruments and size the buffer, then has RenderNote add each note into one shared dry
 * buffer, where oscillators run through an optional filter, an envelope and panning. Echo, reverb
 * and offset removal then run in place over the whole mix, so their order shapes the sound. Last,
 * the end is trimmed and faded, or for a loop the second of two turns is kept, and the result is
 * scaled to the score's peak.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMinAttack = 0.001;   // no note starts with a step
constexpr double kMinRelease = 0.005;  // nor stops with one
constexpr double kReverbTail = 4.0;    // seconds kept after the last note for the reverb
constexpr double kEndFade = 0.005;     // a cut end fades over this

// Band-limited step correction for the saw, square and pulse waves.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// One turn of a sine, read with linear interpolation: far cheaper than std::sin and
// well below the encoder's noise.
class TSineTable {
 public:
  static constexpr int kSize = 4096;
  TSineTable() {
    // One entry more than kSize is filled, so the last interval can read table_[i + 1] without
    // wrapping.
    for (int i = 0; i <= kSize; ++i) table_[i] = std::sin(2.0 * kPi * i / kSize);
  }
  double operator()(double phase) const {
    double x = phase * kSize;
    int i = static_cast<int>(x);
    // A phase of exactly 1.0 gives i = 4096; stepping back to 4095 makes frac 1 and reads the
    // final entry.
    if (i >= kSize) i = kSize - 1;
    double frac = x - i;
    return table_[i] + (table_[i + 1] - table_[i]) * frac;
  }

 private:
  double table_[kSize + 1];
};

// The table is built on the first call and then shared by every note.
const TSineTable& Sine() {
  static const TSineTable table;
  return table;
}

double WaveSample(TSynthWave wave, double phase, double dt, double width) {
  switch (wave) {
    case TSynthWave::Sine:
      return Sine()(phase);
    case TSynthWave::Triangle:
      return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    case TSynthWave::Saw:
      return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
    case TSynthWave::Square: {
      double v = phase < 0.5 ? 1.0 : -1.0;
      // The falling edge sits half a turn on, so the phase is shifted to put that edge at 0 and
      // the same correction is subtracted there.
      double shifted = phase + 0.5;
      if (shifted >= 1.0) shifted -= 1.0;
      return v + PolyBlep(phase, dt) - PolyBlep(shifted, dt);
    }
    case TSynthWave::Pulse: {
      double v = phase < width ? 1.0 : -1.0;
      double shifted = phase + 1.0 - width;
      if (shifted >= 1.0) shifted -= 1.0;
      // The raw pulse averages 2 * width - 1, which is taken off to centre it. At width 0.25 the
      // average is -0.5, so the levels become 1.5 for a quarter turn and -0.5 for the rest, which
      // cancel.
      return v - (2.0 * width - 1.0) + PolyBlep(phase, dt) - PolyBlep(shifted, dt);
    }
    case TSynthWave::Noise:
      return 0.0;  // made by the caller's generator
  }
  return 0.0;
}

// Attack, decay to the sustain level, then (from wherever the level is when the note is
// let go) a release that reaches exactly zero.
struct TEnvelope {
  double attack, decay, sustain, release, held;
  // Level at the moment of letting go. A note held 0.05 s with a 0.1 s attack releases from 0.5,
  // not from full level, so there is no jump.
  double releaseFrom = 0.0;

  TEnvelope(const TSynthInstrument& ins, double heldSeconds)
      : attack(std::max(ins.attack, kMinAttack)),
        decay(ins.decay),
        sustain(ins.sustain),
        release(std::max(ins.release, kMinRelease)),
        held(heldSeconds) {
    // Held reads attack, decay and sustain, so this has to come after they are set.
    releaseFrom = Held(held);
  }

  double Held(double t) const {
    if (t < attack) return t / attack;
    if (decay <= 0.0) return sustain;
    // The factor 5 brings the level within about 0.7% of sustain after decay seconds (exp(-5)); it
    // approaches sustain without a corner. The zero-decay case above also keeps this from dividing
    // by zero.
    return sustain + (1.0 - sustain) * std::exp(-(t - attack) * 5.0 / decay);
  }

  double At(double t) const {
    if (t < held) return Held(t);
    double r = (t - held) / release;
    if (r >= 1.0) return 0.0;
    // The exponential gives a natural fall and the linear factor forces the end to zero. Halfway
    // through the release the level is 0.5 * exp(-1.5), about 0.11 of releaseFrom.
    return releaseFrom * (1.0 - r) * std::exp(-3.0 * r);
  }

  double Length() const { return held + release; }
};

// Topology-preserving state-variable filter.
struct TSvf {
  // The filter's memory between samples. Set leaves it alone, so the cutoff can move during a note
  // without a click.
  double ic1 = 0.0, ic2 = 0.0;
  double a1 = 0.0, a2 = 0.0, a3 = 0.0, k = 1.0;

  void Set(double cutoff, double q) {
    // The tangent below grows without bound at half the sample rate, so the cutoff is held under
    // it.
    cutoff = std::clamp(cutoff, 10.0, 0.45 * kSynthRate);
    double g = std::tan(kPi * cutoff / kSynthRate);
    k = 1.0 / q;
    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }

  // Needs Set to have been called first, as the coefficients start at zero. All the modes come
  // from the same two values: v1 is the band part and v2 the low part, and the high part is what
  // remains of the input.
  double Run(double v0, TSynthFilter mode) {
    double v3 = v0 - ic2;
    double v1 = a1 * ic1 + a2 * v3;
    double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    switch (mode) {
      case TSynthFilter::LowPass: return v2;
      case TSynthFilter::HighPass: return v0 - k * v1 - v2;
      case TSynthFilter::BandPass: return k * v1;
      case TSynthFilter::None: break;
    }
    return v0;
  }
};

// Adds one note into the buffer at frame offset start; with wrap the buffer is circular.
void RenderNote(const TSynthNote& note, const TSynthInstrument& ins, double secondsPerBeat,
                uint32_t seed, std::vector<float>& samples, size_t start, bool wrap) {
  const size_t frames = samples.size() / 2;
  const double held = note.beats * note.gate * secondsPerBeat;
  TEnvelope env(ins, held);
  const size_t length = static_cast<size_t>(std::ceil(env.Length() * kSynthRate));
  const double baseHz = MidiToHz(note.midi);
  // A detuned instrument is played as two copies, one tuned down and one up. Noise has no pitch to
  // detune, so it gets one.
  const int halves = (ins.detune > 0.0 && ins.wave != TSynthWave::Noise) ? 2 : 1;
  const size_t partials = ins.wave == TSynthWave::Noise ? 1 : ins.partials.size();

  double panL[2], panR[2], halfDetune[2];
  for (int h = 0; h < halves; ++h) {
    double side = halves == 2 ? (h == 0 ? -1.0 : 1.0) : 0.0;
    double p = std::clamp(ins.pan + note.pan + side * ins.spread, -1.0, 1.0);
    // Equal-power panning: the position maps to an angle from 0 to a quarter turn, so the squares
    // of the two gains keep the same sum. In the centre both are about 0.707. Dividing by halves
    // stops the doubled voice from being louder.
    double angle = (p + 1.0) * kPi / 4.0;
    panL[h] = std::cos(angle) / halves;
    panR[h] = std::sin(angle) / halves;
    // Each copy moves by half the detune: 10 cents gives -0.05 and +0.05 semitones, which is 10
    // cents apart.
    halfDetune[h] = side * ins.detune / 200.0;  // semitones
  }

  // Laid out copy by copy, at index h * partials + p; step and level below use the same layout.
  std::vector<double> phase(partials * halves, 0.0);
  // Partials start at spread phases so a chord of sines does not start with one spike.
  for (size_t i = 0; i < phase.size(); ++i) phase[i] = std::fmod(0.137 * double(i), 1.0);
  TSvf filters[2];
  const bool sweep = ins.cutoffEnd > 0.0;
  // The generator depends only on the seed, so a score renders the same each time while its noise
  // notes differ from one another.
  uint32_t noise = seed * 2654435761u + 12345u;
  const double amp = note.velocity * ins.gain;

  // Pitch, partial levels and filter settings move slowly: they are worked out once
  // every kControl samples.
  constexpr size_t kControl = 16;
  std::vector<double> step(partials * halves, 0.0), level(partials * halves, 0.0);
  for (size_t i = 0; i < length; ++i) {
    const double t = double(i) / kSynthRate;
    // Worked out for every sample, unlike the control values, because a stepped envelope would be
    // heard in short attacks.
    const double e = env.At(t) * amp;
    // True at i = 0, so the filters, steps and levels are set before the first sample uses them.
    if (i % kControl == 0) {
      // Goes from 0 to 1 over the held time and stays at 1 through the release, so bend and sweep
      // rest at their end values.
      const double heldFrac = held > 0.0 ? std::min(t / held, 1.0) : 1.0;
      if (ins.filter != TSynthFilter::None) {
        // The sweep is geometric, moving evenly in pitch: from 200 to 3200 Hz it passes 800 Hz at
        // the halfway point.
        double cutoff = sweep ? ins.cutoff * std::pow(ins.cutoffEnd / ins.cutoff, heldFrac)
                              : ins.cutoff;
        for (int h = 0; h < halves; ++h) filters[h].Set(cutoff, ins.q);
      }
      double semis = ins.bend * heldFrac;
      if (ins.vibratoCents > 0.0)
        semis += ins.vibratoCents / 100.0 * std::sin(2.0 * kPi * ins.vibratoRate * t);
      for (int h = 0; h < halves && ins.wave != TSynthWave::Noise; ++h) {
        const double hz = baseHz * std::pow(2.0, (semis + halfDetune[h]) / 12.0);
        for (size_t p = 0; p < partials; ++p) {
          const TSynthPartial& part = ins.partials[p];
          const double f = hz * part.ratio;
          // Partials close to half the sample rate would fold back as false tones, so they are
          // muted. Their phase still advances, so one that a bend brings back down continues its
          // turn.
          double a = f < 0.45 * kSynthRate ? part.amp : 0.0;
          // Higher partials die away sooner, while those at or below the base pitch keep their
          // level. With damping 2, a partial at ratio 3 is down to exp(-2), about 0.14, after half
          // a second.
          if (a > 0.0 && ins.damping > 0.0 && part.ratio > 1.0)
            a *= std::exp(-ins.damping * (part.ratio - 1.0) * t);
          step[h * partials + p] = f / kSynthRate;
          level[h * partials + p] = a;
        }
      }
    }

    double left = 0.0, right = 0.0;
    for (int h = 0; h < halves; ++h) {
      double v = 0.0;
      if (ins.wave == TSynthWave::Noise) {
        noise = noise * 1664525u + 1013904223u;
        // The upper 24 bits are used because the low bits of such a generator repeat quickly. The
        // result runs from -1 to just under 1.
        v = (double(noise >> 8) / double(1u << 24)) * 2.0 - 1.0;
        v *= ins.partials[0].amp;
      } else {
        for (size_t p = 0; p < partials; ++p) {
          const size_t k = h * partials + p;
          double& ph = phase[k];
          if (level[k] > 0.0) v += level[k] * WaveSample(ins.wave, ph, step[k], ins.width);
          ph += step[k];
          if (ph >= 1.0) ph -= 1.0;
        }
      }
      if (ins.filter != TSynthFilter::None) v = filters[h].Run(v, ins.filter);
      left += v * panL[h];
      right += v * panR[h];
    }
    size_t frame = start + i;
    if (wrap) {
      // A tail that passes the loop's end lands on its start, and a note longer than the loop adds
      // onto itself.
      frame %= frames;
    } else if (frame >= frames) {
      break;
    }
    samples[frame * 2] += float(left * e);
    samples[frame * 2 + 1] += float(right * e);
  }
}

// Freeverb-style reverb: eight damped combs and four all-passes per side.
class TReverb {
 public:
  explicit TReverb(const TSynthReverb& p) : p_(p) {
    static const int kCombs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int kPasses[4] = {556, 441, 341, 225};
    constexpr int kSpread = 23;
    for (int s = 0; s < 2; ++s) {
      // The right side's delays are 23 samples longer, so the two sides ring differently and the
      // reverb sounds wide.
      for (int i = 0; i < 8; ++i) combs_[s][i].buf.assign(kCombs[i] + s * kSpread, 0.0f);
      for (int i = 0; i < 4; ++i) passes_[s][i].buf.assign(kPasses[i] + s * kSpread, 0.0f);
    }
    // A room from 0 to 1 gives feedback from 0.7 to 0.98. It has to stay below 1 or the combs
    // would never die away.
    feedback_ = float(p.room * 0.28 + 0.7);
    damp_ = float(p.damp * 0.4);
    // At width 1 each side hears only its own reverb (wet2_ is 0); at width 0 both gains are 1.5 *
    // mix and the reverb is mono.
    wet1_ = float(p.mix * 3.0 * (p.width / 2.0 + 0.5));
    wet2_ = float(p.mix * 3.0 * ((1.0 - p.width) / 2.0));
  }

  // Adds the reverb on top of the samples, leaving the dry sound at full level. The delay lines
  // keep their contents between calls, so a fresh object is needed to start from silence.
  void Run(std::vector<float>& samples) {
    const size_t frames = samples.size() / 2;
    for (size_t f = 0; f < frames; ++f) {
      const float in = (samples[f * 2] + samples[f * 2 + 1]) * 0.015f;
      float out[2];
      for (int s = 0; s < 2; ++s) {
        float acc = 0.0f;
        for (TComb& c : combs_[s]) {
          float y = c.buf[c.pos];
          // A low-pass inside the feedback loop: each pass round the comb loses more treble, as in
          // a real room.
          c.store = y * (1.0f - damp_) + c.store * damp_;
          c.buf[c.pos] = in + c.store * feedback_;
          if (++c.pos == c.buf.size()) c.pos = 0;
          acc += y;
        }
        for (TPass& a : passes_[s]) {
          float b = a.buf[a.pos];
          // The buffer has to take the incoming acc before the next line replaces it with the
          // output.
          a.buf[a.pos] = acc + b * 0.5f;
          acc = b - acc;
          if (++a.pos == a.buf.size()) a.pos = 0;
        }
        out[s] = acc;
      }
      samples[f * 2] += out[0] * wet1_ + out[1] * wet2_;
      samples[f * 2 + 1] += out[1] * wet1_ + out[0] * wet2_;
    }
  }

 private:
  struct TComb {
    std::vector<float> buf;
    size_t pos = 0;
    float store = 0.0f;
  };
  struct TPass {
    std::vector<float> buf;
    size_t pos = 0;
  };
  TSynthReverb p_;
  TComb combs_[2][8];
  TPass passes_[2][4];
  float feedback_, damp_, wet1_, wet2_;
};

// Ping-pong echo: each repeat crosses to the other side.
void RunEcho(const TSynthEcho& echo, double secondsPerBeat, std::vector<float>& samples) {
  const size_t frames = samples.size() / 2;
  // At least one frame, so the line is never empty and pos always has a valid slot.
  const size_t delay = std::max<size_t>(1, size_t(echo.beats * secondsPerBeat * kSynthRate));
  std::vector<float> line(delay * 2, 0.0f);
  size_t pos = 0;
  const float fb = float(echo.feedback), mix = float(echo.mix);
  for (size_t f = 0; f < frames; ++f) {
    // Both sides are read before either is written, since each write feeds on the other side's old
    // value. A click on the left returns on the left at mix, then on the right at mix * fb, then
    // on the left again.
    float dl = line[pos * 2], dr = line[pos * 2 + 1];
    float xl = samples[f * 2], xr = samples[f * 2 + 1];
    line[pos * 2] = xl + fb * dr;
    line[pos * 2 + 1] = xr + fb * dl;
    samples[f * 2] = xl + mix * dl;
    samples[f * 2 + 1] = xr + mix * dr;
    if (++pos == delay) pos = 0;
  }
}

// Removes any offset the waves or the filters left (a one-pole high-pass near 3 Hz).
void RunDcBlock(std::vector<float>& samples) {
  const size_t frames = samples.size() / 2;
  for (int s = 0; s < 2; ++s) {
    double x1 = 0.0, y1 = 0.0;
    for (size_t f = 0; f < frames; ++f) {
      double x = samples[f * 2 + s];
      // A steady input gives x - x1 = 0, so what is left of it shrinks by 0.9996 per frame and
      // fades out over a few thousand frames.
      double y = x - x1 + 0.9996 * y1;
      x1 = x;
      y1 = y;
      samples[f * 2 + s] = float(y);
    }
  }
}

// The echo comes first so that its repeats are reverberated too; offset removal comes last to
// catch what the others pass on.
void RunEffects(const TSynthScore& score, double secondsPerBeat, std::vector<float>& samples) {
  if (score.echo.on) RunEcho(score.echo, secondsPerBeat, samples);
  if (score.reverb.on) TReverb(score.reverb).Run(samples);
  RunDcBlock(samples);
}

double EchoTail(const TSynthEcho& echo, double secondsPerBeat) {
  if (!echo.on || echo.feedback <= 0.0) return echo.on ? echo.beats * secondsPerBeat : 0.0;
  // Counts the repeats until the echo has fallen to a thousandth. Feedback 0.5 takes about 10, and
  // one more delay is added for the first echo, which comes before any feedback.
  double repeats = std::log(0.001) / std::log(echo.feedback);
  return (repeats + 1.0) * echo.beats * secondsPerBeat;
}

}  // namespace

float TSynthBuffer::Peak() const {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

// The channel is 0 for left or 1 for right, as the samples are interleaved.
double TSynthBuffer::Mean(int channel) const {
  if (Frames() == 0) return 0.0;
  double sum = 0.0;
  for (size_t f = 0; f < Frames(); ++f) sum += samples[f * 2 + channel];
  return sum / double(Frames());
}

bool RenderScore(const TSynthScore& score, TSynthBuffer& out, std::string& error) {
  // Cleared first, so a failed call leaves the buffer empty.
  out.samples.clear();
  const double spb = 60.0 / score.tempo;
  const double maxSeconds = 600.0;

  // Where every note starts and how long it sounds, for the buffer's size.
  double lastEnd = 0.0;
  // Checking every instrument here, before any rendering, is what lets the second pass use at()
  // without it throwing.
  for (const TSynthNote& n : score.notes) {
    auto it = score.instruments.find(n.instrument);
    if (it == score.instruments.end()) {
      error = "line " + std::to_string(n.line) + ": unknown instrument '" + n.instrument + "'";
      return false;
    }
    TEnvelope env(it->second, n.beats * n.gate * spb);
    lastEnd = std::max(lastEnd, n.startBeat * spb + env.Length());
  }
  const double fixedSeconds = score.lengthBeats * spb;
  double tail = EchoTail(score.echo, spb) + (score.reverb.on ? kReverbTail : 0.0);
  // A loop lasts exactly its given length, as its tails wrap round. Otherwise the buffer also
  // holds the last release and the effect tails.
  double seconds = score.loop ? fixedSeconds : std::max(lastEnd, fixedSeconds) + tail;
  // lastEnd is tested separately because a loop's length says nothing about how long its notes
  // run, and RenderNote works through every sample of them.
  if (seconds <= 0.0 || seconds > maxSeconds || lastEnd > maxSeconds) {
    error = "the sound would last " + std::to_string(seconds) + " s, more than " +
            std::to_string(int(maxSeconds)) + " s";
    return false;
  }
  // At least one frame, so the modulo in RenderNote never divides by zero.
  const size_t frames = std::max<size_t>(1, size_t(std::llround(seconds * kSynthRate)));
  std::vector<float> dry(frames * 2, 0.0f);
  uint32_t seed = 1;
  for (const TSynthNote& n : score.notes) {
    size_t start = size_t(std::llround(n.startBeat * spb * kSynthRate));
    if (!score.loop && start >= frames) continue;
    RenderNote(n, score.instruments.at(n.instrument), spb, seed++, dry, start, score.loop);
  }

  if (score.loop) {
    // Run the effects over two turns of the loop and keep the second: its start then
    // carries the echoes and reverb of the end, so the seam is continuous.
    std::vector<float> twice(frames * 4);
    std::copy(dry.begin(), dry.end(), twice.begin());
    // The samples are interleaved, so the second turn begins at frames * 2.
    std::copy(dry.begin(), dry.end(), twice.begin() + frames * 2);
    RunEffects(score, spb, twice);
    out.samples.assign(twice.begin() + frames * 2, twice.end());
  } else {
    RunEffects(score, spb, dry);
    size_t keep = frames;
    if (fixedSeconds > 0.0) {
      keep = std::min(frames, size_t(std::llround(fixedSeconds * kSynthRate)));
    } else {
      // Drop the silent end of the tails.
      float peak = 0.0f;
      for (float s : dry) peak = std::max(peak, std::fabs(s));
      const float quiet = peak * 1e-3f;
      // Steps back while both channels of the last frame are below a thousandth of the peak, and
      // keeps at least one frame.
      while (keep > 1 && std::fabs(dry[keep * 2 - 1]) <= quiet &&
             std::fabs(dry[keep * 2 - 2]) <= quiet)
        --keep;
    }
    dry.resize(keep * 2);
    const size_t fade = std::min(keep, size_t(kEndFade * kSynthRate));
    for (size_t i = 0; i < fade; ++i) {
      // Counts from the end backwards, so the very last frame is multiplied by 0. Loops skip this,
      // since a fade would break their seam.
      float g = float(i) / float(fade);
      size_t f = keep - 1 - i;
      dry[f * 2] *= g;
      dry[f * 2 + 1] *= g;
    }
    out.samples = std::move(dry);
  }

  const float peak = out.Peak();
  // Silence stays as it is, which avoids dividing by zero. Scaling comes after the effects and the
  // trim, so the loudest sample that is kept sets the level.
  if (peak > 0.0f) {
    const float scale = float(score.peak) / peak;
    for (float& s : out.samples) s *= scale;
  }
  return true;
}
