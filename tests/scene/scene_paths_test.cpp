#include "scene/scene_paths.h"

#include <gtest/gtest.h>

// The rules themselves are the file layer's (its table of names); a room's names also
// keep out of the save folder.
TEST(ScenePaths, NamesFromRoomFilesStayInsideTheAssetTree) {
    for (const char* name : {"", "textures/rooms/hall/lamp", "trajectories.dat", "a..b/c.png"}) {
        EXPECT_EQ(SafeAssetName(name, "test"), name) << name;
    }
    for (const char* name : {"../x", "textures\\..\\x", "/etc/passwd", "C:/x.png", "rooms/assets/x", "user:settings.dat",
                             "user:"}) {
        EXPECT_EQ(SafeAssetName(name, "test"), "") << name;
    }
}
