/*
 * Tests the synthesizer from score text to audio file. Inline scores go through ParseScore into a
 * TSynthScore, RenderScore turns that into an interleaved stereo TSynthBuffer, and EncodeOgg
 * writes the buffer to disk, where vorbisfile decodes it for comparison. The parser tests check
 * note timing and exact error messages, and the render tests check duration, level and loop
 * continuity. The last test reads the project's own score files and checks them against the sound
 * list.
 */
#include "synth.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Uses EXPECT because gtest's ASSERT macros cannot return from a function that yields a value.
// After a failure the buffer is still returned, so the calling test goes on and may report
// follow-up failures.
TSynthBuffer RenderOrFail(const std::string& text) {
  TSynthScore score;
  TSynthBuffer buffer;
  std::string error;
  EXPECT_TRUE(ParseScore(text, score, error)) << error;
  EXPECT_TRUE(RenderScore(score, buffer, error)) << error;
  return buffer;
}

}  // namespace

TEST(SynthParse, ReadsInstrumentsVoicesGroupsAndPatterns) {
  const char* text =
      "tempo 90  # comment\n"
      "instrument bell wave=sine partials=1:1,2.5:0.3 attack=0.01 release=0.4 vibrato=5:8\n"
      "instrument soft like=bell gain=0.5 filter=lp cutoff=800 cutoff_end=200\n"
      "pattern up\n"
      "  C4/0.5 E4 G4\n"
      "end\n"
      "voice soft at=4 vel=0.6 transpose=12\n"
      "  ( $up )x2 | r/1 F#3+Bb3/2 vel=0.3 A4\n"
      "end\n";
  TSynthScore score;
  std::string error;
  ASSERT_TRUE(ParseScore(text, score, error)) << error;
  EXPECT_DOUBLE_EQ(score.tempo, 90.0);

  const TSynthInstrument& soft = score.instruments.at("soft");
  // ASSERT stops the test here, because the next line indexes the second partial.
  ASSERT_EQ(soft.partials.size(), 2u);
  EXPECT_DOUBLE_EQ(soft.partials[1].ratio, 2.5);
  EXPECT_DOUBLE_EQ(soft.release, 0.4);  // copied from "bell"
  EXPECT_DOUBLE_EQ(soft.vibratoCents, 8.0);
  EXPECT_EQ(soft.filter, TSynthFilter::LowPass);
  EXPECT_DOUBLE_EQ(soft.cutoffEnd, 200.0);

  // Six pattern notes, one rest, a two-note chord, one note.
  ASSERT_EQ(score.notes.size(), 9u);
  // The voice starts at beat 4. Two passes of three half-beat notes end at beat 7, the one-beat
  // rest moves to 8, and the two-beat chord puts the last note at 10. Both chord notes share start
  // 8.
  const double starts[] = {4, 4.5, 5, 5.5, 6, 6.5, 8, 8, 10};
  // Includes transpose=12: C4 is 60 and becomes 72, F#3 is 54 and becomes 66, A4 is 69 and becomes
  // 81.
  const double midis[] = {72, 76, 79, 72, 76, 79, 66, 70, 81};
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_DOUBLE_EQ(score.notes[i].startBeat, starts[i]) << i;
    EXPECT_DOUBLE_EQ(score.notes[i].midi, midis[i]) << i;
    EXPECT_EQ(score.notes[i].instrument, "soft");
  }
  EXPECT_DOUBLE_EQ(score.notes[7].beats, 2.0);
  EXPECT_DOUBLE_EQ(score.notes[8].beats, 2.0);  // the step carries over
  // The vel=0.3 comes after the chord, so the chord keeps the voice's 0.6 and just the following
  // note changes.
  EXPECT_DOUBLE_EQ(score.notes[7].velocity, 0.6);
  EXPECT_DOUBLE_EQ(score.notes[8].velocity, 0.3);
}

TEST(SynthParse, ErrorsNameTheLine) {
  const std::string ins = "instrument a\n";
  struct TCase {
    std::string text;
    std::string error;
  } cases[] = {
      {"tempo 100\nbogus 3\n", "line 2: unknown statement 'bogus'"},
      {"instrument a wave=sinus\n", "line 1: unknown wave 'sinus'"},
      {"instrument a attack=fast\n", "line 1: 'attack' needs a number, got 'fast'"},
      {"instrument a colour=red\n", "line 1: unknown instrument setting 'colour'"},
      {"tempo\n", "line 1: 'tempo' takes 1 value"},
      {ins + "voice b\nC4\nend\n", "line 2: unknown instrument 'b'"},
      {ins + "voice a\n  C4/1\n  H4/1\nend\n", "line 4: bad note 'H4' in 'H4/1'"},
      {ins + "voice a\n  C4/0\nend\n", "line 3: bad note length in 'C4/0'"},
      {ins + "\nvoice a\n  C4\n", "line 3: 'voice' not closed with 'end'"},
      {ins + "voice a\n  ( C4\n  D4\nend\n", "line 3: '(' not closed"},
      {ins + "voice a\n  C4 )2\nend\n", "line 3: ')' without '('"},
      {ins + "voice a\n  $nothing\nend\n", "line 3: unknown pattern 'nothing'"},
      {ins + "pattern p\n  $p\nend\nvoice a\n  $p\nend\n", "line 3: patterns nested too deeply"},
      {ins + "loop\nvoice a\n C4\nend\n", "line 2: 'loop' needs a 'length'"},
      {"end\n", "line 1: 'end' without 'voice' or 'pattern'"},
      {ins + "# nothing to play\n", "line 2: no notes"},
  };
  for (const TCase& c : cases) {
    TSynthScore score;
    std::string error;
    EXPECT_FALSE(ParseScore(c.text, score, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(SynthRender, NoteLastsItsStepAndReleaseAndReachesThePeak) {
  TSynthBuffer b = RenderOrFail(
      "tempo 60\npeak 0.5\n"
      "instrument p wave=triangle attack=0.01 decay=0.2 sustain=0.5 release=0.1\n"
      "voice p\n  C5/0.5\nend\n");
  // The end of the release is near silence and may be trimmed by a few samples.
  EXPECT_GT(b.Seconds(), 0.58);
  // At tempo 60 a beat is one second, so half a beat plus the 0.1 s release gives 0.6 s, with one
  // frame of slack for rounding.
  EXPECT_LE(b.Seconds(), 0.6 + 1.0 / kSynthRate);
  EXPECT_NEAR(b.Peak(), 0.5f, 1e-6f);
  EXPECT_NEAR(b.Mean(0), 0.0, 1e-3);
  EXPECT_EQ(b.samples.front(), 0.0f);
  EXPECT_LT(std::fabs(b.samples.back()), 1e-3f);

  // A fixed length holds exactly, echoes and all.
  TSynthBuffer fixed = RenderOrFail(
      "tempo 120\nlength 4\necho beats=0.5 feedback=0.5\n"
      "instrument p\nvoice p\n  A4/1\nend\n");
  // Four beats at tempo 120 last 2 s, although the echo would ring on past that point.
  EXPECT_EQ(fixed.Frames(), size_t(2 * kSynthRate));
}

TEST(SynthRender, LoopWrapsTailsSoTheSeamIsContinuous) {
  TSynthBuffer b = RenderOrFail(
      "tempo 120\nlength 8\nloop\nreverb room=0.8 mix=0.3\n"
      "instrument pad wave=saw detune=10 spread=0.5 attack=0.3 release=1.5 filter=lp "
      "cutoff=1200\n"
      "voice pad\n  C3+G3+E4/4 A2+E3+C4/4\nend\n");
  ASSERT_EQ(b.Frames(), size_t(4 * kSynthRate));
  // The second chord's release sounds on at the start.
  EXPECT_GT(std::fabs(b.samples[0]) + std::fabs(b.samples[1]), 1e-3f);
  // Finds the largest jump between neighbouring frames of one channel, hence the distance of two
  // in interleaved samples. The jump from the last frame back to the first may not exceed it, so
  // the limit adapts to the waveform.
  float step = 0.0f;
  for (size_t i = 2; i < b.samples.size(); ++i)
    step = std::max(step, std::fabs(b.samples[i] - b.samples[i - 2]));
  const size_t last = b.samples.size() - 2;
  EXPECT_LE(std::fabs(b.samples[0] - b.samples[last]), step);
  EXPECT_LE(std::fabs(b.samples[1] - b.samples[last + 1]), step);
  EXPECT_NEAR(b.Mean(0), 0.0, 2e-3);
}

TEST(SynthEncode, WritesAFileVorbisfileReadsBack) {
  TSynthBuffer b = RenderOrFail(
      "tempo 60\npeak 0.6\ninstrument bell partials=1:1,3:0.3 attack=0.005 decay=0.8 "
      "sustain=0 release=0.3\nvoice bell\n  E5/1 G5/1\nend\n");
  // The process id keeps test runs going on at the same time from overwriting each other's file.
  fs::path path = fs::temp_directory_path() / ("synth_test_" + std::to_string(::getpid()) + ".ogg");
  std::string error;
  ASSERT_TRUE(EncodeOgg(b, 0.4, path.string(), error)) << error;

  OggVorbis_File vf;
  ASSERT_EQ(ov_fopen(path.c_str(), &vf), 0);
  vorbis_info* vi = ov_info(&vf, -1);
  EXPECT_EQ(vi->channels, 2);
  EXPECT_EQ(vi->rate, kSynthRate);
  // Vorbis codes audio in blocks, so the counts match only if the end of the stream marks where
  // the real audio stops.
  EXPECT_EQ(ov_pcm_total(&vf, -1), ogg_int64_t(b.Frames()));
  float peak = 0.0f;
  long total = 0;
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    long n = ov_read_float(&vf, &pcm, 4096, &section);
    // Zero means end of stream and a negative value an error. Both end the loop, and the check on
    // total then exposes a decode that stopped early.
    if (n <= 0) break;
    for (long i = 0; i < n; ++i)
      peak = std::max({peak, std::fabs(pcm[0][i]), std::fabs(pcm[1][i])});
    total += n;
  }
  ov_clear(&vf);
  fs::remove(path);
  EXPECT_EQ(total, long(b.Frames()));
  // The codec is lossy, so the decoded peak may lie anywhere from 0.52 to 0.68.
  EXPECT_NEAR(peak, 0.6f, 0.08f);

  EXPECT_FALSE(EncodeOgg(b, 0.4, "/nonexistent-dir/x.ogg", error));
  EXPECT_EQ(error, "cannot write /nonexistent-dir/x.ogg");
}

// Every description the build renders parses, and "sounds.xml" names only sounds that
// have one, including every id the game plays.
TEST(SynthAssets, DescriptionsParseAndSoundsXmlMatchesThem) {
  const fs::path root = LUMOVEX_SOURCE_DIR;
  std::set<std::string> made;
  for (const char* kind : {"sounds", "music"}) {
    for (const auto& entry : fs::directory_iterator(root / "art" / kind)) {
      if (entry.path().extension() != ".synth") continue;
      TSynthScore score;
      std::string error;
      EXPECT_TRUE(ParseScore(ReadText(entry.path()), score, error))
          << entry.path() << ": " << error;
      if (score.loop) {
        // Looping scores must last at least 30 seconds: at tempo 120 that takes 60 beats.
        EXPECT_GE(score.lengthBeats * 60.0 / score.tempo, 30.0) << entry.path();
      }
      // The key is folder plus file stem, so art/music/x.synth becomes "music/x", the form the
      // name attribute must use.
      made.insert(std::string(kind) + "/" + entry.path().stem().string());
    }
  }

  const std::string xml = ReadText(root / "assets" / "sounds.xml");
  std::set<std::string> ids;
  // Captures the tag, id and name. An element matches only if id and name are its first
  // attributes, in that order.
  const std::regex element(R"re(<(\w+)\s+id="([^"]*)"\s+name="([^"]*)")re");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), element);
       it != std::sregex_iterator(); ++it) {
    EXPECT_TRUE(made.count((*it)[3])) << "no description for " << (*it)[3];
    // The name is checked for each matched element, but only "sound" elements supply ids for the
    // list below.
    if ((*it)[1] == "sound") ids.insert((*it)[2]);
  }
  for (const char* id :
       {"fillcell", "wrongcolor", "colorselected", "colorcomplete", "hint", "showtutorial",
        "levelcomplete", "timeup", "btnmouseenter", "btnmousedown", "flywindow", "gotstar",
        "gamename", "mapselectboard", "mapmouseenter", "showpocket", "hidepocket",
        "ho_item_found", "drop_tool", "need_tool", "onwin", "wrong", "move", "clockticking",
        "collection_item_catch"}) {
    EXPECT_TRUE(ids.count(id)) << id;
  }
}
