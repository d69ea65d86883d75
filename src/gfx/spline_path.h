#pragma once
// Spline paths: a named list of integer control points through which natural cubic
// splines are laid, one for x and one for y. Every point stores the arc length of the
// segment that starts at it, so followers can move by distance without re-measuring.

#include <cstdint>
#include <string>
#include <vector>

// One control point; the same seven fields, in this order, make a point's 28 bytes in
// "trajectories.dat".
struct TPathPoint {
    int32_t x = 0;
    int32_t y = 0;
    // Sprite scale here, interpolated along the segment.
    float scale = 1.0f;
    // Radians added to the tangent angle, interpolated along the segment.
    float angleOffset = 0.0f;
    // Multiplies the interpolated part of the angle offset.
    float angleFactor = 1.0f;
    // Multiplies the interpolated scale.
    float scaleFactor = 1.0f;
    // Arc length of the segment from this point to the next (0 for the last point).
    float length = 0.0f;
};

// coordinate(t) = a + b t + c t^2 + d t^3 for t in 0 .. 1; a is the segment's start.
struct TSplineSegment {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;

    float Eval(float t) const { return ((d * t + c) * t + b) * t + a; }
};

class TSplinePath {
public:
    // Names read from "trajectories.dat" hold at most this many bytes.
    static constexpr size_t kNameBytes = 20;

    // Appends a point with scale 1, no angle offset, factors 1 and length 0.
    void AddPoint(int32_t x, int32_t y);
    // Translates the points so that the smallest x and the smallest y (searched from a
    // start of 1000000) land on (x, y); lengths stay.
    void MoveTo(int32_t x, int32_t y);
    // Total length = the sum of the lengths of all points but the last.
    void ComputeLength();

    int32_t GetPointCount() const { return static_cast<int32_t>(points.size()); }

    std::vector<TPathPoint> points;
    std::string name;
    float totalLength = 0.0f;
};

// Every point's x and y become the integer part of coordinate * factor; lengths stay.
void ScaleSplinePath(TSplinePath& path, float factor);

// The natural cubic spline through the n + 1 coordinates coords[0 .. n]: n segments.
// Fewer than two coordinates (n < 1) give no segments and an "ARRAY ERROR" log entry.
std::vector<TSplineSegment> SolveNaturalCubic(int32_t n, const int32_t* coords);

// The x and y splines of the path's points (empty for fewer than two points).
void SolvePathSplines(const TSplinePath& path, std::vector<TSplineSegment>& xs, std::vector<TSplineSegment>& ys);

// Stores every segment's arc length in its start point: 500 straight steps of t = 0.002.
// The total length is not touched.
void ComputeSegmentLengths(TSplinePath& path);

// A new three-point path (owned by the caller) from (x1, y1) to (x2, y2) through the
// mid point pushed sideways along the left normal by `bulge`; lengths and total computed.
TSplinePath* MakeArcPath(int32_t x1, int32_t y1, int32_t x2, int32_t y2, float bulge);
