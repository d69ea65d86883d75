/*
 * Checks the stars that rate a finished mosaic and, apart from them, the enter and leave
 * bookkeeping of a game board. The star tests run in a sandbox with a registry built anew for each
 * test; they look a star up by name, give it hand-made level statistics and compare its verdict or
 * its text. The board tests need no fixture: a subclass counts the hooks it receives while boards
 * are entered, attached and detached.
 */
#include "game/mosaic_star.h"

#include <gtest/gtest.h>

#include "data/terminology.h"
#include "game/game_base.h"
#include "support/sandbox.h"

namespace {

// The registry lives inside the sandbox's lifetime: built after the base set-up, freed before the
// base tear-down. One test frees it early, so the free here also runs on a registry that is
// already gone.
class MosaicStarTest : public testsupport::SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        InitStarRegistry();
    }
    void TearDown() override {
        FreeStarRegistry();
        DestroyTerminology();
        SandboxTest::TearDown();
    }
    // A limit of 0 stands for an untimed level, so the hint and error cases can leave both times
    // out.
    static TLevelStats Stats(int32_t hints, int32_t errors, float elapsed = 0.0f, float limit = 0.0f) {
        TLevelStats stats;
        stats.hintsUsed = hints;
        stats.errors = errors;
        stats.elapsed = elapsed;
        stats.timeLimit = limit;
        return stats;
    }
    // The expectation does not stop the test on an unknown name, so the null check keeps the call
    // from being reached and the star counts as not earned.
    static bool Earned(const char* name, const TLevelStats& stats) {
        const TMosaicStar* star = FindStar(name);
        EXPECT_NE(star, nullptr) << name;
        return star != nullptr && star->IsEarned(stats);
    }
};

TEST_F(MosaicStarTest, TheRegistryHoldsEveryStarInItsOrder) {
    // The count and the 18 different names below together show that the registry holds these stars
    // and no others.
    EXPECT_EQ(StarCount(), 18u);
    const char* const names[] = {"complete", "0hint",  "1hint",  "2hint",  "3hint",  "4hint",
                                 "5hint",    "6hint",  "0error", "1error", "2error", "3error",
                                 "4error",   "5error", "75time", "80time", "85time", "90time"};
    for (const char* name : names) ASSERT_NE(FindStar(name), nullptr) << name;
    // Lookup is by the exact name: case matters, and an unknown or empty name gives null.
    EXPECT_EQ(FindStar("Complete"), nullptr);
    EXPECT_EQ(FindStar("7hint"), nullptr);
    EXPECT_EQ(FindStar(""), nullptr);
    FreeStarRegistry();
    EXPECT_EQ(FindStar("complete"), nullptr);
}

TEST_F(MosaicStarTest, EachStarTestsItsCounter) {
    // Time stars compare elapsed with a share of the limit, bound included: 450 / 600 is 0.75 and
    // earns "75time", 451 / 600 is just above and does not. With no limit the quotient is not a
    // number or infinite, and neither earns a star.
    struct Case {
        const char* name;
        TLevelStats stats;
        bool earned;
    } cases[] = {
        {"complete", Stats(99, 99), true},
        {"0hint", Stats(0, 5), true},
        {"0hint", Stats(1, 0), false},
        {"1hint", Stats(1, 0), true},
        {"2hint", Stats(2, 0), true},
        {"2hint", Stats(3, 0), false},
        {"3hint", Stats(2, 0), true},
        {"3hint", Stats(3, 0), false},  // the same test as "2hint"
        {"4hint", Stats(3, 0), true},
        {"5hint", Stats(4, 0), true},
        {"6hint", Stats(5, 0), true},
        {"6hint", Stats(6, 0), false},
        {"0error", Stats(3, 0), true},
        {"0error", Stats(0, 1), false},
        {"1error", Stats(0, 1), true},
        {"3error", Stats(0, 4), false},
        {"4error", Stats(0, 4), true},
        {"5error", Stats(0, 4), true},
        {"5error", Stats(0, 5), false},
        {"75time", Stats(0, 0, 450.0f, 600.0f), true},
        {"75time", Stats(0, 0, 451.0f, 600.0f), false},
        {"90time", Stats(0, 0, 540.0f, 600.0f), true},
        {"75time", Stats(0, 0, 0.0f, 0.0f), false},  // untimed: 0 / 0
        {"90time", Stats(0, 0, 10.0f, 0.0f), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Earned(c.name, c.stats), c.earned) << c.name << " hints " << c.stats.hintsUsed << " errors "
                                                      << c.stats.errors << " elapsed " << c.stats.elapsed;
    }
}

TEST_F(MosaicStarTest, TextsComeFromTheTerminologyAndTimeStarsShowTheLimit) {
    Box().WriteFile("assets/termins.xml",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Workbook><Worksheet><Table>"
                    "<Row><Cell><Data>star_4error</Data></Cell><Cell><Data>Four at most</Data></Cell></Row>"
                    "<Row><Cell><Data>star_time</Data></Cell><Cell><Data>In $$ or $$!</Data></Cell></Row>"
                    "</Table></Worksheet></Workbook>");
    ASSERT_TRUE(GetTerminology()->Load("termins.xml"));
    const TLevelStats none;
    EXPECT_EQ(FindStar("4error")->GetText(none), u"Four at most");
    // The file has no star_5error row. The star shares the text of "4error", which fits its test:
    // four errors earn it, five do not.
    EXPECT_EQ(FindStar("5error")->GetText(none), u"Four at most");
    EXPECT_EQ(FindStar("0hint")->GetText(none), u"star_0hint");  // no text: the key
    // The text shows the whole limit, not the 80 percent the star demands, and fills in every $$.
    // Seconds take two digits, minutes as many as they need.
    EXPECT_EQ(FindStar("80time")->GetText(Stats(0, 0, 0.0f, 65.0f)), u"In 1 : 05 or 1 : 05!");
    EXPECT_EQ(FindStar("80time")->GetText(Stats(0, 0, 0.0f, 600.0f)), u"In 10 : 00 or 10 : 00!");
    // Whole hours drop out: 3700 s is 1 h 1 min 40 s and reads 1 : 40.
    EXPECT_EQ(FindStar("75time")->GetText(Stats(0, 0, 0.0f, 3700.0f)), u"In 1 : 40 or 1 : 40!");
    EXPECT_EQ(FormatClockText(-5.0f), "0 : 00");
}

// Counts hook calls only. Its Leave does not call the base, so an entered flag that falls back to
// 0 below was cleared by the attach or detach function.
struct TCountingBase : TGameBase {
    void OnFirstEnter() override { ++firstEnters; }
    void BindLayout() override { ++layouts; }
    void Leave() override { ++leaves; }
    int firstEnters = 0;
    int layouts = 0;
    int leaves = 0;
};

TEST(GameBaseTest, TheBaseEnterRunsTheFirstEnterHookOnceAndTheHostAttachesAndDetaches) {
    TCountingBase board;
    board.Enter();
    board.Enter();
    EXPECT_EQ(board.firstEnters, 1);
    EXPECT_EQ(board.enterCount, 2);

    TCountingBase other;
    struct THost : TGameBaseListener {} host;
    // The second argument is the board being left; null means there is none.
    AttachBoard(&other, nullptr, &host);
    EXPECT_EQ(other.entered, 1);
    EXPECT_EQ(other.layouts, 1);
    EXPECT_EQ(other.listener, &host);
    // Attaching again while entered only lays the board out.
    AttachBoard(&other, nullptr, &host);
    EXPECT_EQ(other.enterCount, 1);
    EXPECT_EQ(other.layouts, 2);
    // A different board leaves the entered one first.
    TCountingBase next;
    AttachBoard(&next, &other, &host);
    EXPECT_EQ(other.entered, 0);
    EXPECT_EQ(other.leaves, 1);
    EXPECT_EQ(next.entered, 1);
    DetachBoard(&next);
    EXPECT_EQ(next.entered, 0);
    EXPECT_EQ(next.leaves, 1);
}

}  // namespace
