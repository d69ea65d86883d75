/*
 * Checks the solving of natural cubic splines, the building and editing of paths from integer
 * points, and the reading of path tables from a binary file. The plain tests work in memory; the
 * fixture writes a table byte by byte with DatWriter, loads it, and looks at the paths kept and
 * the log. ComputeSegmentLengths gives each point the length of the curve to the next one, and
 * ComputeLength adds these up, so it has to come second. Loading keeps the lengths stored in the
 * file instead.
 */
#include "gfx/spline_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/environment.h"
#include "core/file_layer.h"
#include "gfx/trajectory_library.h"
#include "support/sandbox.h"

using testsupport::SandboxTest;

namespace {

// Only positions are taken, so a whole path compares in one check, apart from its lengths and
// scales.
std::vector<std::pair<int32_t, int32_t>> Points(const TSplinePath& path) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const TPathPoint& p : path.points) out.emplace_back(p.x, p.y);
    return out;
}

// Bytes of a "trajectories.dat" written by hand.
class DatWriter {
public:
    // Shifting writes the low byte first whatever the host's byte order: 0x0102 becomes 02 01 00
    // 00.
    DatWriter& U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        return *this;
    }
    // Copies the bit pattern, so NaN and infinity reach the file unchanged.
    DatWriter& F32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return U32(bits);
    }
    // A 20-byte name field: the text, then NULs (none when the text fills it).
    DatWriter& Name(const std::string& text) {
        std::string field = text.substr(0, 20);
        field.resize(20, '\0');
        bytes += field;
        return *this;
    }
    // A point takes 28 bytes: x, y, scale, angleOffset, angleFactor, scaleFactor, length. The
    // fixed values differ from one another, so a reader that swaps two of them is caught.
    DatWriter& Point(int32_t x, int32_t y, float length, float scale = 1.0f) {
        return U32(static_cast<uint32_t>(x)).U32(static_cast<uint32_t>(y)).F32(scale).F32(0.25f).F32(1.0f).F32(2.0f).F32(
            length);
    }
    std::string bytes;
};

class TrajectoryFileTest : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        GetAppEnvironment()->CreateUserFolders();
    }
    // Overwrites the file and loads it into the same library, so a test may call this repeatedly;
    // each load that finds a file replaces the table before it.
    bool LoadBytes(const std::string& bytes) {
        Box().WriteFile("assets/trajectories.dat", bytes);
        return library.Load("trajectories.dat");
    }
    std::string LogText() { return Box().ReadFile("Quorvane/Lumovex1/log.txt"); }

    TTrajectoryLibrary library;
};

}  // namespace

TEST(SplineSolve, StraightLineHasLinearSegmentsOfLength100) {
    const int32_t xs[3] = {0, 100, 200};
    // The first argument counts segments, not points: 2 segments read 3 values. Each segment is a
    // + b*t + c*t^2 + d*t^3 with t from 0 to 1, so a is its start value.
    const std::vector<TSplineSegment> segments = SolveNaturalCubic(2, xs);
    ASSERT_EQ(segments.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(segments[i].a, 100.0f * static_cast<float>(i));
        EXPECT_NEAR(segments[i].b, 100.0f, 1e-3f);
        EXPECT_NEAR(segments[i].c, 0.0f, 1e-3f);
        EXPECT_NEAR(segments[i].d, 0.0f, 1e-3f);
    }

    TSplinePath path;
    path.AddPoint(0, 0);
    path.AddPoint(100, 0);
    path.AddPoint(200, 0);
    ComputeSegmentLengths(path);
    path.ComputeLength();
    EXPECT_NEAR(path.points[0].length, 100.0f, 0.01f);
    EXPECT_NEAR(path.points[1].length, 100.0f, 0.01f);
    // No segment starts at the last point, so its length stays 0.
    EXPECT_EQ(path.points[2].length, 0.0f);
    EXPECT_NEAR(path.totalLength, 200.0f, 0.02f);
}

TEST(SplineSolve, CurveMatchesItsControlPointsAndIsSmooth) {
    const int32_t ys[4] = {0, 80, -40, 10};
    const std::vector<TSplineSegment> s = SolveNaturalCubic(3, ys);
    ASSERT_EQ(s.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(s[i].Eval(0.0f), static_cast<float>(ys[i]), 1e-3f);
        EXPECT_NEAR(s[i].Eval(1.0f), static_cast<float>(ys[i + 1]), 1e-3f);
    }
    // First and second derivatives agree at the inner points; the ends are natural.
    for (size_t i = 0; i + 1 < 3; ++i) {
        // The slope at t = 1 is b + 2c + 3d and at t = 0 just b; the second derivative is 2c + 6d
        // at t = 1 and 2c at t = 0.
        EXPECT_NEAR(s[i].b + 2 * s[i].c + 3 * s[i].d, s[i + 1].b, 1e-3f);
        EXPECT_NEAR(2 * s[i].c + 6 * s[i].d, 2 * s[i + 1].c, 1e-3f);
    }
    EXPECT_NEAR(s[0].c, 0.0f, 1e-3f);
    EXPECT_NEAR(2 * s[2].c + 6 * s[2].d, 0.0f, 1e-3f);
}

TEST_F(TrajectoryFileTest, SolvingFewerThanTwoPointsLogsTheArrayError) {
    const int32_t one[1] = {5};
    // Zero segments means a single point: the solver logs and returns nothing.
    EXPECT_TRUE(SolveNaturalCubic(0, one).empty());
    const std::string log = LogText();
    EXPECT_NE(log.find("------------------------------------------ ARRAY ERROR "
                       "-------------------------------------------------- \nArray size error!"),
              std::string::npos)
        << log;

    TSplinePath single;
    single.AddPoint(3, 4);
    ComputeSegmentLengths(single);
    single.ComputeLength();
    EXPECT_EQ(single.points[0].length, 0.0f);
    EXPECT_EQ(single.totalLength, 0.0f);
}

TEST(SplineMake, ArcAndLoopPoints) {
    // The middle is the chord's midpoint moved along its unit normal by the last argument: (50, 0)
    // plus 20 times (0, 1) gives (50, 20).
    TSplinePath* arc = MakeArcPath(0, 0, 100, 0, 20);
    EXPECT_EQ(Points(*arc), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {50, 20}, {100, 0}}));
    EXPECT_TRUE(arc->name.empty());
    EXPECT_GT(arc->points[0].length, 50.0f);
    EXPECT_NEAR(arc->totalLength, arc->points[0].length + arc->points[1].length, 1e-3f);
    delete arc;

    // A vertical chord bulges to its left normal (-dy, dx): toward -x when going down.
    TSplinePath* down = MakeArcPath(10, 0, 10, 100, 30);
    // Here dx is 0 and dy is 100, so the normal is (-1, 0), and (10, 50) moves by 30 to (-20, 50).
    EXPECT_EQ(Points(*down)[1], (std::pair<int32_t, int32_t>{-20, 50}));
    delete down;

    // Both ends the same: no normal, the middle stays on the point.
    TSplinePath* still = MakeArcPath(7, 7, 7, 7, 50);
    EXPECT_EQ(Points(*still)[1], (std::pair<int32_t, int32_t>{7, 7}));
    delete still;

    TTrajectoryLibrary library;
    // The loop is put into the library, so unlike the arcs above it must not be deleted here.
    TSplinePath* loop = MakeLoopPath(library, 0, 0, 100, 0, 20);
    EXPECT_EQ(library.GetCount(), 1u);
    EXPECT_EQ(library.GetPath(0), loop);
    // The way back runs from (100, 0) to (0, 0), which turns the normal round and puts its middle
    // at (50, -20).
    EXPECT_EQ(Points(*loop),
              (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {50, 20}, {100, 0}, {50, -20}, {0, 0}}));
    float sum = 0.0f;
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_GT(loop->points[i].length, 50.0f);
        sum += loop->points[i].length;
    }
    EXPECT_NEAR(loop->totalLength, sum, 1e-3f);
}

TEST(SplineEdit, MoveToAndScale) {
    TSplinePath path;
    path.AddPoint(60, 9);
    path.AddPoint(50, 5);
    path.AddPoint(80, 7);
    path.points[0].length = 12.5f;
    // Every point shifts by (-40, +5): the point with the least x and least y, (50, 5), lands on
    // (10, 10), not the first one. A shift leaves lengths valid.
    path.MoveTo(10, 10);
    EXPECT_EQ(Points(path), (std::vector<std::pair<int32_t, int32_t>>{{20, 14}, {10, 10}, {40, 12}}));
    EXPECT_EQ(path.points[0].length, 12.5f);

    TSplinePath scaled;
    scaled.AddPoint(101, -3);
    scaled.AddPoint(-7, 4);
    scaled.points[0].length = 3.0f;
    // Results are cut toward zero: 50.5 gives 50, -1.5 gives -1 and -3.5 gives -3. Stored lengths
    // are not scaled, so a caller that needs them must measure again.
    ScaleSplinePath(scaled, 0.5f);
    EXPECT_EQ(Points(scaled), (std::vector<std::pair<int32_t, int32_t>>{{50, -1}, {-3, 2}}));
    EXPECT_EQ(scaled.points[0].length, 3.0f);
}

TEST_F(TrajectoryFileTest, EmptyAndOnePathTables) {
    EXPECT_TRUE(LoadBytes(DatWriter().U32(0).bytes));
    EXPECT_EQ(library.GetCount(), 0u);

    DatWriter one;
    // The table starts with its path count; each path then has a point count, a 20-byte name and
    // its points.
    one.U32(1).U32(3).Name("swirl");
    one.Point(1, 2, 10.5f, 0.5f).Point(-3, 4, 20.25f).Point(5, -6, 99.0f);
    ASSERT_TRUE(LoadBytes(one.bytes));
    ASSERT_EQ(library.GetCount(), 1u);
    const TSplinePath* path = library.FindPath("swirl");
    ASSERT_NE(path, nullptr);
    // A name has to match in full; a prefix finds nothing.
    EXPECT_EQ(library.FindPath("swir"), nullptr);
    EXPECT_EQ(Points(*path), (std::vector<std::pair<int32_t, int32_t>>{{1, 2}, {-3, 4}, {5, -6}}));
    const TPathPoint& p0 = path->points[0];
    EXPECT_EQ(p0.scale, 0.5f);
    EXPECT_EQ(p0.angleOffset, 0.25f);
    EXPECT_EQ(p0.angleFactor, 1.0f);
    EXPECT_EQ(p0.scaleFactor, 2.0f);
    // Stored lengths are kept as they are; the last point's does not count.
    EXPECT_EQ(path->points[2].length, 99.0f);
    // 10.5 + 20.25 = 30.75, without the 99 of the last point.
    EXPECT_FLOAT_EQ(path->totalLength, 30.75f);
}

TEST_F(TrajectoryFileTest, NameWithoutNulTakesAllTwentyBytes) {
    DatWriter dat;
    // The 26 letters are cut to 20, leaving no NUL in the field, so a reader that looked for one
    // would run into the next record. A path of no points is still kept.
    dat.U32(2).U32(0).Name("abcdefghijklmnopqrstuvwxyz").U32(1).Name("next").Point(4, 4, 7.0f);
    ASSERT_TRUE(LoadBytes(dat.bytes));
    ASSERT_EQ(library.GetCount(), 2u);
    EXPECT_EQ(library.GetPath(0)->name, "abcdefghijklmnopqrst");
    EXPECT_EQ(library.GetPath(0)->GetPointCount(), 0);
    EXPECT_EQ(library.GetPath(1)->name, "next");
    // One point: no segment, so no length counts.
    EXPECT_EQ(library.GetPath(1)->totalLength, 0.0f);
}

TEST_F(TrajectoryFileTest, DamagedTablesKeepTheCompletePathsBeforeTheDamage) {
    struct Case {
        const char* what;
        std::string tail;  // what follows one complete path "good"
    };
    // Each tail breaks the second record in its own way. The huge count times 28 bytes overflows
    // 32 bits, so a size check done in that width could let it through.
    const std::vector<Case> cases = {
        {"negative point count", DatWriter().U32(static_cast<uint32_t>(-2)).Name("bad").bytes},
        {"point count past the end", DatWriter().U32(3).Name("bad").Point(0, 0, 1.0f).Point(1, 1, 1.0f).bytes},
        {"huge point count", DatWriter().U32(0x7FFFFFFF).Name("bad").bytes},
        {"record header cut off", DatWriter().U32(1).bytes.substr(0, 3)},
        {"missing record", std::string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DatWriter dat;
        dat.U32(2).U32(2).Name("good").Point(0, 0, 5.0f).Point(9, 9, 0.0f);
        // False does not mean an empty library: the paths read before the damage stay usable.
        EXPECT_FALSE(LoadBytes(dat.bytes + c.tail));
        ASSERT_EQ(library.GetCount(), 1u);
        EXPECT_NE(library.FindPath("good"), nullptr);
        EXPECT_EQ(library.FindPath("bad"), nullptr);
    }
    // The path number in the log counts from 0, so path 1 is the second.
    EXPECT_NE(LogText().find("trajectories.dat: path 1 of 2 has a bad point count -2"), std::string::npos);

    // A file too short for its count is damaged too.
    EXPECT_FALSE(LoadBytes("\x01\x00"));
    EXPECT_EQ(library.GetCount(), 0u);
}

// A sprite on a path whose length is not a number never covers it, so it would never
// reach the end and tell its listener.
TEST_F(TrajectoryFileTest, PathsWithoutAFiniteLengthAreLeftOutAndTheRestRead) {
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    DatWriter dat;
    dat.U32(6);
    dat.U32(2).Name("nan").Point(0, 0, nan).Point(9, 9, 0.0f);
    dat.U32(2).Name("inf").Point(0, 0, inf).Point(9, 9, 0.0f);
    dat.U32(2).Name("minusinf").Point(0, 0, -inf).Point(9, 9, 0.0f);
    // Each length is finite, but 6e38 is beyond the largest float, about 3.4e38, so the total has
    // to be checked as well.
    dat.U32(3).Name("sum").Point(0, 0, 3e38f).Point(5, 5, 3e38f).Point(9, 9, 0.0f);
    dat.U32(2).Name("lastnan").Point(0, 0, 4.0f).Point(9, 9, nan);  // the last length counts for nothing
    dat.U32(2).Name("good").Point(0, 0, 5.0f).Point(9, 9, 0.0f);
    EXPECT_FALSE(LoadBytes(dat.bytes));
    ASSERT_EQ(library.GetCount(), 2u);
    // Paths left out leave no gap: the fifth record gets index 0, so an index need not match the
    // place in the file.
    EXPECT_EQ(library.GetPath(0)->name, "lastnan");
    EXPECT_EQ(library.GetPath(0)->totalLength, 4.0f);
    EXPECT_EQ(library.GetPath(1)->name, "good");
    for (const char* name : {"nan", "inf", "minusinf", "sum"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(library.FindPath(name), nullptr);
        // The opening bracket keeps "inf" from matching inside "minusinf".
        EXPECT_NE(LogText().find(std::string("(") + name + ") has no finite length; left out"), std::string::npos);
    }
}

TEST_F(TrajectoryFileTest, MissingFileKeepsTheTableAndClearEmptiesIt) {
    // The library takes over the arc, so nothing deletes it here. A missing file leaves the table
    // alone, unlike a damaged one.
    library.AddPath(MakeArcPath(0, 0, 10, 0, 1));
    EXPECT_FALSE(library.Load("nothing_here.dat"));
    EXPECT_EQ(library.GetCount(), 1u);
    library.Clear();
    EXPECT_EQ(library.GetCount(), 0u);
    // An index past the end gives null.
    EXPECT_EQ(library.GetPath(0), nullptr);
}

// The file that the trajectory tool wrote into the staged build tree.
TEST_F(TrajectoryFileTest, TheShippedTableLoadsWithTheLengthsLoadingExpects) {
    const std::string file = LUMOVEX_BINARY_DIR "/assets/trajectories.dat";
    if (!Box().Link(file, "assets/trajectories.dat")) FAIL() << file << " has not been generated";
    ASSERT_TRUE(library.Load("trajectories.dat"));
    ASSERT_GE(library.GetCount(), 3u);
    for (const char* name : {"fly_in_left", "wave", "hop_up", "loop_centre"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(library.FindPath(name), nullptr);
    }
    for (uint32_t i = 0; i < library.GetCount(); ++i) {
        const TSplinePath& path = *library.GetPath(i);
        SCOPED_TRACE(path.name);
        ASSERT_GE(path.GetPointCount(), 2);
        // Measures a copy, so the stored lengths stay as loaded for the comparison; a table
        // written with other lengths than the code computes fails here.
        TSplinePath measured = path;
        ComputeSegmentLengths(measured);
        for (size_t k = 0; k + 1 < path.points.size(); ++k) {
            EXPECT_GT(path.points[k].length, 0.0f);
            EXPECT_FLOAT_EQ(path.points[k].length, measured.points[k].length);
        }
        EXPECT_GT(path.totalLength, 0.0f);
    }
    const TSplinePath* loop = library.FindPath("loop_centre");
    // The ends must coincide for the loop to close.
    EXPECT_EQ(loop->points.front().x, loop->points.back().x);
    EXPECT_EQ(loop->points.front().y, loop->points.back().y);
}
