// sound_synth [-v] <description> <output.ogg>
// Renders one sound or piece of music from its text description into an Ogg Vorbis file.
#include "synth.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

// Answers 2 for a wrong command line and 1 for a failure in reading, rendering or writing. The
// output is not touched until the description has been parsed and rendered.
int main(int argc, char** argv) {
  bool verbose = false;
  int arg = 1;
  if (arg < argc && std::strcmp(argv[arg], "-v") == 0) {
    verbose = true;
    ++arg;
  }
  if (argc - arg != 2) {
    std::fprintf(stderr, "usage: sound_synth [-v] <description> <output.ogg>\n");
    return 2;
  }
  const std::string input = argv[arg], output = argv[arg + 1];
  std::ifstream in(input, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "sound_synth: cannot read %s\n", input.c_str());
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();

  TSynthScore score;
  TSynthBuffer buffer;
  std::string error;
  // The || skips rendering after a failed parse, so error still holds the message of the step that
  // went wrong.
  if (!ParseScore(text.str(), score, error) || !RenderScore(score, buffer, error)) {
    std::fprintf(stderr, "%s: %s\n", input.c_str(), error.c_str());
    return 1;
  }
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::path(output).parent_path();
  // A bare file name has an empty parent and needs no folder. The error code is not examined: if
  // the folder cannot be made, EncodeOgg fails to open the file and reports that.
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  if (!EncodeOgg(buffer, score.quality, output, error)) {
    std::fprintf(stderr, "sound_synth: %s\n", error.c_str());
    return 1;
  }
  if (verbose) {
    std::printf("%s: %.3f s, peak %.3f, %zu notes\n", output.c_str(), buffer.Seconds(),
                double(buffer.Peak()), score.notes.size());
  }
  return 0;
}
