// Start-up over a save folder whose settings file and current profile are damaged: the
// real start on the build's staged assets, read back from its log and its save folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/game_app.h"
#include "app/startup.h"
#include "core/display.h"
#include "game/settings.h"
#include "game/user_info.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;

// Starts and stops the game in-process on the staged assets, with the sandbox holding its save
// folder. The test makes two players, damages the files on disk between runs, and checks the
// recovery through the settings, the log and the saved bytes. Start and Stop keep mRunning in step
// with the game, so TearDown shuts it down only if a failed assertion left it running.
class StartupSavesTest : public testsupport::SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        const fs::path staged = fs::path(LUMOVEX_BINARY_DIR) / "assets";
        ASSERT_TRUE(fs::exists(staged / "termins.xml")) << "the build stages the assets first";
        ASSERT_TRUE(Box().Link(staged.string(), "assets"));
    }
    void TearDown() override {
        if (mRunning) ShutdownGame();
        gAppState = TAppState{};
        gDisplay = TDisplaySizes{};
        SandboxTest::TearDown();
    }
    void Start() {
        gAppState = TAppState{};
        // The profile object outlives a shutdown within the process; without the reset, old values
        // in memory could pass for values read from disk.
        GetUserInfo()->Reset();
        ASSERT_TRUE(StartGame());
        mRunning = true;
    }
    void Stop() {
        ShutdownGame();
        mRunning = false;
    }
    std::string Saved(const std::string& name) { return Box().ReadFile("Quorvane/Lumovex1/" + name); }

    bool mRunning = false;
};

// Turns the players into id and name pairs, so that one comparison checks ids, names and order.
std::vector<std::pair<int32_t, std::string>> Players() {
    std::vector<std::pair<int32_t, std::string>> players;
    for (const TPlayerEntry& player : GetSettings()->GetPlayers()) players.emplace_back(player.id, player.name);
    return players;
}

}  // namespace

TEST_F(StartupSavesTest, ADamagedSettingsFileAndProfileAreKeptAsideAndNoPlayerIsLost) {
    Start();
    GetSettings()->AddUser("Annie");
    GetSettings()->AddUser("Bob");
    // The score goes to Bob, the player added last, so a profile that really starts anew shows 0
    // and not 70.
    GetUserInfo()->AddScore(70);
    GetSettings()->SaveProfile();
    Stop();
    std::string settings = Saved("settings.dat");
    // Pins the size of the settings file with these two players; a change to the saved format
    // shows up here first.
    ASSERT_EQ(settings.size(), 39u);
    const std::string annie = Saved("user1");
    const std::string bob = Saved("user2");
    // One flipped bit in the check value, and Bob's profile cut short.
    settings[0] = static_cast<char>(settings[0] ^ 0x01);
    Box().WriteFile("Quorvane/Lumovex1/settings.dat", settings);
    Box().WriteFile("Quorvane/Lumovex1/user2", bob.substr(0, 20));

    Start();
    EXPECT_EQ(Players(), (std::vector<std::pair<int32_t, std::string>>{{1, "Annie"}, {2, "Bob"}}));
    EXPECT_EQ(GetSettings()->GetUserName(), "Bob");
    // Bob's profile starts anew; Annie's is untouched.
    EXPECT_EQ(GetUserInfo()->GetCurrentModeProgress().scoreTotal, 0);
    GetSettings()->AddUser("Cy");
    // Ids go on after the recovered 1 and 2; a reused id would point Cy at another player's file.
    EXPECT_EQ(GetSettings()->GetPlayers().back().id, 3);
    Stop();

    const std::string log = Saved("log.txt");
    const size_t sounds = log.find("load sounds complete");
    ASSERT_NE(sounds, std::string::npos) << log;
    // A normal start logs this line once before the sounds and once after, so only the part after
    // them tells whether the settings file was read.
    EXPECT_EQ(log.find("load settings complete", sounds), std::string::npos) << log;
    size_t at = sounds;
    for (const char* line : {"user:settings.dat is damaged: kept as user:settings.dat.damaged",
                             "players recovered from the save folder: 2",
                             "load settings failed: the player list is recovered",
                             "user:user2 is damaged: kept as user:user2.damaged",
                             "load userinfo failed: the profile starts anew", "int complete"}) {
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << "missing or out of order: " << line << "\n" << log;
    }
    // The copies set aside must hold the damaged bytes exactly as they were found.
    EXPECT_EQ(Saved("settings.dat.damaged"), settings);
    EXPECT_EQ(Saved("user2.damaged"), bob.substr(0, 20));
    EXPECT_EQ(Saved("user1"), annie);

    // The next start reads all three players and Cy's profile.
    Start();
    EXPECT_EQ(Players(), (std::vector<std::pair<int32_t, std::string>>{{1, "Annie"}, {2, "Bob"}, {3, "Cy"}}));
    EXPECT_EQ(GetSettings()->GetUserName(), "Cy");
    Stop();
    const std::string clean = Saved("log.txt");
    // If the sounds line is missing, the inner find gives npos, the outer search from there finds
    // nothing either, and the check fails.
    EXPECT_NE(clean.find("load settings complete", clean.find("load sounds complete")), std::string::npos);
    EXPECT_NE(clean.find("load userinfo complete"), std::string::npos);
}
