/*
 * Serialises the paths into one string in memory, which the caller then stores. The layout is a
 * 4-byte count, then for each path its point count, a fixed-size name and seven 4-byte fields a
 * point, in the byte order of the machine. Segment lengths are worked out first, so they go out
 * with the points.
 */
#pragma once
// Writes a "trajectories.dat" of named point lists into the sandbox, with measured
// segment lengths, as the trajectory tool does.

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "gfx/spline_path.h"
#include "support/sandbox.h"

struct TTestPath {
    std::string name;
    std::vector<std::pair<int32_t, int32_t>> points;
};

inline std::string TrajectoryBytes(const std::vector<TTestPath>& paths) {
    std::string bytes;
    auto put = [&](const void* p, size_t n) { bytes.append(static_cast<const char*>(p), n); };
    const uint32_t count = static_cast<uint32_t>(paths.size());
    put(&count, 4);
    for (const TTestPath& p : paths) {
        TSplinePath path;
        for (const auto& [x, y] : p.points) path.AddPoint(x, y);
        ComputeSegmentLengths(path);
        const int32_t n = path.GetPointCount();
        put(&n, 4);
        char name[TSplinePath::kNameBytes] = {};
        // A longer name is cut and then has no closing zero; a shorter one is padded with zeros.
        std::memcpy(name, p.name.data(), std::min(p.name.size(), sizeof(name)));
        put(name, sizeof(name));
        for (const TPathPoint& point : path.points) {
            put(&point.x, 4);
            put(&point.y, 4);
            put(&point.scale, 4);
            put(&point.angleOffset, 4);
            put(&point.angleFactor, 4);
            put(&point.scaleFactor, 4);
            put(&point.length, 4);
        }
    }
    return bytes;
}
