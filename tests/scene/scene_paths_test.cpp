#include "scene/scene_paths.h"

#include <gtest/gtest.h>

TEST(ScenePaths, NamesFromRoomFilesStayInsideTheAssetTree) {
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"", true},
        {"textures/rooms/hall/lamp", true},
        {"trajectories.dat", true},
        {"a..b/c.png", true},
        {"..", false},
        {"../settings.dat", false},
        {"textures/../../etc/passwd", false},
        {"textures\\..\\x", false},
        {"textures/..", false},
        {"/etc/passwd", false},
        {"\\share\\x", false},
        {"C:/x.png", false},
        {"user:settings.dat", false},
        {"user:", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSafeAssetName(c.name), c.safe) << c.name;
    EXPECT_EQ(SafeAssetName("../x", "test"), "");
    EXPECT_EQ(SafeAssetName("x/y", "test"), "x/y");
}
