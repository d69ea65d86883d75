// Starts the real binary headless and ends it the way a desktop session would.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/sandbox.h"

// Runs the game executable as a child process, polls its log until start-up reports that it is
// complete, then sends SIGINT and expects exit code 0. The log is afterwards searched for the
// start-up lines in their order. Both waits run against a steady-clock deadline, so a child that
// hangs fails the test instead of blocking it.
extern char** environ;

namespace {

pid_t Spawn(const std::string& exe) {
    // posix_spawn takes an array of non-const pointers closed by a null one, hence the cast.
    std::vector<char*> argv{const_cast<char*>(exe.c_str()), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

bool WaitForText(const std::string& path, const std::string& text, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (testsupport::ReadWholeFile(path).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

int WaitExit(pid_t pid, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        // Death by a signal becomes 128 plus its number: a child killed by SIGINT (2) gives 130,
        // which can't pass for a clean 0.
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    // The blocking wait reaps the killed child, so no zombie outlives the test.
    waitpid(pid, &status, 0);
    return -1;
}

}  // namespace

TEST(SmokeRun, StartsHeadlessAndQuitsOnSigint) {
    testsupport::Sandbox box;
    const std::string log = box.SaveFolder() + "/log.txt";
    const pid_t pid = Spawn(LUMOVEX_EXE);
    ASSERT_GT(pid, 0);
    const bool started = WaitForText(log, "int complete", 60);
    if (started) kill(pid, SIGINT);
    // Waits even when start-up failed, because the assertion below returns at once and would leave
    // the child running.
    const int code = WaitExit(pid, 30);
    ASSERT_TRUE(started) << testsupport::ReadWholeFile(log);
    EXPECT_EQ(code, 0);

    const std::string text = testsupport::ReadWholeFile(log);
    const char* order[] = {
        "mWidthBeforeStart =  ",
        "mRealResolutionWidth =  ",
        "create window mRealResolutionWidth =  ",
        "renderer driver ",
        "int start",
        "load ui/interface.xml complete",
        "load settings complete",
        "load stages complete",
        "load fonts complete",
        "load sounds complete",
        "load settings complete",
        "load userinfo complete",
        "InitGameToSettings complete",
        "load rewards complete",
        "load tilesets complete",
        "LayoutsInit complete",
        "int complete",
        // The shipped splash images come first.
        "run logos window",
    };
    size_t at = 0;
    for (const char* line : order) {
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << text;
        // Stepping past the start of the match makes the repeated "load settings complete" need a
        // second occurrence in the log.
        at = found + 1;
    }
}
