#pragma once
// Rewards: achievements read from "rewards.xml", each of a kind that compares one counter
// of the run's reward statistics with its threshold. At the end of every level the board
// updates the statistics and asks which rewards have just been reached; those go to the
// level-complete window. A reward, once reached, stays reached for the rest of the run;
// neither the statistics nor the reached flags are stored.
//
//   <rewards>
//     <reward type="scores|pairs10|percent|removecolls|3stars|hint|shuffle" value=".."
//             hint="key" hintcomplete="key" image=".." imagenotget=".." small=".."
//             x= y= tipx= tipy=/>
//   </rewards>
//
// Stored form of the statistics (24 bytes, each counter 32 bits, lowest byte first):
//   total score, removed columns, levels won, no-shuffle count, no-hint count,
//   three-star levels.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/static_image.h"

class TBaseBuffer;
class TiXmlElement;

// The reward statistics of the run; the board fills them.
class TRewardConnector {
public:
    virtual ~TRewardConnector() = default;

    virtual void WriteBinary(TBaseBuffer& buffer) const;
    virtual void ReadBinary(TBaseBuffer& buffer);

    int32_t levelScore = 0;
    int32_t totalScore = 0;
    int32_t noShuffleCount = 0;
    int32_t noHintCount = 0;
    int32_t pairs10Count = 0;
    int32_t removedColumnsCount = 0;
    int32_t levelEnds = 0;
    int32_t levelsWon = 0;
    int32_t spare = 0;
    int32_t threeStarCount = 0;
};

// The one record of the run, starting at 0.
TRewardConnector& GetRewardStats();

class TReward {
public:
    TReward() = default;
    TReward(const TReward&) = delete;
    TReward& operator=(const TReward&) = delete;
    virtual ~TReward() = default;

    // Neither reached nor newly reached.
    virtual void Reset();
    // Whether the reward is reached by these statistics now and was not before; the base
    // answers false.
    virtual bool Test(const TRewardConnector& stats);
    virtual int32_t GetKind() const { return 0; }
    virtual void ReadBinary(TBaseBuffer& buffer);
    virtual void Load(const TiXmlElement* element);
    virtual void WriteBinary(TBaseBuffer& buffer) const;
    virtual void LoadTextures();
    virtual void ReleaseTextures();

    bool reached = false;
    bool newlyReached = false;
    std::string hint;          // terminology keys
    std::string hintComplete;
    int32_t value = 0;         // the threshold
    std::string imageName;
    std::string imageNotGetName;
    std::string smallName;
    StaticImage image;
    StaticImage imageNotGet;
    StaticImage smallImage;
    int32_t x = 0;
    int32_t y = 0;
    int32_t tipX = 0;
    int32_t tipY = 0;

protected:
    // Reached from now on when the statistic reaches the threshold.
    bool TestStatistic(int64_t statistic);
};

class TRewardScores : public TReward {
public:
    bool Test(const TRewardConnector& stats) override { return TestStatistic(stats.totalScore); }
    int32_t GetKind() const override { return 1; }
};

class TRewardRemovePairs10sec : public TReward {
public:
    bool Test(const TRewardConnector& stats) override { return TestStatistic(stats.pairs10Count); }
    int32_t GetKind() const override { return 2; }
};

// Levels won as a whole percentage of all levels of the first stage list; never reached
// while that list holds no level.
class TRewardPercentComplete : public TReward {
public:
    bool Test(const TRewardConnector& stats) override;
    int32_t GetKind() const override { return 1; }
};

class TRewardRemoveColls : public TReward {
public:
    bool Test(const TRewardConnector& stats) override { return TestStatistic(stats.removedColumnsCount); }
    int32_t GetKind() const override { return 2; }
};

class TReward3StarsCount : public TReward {
public:
    bool Test(const TRewardConnector& stats) override { return TestStatistic(stats.threeStarCount); }
    int32_t GetKind() const override { return 1; }
};

class TRewardNotUseHint : public TReward {
public:
    bool Test(const TRewardConnector& stats) override { return TestStatistic(stats.noHintCount); }
    int32_t GetKind() const override { return 1; }
};

class TRewardNotUseShuffle : public TReward {
public:
    bool Test(const TRewardConnector& stats) override { return TestStatistic(stats.noShuffleCount); }
    int32_t GetKind() const override { return 1; }
};

// A new reward of the "type" text (exact match), or null for any other text.
std::unique_ptr<TReward> CreateReward(const std::string& type);
// Reads the file's "reward" elements into the list, in order, and loads their images.
// A missing file leaves the list empty; elements of unknown types are skipped.
void LoadRewards(const std::string& name);
// Tests every reward in order and appends the newly reached ones; true when the list is
// not empty.
bool CollectNewRewards(const TRewardConnector& stats, std::vector<TReward*>& list);
const std::vector<std::unique_ptr<TReward>>& GetRewards();
// Every reward deleted (shutdown).
void FreeRewards();
