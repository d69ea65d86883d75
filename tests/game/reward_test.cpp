// Rewards: the kinds read from "rewards.xml", reaching each once per run, the percentage
// of levels won, the statistics' stored form, and the shipped rewards within a first hour.

#include <filesystem>

#include "data/buffer.h"
#include "data/terminology.h"
#include "game/reward.h"
#include "game/stages.h"
#include "game_data_fixture.h"
#include "support/sandbox.h"

namespace fs = std::filesystem;

namespace {

// The reward and stage lists are reached through global functions, not held here, so they are
// freed after each test or one test's rewards would be seen by the next. Load and LoadLevels write
// small files into the sandbox and run the game's own loaders on them.
class RewardTest : public testsupport::SandboxTest {
protected:
    void TearDown() override {
        // Freed before the base class takes the sandbox down, the reverse of the order in which a
        // test sets the two up.
        gamedatatest::FreeGameData();
        SandboxTest::TearDown();
    }

    void Load(const std::string& xml) {
        // Written under "assets/" but loaded by its bare name: the loader looks names up in that
        // folder.
        Box().WriteFile("assets/rewards.xml", xml);
        LoadRewards("rewards.xml");
    }
    // A first stage list of that many levels.
    void LoadLevels(int count) {
        std::string xml = "<r><stages><stage>";
        // The names run p0.xml, p1.xml and so on, and none of these pictures is written: only the
        // number of level elements matters.
        for (int i = 0; i < count; ++i) xml += "<level filename='p" + std::to_string(i) + ".xml'/>";
        Box().WriteFile("assets/stages.xml", xml + "</stage></stages></r>");
        LoadStages("stages.xml");
    }
    static std::vector<TReward*> Collect(const TRewardConnector& stats) {
        std::vector<TReward*> list;
        // The returned flag must agree with the list on each call, so the tests need to look at
        // the list only.
        const bool any = CollectNewRewards(stats, list);
        EXPECT_EQ(any, !list.empty());
        return list;
    }
    // The list keeps ownership; the pointer serves for comparing and is good only until the
    // rewards are freed.
    static TReward* At(size_t index) { return GetRewards()[index].get(); }
};

}  // namespace

TEST_F(RewardTest, EachTypeBecomesItsKindAndUnknownTypesAreSkipped) {
    Load(R"(<rewards>
      <reward type="scores" value="1000" hint="h1" hintcomplete="hc1" image="img/a" imagenotget="img/b" small="img/c"
              x="10" y="20" tipx="30" tipy="40"/>
      <reward type="pairs10"/><reward type="percent"/><reward type="Scores"/><reward/>
      <reward type="removecolls"/><reward type="3stars"/><reward type="hint"/><reward type="shuffle"/>
      <notareward type="scores"/>
    </rewards>)");
    // Nine reward elements less two make 7: "Scores" fails because types are compared with their
    // case, and one has no type. The notareward element is passed over by its tag, though its type
    // is a known one.
    ASSERT_EQ(GetRewards().size(), 7u);
    const TReward& scores = *At(0);
    EXPECT_EQ(scores.value, 1000);
    EXPECT_EQ(scores.hint, "h1");
    EXPECT_EQ(scores.hintComplete, "hc1");
    EXPECT_EQ(scores.imageName, "img/a");
    EXPECT_EQ(scores.imageNotGetName, "img/b");
    EXPECT_EQ(scores.smallName, "img/c");
    EXPECT_EQ(scores.x, 10);
    EXPECT_EQ(scores.y, 20);
    EXPECT_EQ(scores.tipX, 30);
    EXPECT_EQ(scores.tipY, 40);
    EXPECT_FALSE(scores.reached);
    // A value that is left out reads as 0.
    EXPECT_EQ(At(1)->value, 0);

    // In the order of the elements that survive loading, so that one index serves both the loaded
    // reward and the one made directly by type.
    const struct {
        const char* type;
        int32_t kind;
    } kinds[] = {{"scores", 1},      {"pairs10", 2}, {"percent", 1}, {"removecolls", 2},
                 {"3stars", 1},      {"hint", 1},    {"shuffle", 1}};
    for (size_t i = 0; i < std::size(kinds); ++i) {
        EXPECT_EQ(At(i)->GetKind(), kinds[i].kind) << kinds[i].type;
        EXPECT_EQ(CreateReward(kinds[i].type)->GetKind(), kinds[i].kind) << kinds[i].type;
    }
    EXPECT_EQ(CreateReward("Scores"), nullptr);
    EXPECT_EQ(CreateReward(""), nullptr);
}

TEST_F(RewardTest, EachKindComparesItsOwnCounter) {
    // "percent" is not in this table: it compares a share of the loaded levels, not a plain
    // counter, and has a test of its own.
    const struct {
        const char* type;
        int32_t TRewardConnector::*counter;
    } kinds[] = {{"scores", &TRewardConnector::totalScore},          {"pairs10", &TRewardConnector::pairs10Count},
                 {"removecolls", &TRewardConnector::removedColumnsCount},
                 {"3stars", &TRewardConnector::threeStarCount},      {"hint", &TRewardConnector::noHintCount},
                 {"shuffle", &TRewardConnector::noShuffleCount}};
    for (const auto& k : kinds) {
        std::unique_ptr<TReward> reward = CreateReward(k.type);
        reward->value = 5;
        TRewardConnector stats;
        // The other counters stand at 100, far above the value of 5, and only the reward's own is
        // at 4. A reward that read the wrong counter would already pass the first Test below. At 5
        // the value is met, so the limit itself counts.
        stats.totalScore = stats.pairs10Count = stats.removedColumnsCount = stats.threeStarCount = stats.noHintCount =
            stats.noShuffleCount = 100;
        stats.*k.counter = 4;
        EXPECT_FALSE(reward->Test(stats)) << k.type;
        stats.*k.counter = 5;
        EXPECT_TRUE(reward->Test(stats)) << k.type;
        // Test is more than a question: it also marks the reward as newly reached.
        EXPECT_TRUE(reward->newlyReached);
    }
}

TEST_F(RewardTest, ARewardIsReportedOnceAtTheLevelEndThatReachesIt) {
    Load(R"(<rewards>
      <reward type="3stars" value="1"/>
      <reward type="scores" value="1000"/>
      <reward type="hint" value="2"/>
    </rewards>)");
    TRewardConnector stats;
    stats.totalScore = 900;
    EXPECT_TRUE(Collect(stats).empty());

    // Two rewards reached at one level end are listed in file order.
    stats.totalScore = 1000;
    stats.threeStarCount = 1;
    // The order is that of the file: the stars come first although the score was raised before
    // them.
    EXPECT_EQ(Collect(stats), (std::vector<TReward*>{At(0), At(1)}));
    EXPECT_TRUE(At(1)->reached);
    EXPECT_TRUE(At(1)->newlyReached);

    // The score is still past 1000, yet only the hint reward is new, and asking again with the
    // same counters gives nothing.
    stats.totalScore = 5000;
    stats.noHintCount = 2;
    EXPECT_EQ(Collect(stats), (std::vector<TReward*>{At(2)}));
    EXPECT_TRUE(Collect(stats).empty());
    // Reached stays reached, whatever the counters do.
    stats = TRewardConnector();
    EXPECT_TRUE(Collect(stats).empty());
    EXPECT_TRUE(At(0)->reached && At(1)->reached && At(2)->reached);

    // Reset clears both the lasting flag and the one for a new reach.
    At(1)->Reset();
    EXPECT_FALSE(At(1)->reached);
    EXPECT_FALSE(At(1)->newlyReached);
}

TEST_F(RewardTest, PercentCountsLevelsWonAgainstTheFirstStageList) {
    Load(R"(<rewards><reward type="percent" value="50"/></rewards>)");
    TRewardConnector stats;
    // Without levels there is no percentage, however many are won.
    stats.levelsWon = 100;
    // With no stages loaded the level count is zero, so there is nothing to divide by and the
    // reward must stay unreached.
    EXPECT_TRUE(Collect(stats).empty());
    EXPECT_FALSE(At(0)->reached);

    LoadLevels(20);
    // 9 of 20 is 45 percent, short of 50; 10 of 20 is exactly 50 and enough.
    stats.levelsWon = 9;
    EXPECT_TRUE(Collect(stats).empty());
    stats.levelsWon = 10;
    EXPECT_EQ(Collect(stats).size(), 1u);

    // Whole percent, rounded down: 1 of 3 is 33.
    LoadLevels(3);
    // The second LoadLevels replaces the list of 20, against which one win would be only 5
    // percent. This reward is made directly, so it is in no list and Test is called on it by hand.
    std::unique_ptr<TReward> third = CreateReward("percent");
    third->value = 34;
    stats.levelsWon = 1;
    EXPECT_FALSE(third->Test(stats));
    third->value = 33;
    EXPECT_TRUE(third->Test(stats));
}

TEST_F(RewardTest, StatisticsAndReachedFlagsHaveAStoredForm) {
    TRewardConnector stats;
    // This and pairs10Count get values other than 0 so that their loss in the stored form shows
    // after reading back.
    stats.levelScore = 7;
    stats.totalScore = 0x01020304;
    stats.noShuffleCount = 5;
    stats.noHintCount = -1;
    stats.pairs10Count = 9;
    stats.removedColumnsCount = 2;
    stats.levelsWon = 3;
    stats.threeStarCount = 4;
    TBaseBuffer buffer;
    stats.WriteBinary(buffer);
    // Six 32-bit numbers, low byte first: total score (0x01020304 gives 4, 3, 2, 1), removed
    // columns, levels won, no shuffle, no hint (-1 is four FF bytes), three stars.
    const std::vector<uint8_t> expected = {4, 3, 2, 1, 2, 0, 0, 0, 3, 0, 0, 0,
                                           5, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 4, 0, 0, 0};
    EXPECT_EQ(buffer.Bytes(), expected);
    TRewardConnector back;
    // Reading starts at the buffer's first byte although it has just been written: the two
    // positions are separate.
    back.ReadBinary(buffer);
    EXPECT_EQ(back.totalScore, stats.totalScore);
    EXPECT_EQ(back.removedColumnsCount, 2);
    EXPECT_EQ(back.levelsWon, 3);
    EXPECT_EQ(back.noShuffleCount, 5);
    EXPECT_EQ(back.noHintCount, -1);
    EXPECT_EQ(back.threeStarCount, 4);
    EXPECT_EQ(back.levelScore, 0);  // not stored
    EXPECT_EQ(back.pairs10Count, 0);

    TRewardScores reward;
    reward.reached = true;
    TBaseBuffer flags;
    reward.WriteBinary(flags);
    TRewardScores other;
    other.WriteBinary(flags);
    EXPECT_EQ(flags.Bytes(), (std::vector<uint8_t>{1, 0}));
    TRewardScores read;
    read.ReadBinary(flags);
    EXPECT_TRUE(read.reached);
    // A flag takes one byte, so the second read takes the second reward's 0 and must overwrite the
    // true left by the first.
    read.ReadBinary(flags);
    EXPECT_FALSE(read.reached);
}

TEST_F(RewardTest, AMissingFileLeavesTheListEmpty) {
    LoadRewards("rewards.xml");
    EXPECT_TRUE(GetRewards().empty());
    std::vector<TReward*> list;
    EXPECT_FALSE(CollectNewRewards(TRewardConnector(), list));
}

// What one hour of play gives: a dozen pictures finished, each with every star and without
// a hint, 100 points each. Every shipped reward is reached by then, none by nothing.
TEST_F(RewardTest, ShippedRewardsAreAllWithinAFirstHour) {
    for (const std::string name : {"stages.xml", "rewards.xml", "termins.xml"}) {
        ASSERT_TRUE(Box().Link(LUMOVEX_SOURCE_DIR "/assets/" + name, "assets/" + name)) << name;
    }
    // A percent reward needs the stages, since without levels it cannot be reached.
    LoadStages("stages.xml");
    LoadRewards("rewards.xml");
    ASSERT_GE(GetRewards().size(), 3u);
    GetTerminology()->Load("termins.xml");
    for (const auto& reward : GetRewards()) {
        SCOPED_TRACE(reward->hint);
        // Only counters this game raises.
        EXPECT_EQ(reward->GetKind(), 1);
        // The shuffle reward is of kind 1 as well, so the check above lets it through and its
        // class has to be ruled out.
        EXPECT_EQ(dynamic_cast<TRewardNotUseShuffle*>(reward.get()), nullptr);
        // A value of 0 would be met before anything is played.
        EXPECT_GT(reward->value, 0);
        for (const std::string* key : {&reward->hint, &reward->hintComplete}) {
            EXPECT_NE(GetTerminology()->GetTextW(*key), std::u16string(key->begin(), key->end())) << *key;
        }
        // The images are looked up in the build's asset folder, not in the sandbox; the rewards
        // name them without ".png".
        const fs::path staged = fs::path(LUMOVEX_BINARY_DIR) / "assets";
        for (const std::string* image : {&reward->imageName, &reward->imageNotGetName, &reward->smallName}) {
            EXPECT_TRUE(fs::exists(staged / (*image + ".png"))) << *image;
        }
    }
    DestroyTerminology();

    std::vector<TReward*> list;
    // The same loaded rewards are used again below, so one reached here by empty statistics would
    // also be missing from the final count.
    EXPECT_FALSE(CollectNewRewards(TRewardConnector(), list));
    TRewardConnector hour;
    const int32_t pictures = 12;
    hour.totalScore = 100 * pictures;
    hour.levelEnds = hour.levelsWon = hour.threeStarCount = hour.noHintCount = pictures;
    EXPECT_TRUE(CollectNewRewards(hour, list));
    EXPECT_EQ(list.size(), GetRewards().size());
}
