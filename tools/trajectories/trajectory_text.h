#pragma once
// The text description of named spline paths that the trajectory tool turns into
// "trajectories.dat".
//
//   # a comment (also after a value)
//   path <name>                   a path; its point lines follow until "end"
//     <x> <y> [scale [angle offset [angle factor [scale factor]]]]
//   end
//   arc <name> <x1> <y1> <x2> <y2> <bulge>    the three-point arc between two points
//   loop <name> <x1> <y1> <x2> <y2> <bulge>   the closed five-point loop out and back
//
// Coordinates are integers; the angle offset is in degrees. Names are at most 20 bytes
// without blanks. Every path needs at least two points.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/spline_path.h"

struct TTrajectoryParseResult {
    std::vector<std::unique_ptr<TSplinePath>> paths;
    // Empty when the text was read completely; otherwise "line N: what".
    std::string error;
};

TTrajectoryParseResult ParseTrajectoryText(const std::string& text);

// Measures every path's segments with the 500-step walk the loader relies on and lays
// the paths out in the file format.
std::vector<uint8_t> BuildTrajectoryFile(std::vector<std::unique_ptr<TSplinePath>>& paths);
