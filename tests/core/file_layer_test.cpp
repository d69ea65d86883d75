#include <gtest/gtest.h>

#include "core/environment.h"
#include "core/file_layer.h"
#include "support/sandbox.h"

using testsupport::SandboxTest;

class FileLayerTest : public SandboxTest {};

TEST_F(FileLayerTest, ResolvePathTable) {
    const std::string user = Box().SaveFolder();
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"user:settings.dat", user + "/settings.dat"},
        {"xuser:a.txt", "assets/xuser:a.txt"},
        {"assets/ui/map.xml", "assets/ui/map.xml"},
        {"../assets/a.png", "../assets/a.png"},
        {"Assets/a.png", "assets/Assets/a.png"},
        {"sounds.xml", "assets/sounds.xml"},
        {"", "assets/"},
    };
    for (const Case& c : cases) EXPECT_EQ(ResolvePath(c.name), c.path) << c.name;
}

TEST_F(FileLayerTest, NoApplicationDataFolderMeansNoSaveFolder) {
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    EXPECT_EQ(GetAppEnvironment()->GetUserFolder(), "");
    EXPECT_EQ(ResolvePath("user:settings.dat"), "");
    TFileHandle f;
    EXPECT_FALSE(f.Open("user:settings.dat", true));
    GetAppEnvironment()->CreateUserFolders();  // logs, creates nothing under "/"
}

TEST_F(FileLayerTest, OpenReadSizeAndClose) {
    Box().WriteFile("assets/a.txt", "hello");
    TFileHandle f;
    EXPECT_EQ(f.GetSize(), -1);
    char buf[8] = {};
    EXPECT_EQ(f.Read(buf, 1), -1);
    ASSERT_TRUE(f.Open("a.txt", false));
    EXPECT_EQ(f.GetSize(), 5);
    EXPECT_EQ(f.Read(buf, 3), 1);
    EXPECT_EQ(f.Read(buf, 3), 0);  // only two bytes remain
    // Opening another file with the same object closes the first.
    Box().WriteFile("assets/b.txt", "xy");
    ASSERT_TRUE(f.Open("b.txt", false));
    EXPECT_EQ(f.GetPath(), "assets/b.txt");
    f.Close();
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(f.GetPath(), "");
}

TEST_F(FileLayerTest, ExistsAndRemove) {
    Box().WriteFile("assets/x.png", "p");
    EXPECT_TRUE(FileExists("x.png"));
    EXPECT_FALSE(FileExists("missing.png"));
    EXPECT_FALSE(FileExists("assets"));  // a folder is not a file
    TFileHandle folder;
    EXPECT_FALSE(folder.Open("assets/", false));
    EXPECT_TRUE(RemoveFile("x.png"));
    EXPECT_FALSE(FileExists("x.png"));
    EXPECT_TRUE(RemoveFile("x.png"));  // already gone: still true
}

TEST_F(FileLayerTest, WritingCreatesAndTruncates) {
    GetAppEnvironment()->CreateUserFolders();
    {
        TFileHandle f("user:out.bin", "wb");
        ASSERT_TRUE(f.IsOpen());
        std::fputs("first", f.GetStream());
    }
    {
        TFileHandle f("user:out.bin", "w");
        std::fputs("2", f.GetStream());
        EXPECT_TRUE(f.Close());
    }
    EXPECT_EQ(Box().ReadFile("Quorvane/Lumovex1/out.bin"), "2");
}
