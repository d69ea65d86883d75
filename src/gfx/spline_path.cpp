/*
 * Builds smooth paths through integer points and measures them. Each axis gets its own natural
 * cubic spline, with one segment between neighbouring points and a parameter running from 0 to 1.
 * ComputeSegmentLengths stores each segment's length in the point that starts it, and
 * ComputeLength then adds those up, so they must run in that order. Moving or scaling a path
 * changes only its coordinates.
 */
#include "gfx/spline_path.h"

#include <cmath>
#include <limits>

#include "core/log.h"
#include "data/saturate.h"

namespace {

const char kArrayErrorBanner[] =
    "------------------------------------------ ARRAY ERROR -------------------------------------------------- ";

// Difference of two integer coordinates, taken as an integer before it turns into a float.
float Diff(int32_t a, int32_t b) { return static_cast<float>(static_cast<int64_t>(a) - static_cast<int64_t>(b)); }

}  // namespace

void TSplinePath::AddPoint(int32_t x, int32_t y) {
    TPathPoint point;
    point.x = x;
    point.y = y;
    points.push_back(point);
}

// Shifts the path so that the top-left corner of its points' bounding box lands on the given
// place. Points (10,40) and (30,20) moved to (0,0) become (0,20) and (20,0).
void TSplinePath::MoveTo(int32_t x, int32_t y) {
    int32_t minX = 1000000;
    int32_t minY = 1000000;
    for (const TPathPoint& p : points) {
        if (p.x < minX) minX = p.x;
        if (p.y < minY) minY = p.y;
    }
    const int64_t dx = static_cast<int64_t>(x) - minX;
    const int64_t dy = static_cast<int64_t>(y) - minY;
    for (TPathPoint& p : points) {
        p.x = static_cast<int32_t>(static_cast<int64_t>(p.x) + dx);
        p.y = static_cast<int32_t>(static_cast<int64_t>(p.y) + dy);
    }
}

void TSplinePath::ComputeLength() {
    totalLength = 0.0f;
    // The last point starts no segment, so its length is left out.
    for (size_t i = 0; i + 1 < points.size(); ++i) totalLength += points[i].length;
}

void ScaleSplinePath(TSplinePath& path, float factor) {
    for (TPathPoint& p : path.points) {
        p.x = TruncToInt32(static_cast<float>(p.x) * factor);
        p.y = TruncToInt32(static_cast<float>(p.y) * factor);
    }
}

// Here n is the number of segments, so x must hold n + 1 values. The unknowns are the slopes D at
// the points, found from a tridiagonal system by a forward pass and a back substitution.
std::vector<TSplineSegment> SolveNaturalCubic(int32_t n, const int32_t* x) {
    std::vector<TSplineSegment> segments;
    if (n < 1 || x == nullptr) {
        // The segment table would have no entries: nothing to lay a spline through.
        LogPrintf(GetLog(), "%s", kArrayErrorBanner);
        LogPrintf(GetLog(), "%s", "Array size error!");
        return segments;
    }
    const size_t count = static_cast<size_t>(n) + 1;
    std::vector<float> gamma(count);
    std::vector<float> delta(count);
    std::vector<float> D(count);

    gamma[0] = 0.5f;
    for (int32_t i = 1; i < n; ++i) gamma[i] = 1.0f / (4.0f - gamma[i - 1]);
    gamma[n] = 1.0f / (2.0f - gamma[n - 1]);

    delta[0] = 3.0f * Diff(x[1], x[0]) * gamma[0];
    for (int32_t i = 1; i < n; ++i) delta[i] = (3.0f * Diff(x[i + 1], x[i - 1]) - delta[i - 1]) * gamma[i];
    delta[n] = (3.0f * Diff(x[n], x[n - 1]) - delta[n - 1]) * gamma[n];

    D[n] = delta[n];
    // Runs backwards because each slope needs the one after it. For x = {0, 10}, delta is {15,
    // 10}, so D[1] = 10 and D[0] = 15 - 0.5 * 10 = 10: a straight line.
    for (int32_t i = n - 1; i >= 0; --i) D[i] = delta[i] - gamma[i] * D[i + 1];

    segments.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        TSplineSegment& s = segments[static_cast<size_t>(i)];
        s.a = static_cast<float>(x[i]);
        s.b = D[i];
        // With a and b, these make the cubic reach x[i + 1] with slope D[i + 1] at t = 1, so
        // neighbouring segments join without a kink.
        s.c = 3.0f * Diff(x[i + 1], x[i]) - 2.0f * D[i] - D[i + 1];
        s.d = 2.0f * Diff(x[i], x[i + 1]) + D[i] + D[i + 1];
    }
    return segments;
}

void SolvePathSplines(const TSplinePath& path, std::vector<TSplineSegment>& xs, std::vector<TSplineSegment>& ys) {
    const size_t count = path.points.size();
    std::vector<int32_t> px(count);
    std::vector<int32_t> py(count);
    for (size_t i = 0; i < count; ++i) {
        px[i] = path.points[i].x;
        py[i] = path.points[i].y;
    }
    // Fewer than two points give n below 1, and both results come back empty.
    const int32_t n = static_cast<int32_t>(count) - 1;
    xs = SolveNaturalCubic(n, px.data());
    ys = SolveNaturalCubic(n, py.data());
}

void ComputeSegmentLengths(TSplinePath& path) {
    std::vector<TSplineSegment> xs;
    std::vector<TSplineSegment> ys;
    SolvePathSplines(path, xs, ys);
    const size_t segments = xs.size() < ys.size() ? xs.size() : ys.size();
    for (size_t j = 0; j < segments && j < path.points.size(); ++j) {
        float t = 0.0f;
        float length = 0.0f;
        float px = xs[j].Eval(t);
        float py = ys[j].Eval(t);
        // Sums 500 short chords; steps of 0.002 carry t from 0 to about 1.
        for (int step = 0; step < 500; ++step) {
            t += 0.002f;
            const float nx = xs[j].Eval(t);
            const float ny = ys[j].Eval(t);
            const float dx = nx - px;
            const float dy = ny - py;
            length += std::sqrt(dx * dx + dy * dy);
            px = nx;
            py = ny;
        }
        path.points[j].length = length;
    }
}

TSplinePath* MakeArcPath(int32_t x1, int32_t y1, int32_t x2, int32_t y2, float bulge) {
    const float dx = Diff(x2, x1);
    const float dy = Diff(y2, y1);
    const float length = std::sqrt(dx * dx + dy * dy);
    float nx = -dy;
    float ny = dx;
    // Coinciding end points have no direction; skipping the division leaves a zero normal, and the
    // middle point falls on them.
    if (length != 0.0f) {
        nx = -dy / length;
        ny = dx / length;
    }
    const float mx = (static_cast<float>(x1) + static_cast<float>(x2)) / 2.0f;
    const float my = (static_cast<float>(y1) + static_cast<float>(y2)) / 2.0f;

    TSplinePath* path = new TSplinePath();
    path->AddPoint(x1, y1);
    // The middle point sits off the chord's centre by bulge along the unit normal. From (0,0) to
    // (100,0) with bulge 20 it is (50,20); a negative bulge bends the other way.
    path->AddPoint(TruncToInt32(mx + nx * bulge), TruncToInt32(my + ny * bulge));
    path->AddPoint(x2, y2);
    ComputeSegmentLengths(*path);
    path->ComputeLength();
    // The caller owns the returned path.
    return path;
}
