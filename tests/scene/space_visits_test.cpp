// A space's visits: the show and hide groups, states, flags, Close and the music settings.

#include "room_fixture.h"

namespace {

// Drives a single space directly through Show, Hide and Close, and reads the results from the
// controller's lines, the user info pairs, the posted commands and the recorded sounds.
class SpaceVisitsTest : public RoomTest {
protected:
    // A plain space reading the element's lists, reporting to the recording controller.
    TRecordingSpace& Make(const std::string& attributes) {
        // The controller is installed before the space exists, so nothing the space reports can
        // come too early for it.
        InstallController();
        space = std::make_unique<TRecordingSpace>();
        space->LoadAttributes(Xml("<Common name=\"cellar\" " + attributes + "/>"));
        // The reference lasts only until the next Make, which replaces the space and destroys the
        // old one.
        return *space;
    }
    std::unique_ptr<TRecordingSpace> space;
};

}  // namespace

TEST_F(SpaceVisitsTest, EachShowHandsOnTheGroupOfThatVisit) {
    Make(R"(unlockshow="a;b" lockshow="c" visibleshow="d;e;f" statesshow="k.1;k.2" flagsshow="ring.200;bell"
            showsound="creak")");
    // Semicolons part the groups, and visit n takes group n of each list. A list that has run out
    // adds nothing: the third visit finds no unlock or lock group and only shows f.
    for (int i = 0; i < 3; ++i) space->Show();
    EXPECT_EQ(controller.lines,
              (std::vector<std::string>{"cellar unlock a", "cellar lock c", "cellar show d", "cellar shown",
                                        "cellar unlock b", "cellar show e", "cellar shown", "cellar show f",
                                        "cellar shown"}));
    EXPECT_EQ(space->GetShowCount(), 3);
    EXPECT_TRUE(HasPair("k", "1"));
    EXPECT_TRUE(HasPair("k", "2"));
    // A flag with a number is a delayed command; the second group's has none and, with no
    // handler, is dropped.
    EXPECT_EQ(Commands(), std::vector<std::string>{"ring 200"});
    // The sound belongs to every visit and is not divided into groups.
    EXPECT_EQ(space->sounds, (std::vector<std::string>{"creak", "creak", "creak"}));
}

TEST_F(SpaceVisitsTest, FreezeKeepsTheFirstGroupAndHideUsesTheVisitsGroup) {
    Make(R"(unlockshow="a;b" freeze="1" hidehide="x;y" stateshide="h.1;h.2" flagshide="gone.50;left.60"
            hidesound="thud")");
    space->Show();
    space->Show();
    // Under freeze the second visit unlocks a again instead of moving on to b.
    EXPECT_EQ(controller.lines, (std::vector<std::string>{"cellar unlock a", "cellar shown", "cellar unlock a",
                                                          "cellar shown"}));
    controller.lines.clear();
    space->Hide();
    // Two shows came before, so the hide takes the second group of each list: y, h.2 and left.60.
    // The freeze attribute does not hold the hide lists back.
    EXPECT_EQ(controller.lines, (std::vector<std::string>{"cellar hide y", "cellar hidden"}));
    EXPECT_TRUE(HasPair("h", "2"));
    EXPECT_FALSE(HasPair("h", "1"));
    EXPECT_EQ(Commands(), std::vector<std::string>{"left 60"});
    EXPECT_EQ(space->sounds.back(), "thud");

    // With freezehide the first group.
    Make(R"(hidehide="x;y" freezehide="true")");
    space->Show();
    space->Show();
    controller.lines.clear();
    space->Hide();
    // Also after two shows, but freezehide keeps the hide at x. Only the first line is compared,
    // as the report of the hiding itself follows it.
    EXPECT_EQ(controller.lines.front(), "cellar hide x");
}

// Groups are chosen by the number of shows, and with none there is no group to take, so only the
// hiding itself is reported.
TEST_F(SpaceVisitsTest, AHideBeforeAnyShowHandsOnNothing) {
    Make(R"(hidehide="x" stateshide="h.1" flagshide="gone.50")");
    space->Hide();
    EXPECT_EQ(controller.lines, std::vector<std::string>{"cellar hidden"});
    EXPECT_TRUE(GetUserInfo()->GetPairs().empty());
    EXPECT_TRUE(Commands().empty());
}

TEST_F(SpaceVisitsTest, TheFirstShowEntersAndHandsTheNameListsToTheController) {
    Make(R"(aobjshow="a1" robjshow="r1,r2" cobjshow="c1" aobj="kept")");
    space->Show();
    space->Show();
    // The lists go out once, on the first visit, in the order robj, cobj, aobj whatever their
    // order in the element. Each goes as one whole line, and the plain aobj attribute adds none.
    EXPECT_EQ(controller.lines, (std::vector<std::string>{"cellar robj r1,r2", "cellar cobj c1", "cellar aobj a1",
                                                          "cellar shown", "cellar shown"}));
}

TEST_F(SpaceVisitsTest, CloseRecordsTheNameAndPostsCloseMinigame) {
    Make(R"(robjshow="r1")");
    space->Close();
    EXPECT_TRUE(space->IsClosing());
    EXPECT_TRUE(HasPair("GSD", "cellar"));
    // The command is posted with the number 150, in the same form as the delayed flags.
    EXPECT_EQ(Commands(), std::vector<std::string>{"closeminigame 150"});
    // Never shown: the controller gets the show name lists.
    EXPECT_EQ(controller.lines, std::vector<std::string>{"cellar robj r1"});
}

TEST_F(SpaceVisitsTest, ListsKeepWhatTheyHeldWhenTheirAttributeIsEmpty) {
    TRecordingSpace& s = Make(R"(unlockshow="a" taskshide="t1" tasksshow="t2")");
    // A second load over the same space: the empty unlockshow leaves group a in place, while
    // lockshow fills a list that was empty.
    s.LoadShowHideActions(Xml(R"(<Common unlockshow="" lockshow="z"/>)"));
    ASSERT_EQ(s.GetSpaceActions(kSpaceUnlock, kSpaceOnShow).size(), 1u);
    EXPECT_EQ(s.GetSpaceActions(kSpaceLock, kSpaceOnShow).size(), 1u);
    // `tasksshow` replaces what `taskshide` put into the show tasks.
    EXPECT_EQ(s.GetShowTasks(), TTaskGroups{TNameList{"t2"}});
}

TEST_F(SpaceVisitsTest, MusicSettings) {
    struct TCase {
        const char* attributes;
        bool startNow;
        int32_t afterCount;
        bool stopPrev;
        size_t music;
    };
    // The first row sets only the music, so its other values are the defaults: start at once, a
    // show count of 0, and stop the previous music. Its comma parts two names.
    const TCase cases[] = {
        {R"(music="theme, rain")", true, 0, true, 2},
        // An empty list turns StartMusicNow off even when the file sets it.
        {R"(StartMusicNow="1" music="")", false, 0, true, 0},
        {R"(StartMusicNow="0" AnywayStartMusicAfterShowCount="3" StopPrevMusic="0" music="theme")", false, 3, false, 1},
    };
    // Each row gets a new space, so no setting carries over, and the attributes are printed to
    // tell which row failed.
    for (const TCase& c : cases) {
        TRecordingSpace& s = Make(c.attributes);
        EXPECT_EQ(s.StartsMusicNow(), c.startNow) << c.attributes;
        EXPECT_EQ(s.GetMusicAfterShowCount(), c.afterCount) << c.attributes;
        EXPECT_EQ(s.StopsPrevMusic(), c.stopPrev) << c.attributes;
        EXPECT_EQ(s.GetMusic().size(), c.music) << c.attributes;
    }
}
