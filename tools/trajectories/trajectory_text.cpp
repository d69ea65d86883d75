/*
 * Turns the text description of spline paths into path objects and serializes those into the
 * binary trajectory format. ParseTrajectoryText reads line by line, keeping at most one path open
 * between "path" and "end", while "arc" and "loop" lines produce a complete path at once. The
 * first error ends parsing and discards the paths read so far. BuildTrajectoryFile then measures
 * the segments and writes the records, relying on the name length and number checks made during
 * parsing.
 */
#include "trajectory_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>

#include "gfx/trajectory_library.h"

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

// Everything from the first '#' is dropped, so a name cannot contain one, and a line holding just
// a comment yields no words.
std::vector<std::string> Words(const std::string& line) {
    std::string text = line;
    const size_t hash = text.find('#');
    if (hash != std::string::npos) text.erase(hash);
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

// The whole word must be consumed: "12px" stops at 'p' and is refused. So are an empty word, a
// leading '+' and a value outside 32 bits.
bool ToInt(const std::string& word, int32_t& out) {
    const char* end = word.data() + word.size();
    auto result = std::from_chars(word.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

// "nan" and "inf" read as numbers too, but no path can be travelled with them.
bool ToFloat(const std::string& word, float& out) {
    // A value too large for a float, such as 1e39, already fails through the error code; isfinite
    // catches the spelled-out infinities and NaN.
    const char* end = word.data() + word.size();
    auto result = std::from_chars(word.data(), end, out);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(out);
}

// The file stores names in a field of kNameBytes, where a longer one would be cut. A name of
// exactly that size is accepted. The message spells out 20, so it has to change along with the
// constant.
bool ValidName(const std::string& name, std::string& why) {
    if (name.size() > TSplinePath::kNameBytes) {
        why = "the name \"" + name + "\" is longer than 20 bytes";
        return false;
    }
    return true;
}

// Writes the lowest byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
void AppendU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void AppendF32(std::vector<uint8_t>& out, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    AppendU32(out, bits);
}

}  // namespace

TTrajectoryParseResult ParseTrajectoryText(const std::string& text) {
    TTrajectoryParseResult result;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    std::unique_ptr<TSplinePath> open;
    // Clears the finished paths, so an error never comes with partial results. The explicit move
    // is needed because result is captured by reference and its unique_ptr elements cannot be
    // copied.
    auto fail = [&](const std::string& what) {
        result.paths.clear();
        result.error = "line " + std::to_string(lineNumber) + ": " + what;
        return std::move(result);
    };
    auto nameTaken = [&](const std::string& name) {
        for (const auto& p : result.paths) {
            if (p->name == name) return true;
        }
        return open && open->name == name;
    };

    while (std::getline(in, line)) {
        // Blank and comment lines count too, so reported numbers match the text file.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> w = Words(line);
        if (w.empty()) continue;
        std::string why;
        if (w[0] == "path") {
            if (open) return fail("\"path\" inside the path \"" + open->name + "\"");
            if (w.size() != 2) return fail("\"path\" takes one name");
            if (!ValidName(w[1], why)) return fail(why);
            if (nameTaken(w[1])) return fail("the name \"" + w[1] + "\" is used twice");
            open = std::make_unique<TSplinePath>();
            open->name = w[1];
        } else if (w[0] == "end") {
            if (!open) return fail("\"end\" without a path");
            if (open->points.size() < 2) return fail("the path \"" + open->name + "\" needs at least two points");
            // Moving leaves open null, which is how later lines and the check after the loop know
            // that no path is in progress.
            result.paths.push_back(std::move(open));
        } else if (w[0] == "arc" || w[0] == "loop") {
            if (open) return fail("\"" + w[0] + "\" inside the path \"" + open->name + "\"");
            if (w.size() != 7) return fail("\"" + w[0] + "\" takes a name, x1 y1 x2 y2 and a bulge");
            if (!ValidName(w[1], why)) return fail(why);
            if (nameTaken(w[1])) return fail("the name \"" + w[1] + "\" is used twice");
            int32_t c[4];
            float bulge;
            for (int i = 0; i < 4; ++i) {
                if (!ToInt(w[2 + i], c[i])) return fail("\"" + w[2 + i] + "\" is not an integer");
            }
            if (!ToFloat(w[6], bulge)) return fail("\"" + w[6] + "\" is not a number");
            std::unique_ptr<TSplinePath> made;
            if (w[0] == "arc") {
                made.reset(MakeArcPath(c[0], c[1], c[2], c[3], bulge));
            } else {
                TTrajectoryLibrary scratch;
                TSplinePath* loop = MakeLoopPath(scratch, c[0], c[1], c[2], c[3], bulge);
                // Copies the loop while scratch is still in scope, so the stored path does not
                // depend on that temporary library.
                made = std::make_unique<TSplinePath>(*loop);
            }
            made->name = w[1];
            result.paths.push_back(std::move(made));
        } else {
            // A line with no keyword is taken as a point, so a misspelled keyword outside a path
            // is reported here.
            if (!open) return fail("\"" + w[0] + "\" outside a path");
            if (w.size() < 2 || w.size() > 6) return fail("a point is x y [scale [angle [angle factor [scale factor]]]]");
            int32_t x;
            int32_t y;
            if (!ToInt(w[0], x)) return fail("\"" + w[0] + "\" is not an integer");
            if (!ToInt(w[1], y)) return fail("\"" + w[1] + "\" is not an integer");
            open->AddPoint(x, y);
            TPathPoint& p = open->points.back();
            // Optional words fill these fields in order, and omitted ones keep what AddPoint set.
            // For "100 50 0.5 90 1 2" the scale is 0.5, the angle 90, the angle factor 1 and the
            // scale factor 2.
            float* fields[4] = {&p.scale, &p.angleOffset, &p.angleFactor, &p.scaleFactor};
            for (size_t i = 2; i < w.size(); ++i) {
                if (!ToFloat(w[i], *fields[i - 2])) return fail("\"" + w[i] + "\" is not a number");
            }
            // The text gives degrees but the path holds radians: 90 becomes about 1.5708.
            p.angleOffset *= kDegreesToRadians;
        }
    }
    // The line number is now that of the last line read, not of the unclosed "path" line.
    if (open) return fail("the path \"" + open->name + "\" has no \"end\"");
    return result;
}

// Writes a path count, then for each path its point count, its fixed-size name and seven four-byte
// fields per point, 28 bytes in all. The measured lengths are stored in the caller's paths as
// well.
std::vector<uint8_t> BuildTrajectoryFile(std::vector<std::unique_ptr<TSplinePath>>& paths) {
    std::vector<uint8_t> out;
    AppendU32(out, static_cast<uint32_t>(paths.size()));
    for (auto& path : paths) {
        ComputeSegmentLengths(*path);
        // The last point starts no segment.
        if (!path->points.empty()) path->points.back().length = 0.0f;
        AppendU32(out, static_cast<uint32_t>(path->points.size()));
        // Zero-filled, so shorter names are padded with zeros; a name that fills the field has no
        // terminator.
        char name[TSplinePath::kNameBytes] = {};
        std::memcpy(name, path->name.data(), path->name.size() < sizeof name ? path->name.size() : sizeof name);
        out.insert(out.end(), name, name + sizeof name);
        for (const TPathPoint& p : path->points) {
            // The cast keeps the two's complement bits, so -1 is written as four FF bytes.
            AppendU32(out, static_cast<uint32_t>(p.x));
            AppendU32(out, static_cast<uint32_t>(p.y));
            AppendF32(out, p.scale);
            AppendF32(out, p.angleOffset);
            AppendF32(out, p.angleFactor);
            AppendF32(out, p.scaleFactor);
            AppendF32(out, p.length);
        }
    }
    return out;
}
