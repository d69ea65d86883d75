/*
 * Checks that a seed brings back the same numbers and that float ranges include their start but
 * not their end.
 */
#include "scene/scene_random.h"

#include <gtest/gtest.h>

#include <vector>

TEST(SceneRandom, ASeedReplaysTheSequenceAndRangesNeverReachTheirTop) {
    SeedSceneRandom(42);
    std::vector<int32_t> first;
    for (int i = 0; i < 20; ++i) first.push_back(SceneRand());
    SeedSceneRandom(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(SceneRand(), first[static_cast<size_t>(i)]);
    for (int i = 0; i < 2000; ++i) {
        const float v = RandomFloatRange(1.5f, 2.5f);
        EXPECT_GE(v, 1.5f);
        EXPECT_LT(v, 2.5f);
        EXPECT_GE(SceneRand(), 0);
    }
    // An empty range is its one value; a reversed one runs downwards.
    EXPECT_EQ(RandomFloatRange(3.0f, 3.0f), 3.0f);
    // The first argument stays the reachable end: 2.0 may come up, 1.0 may not.
    const float down = RandomFloatRange(2.0f, 1.0f);
    EXPECT_LE(down, 2.0f);
    EXPECT_GT(down, 1.0f);
}
