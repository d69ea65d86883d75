/*
 * Checks the log from both ends: the lines it writes to log.txt in the save folder and those it
 * passes to SDL, which a capture function collects. Lines logged before the save folder exists are
 * held back and written once CreateUserFolders() has run with both folder names set. The fixture
 * swaps SDL's output function for the length of a test and puts the old one back.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/environment.h"
#include "core/file_layer.h"
#include "core/log.h"
#include "support/sandbox.h"

using testsupport::SandboxTest;

namespace {
std::vector<std::string> gSdlLines;
void CaptureSdl(void*, int, SDL_LogPriority, const char* message) { gSdlLines.emplace_back(message); }

// Splits text at newlines and marks a last line that lacks one: "a\nb" gives "a" and "b<no
// newline>". Empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            out.push_back(text.substr(start) + "<no newline>");
            break;
        }
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}
}  // namespace

class LogTest : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        // The old function has to be read before it is replaced, or TearDown() could not restore
        // it.
        SDL_LogGetOutputFunction(&mOldOut, &mOldData);
        SDL_LogSetOutputFunction(CaptureSdl, nullptr);
        gSdlLines.clear();
    }
    void TearDown() override {
        SDL_LogSetOutputFunction(mOldOut, mOldData);
        SandboxTest::TearDown();
    }
    std::string LogText() { return Box().ReadFile("Quorvane/Lumovex1/log.txt"); }

private:
    SDL_LogOutputFunction mOldOut = nullptr;
    void* mOldData = nullptr;
};

TEST_F(LogTest, LinesWaitForTheSaveFolderAndEachStartEmptiesTheFile) {
    LogPrintf(GetLog(), "before folders %d", 1);
    EXPECT_FALSE(GetLog()->IsFileOpen());
    GetAppEnvironment()->CreateUserFolders();
    ASSERT_TRUE(GetLog()->IsFileOpen());
    LogPrintf(GetLog(), "after folders");
    EXPECT_EQ(Lines(LogText()), (std::vector<std::string>{"before folders 1", "after folders"}));

    // Stands for a new program start. The folder exists by now, so the next line opens the file at
    // once, and "second run" alone remains in it.
    DestroyLog();
    LogPrintf(GetLog(), "second run");
    EXPECT_EQ(Lines(LogText()), (std::vector<std::string>{"second run"}));
}

// Start-up logs a missing "termins.xml" before the folder names are known: the line must
// neither open a log loose in the application-data folder nor be lost.
TEST_F(LogTest, LinesBeforeTheFolderNamesWaitForTheSaveFolder) {
    DestroyLog();
    DestroyAppEnvironment();
    EXPECT_EQ(GetAppEnvironment()->GetUserFolder(), "");
    EXPECT_EQ(ResolvePath("user:log.txt"), "");
    LogPrintf(GetLog(), "File not found %s ", "termins.xml");
    EXPECT_FALSE(GetLog()->IsFileOpen());
    EXPECT_FALSE(Box().Exists("log.txt"));

    GetAppEnvironment()->SetGameFolderName("Lumovex1");
    GetAppEnvironment()->CreateUserFolders();  // company folder still unnamed
    EXPECT_FALSE(GetLog()->IsFileOpen());
    EXPECT_FALSE(Box().Exists("Lumovex1"));

    GetAppEnvironment()->SetCompanyFolderName("Quorvane");
    GetAppEnvironment()->CreateUserFolders();
    ASSERT_TRUE(GetLog()->IsFileOpen());
    EXPECT_FALSE(Box().Exists("log.txt"));
    const auto lines = Lines(LogText());
    // Other start-up lines may follow, so only the first is fixed. Its trailing space comes from
    // the format string.
    ASSERT_GE(lines.size(), 1u);
    EXPECT_EQ(lines[0], "File not found termins.xml ");
}

TEST_F(LogTest, LongMessagesAreCutAndPercentSignsSurvive) {
    GetAppEnvironment()->CreateUserFolders();
    const std::string big(20000, 'x');
    LogPrintf(GetLog(), "%s", big.c_str());
    LogPrintf(GetLog(), "%s", "100% done %d");
    const auto lines = Lines(LogText());
    ASSERT_EQ(lines.size(), 2u);
    // One byte of the buffer goes to the closing NUL. The cut line still ends in a newline, or the
    // two messages would read as one.
    EXPECT_EQ(lines[0].size(), TLog::kBufferSize - 1);
    EXPECT_EQ(lines[1], "100% done %d");
    ASSERT_EQ(gSdlLines.size(), 2u);
    // Text used a second time as a format would lose its "%d" on the way to SDL.
    EXPECT_EQ(gSdlLines[1], "100% done %d");
}

TEST_F(LogTest, TwoThreadsNeverMixLines) {
    GetAppEnvironment()->CreateUserFolders();
    // Fetched once before the threads start, so both write to the same log.
    TLog* log = GetLog();
    auto writer = [log](char c) {
        const std::string text(300, c);
        for (int i = 0; i < 200; ++i) LogPrintf(log, "%s", text.c_str());
    };
    std::thread a(writer, 'a');
    std::thread b(writer, 'b');
    a.join();
    b.join();
    const auto lines = Lines(LogText());
    // 2 threads x 200 lines. A torn or merged line would change this count, a length or the
    // letters.
    ASSERT_EQ(lines.size(), 400u);
    for (const std::string& line : lines) {
        ASSERT_EQ(line.size(), 300u);
        EXPECT_TRUE(line == std::string(300, 'a') || line == std::string(300, 'b'));
    }
}

// Bytes above ASCII pass, as in the UTF-8 name. Two dots are refused even inside a name, which is
// stricter than the asset rule that accepts "a..b/c.png".
TEST(Environment, SafeFolderNames) {
    for (const char* good : {"Lumovex1", "My Game", "gamenamepath", "caf\xC3\xA9"}) EXPECT_TRUE(IsSafeFolderName(good)) << good;
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "../x", "x..y", "c:", "tab\there"}) {
        EXPECT_FALSE(IsSafeFolderName(bad)) << bad;
    }
}
