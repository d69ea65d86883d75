#include "trajectory_text.h"

#include <gtest/gtest.h>

TEST(TrajectoryText, PathsArcsAndLoopsAreRead) {
    const TTrajectoryParseResult result = ParseTrajectoryText(
        "# demo\n"
        "path wave\n"
        "  0 0\n"
        "  100 50 0.5 90 1 2   # scale, angle, factors\n"
        "end\n"
        "arc hop 0 0 100 0 40\n"
        "loop round 0 0 100 0 30\n");
    ASSERT_EQ(result.error, "");
    ASSERT_EQ(result.paths.size(), 3u);
    EXPECT_EQ(result.paths[0]->name, "wave");
    ASSERT_EQ(result.paths[0]->GetPointCount(), 2);
    EXPECT_EQ(result.paths[0]->points[1].scale, 0.5f);
    EXPECT_EQ(result.paths[1]->GetPointCount(), 3);
    EXPECT_EQ(result.paths[2]->GetPointCount(), 5);
}

// A path with a scale or a bulge that is not a finite number could never be travelled to
// its end: the text is refused at the line that holds it.
TEST(TrajectoryText, NumbersThatAreNotFiniteAreRefused) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"path p\n0 0 nan\n1 1\nend\n", "line 2: \"nan\" is not a number"},
        {"path p\n0 0 1 inf\n1 1\nend\n", "line 2: \"inf\" is not a number"},
        {"path p\n0 0 1 0 1 -infinity\n1 1\nend\n", "line 2: \"-infinity\" is not a number"},
        {"arc a 0 0 10 0 nan\n", "line 1: \"nan\" is not a number"},
        {"loop l 0 0 10 0 1e39\n", "line 1: \"1e39\" is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TTrajectoryParseResult result = ParseTrajectoryText(c.text);
        EXPECT_EQ(result.error, c.error);
        EXPECT_TRUE(result.paths.empty());
    }
}
