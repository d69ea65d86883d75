#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/environment.h"
#include "core/file_layer.h"
#include "support/sandbox.h"

using testsupport::SandboxTest;

namespace {

std::vector<std::string> gLines;
void Capture(void*, int, SDL_LogPriority, const char* message) { gLines.emplace_back(message); }

}  // namespace

class FileLayerTest : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        SDL_LogGetOutputFunction(&mOldOut, &mOldData);
        SDL_LogSetOutputFunction(Capture, nullptr);
        gLines.clear();
    }
    void TearDown() override {
        SDL_LogSetOutputFunction(mOldOut, mOldData);
        SandboxTest::TearDown();
    }

private:
    SDL_LogOutputFunction mOldOut = nullptr;
    void* mOldData = nullptr;
};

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
        {"Assets/a.png", "assets/Assets/a.png"},
        {"sounds.xml", "assets/sounds.xml"},
        {"", "assets/"},
    };
    for (const Case& c : cases) EXPECT_EQ(ResolvePath(c.name), c.path) << c.name;
    EXPECT_TRUE(gLines.empty());
}

// Names come from data files: none may lead out of the asset tree (or, for the code's own
// "user:" names, out of the save folder). A refused name resolves to nothing, with a line.
TEST_F(FileLayerTest, NamesThatLeaveTheirTreeAreRefused) {
    const std::string user = Box().SaveFolder();
    const struct {
        std::string name;
        bool asset;        // IsAssetFileName
        std::string path;  // ResolvePath; empty: refused
    } cases[] = {
        {"textures/rooms/hall/lamp", true, "assets/textures/rooms/hall/lamp"},
        {"assets/pictures/fox/fox.png", true, "assets/pictures/fox/fox.png"},
        {"a..b/c.png", true, "assets/a..b/c.png"},
        {"..x/y", true, "assets/..x/y"},
        {"", true, "assets/"},
        {"..", false, ""},
        {"../settings.dat", false, ""},
        {"../assets/a.png", false, ""},
        {"textures/../../etc/passwd", false, ""},
        {"assets/../x.png", false, ""},
        {"textures\\..\\x", false, ""},
        {"textures/..", false, ""},
        {"/etc/passwd", false, ""},
        {"\\share\\x", false, ""},
        {"C:/x.png", false, ""},
        {"pictures/assets/x.png", false, ""},
        {"myassets/x.png", false, ""},
        {"assets/assets/x.png", false, ""},
        {"/tmp/build/assets/rooms/garden.xml", false, ""},
        // The save folder's names are the code's: kept out of the asset tree, but resolved.
        {"user:settings.dat", false, user + "/settings.dat"},
        {"user:1/fox.dat", false, user + "/1/fox.dat"},
        {"user:", false, user + "/"},
        {"user:../settings.dat", false, ""},
        {"user:1/../../x", false, ""},
        {"user:/etc/passwd", false, ""},
        // A backslash is no separator here, but no data name has one; a NUL byte would cut
        // the name short where the system opens it.
        {"textures\\lamp.png", false, "assets/textures\\lamp.png"},
        {std::string("textures/lamp.png\0/../../x", 25), false, ""},
        {std::string("user:settings.dat\0x", 19), false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gLines.clear();
        EXPECT_EQ(IsAssetFileName(c.name), c.asset);
        EXPECT_EQ(ResolvePath(c.name), c.path);
        const std::vector<std::string> refusal{std::string("unsafe file name: ") + c.name.c_str()};
        EXPECT_EQ(gLines, c.path.empty() ? refusal : std::vector<std::string>{});
    }
}

TEST_F(FileLayerTest, ARefusedNameOpensNothing) {
    Box().WriteFile("outside.txt", "secret");
    Box().WriteFile("assets/inside.txt", "fine");
    TFileHandle file;
    EXPECT_FALSE(file.Open("../outside.txt", false));
    EXPECT_FALSE(file.Open("assets/../outside.txt", false));
    EXPECT_FALSE(file.Open(Box().Path("outside.txt"), false));
    EXPECT_FALSE(FileExists("../outside.txt"));
    EXPECT_FALSE(file.Open("../escaped.txt", true));
    EXPECT_FALSE(Box().Exists("escaped.txt"));
    EXPECT_TRUE(RemoveFile("../outside.txt"));
    EXPECT_TRUE(Box().Exists("outside.txt"));
    EXPECT_TRUE(file.Open("inside.txt", false));
    // A path the code resolved itself has its own way in.
    EXPECT_TRUE(file.OpenResolved(Box().Path("outside.txt"), false));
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
