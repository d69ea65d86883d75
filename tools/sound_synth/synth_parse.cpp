// The description language, line by line (a word starting with '#' begins a comment):
//   tempo <bpm>                 beats per minute (default 120)
//   length <beats>              exact length; without it the sound lasts as long as its tails
//   loop                        the end joins the start: tails past the length wrap around
//   peak <level>                the finished mix is scaled so its peak is this level
//   quality <q>                 Vorbis quality, -0.1 .. 1
//   reverb room= damp= mix= width=
//   echo beats= feedback= mix=
//   instrument <name> [like=<other>] key=value ...
//   pattern <name> ... end      a named run of note tokens, used as $name
//   voice <instrument> [at=<beat>] [vel=] [gate=] [transpose=] [pan=] ... end
// Note tokens inside a voice or a pattern:
//   C4/1  F#3/0.5  Bb5         a note and its step in beats (the step carries over)
//   C4+E4+G4/4                  a chord
//   r/2                         a rest
//   ( ... )3                    the group three times
//   $name                       a pattern
//   vel=0.5 gate=0.8 pan=-0.3 transpose=12   changes for the following notes
//   |                           a bar line, ignored
#include "synth.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace {

// A word and the line it came from. The line stays with the word when groups and patterns are
// expanded, so an error in a pattern names the line where the pattern was written, not the one
// where it was used.
struct TToken {
  std::string text;
  int line = 0;
};

using TTokens = std::vector<TToken>;

std::string LineError(int line, const std::string& what) {
  return "line " + std::to_string(line) + ": " + what;
}

bool ParseNumber(std::string_view text, double& value) {
  // std::from_chars does not accept a leading plus, so it is dropped first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be used up, so "0.5x" is refused although it starts with a number.
  // from_chars also reads "inf" and "nan", which the last test keeps out; range checks further on
  // would let a NaN through, as comparisons with it are false.
  return ec == std::errc() && ptr == end && std::isfinite(value);
}

std::vector<std::string> SplitWords(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i > start) words.emplace_back(line.substr(start, i - start));
  }
  return words;
}

bool SplitKeyValue(const std::string& word, std::string& key, std::string& value) {
  size_t eq = word.find('=');
  // Both sides must have text, so "=5" and "vel=" are not settings. The split is at the first '=',
  // and on failure key and value keep what they held.
  if (eq == std::string::npos || eq == 0 || eq + 1 == word.size()) return false;
  key = word.substr(0, eq);
  value = word.substr(eq + 1);
  return true;
}

// A number for key=value settings with its permitted range.
bool NumberIn(const std::string& key, const std::string& value, double lo, double hi,
              double& out, int line, std::string& error) {
  // Parsed into a local first, so a bad or out-of-range value leaves the caller's setting as it
  // was.
  double v = 0.0;
  if (!ParseNumber(value, v)) {
    error = LineError(line, "'" + key + "' needs a number, got '" + value + "'");
    return false;
  }
  if (v < lo || v > hi) {
    error = LineError(line, "'" + key + "' must be within " + std::to_string(lo) + " .. " +
                                std::to_string(hi));
    return false;
  }
  out = v;
  return true;
}

bool ParseWave(const std::string& value, TSynthWave& wave) {
  static const std::pair<const char*, TSynthWave> kWaves[] = {
      {"sine", TSynthWave::Sine},     {"triangle", TSynthWave::Triangle},
      {"saw", TSynthWave::Saw},       {"square", TSynthWave::Square},
      {"pulse", TSynthWave::Pulse},   {"noise", TSynthWave::Noise}};
  for (const auto& [name, w] : kWaves) {
    if (value == name) {
      wave = w;
      return true;
    }
  }
  return false;
}

bool ParseFilter(const std::string& value, TSynthFilter& filter) {
  static const std::pair<const char*, TSynthFilter> kFilters[] = {
      {"none", TSynthFilter::None},
      {"lp", TSynthFilter::LowPass},
      {"hp", TSynthFilter::HighPass},
      {"bp", TSynthFilter::BandPass}};
  for (const auto& [name, f] : kFilters) {
    if (value == name) {
      filter = f;
      return true;
    }
  }
  return false;
}

// "1:1,2:0.5,3.01:0.2" -> partials.
bool ParsePartials(const std::string& value, std::vector<TSynthPartial>& partials) {
  // A given list replaces the default or inherited partials instead of adding to them.
  partials.clear();
  size_t pos = 0;
  // The <= lets an item begin exactly at the end of the text. After a trailing comma, as in
  // "1:1,", pos is 4, the item is empty and the number parse refuses it, where < would let it pass
  // unnoticed.
  while (pos <= value.size()) {
    size_t comma = value.find(',', pos);
    std::string item = value.substr(pos, comma == std::string::npos ? std::string::npos
                                                                     : comma - pos);
    size_t colon = item.find(':');
    TSynthPartial p;
    // Without a colon the item is just a ratio and the amplitude stays at its default of 1, so
    // "1,2:0.5" gives 1:1 and 2:0.5.
    if (colon == std::string::npos) {
      if (!ParseNumber(item, p.ratio)) return false;
    } else if (!ParseNumber(std::string_view(item).substr(0, colon), p.ratio) ||
               !ParseNumber(std::string_view(item).substr(colon + 1), p.amp)) {
      return false;
    }
    if (p.ratio <= 0.0 || p.ratio > 64.0 || p.amp < 0.0 || p.amp > 4.0) return false;
    partials.push_back(p);
    if (comma == std::string::npos) break;
    pos = comma + 1;
  }
  return !partials.empty() && partials.size() <= 32;
}

// Settings that are not a single number are handled first; the rest go through a table of names,
// fields and limits. A failure may leave ins partly changed, which does no harm because ParseScore
// works on a local copy and stores it after the last setting has passed.
bool ParseInstrumentSetting(TSynthInstrument& ins, const std::string& key,
                            const std::string& value, int line, std::string& error) {
  if (key == "wave") {
    if (!ParseWave(value, ins.wave)) {
      error = LineError(line, "unknown wave '" + value + "'");
      return false;
    }
    return true;
  }
  if (key == "filter") {
    if (!ParseFilter(value, ins.filter)) {
      error = LineError(line, "unknown filter '" + value + "' (none, lp, hp, bp)");
      return false;
    }
    return true;
  }
  if (key == "partials") {
    if (!ParsePartials(value, ins.partials)) {
      error = LineError(line, "bad partials '" + value + "' (ratio:amp,ratio:amp,...)");
      return false;
    }
    return true;
  }
  // Two numbers in one value: "5:20" is a rate of 5 and a depth of 20 cents. Both are needed.
  if (key == "vibrato") {
    size_t colon = value.find(':');
    if (colon == std::string::npos ||
        !ParseNumber(std::string_view(value).substr(0, colon), ins.vibratoRate) ||
        !ParseNumber(std::string_view(value).substr(colon + 1), ins.vibratoCents) ||
        ins.vibratoRate < 0.0 || ins.vibratoRate > 40.0 || ins.vibratoCents < 0.0 ||
        ins.vibratoCents > 200.0) {
      error = LineError(line, "bad vibrato '" + value + "' (rate:cents)");
      return false;
    }
    return true;
  }
  // The member pointer lets one loop write to any of the plain double fields, so a new numeric
  // setting needs just a row here. For cutoff_end the lower limit is 20, so the 0 that means no
  // sweep exists as the default but cannot be written in a description.
  struct TRange {
    const char* key;
    double TSynthInstrument::*field;
    double lo, hi;
  };
  static const TRange kRanges[] = {
      {"width", &TSynthInstrument::width, 0.01, 0.99},
      {"damping", &TSynthInstrument::damping, 0.0, 100.0},
      {"attack", &TSynthInstrument::attack, 0.0, 30.0},
      {"decay", &TSynthInstrument::decay, 0.0, 30.0},
      {"sustain", &TSynthInstrument::sustain, 0.0, 1.0},
      {"release", &TSynthInstrument::release, 0.0, 30.0},
      {"detune", &TSynthInstrument::detune, 0.0, 100.0},
      {"spread", &TSynthInstrument::spread, 0.0, 1.0},
      {"bend", &TSynthInstrument::bend, -48.0, 48.0},
      {"cutoff", &TSynthInstrument::cutoff, 20.0, 20000.0},
      {"cutoff_end", &TSynthInstrument::cutoffEnd, 20.0, 20000.0},
      {"q", &TSynthInstrument::q, 0.3, 20.0},
      {"pan", &TSynthInstrument::pan, -1.0, 1.0},
      {"gain", &TSynthInstrument::gain, 0.0, 4.0}};
  for (const TRange& r : kRanges) {
    if (key == r.key) return NumberIn(key, value, r.lo, r.hi, ins.*r.field, line, error);
  }
  error = LineError(line, "unknown instrument setting '" + key + "'");
  return false;
}

// What a voice remembers from one token to the next. The cursor is the beat at which the next note
// starts and the step is the length used by notes that give none.
struct TVoiceState {
  std::string instrument;
  double cursor = 0.0;
  double step = 1.0;
  double velocity = 0.8;
  double gate = 1.0;
  double transpose = 0.0;
  double pan = 0.0;
};

// Voice settings shared by the voice line and the inline tokens.
bool ApplyVoiceSetting(TVoiceState& v, const std::string& key, const std::string& value,
                       int line, std::string& error) {
  if (key == "vel") return NumberIn(key, value, 0.0, 2.0, v.velocity, line, error);
  if (key == "gate") return NumberIn(key, value, 0.01, 4.0, v.gate, line, error);
  // The new value replaces the old one and is not added to it: transpose=12 twice is still one
  // octave.
  if (key == "transpose") return NumberIn(key, value, -48.0, 48.0, v.transpose, line, error);
  if (key == "pan") return NumberIn(key, value, -1.0, 1.0, v.pan, line, error);
  // An absolute beat, not an offset. Inside a voice it moves the cursor, backwards too, so in "(
  // at=4 C4/1 )2" both notes start at beat 4.
  if (key == "at") return NumberIn(key, value, 0.0, 100000.0, v.cursor, line, error);
  error = LineError(line, "unknown voice setting '" + key + "'");
  return false;
}

// Patterns are looked up when they are expanded, so one can name itself or form a circle. This
// limit turns such a circle into an error instead of endless recursion.
constexpr int kMaxPatternDepth = 16;
// Limits memory when repeats multiply: a single note in two nested groups of 1000 would give a
// million tokens.
constexpr size_t kMaxTokens = 200000;

// Expands groups and patterns into a flat run of tokens.
bool Flatten(const TTokens& in, size_t& pos, bool inGroup, int openLine,
             const std::map<std::string, TTokens>& patterns, int depth, TTokens& out,
             std::string& error) {
  // The position is shared with the nested calls by reference. A call for a group returns just
  // after its closing token, and the outer loop goes on from there.
  while (pos < in.size()) {
    const TToken& t = in[pos++];
    // The parenthesis must be a word of its own. "(C4" is kept as an ordinary token and refused
    // later as a bad note.
    if (t.text == "(") {
      // Collected apart from out because the repeat count stands behind the group and is not known
      // until the group has been read.
      TTokens group;
      if (!Flatten(in, pos, true, t.line, patterns, depth, group, error)) return false;
      // The closing token was the last one consumed.
      const std::string& close = in[pos - 1].text;
      std::string_view count(close);
      // What follows the parenthesis is the count, with an optional x: ")3" and ")x3" both mean
      // three times, and a bare ")" means once. Fractions and zero are refused.
      count.remove_prefix(1);
      if (!count.empty() && count.front() == 'x') count.remove_prefix(1);
      double n = 1.0;
      if (!count.empty() && (!ParseNumber(count, n) || n < 1.0 || n > 1000.0 ||
                             n != std::floor(n))) {
        error = LineError(in[pos - 1].line, "bad repeat count '" + close + "'");
        return false;
      }
      for (int i = 0; i < static_cast<int>(n); ++i) {
        out.insert(out.end(), group.begin(), group.end());
        // Tested after each copy, so the list passes the limit by less than one group. With an
        // inner group of 1000 tokens the loop stops at copy 201, with 201000 tokens, instead of
        // building the rest.
        if (out.size() > kMaxTokens) {
          error = LineError(t.line, "too many notes after repeating");
          return false;
        }
      }
    } else if (!t.text.empty() && t.text.front() == ')') {
      if (!inGroup) {
        error = LineError(t.line, "')' without '('");
        return false;
      }
      return true;
    } else if (!t.text.empty() && t.text.front() == '$') {
      auto it = patterns.find(t.text.substr(1));
      if (it == patterns.end()) {
        error = LineError(t.line, "unknown pattern '" + t.text.substr(1) + "'");
        return false;
      }
      if (depth >= kMaxPatternDepth) {
        error = LineError(t.line, "patterns nested too deeply");
        return false;
      }
      // The pattern is read from its own start and not as a group, so its parentheses must balance
      // within it: a ')' inside cannot close a group opened by the user of the pattern. Depth
      // grows here but not for groups, since those end with the text that holds them.
      size_t inner = 0;
      if (!Flatten(it->second, inner, false, 0, patterns, depth + 1, out, error)) return false;
      if (out.size() > kMaxTokens) {
        error = LineError(t.line, "too many notes");
        return false;
      }
    } else {
      out.push_back(t);
    }
  }
  // The tokens ran out before the closing one. The line of the opening parenthesis is reported, as
  // the end of the text would say little about where the mistake is.
  if (inGroup) {
    error = LineError(openLine, "'(' not closed");
    return false;
  }
  return true;
}

// Walks the flat tokens with its own copy of the voice state. For "C4/1 E4 r/2 G4" from beat 0, C4
// starts at 0 and E4 at 1 with the step carried over; the rest sets the step to 2 and moves the
// cursor from 2 to 4, where G4 starts and lasts 2 beats.
bool AddVoiceNotes(const TTokens& flat, TVoiceState v, TSynthScore& score, std::string& error) {
  for (const TToken& t : flat) {
    if (t.text == "|") continue;
    std::string key, value;
    // Settings are tried before notes, as no note contains '='. The flat list no longer shows
    // where a group or pattern ended, so a setting made inside one stays in force for the notes
    // after it.
    if (SplitKeyValue(t.text, key, value)) {
      if (!ApplyVoiceSetting(v, key, value, t.line, error)) return false;
      continue;
    }
    std::string_view body(t.text);
    size_t slash = body.find('/');
    if (slash != std::string_view::npos) {
      double step = 0.0;
      if (!ParseNumber(body.substr(slash + 1), step) || step <= 0.0 || step > 1000.0) {
        error = LineError(t.line, "bad note length in '" + t.text + "'");
        return false;
      }
      // Stored before the rest is looked at, so the length given to a rest also applies to the
      // following notes.
      v.step = step;
      body = body.substr(0, slash);
    }
    if (body == "r") {
      v.cursor += v.step;
      continue;
    }
    size_t start = 0;
    // The notes of a chord share start and step, and the cursor moves once after the loop. As the
    // search may start at the very end, "C4+" yields an empty last name, which is refused.
    while (start <= body.size()) {
      size_t plus = body.find('+', start);
      std::string_view name = body.substr(start, plus == std::string_view::npos
                                                     ? std::string_view::npos
                                                     : plus - start);
      double midi = 0.0;
      if (!ParseNoteName(name, midi)) {
        error = LineError(t.line, "bad note '" + std::string(name) + "' in '" + t.text + "'");
        return false;
      }
      TSynthNote n;
      n.line = t.line;
      n.instrument = v.instrument;
      n.startBeat = v.cursor;
      n.beats = v.step;
      n.gate = v.gate;
      n.midi = midi + v.transpose;
      n.velocity = v.velocity;
      n.pan = v.pan;
      score.notes.push_back(n);
      if (plus == std::string_view::npos) break;
      start = plus + 1;
    }
    v.cursor += v.step;
  }
  return true;
}

}  // namespace

// Equal temperament: 12 steps double the frequency, so 69 gives 440 Hz and 81 gives 880. Fractions
// are fine, which a transpose of 0.5 makes use of.
double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

bool ParseNoteName(std::string_view text, double& midi) {
  if (text.size() < 2) return false;
  // Semitones above C, indexed from A because the letters are. The octave number changes at C, not
  // at A, so A and B are the highest entries.
  static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  char letter = text[0];
  if (letter < 'A' || letter > 'G') return false;
  int semis = kSteps[letter - 'A'];
  size_t i = 1;
  // The length test above guarantees a second character. Just one sharp or flat is taken; a second
  // one ends up in the octave text and is refused there.
  if (text[i] == '#') {
    ++semis;
    ++i;
  } else if (text[i] == 'b') {
    --semis;
    ++i;
  }
  std::string_view oct = text.substr(i);
  int octave = 0;
  auto [ptr, ec] = std::from_chars(oct.data(), oct.data() + oct.size(), octave);
  if (oct.empty() || ec != std::errc() || ptr != oct.data() + oct.size() || octave < -1 ||
      octave > 9)
    return false;
  // C4 is 60. F#3 gives (3 + 1) * 12 + 6 = 54 and Bb5 gives 72 + 10 = 82. A flat on C falls into
  // the octave below, as it should: Cb4 is 59, the same as B3.
  midi = (octave + 1) * 12 + semis;
  return true;
}

// Reads the text line by line in one of two modes: outside a block a line is a statement, inside
// one its words are collected until "end". The score is reset first and filled on the way, so
// after a failure it holds the part read so far and should not be used. Instruments and patterns
// must be defined before the voice that uses them.
bool ParseScore(std::string_view text, TSynthScore& score, std::string& error) {
  score = TSynthScore();
  error.clear();
  enum class TBlock { None, Voice, Pattern };
  TBlock block = TBlock::None;
  int blockLine = 0;
  std::string patternName;
  TVoiceState voice;
  TTokens tokens;
  std::map<std::string, TTokens> patterns;
  int loopLine = 0;
  int lineNo = 0;

  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos
                                                                          : nl - pos);
    pos = (nl == std::string_view::npos) ? text.size() : nl + 1;
    ++lineNo;
    // A comment starts with a '#' that begins a word, so "F#4" stays a note.
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
        line = line.substr(0, i);
        break;
      }
    }
    // A line that was blank or just a comment has no words left, but it has been counted, so
    // messages match the source file.
    std::vector<std::string> words = SplitWords(line);
    if (words.empty()) continue;
    const std::string& cmd = words[0];

    if (block != TBlock::None) {
      // The word has to stand alone on its line; with anything beside it, it is collected as a
      // token and fails later as a bad note.
      if (cmd == "end" && words.size() == 1) {
        if (block == TBlock::Pattern) {
          // Stored as written, neither expanded nor checked. A mistake in a pattern is therefore
          // reported when a voice uses it, and one pattern may name another that is defined
          // further down, as long as both come before the voice.
          patterns[patternName] = tokens;
        } else {
          TTokens flat;
          size_t at = 0;
          // Expansion happens at the end of the voice, since a group may span several lines.
          if (!Flatten(tokens, at, false, 0, patterns, 0, flat, error)) return false;
          if (!AddVoiceNotes(flat, voice, score, error)) return false;
        }
        tokens.clear();
        block = TBlock::None;
        continue;
      }
      for (const std::string& w : words) tokens.push_back({w, lineNo});
      continue;
    }

    auto needArgs = [&](size_t n) {
      if (words.size() != n + 1) {
        error = LineError(lineNo, "'" + cmd + "' takes " + std::to_string(n) +
                                      (n == 1 ? " value" : " values"));
        return false;
      }
      return true;
    };

    if (cmd == "tempo") {
      if (!needArgs(1) || !NumberIn(cmd, words[1], 10.0, 400.0, score.tempo, lineNo, error))
        return false;
    } else if (cmd == "length") {
      if (!needArgs(1) ||
          !NumberIn(cmd, words[1], 0.01, 100000.0, score.lengthBeats, lineNo, error))
        return false;
    } else if (cmd == "loop") {
      if (!needArgs(0)) return false;
      score.loop = true;
      // The length may be given further down, so whether there is one is checked after the last
      // line; the number is kept for that message.
      loopLine = lineNo;
    } else if (cmd == "peak") {
      if (!needArgs(1) || !NumberIn(cmd, words[1], 0.01, 0.99, score.peak, lineNo, error))
        return false;
    } else if (cmd == "quality") {
      if (!needArgs(1) || !NumberIn(cmd, words[1], -0.1, 1.0, score.quality, lineNo, error))
        return false;
    } else if (cmd == "reverb" || cmd == "echo") {
      // Naming the effect switches it on, so a bare "reverb" works with the default values. "mix"
      // exists for both effects, which is why the key tests below also ask which one is meant.
      bool isReverb = cmd == "reverb";
      (isReverb ? score.reverb.on : score.echo.on) = true;
      for (size_t i = 1; i < words.size(); ++i) {
        std::string key, value;
        if (!SplitKeyValue(words[i], key, value)) {
          error = LineError(lineNo, "expected key=value, got '" + words[i] + "'");
          return false;
        }
        bool ok = false;
        if (isReverb && key == "room") {
          ok = NumberIn(key, value, 0.0, 1.0, score.reverb.room, lineNo, error);
        } else if (isReverb && key == "damp") {
          ok = NumberIn(key, value, 0.0, 1.0, score.reverb.damp, lineNo, error);
        } else if (isReverb && key == "mix") {
          ok = NumberIn(key, value, 0.0, 1.0, score.reverb.mix, lineNo, error);
        } else if (isReverb && key == "width") {
          ok = NumberIn(key, value, 0.0, 1.0, score.reverb.width, lineNo, error);
        } else if (!isReverb && key == "beats") {
          ok = NumberIn(key, value, 0.01, 16.0, score.echo.beats, lineNo, error);
        } else if (!isReverb && key == "feedback") {
          ok = NumberIn(key, value, 0.0, 0.9, score.echo.feedback, lineNo, error);
        } else if (!isReverb && key == "mix") {
          ok = NumberIn(key, value, 0.0, 1.0, score.echo.mix, lineNo, error);
        } else {
          error = LineError(lineNo, "unknown " + cmd + " setting '" + key + "'");
        }
        if (!ok) return false;
      }
    } else if (cmd == "instrument") {
      if (words.size() < 2) {
        error = LineError(lineNo, "'instrument' needs a name");
        return false;
      }
      TSynthInstrument ins;
      size_t first = 2;
      std::string key, value;
      // "like" is recognised directly after the name and nowhere else; further on it is an unknown
      // setting. This order lets the settings that follow change the copy instead of being
      // overwritten by it.
      if (words.size() > 2 && SplitKeyValue(words[2], key, value) && key == "like") {
        auto base = score.instruments.find(value);
        if (base == score.instruments.end()) {
          error = LineError(lineNo, "unknown instrument '" + value + "'");
          return false;
        }
        // A full copy: redefining the base later does not change this instrument. The copy brings
        // the base's name along, so the name is set afterwards.
        ins = base->second;
        first = 3;
      }
      ins.name = words[1];
      for (size_t i = first; i < words.size(); ++i) {
        if (!SplitKeyValue(words[i], key, value)) {
          error = LineError(lineNo, "expected key=value, got '" + words[i] + "'");
          return false;
        }
        if (!ParseInstrumentSetting(ins, key, value, lineNo, error)) return false;
      }
      // A second definition of the same name replaces the first. Notes store the name and not the
      // settings, so earlier voices refer to the new definition too.
      score.instruments[ins.name] = ins;
    } else if (cmd == "pattern") {
      if (!needArgs(1)) return false;
      block = TBlock::Pattern;
      blockLine = lineNo;
      patternName = words[1];
    } else if (cmd == "voice") {
      if (words.size() < 2) {
        error = LineError(lineNo, "'voice' needs an instrument");
        return false;
      }
      if (score.instruments.find(words[1]) == score.instruments.end()) {
        error = LineError(lineNo, "unknown instrument '" + words[1] + "'");
        return false;
      }
      // Starts from the defaults, so no step, position or setting carries over from the voice
      // before, and a voice without "at" begins at beat 0.
      voice = TVoiceState();
      voice.instrument = words[1];
      for (size_t i = 2; i < words.size(); ++i) {
        std::string key, value;
        if (!SplitKeyValue(words[i], key, value)) {
          error = LineError(lineNo, "expected key=value, got '" + words[i] + "'");
          return false;
        }
        if (!ApplyVoiceSetting(voice, key, value, lineNo, error)) return false;
      }
      block = TBlock::Voice;
      blockLine = lineNo;
    } else if (cmd == "end") {
      error = LineError(lineNo, "'end' without 'voice' or 'pattern'");
      return false;
    } else {
      error = LineError(lineNo, "unknown statement '" + cmd + "'");
      return false;
    }
  }

  // The text ended inside a block. The line where the block began is reported, since the missing
  // "end" has no line of its own.
  if (block != TBlock::None) {
    error = LineError(blockLine, std::string(block == TBlock::Voice ? "'voice'" : "'pattern'") +
                                     " not closed with 'end'");
    return false;
  }
  // Tails wrap at the length, so a loop without one has no point to join. The default of 0 means
  // that no length was given, as the statement itself accepts nothing below 0.01.
  if (score.loop && score.lengthBeats <= 0.0) {
    error = LineError(loopLine, "'loop' needs a 'length'");
    return false;
  }
  // Also reached when the voices hold nothing but rests and settings, or when patterns were
  // defined and not used.
  if (score.notes.empty()) {
    error = LineError(lineNo, "no notes");
    return false;
  }
  return true;
}
