/*
 * Builds the rewards from XML into one list that owns them, tests them against the run's counters
 * and hands out those just reached. LoadRewards has CreateReward make an object for an element,
 * lets the object read its own fields and then loads the images. CollectNewRewards later calls
 * Test, which in the kinds CreateReward makes compares one figure through TestStatistic. The list
 * lives behind Rewards(), so pointers and references given out here hold only until FreeRewards.
 */
#include "game/reward.h"

#include <tinyxml.h>

#include "data/buffer.h"
#include "game/stages.h"
#include "game/xml_fields.h"

namespace {

// Made on first use and deleted by FreeRewards, so that no image outlives the renderer.
std::vector<std::unique_ptr<TReward>>* gRewards = nullptr;

std::vector<std::unique_ptr<TReward>>& Rewards() {
    if (gRewards == nullptr) gRewards = new std::vector<std::unique_ptr<TReward>>();
    return *gRewards;
}

const TXmlField<TReward> kRewardFields[] = {
    {"hint", &TReward::hint},
    {"hintcomplete", &TReward::hintComplete},
    {"value", &TReward::value},
    {"image", &TReward::imageName},
    {"imagenotget", &TReward::imageNotGetName},
    {"small", &TReward::smallName},
    {"x", &TReward::x},
    {"y", &TReward::y},
    {"tipx", &TReward::tipX},
    {"tipy", &TReward::tipY},
};

int32_t ReadInt32(TBaseBuffer& buffer) { return static_cast<int32_t>(buffer.ReadU32()); }

}  // namespace

// Writes six of the counters, in an order that differs from their declaration and must match
// ReadBinary. levelScore, pairs10Count, levelEnds and spare are not written, so a read leaves them
// as they were.
void TRewardConnector::WriteBinary(TBaseBuffer& buffer) const {
    for (int32_t counter : {totalScore, removedColumnsCount, levelsWon, noShuffleCount, noHintCount, threeStarCount}) {
        buffer.WriteU32(static_cast<uint32_t>(counter));
    }
}

void TRewardConnector::ReadBinary(TBaseBuffer& buffer) {
    for (int32_t* counter :
         {&totalScore, &removedColumnsCount, &levelsWon, &noShuffleCount, &noHintCount, &threeStarCount}) {
        *counter = ReadInt32(buffer);
    }
}

TRewardConnector& GetRewardStats() {
    static TRewardConnector stats;
    return stats;
}

void TReward::Reset() {
    reached = false;
    newlyReached = false;
}

bool TReward::Test(const TRewardConnector&) { return false; }

// Answers true once and then false while reached stays set, so a reward is not announced again at
// the next level. Equality counts: with value 50, a statistic of 49 fails and 50 passes.
bool TReward::TestStatistic(int64_t statistic) {
    if (reached) return false;
    reached = statistic >= value;
    newlyReached = reached;
    return reached;
}

void TReward::ReadBinary(TBaseBuffer& buffer) { reached = buffer.ReadByte() != 0; }

void TReward::WriteBinary(TBaseBuffer& buffer) const { buffer.WriteByte(reached ? 1 : 0); }

void TReward::Load(const TiXmlElement* element) { ReadXmlFields<TReward>(element, *this, kRewardFields); }

void TReward::LoadTextures() {
    image.Load(imageName);
    imageNotGet.Load(imageNotGetName);
    smallImage.Load(smallName);
}

void TReward::ReleaseTextures() {
    image.ReleaseTexture();
    imageNotGet.ReleaseTexture();
    smallImage.ReleaseTexture();
}

bool TRewardPercentComplete::Test(const TRewardConnector& stats) {
    const int32_t levels = TotalLevels(false);
    if (levels <= 0) return false;
    // Widened before the multiplication so that it cannot overflow 32 bits. The division drops the
    // fraction: 2 of 3 levels give 66, so a threshold of 67 waits for the third.
    return TestStatistic(static_cast<int64_t>(stats.levelsWon) * 100 / levels);
}

// The text alone picks the class; GetKind could not, since several classes answer the same number.
std::unique_ptr<TReward> CreateReward(const std::string& type) {
    if (type == "scores") return std::make_unique<TRewardScores>();
    if (type == "pairs10") return std::make_unique<TRewardRemovePairs10sec>();
    if (type == "percent") return std::make_unique<TRewardPercentComplete>();
    if (type == "removecolls") return std::make_unique<TRewardRemoveColls>();
    if (type == "3stars") return std::make_unique<TReward3StarsCount>();
    if (type == "hint") return std::make_unique<TRewardNotUseHint>();
    if (type == "shuffle") return std::make_unique<TRewardNotUseShuffle>();
    return nullptr;
}

void LoadRewards(const std::string& name) {
    std::vector<std::unique_ptr<TReward>>& rewards = Rewards();
    std::unique_ptr<TiXmlDocument> document;
    // The elements belong to document, so it must stay alive until the loop has read them.
    const TiXmlElement* root = LoadXmlRoot(name, document);
    if (root == nullptr) return;
    std::vector<const TiXmlElement*> children;
    XmlChildElements(root, "reward", children);
    for (const TiXmlElement* child : children) {
        std::unique_ptr<TReward> reward = CreateReward(XmlAttrString(child, "type", std::string()));
        if (reward == nullptr) continue;
        reward->Load(child);
        rewards.push_back(std::move(reward));
    }
    for (const std::unique_ptr<TReward>& reward : rewards) reward->LoadTextures();
}

bool CollectNewRewards(const TRewardConnector& stats, std::vector<TReward*>& list) {
    for (const std::unique_ptr<TReward>& reward : Rewards()) {
        // The list gets borrowed pointers and is not cleared first: entries left from an earlier
        // call make the answer true even when nothing new was reached.
        if (reward->Test(stats)) list.push_back(reward.get());
    }
    return !list.empty();
}

const std::vector<std::unique_ptr<TReward>>& GetRewards() { return Rewards(); }

void FreeRewards() {
    delete gRewards;
    gRewards = nullptr;
}
