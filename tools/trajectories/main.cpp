// trajectory_tool <description.txt> <trajectories.dat>
// Reads the text description of named spline paths and writes the binary file the game
// loads at start-up, with every segment's arc length measured.

#include <cstdio>
#include <string>
#include <vector>

#include "trajectory_text.h"

namespace {

bool ReadAll(const char* path, std::string& out) {
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.append(chunk, got);
    const bool ok = std::ferror(f) == 0;
    std::fclose(f);
    return ok;
}

bool WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Written beside the target and renamed over it, so a failed run leaves no half file.
    const std::string temp = path + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fclose(f) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <description.txt> <trajectories.dat>\n", argv[0]);
        return 2;
    }
    std::string text;
    if (!ReadAll(argv[1], text)) {
        std::fprintf(stderr, "%s: cannot read\n", argv[1]);
        return 1;
    }
    TTrajectoryParseResult parsed = ParseTrajectoryText(text);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], parsed.error.c_str());
        return 1;
    }
    const std::vector<uint8_t> bytes = BuildTrajectoryFile(parsed.paths);
    if (!WriteAll(argv[2], bytes)) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    return 0;
}
