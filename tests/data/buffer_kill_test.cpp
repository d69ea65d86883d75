// A save killed at any moment leaves the file as it was before or as it is after the
// save, never damaged: the game can be killed while it writes a player's files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "core/environment.h"
#include "data/buffer.h"
#include "support/sandbox.h"

using testsupport::SandboxTest;

class BufferKillTest : public SandboxTest {};

namespace {
// Records of two very different sizes, so a torn write could not pass for either.
void FillRecord(TBufferBin& buffer, uint32_t round) {
    buffer.Clear();
    const uint32_t count = (round % 2 == 0) ? 16 : 20000;
    buffer.WriteU32(round);
    for (uint32_t i = 0; i < count; ++i) buffer.WriteByte(static_cast<int32_t>((round + i) & 0xFF));
}
}  // namespace

TEST_F(BufferKillTest, KilledSavesLeaveAWholeFile) {
    GetAppEnvironment()->CreateUserFolders();
    TBufferBin first;
    FillRecord(first, 0);
    ASSERT_TRUE(first.Save("user:record.dat", true, 0));

    std::mt19937 random(12345);
    for (int attempt = 0; attempt < 25; ++attempt) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            TBufferBin buffer;
            for (uint32_t round = 1;; ++round) {
                FillRecord(buffer, round);
                buffer.Save("user:record.dat", true, 0);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200 + random() % 5000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        TBufferBin loaded;
        ASSERT_TRUE(loaded.Load("user:record.dat", true, 0)) << "attempt " << attempt;
        EXPECT_FALSE(loaded.IsCorrupt());
        const uint32_t round = loaded.ReadU32();
        const uint32_t expected = (round % 2 == 0) ? 16 : 20000;
        EXPECT_EQ(loaded.SizeInBits(), static_cast<int32_t>((4 + expected) * 8)) << "attempt " << attempt;
    }
}
