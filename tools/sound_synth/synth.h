// A small score synthesiser: reads a text description of a sound or a piece of music
// (instruments, voices of notes, a few effects), renders it to stereo samples and
// writes an Ogg Vorbis file. The game's sound effects and music are made with it at
// build time from the sources under art/.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

constexpr int kSynthRate = 44100;

enum class TSynthWave { Sine, Triangle, Saw, Square, Pulse, Noise };
enum class TSynthFilter { None, LowPass, HighPass, BandPass };

struct TSynthPartial {
  double ratio = 1.0;  // frequency multiple of the note
  double amp = 1.0;
};

struct TSynthInstrument {
  std::string name;
  TSynthWave wave = TSynthWave::Sine;
  double width = 0.5;                       // pulse width of the "pulse" wave
  std::vector<TSynthPartial> partials{{}};  // oscillators summed per note
  double damping = 0.0;  // extra decay per second of a partial, times (ratio - 1)
  double attack = 0.005, decay = 0.3, sustain = 0.7, release = 0.2;  // seconds / level
  double detune = 0.0;   // cents between the two halves of a doubled oscillator
  double spread = 0.0;   // stereo spread of the doubled halves, 0..1
  double vibratoRate = 0.0, vibratoCents = 0.0;
  double bend = 0.0;     // semitones the pitch glides over the held part of a note
  TSynthFilter filter = TSynthFilter::None;
  double cutoff = 2000.0, cutoffEnd = 0.0;  // Hz; cutoffEnd 0 means no sweep
  double q = 0.707;
  double pan = 0.0;      // -1 left .. 1 right
  double gain = 1.0;
};

struct TSynthNote {
  int line = 0;           // source line, for messages
  std::string instrument;
  double startBeat = 0.0;
  double beats = 1.0;     // length of the step in beats
  double gate = 1.0;      // held fraction of the step before the release
  double midi = 60.0;     // pitch as a MIDI note number
  double velocity = 0.8;
  double pan = 0.0;       // added to the instrument's pan
};

struct TSynthReverb {
  bool on = false;
  double room = 0.7, damp = 0.4, mix = 0.2, width = 1.0;
};

struct TSynthEcho {
  bool on = false;
  double beats = 0.75, feedback = 0.3, mix = 0.2;
};

struct TSynthScore {
  double tempo = 120.0;
  double lengthBeats = 0.0;  // 0: as long as the notes and their tails
  bool loop = false;         // tails past the length wrap to the start
  double peak = 0.7;         // the finished mix is scaled to this peak
  double quality = 0.4;      // Vorbis VBR quality
  TSynthReverb reverb;
  TSynthEcho echo;
  std::map<std::string, TSynthInstrument> instruments;
  std::vector<TSynthNote> notes;
};

// Interleaved stereo samples at kSynthRate.
struct TSynthBuffer {
  std::vector<float> samples;
  size_t Frames() const { return samples.size() / 2; }
  double Seconds() const { return double(Frames()) / kSynthRate; }
  float Peak() const;
  double Mean(int channel) const;
};

// Parses a description. On failure answers false and sets error to "line N: what".
bool ParseScore(std::string_view text, TSynthScore& score, std::string& error);

// Renders a parsed score. Fails (with a message) only on an impossible length.
bool RenderScore(const TSynthScore& score, TSynthBuffer& out, std::string& error);

// Writes the samples as an Ogg Vorbis file with a fixed stream serial, so equal input
// gives equal bytes.
bool EncodeOgg(const TSynthBuffer& buffer, double quality, const std::string& path,
               std::string& error);

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double MidiToHz(double midi);

// Parses a note name such as "C4", "F#3" or "Bb5" into a MIDI note number.
bool ParseNoteName(std::string_view text, double& midi);
