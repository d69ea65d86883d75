// The shipped "stages.xml": the pictures of both game modes in their order, the stars each
// difficulty offers, the game type with its tilesets; and every named picture that the
// build has prepared loads for play.

#include <algorithm>
#include <filesystem>
#include <set>

#include "game/color_by_number.h"
#include "game/stages.h"
#include "game/user_info.h"
#include "game_data_fixture.h"
#include "picture_fixture.h"

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

// The shipped list, opened through the file layer by its logical name.
std::string ShippedStages(const testsupport::Sandbox& box) {
    // The link is made under "assets/" while the returned name has no such prefix, so the load
    // also depends on the file layer resolving logical names. EXPECT is used because a function
    // that returns a string cannot use ASSERT; a failed link is reported and the name is still
    // returned.
    EXPECT_TRUE(box.Link(LUMOVEX_SOURCE_DIR "/assets/stages.xml", "assets/stages.xml"));
    return "stages.xml";
}

// The star registry's names.
const std::set<std::string> kStarNames = {"complete", "0hint",  "1hint",  "2hint",  "3hint",  "4hint",
                                          "5hint",    "6hint",  "0error", "1error", "2error", "3error",
                                          "4error",   "5error", "75time", "80time", "85time", "90time"};

// Outer entries are stages, inner ones their levels. The comparison is exact, so moving a picture
// to another stage or place fails as surely as renaming it. Adding one also changes the record
// count at the end of the test: two stages of eight give 16.
const std::vector<Names> kFirstListStages = {
    {"balloon", "snail", "cupcake", "tulips", "kite", "sailboat", "apple_tree", "cactus"},
    {"cottage", "owl", "fox", "mountain_lake", "windmill", "butterfly", "teapot", "hedgehog"},
};
const std::vector<Names> kSecondListStages = {
    {"reef", "lighthouse", "parrot", "castle", "koi", "bicycle", "greenhouse", "carousel"},
};

// Reduces a loaded list to its keys, stage by stage, in the shape of the tables above. A level of
// another kind becomes "?", which matches no expected name, so it shows up as a difference.
std::vector<Names> Keys(bool usualList) {
    std::vector<Names> stages;
    for (const auto& stage : GetStageList(usualList)) {
        Names keys;
        for (const auto& level : stage->levels) {
            // The kind is tested before the cast because static_cast checks nothing at run time.
            keys.push_back(level->kind == kLevelKindMosaic ? static_cast<const TLevelInfoMosaic&>(*level).key : "?");
        }
        stages.push_back(keys);
    }
    return stages;
}

class DemoStagesTest : public testsupport::SandboxTest {
protected:
    // The stage lists are reached through free functions and outlive the fixture, so they are
    // freed here to keep one test's data out of the next.
    void TearDown() override {
        gamedatatest::FreeGameData();
        SandboxTest::TearDown();
    }
};

}  // namespace

TEST_F(DemoStagesTest, BothListsNameTheirPicturesInOrderWithStarsForEveryDifficulty) {
    LoadStages(ShippedStages(Box()));
    EXPECT_EQ(Keys(false), kFirstListStages);
    EXPECT_EQ(Keys(true), kSecondListStages);

    // Declared outside the loops so that it still holds the last level's game type afterwards; it
    // stays null if both lists are empty.
    const TGameType* type = nullptr;
    for (bool usualList : {false, true}) {
        for (const auto& stage : GetStageList(usualList)) {
            for (const auto& info : stage->levels) {
                const auto& level = static_cast<const TLevelInfoMosaic&>(*info);
                SCOPED_TRACE(level.key);
                // For the key "kite" this expects "pictures/kite.xml".
                EXPECT_EQ(level.fileName, "pictures/" + level.key + ".xml");
                EXPECT_FALSE(level.name.empty());
                // Fatal, because the loop below asks for every group from 0 to kMinStarGroups - 1.
                ASSERT_GE(level.starGroups.size(), kMinStarGroups);
                for (size_t preset = 0; preset < kMinStarGroups; ++preset) {
                    const Names& stars = level.GetStarGroup(static_cast<int32_t>(preset));
                    // Three stars to earn, the first for finishing, the others known to the registry.
                    ASSERT_EQ(stars.size(), 3u) << preset;
                    EXPECT_EQ(stars[0], "complete");
                    for (const std::string& star : stars) EXPECT_TRUE(kStarNames.count(star)) << star;
                }
                type = FindGameType(level.layType);
                ASSERT_NE(type, nullptr);
                EXPECT_NE(std::find(type->tilesets.begin(), type->tilesets.end(), level.tileset), type->tilesets.end())
                    << level.tileset;
            }
        }
    }
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->canChange);
    EXPECT_GE(type->tilesets.size(), 2u);

    // A new player starts with a record for every picture of each mode.
    TUserInfo profile;
    EXPECT_EQ(profile.GetModeRecord(0).levels.size(), 16u);
    EXPECT_EQ(profile.GetModeRecord(1).levels.size(), 8u);
}

class DemoStagePicturesTest : public picturetest::PictureTest {
protected:
    void TearDown() override {
        gamedatatest::FreeGameData();
        PictureTest::TearDown();
    }
};

TEST_F(DemoStagePicturesTest, EveryNamedPictureIsShippedAndLoadsForPlay) {
    LoadStages(ShippedStages(Box()));
    // An empty list would let the loops below pass without loading anything.
    ASSERT_FALSE(GetStageList(false).empty());
    const fs::path staged = fs::path(LUMOVEX_BINARY_DIR) / "assets" / "pictures";
    // The descriptions name their images "assets/pictures/...", relative to the program.
    ASSERT_TRUE(Box().Link(staged.string(), "assets/pictures")) << staged;

    for (bool usualList : {false, true}) {
        for (const auto& stage : GetStageList(usualList)) {
            for (const auto& info : stage->levels) {
                const auto& level = static_cast<const TLevelInfoMosaic&>(*info);
                SCOPED_TRACE(level.key);
                ASSERT_TRUE(fs::exists(staged / (level.key + ".xml"))) << "no picture " << level.key;
                // Each picture gets a new object, so no state of the previous one can satisfy the
                // checks.
                mPicture = std::make_unique<TColorByNumber>();
                mPicture->SetViewRect(0, 0, 800, 600);
                // Loads by the path the stage list gives, not one built from the key, so a wrong
                // entry fails here.
                mPicture->LoadPicture(level.fileName, "1");
                EXPECT_GT(mPicture->GetWidth(), 0);
                EXPECT_FALSE(mPicture->GetRegions().empty());
                EXPECT_GT(mPicture->GetColorCount(), 0);
                EXPECT_FALSE(mPicture->IsComplete());
            }
        }
    }
}
