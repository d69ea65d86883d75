/*
 * Exercises the queue of delayed game commands together with the immediate path to a handler. A
 * post ends in one of three ways: the command waits in the queue, the handler in the engine
 * context is called, or nothing happens. The tests then read the queue back or compare the names
 * the handler recorded. Queue, blocked names and handler pointer live outside the fixture, so a
 * post's outcome depends on the posts made before it.
 */
#include "scene/game_command.h"

#include "scene/engine_context.h"
#include "scene/game_space.h"
#include "scene/objects/object.h"
#include "scene_fixture.h"

namespace {

struct RecordingHandler : TGameCommandHandler {
    std::vector<std::string> names;
    void OnGameCommand(TGameCommand command, std::string name) override {
        EXPECT_EQ(command.name, name);
        names.push_back(name);
    }
};

class GameCommandTest : public SceneTest {
protected:
    void TearDown() override {
        // The context holds a bare pointer to a member that dies with the fixture, so it must be
        // cleared before then or a later immediate command could call a destroyed handler.
        GetEngineContext().commandHandler = nullptr;
        SceneTest::TearDown();
    }
    RecordingHandler handler;
};

// Keeps queue order and duplicates, so one comparison checks which commands wait, how many copies
// there are and where they stand.
std::vector<std::string> QueuedNames() {
    std::vector<std::string> names;
    for (const TGameCommand& c : QueuedGameCommands()) names.push_back(c.name);
    return names;
}

}  // namespace

TEST_F(GameCommandTest, PostingRulesDecideBetweenQueueHandlerAndNothing) {
    BlockGameCommandName("locked");
    // Seeds the queue for the first row. Without it that row would pass for the wrong reason, as
    // an accepted first post leaves the same one-name queue as a dropped second one.
    PostGameCommand(TGameCommand("findtool", 500, ""), false);
    // The rows run in order on one queue and one handler, so the two lists are running totals, not
    // the effect of a single row. Moving or adding a row changes the totals of those after it.
    const struct {
        const char* name;
        int32_t delay;
        bool force;
        bool handler;
        std::vector<std::string> queued;
        std::vector<std::string> handled;
    } cases[] = {
        // A second post of a queued name is dropped; forced, it adds a copy.
        {"findtool", 500, false, false, {"findtool"}, {}},
        {"findtool", 500, true, false, {"findtool", "findtool"}, {}},
        // Letter case counts.
        {"FindTool", 500, false, false, {"findtool", "findtool", "FindTool"}, {}},
        // A delay of -1 is a delay.
        {"goback", -1, false, false, {"findtool", "findtool", "FindTool", "goback"}, {}},
        // Blocked names pass only when forced.
        {"locked", 100, false, false, {"findtool", "findtool", "FindTool", "goback"}, {}},
        {"locked", 0, false, true, {"findtool", "findtool", "FindTool", "goback"}, {}},
        {"locked", 0, true, true, {"findtool", "findtool", "FindTool", "goback"}, {"locked"}},
        // Immediate commands reach the handler, or nothing without one.
        {"dialog", 0, false, false, {"findtool", "findtool", "FindTool", "goback"}, {"locked"}},
        {"dialog", 0, false, true, {"findtool", "findtool", "FindTool", "goback"}, {"locked", "dialog"}},
        // Immediate commands of a queued name are dropped too.
        {"goback", 0, false, true, {"findtool", "findtool", "FindTool", "goback"}, {"locked", "dialog"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GetEngineContext().commandHandler = c.handler ? &handler : nullptr;
        PostGameCommand(TGameCommand(c.name, c.delay, "p"), c.force);
        EXPECT_EQ(QueuedNames(), c.queued);
        EXPECT_EQ(handler.names, c.handled);
    }
    EXPECT_TRUE(IsGameCommandQueued("FindTool"));
    EXPECT_FALSE(IsGameCommandQueued("findTool"));
}

TEST_F(GameCommandTest, ACommandNamesItsSenderAndSurvivesIt) {
    TGameSpace room;
    room.SetSpaceName("hall");
    auto lamp = std::make_unique<TObject>();
    lamp->SetName("lamp");
    lamp->SetOwner(&room);
    TGameCommand command("dialog", 300, "intro");
    command.SetSender(lamp.get());
    // The sender is gone before the post, so the command must already hold "hall.lamp" as text of
    // its own, built from the owner's space name and the object's name.
    lamp.reset();
    PostGameCommand(command, false);
    ASSERT_EQ(QueuedGameCommands().size(), 1u);
    const TGameCommand& queued = QueuedGameCommands()[0];
    EXPECT_EQ(queued.sender, "hall.lamp");
    EXPECT_EQ(queued.param1, "intro");
    EXPECT_EQ(queued.kind, -1);
    EXPECT_TRUE(queued.param2.empty() && queued.param3.empty());
}

TEST_F(GameCommandTest, TheHostTakesOutWhatIsDueAndTheQueueStaysBounded) {
    TGameCommand early("closepocket", 100, "");
    TGameCommand late("goback", 800, "");
    TGameCommand now("runminigame", -1, "");
    // A shared creation time fixes the due moments: 1000 + 100 = 1100 for early and 1800 for late,
    // while the negative delay is already past at 1099.
    early.created = late.created = now.created = 1000;
    for (const TGameCommand& c : {early, late, now}) PostGameCommand(c, false);

    std::vector<TGameCommand> due = TakeDueGameCommands(1099);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].name, "runminigame");
    // The due moment itself counts, so 1100 is enough for a command created at 1000 with a delay
    // of 100.
    due = TakeDueGameCommands(1100);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].name, "closepocket");
    EXPECT_EQ(QueuedNames(), std::vector<std::string>{"goback"});
    // Once out, the name can be posted again.
    PostGameCommand(TGameCommand("closepocket", 100, ""), false);
    EXPECT_TRUE(IsGameCommandQueued("closepocket"));

    // Forcing gets the equal names past the duplicate rule, so that the limit alone holds the size
    // down.
    for (size_t i = 0; i < kMaxQueuedGameCommands + 10; ++i) PostGameCommand(TGameCommand("closepocket", 350, ""), true);
    EXPECT_EQ(QueuedGameCommands().size(), kMaxQueuedGameCommands);
    EXPECT_EQ(QueuedGameCommands().back().delay, 350);
    ClearGameCommands();
    EXPECT_TRUE(QueuedGameCommands().empty());
    EXPECT_FALSE(IsGameCommandBlocked("locked"));
}
