// Each puzzle inside a room loaded from its room file (tests/scene/rooms/): solved by a
// scripted sequence of clicks and held tools, its events seen as the game commands its
// `eflags` post and the objects its action lists show.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <queue>
#include <tuple>
#include <unordered_map>

#include "data/buffer.h"
#include "game/user_info.h"
#include "scene/game_command.h"
#include "scene/objects/ball_shooter_object.h"
#include "scene/objects/balance_object.h"
#include "scene/objects/button_sequence_control_object.h"
#include "scene/objects/conjunct_weight_object.h"
#include "scene/objects/gun_ball_object.h"
#include "scene/objects/labyrinth_object.h"
#include "scene/objects/places_object.h"
#include "scene/objects/shutter_object.h"
#include "scene/objects/slider_object.h"
#include "scene/objects/slide_image_rotator.h"
#include "scene/objects/spinner_object.h"
#include "scene/objects/tag_object.h"
#include "scene/objects/weight_system_object.h"
#include "scene/room.h"
#include "scene/room_controller.h"
#include "puzzle_fixture.h"

namespace {

// The host's part of a room's answers: the objects an action list names are shown,
// hidden, activated, locked and unlocked.
struct TActingHost : TRoomController {
    template <class Call>
    static void Each(TGameSpace* space, const TObjectGroup& group, Call call) {
        for (const TObjectPath& path : group) {
            if (TObject* object = space->FindObject(path.name)) call(*object);
        }
    }
    void ShowObjects(TGameSpace* s, const TObjectGroup& g) override { Each(s, g, [](TObject& o) { o.SetVisible(true); }); }
    void HideObjects(TGameSpace* s, const TObjectGroup& g) override { Each(s, g, [](TObject& o) { o.SetVisible(false); }); }
    void ActivateObjects(TGameSpace* s, const TObjectGroup& g) override { Each(s, g, [](TObject& o) { o.Activate(); }); }
    void DeactivateObjects(TGameSpace* s, const TObjectGroup& g) override {
        Each(s, g, [](TObject& o) { o.Deactivate(); });
    }
    void LockObjects(TGameSpace* s, const TObjectGroup& g) override { Each(s, g, [](TObject& o) { o.Lock(); }); }
    void UnlockObjects(TGameSpace* s, const TObjectGroup& g) override { Each(s, g, [](TObject& o) { o.Unlock(); }); }
    // The player's hand: the tools the room's objects handed out.
    void OnToolsTaken(const std::vector<TObjectToolEntry>& entries, TObject*, float) override {
        for (const TObjectToolEntry& entry : entries) taken.push_back(entry.toolName);
    }
    std::vector<std::string> taken;
};

// The cells to click, one slide each, that bring a fifteen puzzle home (tiles 1 to 15 in
// cells 0 to 14, the empty cell last): a best-first search over the arrangements, led by
// the tiles' distances from home weighed heavily, which finds a short enough way at once.
std::vector<int32_t> SolveFifteen(const std::array<int32_t, 16>& start) {
    using TBoard = uint64_t;
    const auto pack = [](const std::array<int32_t, 16>& cells) {
        TBoard board = 0;
        for (int32_t k = 0; k < 16; ++k) board |= static_cast<TBoard>(cells[static_cast<size_t>(k)]) << (4 * k);
        return board;
    };
    const auto at = [](TBoard board, int32_t k) { return static_cast<int32_t>((board >> (4 * k)) & 0xF); };
    const auto distance = [&](TBoard board) {
        int32_t sum = 0;
        for (int32_t k = 0; k < 16; ++k) {
            const int32_t v = at(board, k);
            if (v != 0) sum += std::abs(k / 4 - (v - 1) / 4) + std::abs(k % 4 - (v - 1) % 4);
        }
        return sum;
    };
    std::array<int32_t, 16> home{};
    for (int32_t k = 0; k < 15; ++k) home[static_cast<size_t>(k)] = k + 1;
    const TBoard goal = pack(home);
    struct TSeen {
        TBoard from;
        int32_t clicked;
    };
    std::unordered_map<TBoard, TSeen> seen;
    using TOpen = std::tuple<int32_t, int32_t, TBoard>;
    std::priority_queue<TOpen, std::vector<TOpen>, std::greater<TOpen>> open;
    const TBoard first = pack(start);
    seen[first] = TSeen{first, -1};
    open.emplace(5 * distance(first), 0, first);
    while (!open.empty()) {
        const auto [unused, steps, board] = open.top();
        (void)unused;
        open.pop();
        if (board == goal) break;
        int32_t empty = 0;
        while (at(board, empty) != 0) ++empty;
        for (const int32_t step : {-4, 4, -1, 1}) {
            const int32_t tile = empty + step;
            if (tile < 0 || tile >= 16 || (std::abs(step) == 1 && tile / 4 != empty / 4)) continue;
            const TBoard next = (board & ~(static_cast<TBoard>(0xF) << (4 * tile))) |
                                static_cast<TBoard>(at(board, tile)) << (4 * empty);
            if (!seen.emplace(next, TSeen{board, tile}).second) continue;
            open.emplace(steps + 1 + 5 * distance(next), steps + 1, next);
        }
    }
    std::vector<int32_t> clicks;
    for (TBoard board = goal; seen.count(board) != 0 && seen[board].clicked >= 0; board = seen[board].from) {
        clicks.push_back(seen[board].clicked);
    }
    std::reverse(clicks.begin(), clicks.end());
    return clicks;
}

class PuzzleRoomTest : public PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        GetUserInfo()->ResetAll();
        ClearGameCommands();
        for (const char* name : {"tile", "board", "red", "blue", "mark", "hand"}) Picture(name, 32, 32);
        Picture("ball", 10, 10);
        Picture("face", 40, 40);
        Picture("strip", 20, 80);
        Picture("weight", 20, 10);
    }
    void TearDown() override {
        room.reset();
        ClearGameCommands();
        GetUserInfo()->ResetAll();
        PuzzleTest::TearDown();
    }
    // The room file of the tests' rooms folder, loaded as the game loads a room, shown.
    void Open(const std::string& file) {
        const std::string text = TestRoomText(file);
        ASSERT_FALSE(text.empty()) << file;
        Box().WriteFile("assets/rooms/" + file, text);
        room = std::make_unique<TRoom>();
        room->SetController(&host);
        room->LoadFile("rooms/" + file);
        room->LoadTextures(0);
        room->Show();
    }
    template <class T = TObject>
    T* In(const std::string& id) {
        T* found = dynamic_cast<T*>(room->FindObject(id));
        EXPECT_NE(found, nullptr) << id;
        return found;
    }
    bool Press(int32_t x, int32_t y, TTool* tool = nullptr) {
        TSceneMouseEvent event = MouseAt(x, y, tool);
        event.kind = kSceneMouseClick;
        return room->OnClick(event);
    }
    void Play(float seconds) {
        const int32_t steps = static_cast<int32_t>(seconds / 0.01f + 0.5f);
        for (int32_t i = 0; i < steps; ++i) {
            if (MessageBusExists()) GetMessageBus()->Dispatch(0.01f);
            room->Update(0.01f);
        }
        // Then the room is drawn as the game draws it, into a target.
        BeginTarget(400, 400);
        room->Draw();
    }
    // The names of the commands posted since the last call.
    std::vector<std::string> Commands() {
        std::vector<std::string> names;
        for (const TGameCommand& command : TakeDueGameCommands(0xFFFFFFFFu)) names.push_back(command.name);
        return names;
    }
    static TTool* SceneTool(const std::string& id) { return FindToolById(SceneTools(), id); }
    // The tool the player took last with that id; null (and a failure) when none was taken.
    TTool* Held(const std::string& id) {
        const bool taken = std::find(host.taken.begin(), host.taken.end(), id) != host.taken.end();
        EXPECT_TRUE(taken) << id << " was not handed out";
        return taken ? SceneTool(id) : nullptr;
    }

    TActingHost host;
    std::unique_ptr<TRoom> room;
};

}  // namespace

TEST_F(PuzzleRoomTest, TheFifteenPuzzleIsUnlockedByItsKeyAndWonByItsSlides) {
    Open("tag.xml");
    auto* tag = In<TTagObject>("tag");
    ASSERT_FALSE(tag->IsInert());
    // Locked, the board takes no click.
    Press(20, 20);
    Press(140, 140);
    EXPECT_TRUE(tag->IsLocked());
    EXPECT_FALSE(tag->GetCell(3).image->IsVisible());

    // The key beside the board turns in its latch.
    Press(180, 180);
    TTool* key = Held("key");
    ASSERT_NE(key, nullptr);
    Press(180, 100, key);
    EXPECT_FALSE(tag->IsLocked());
    EXPECT_TRUE(tag->GetCell(3).image->IsVisible());

    std::array<int32_t, 16> cells{};
    for (int32_t k = 0; k < 16; ++k) cells[static_cast<size_t>(k)] = tag->GetCell(k).value;
    const std::vector<int32_t> clicks = SolveFifteen(cells);
    ASSERT_FALSE(clicks.empty());
    for (size_t i = 0; i < clicks.size(); ++i) {
        Press(20 + 40 * (clicks[i] % 4), 20 + 40 * (clicks[i] / 4));
        Play(0.1f);
        if (i + 1 < clicks.size()) {
            ASSERT_TRUE(Commands().empty()) << "after slide " << i + 1 << " of " << clicks.size();
        }
    }
    EXPECT_TRUE(tag->IsSolvedOrder());
    EXPECT_EQ(Commands(), (std::vector<std::string>{"solved"}));
    EXPECT_TRUE(In("reward")->IsVisible());
}

TEST_F(PuzzleRoomTest, TheMazeIsSolvedByFourSlidesAndRefusesWallsAndDiagonals) {
    Open("labyrinth.xml");
    auto* maze = In<TLabyrinthObject>("maze");
    ASSERT_FALSE(maze->IsInert());
    const auto cell = [this](int32_t row, int32_t column) {
        Press(40 * column + 20, 40 * row + 20);
        Play(0.5f);
    };
    cell(1, 0);
    cell(1, 1);
    cell(0, 4);
    EXPECT_EQ(maze->GetRow(), 0);
    EXPECT_EQ(maze->GetColumn(), 0);
    cell(0, 2);
    cell(2, 2);
    cell(2, 4);
    EXPECT_TRUE(Commands().empty());
    cell(4, 4);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"solved"}));
    EXPECT_TRUE(In("fountain")->IsVisible());
    EXPECT_TRUE(maze->IsSolved());
}

TEST_F(PuzzleRoomTest, TheRunesTheLockAndTheEchoOfTheDrawersKnob) {
    Open("spinners.xml");
    Press(10, 10);
    Press(60, 10);
    Play(0.3f);
    Press(60, 10);
    Play(0.1f);
    EXPECT_TRUE(Commands().empty());
    Play(0.2f);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"runes"}));
    EXPECT_TRUE(In("rune1")->IsLocked());

    Press(5, 105);
    Play(0.2f);
    Press(35, 105);
    Play(0.2f);
    Press(35, 105);
    Play(0.2f);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"lockturned"}));
    Play(0.5f);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"lockopen"}));

    auto* lid = In<TSpinnerEchoObject>("lid");
    auto* knob = In<TSpinnerObject>("knob");
    ASSERT_EQ(lid->GetTarget(), knob);
    TSceneMouseEvent event = MouseAt(310, 210);
    ASSERT_TRUE(knob->OnClick(event));
    // The drawer is closed: its room does not update it.
    knob->Update(0.3f);
    EXPECT_EQ(knob->GetShownIndex(), 1);
    EXPECT_NE(lid->GetShownImage(), nullptr);
}

TEST_F(PuzzleRoomTest, TheScaleTakesTheWeightsAndOpensTheCabinetOnceTheBeamRests) {
    Open("weights.xml");
    Play(0.01f);
    TBufferBin unplayed;
    room->SaveState(unplayed);
    auto* scale = In<TWeightSystemObject>("scale");
    TWeightPartObject* left = scale->GetLeft();
    TWeightPartObject* right = scale->GetRight();
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // Each weight is taken from the shelf, then put into a pan.
    const auto put = [&](const std::string& weight, int32_t x, TWeightPartObject* pan) {
        Press(x, 305);
        TTool* tool = Held(weight);
        ASSERT_NE(tool, nullptr);
        Press(static_cast<int32_t>(pan->GetScreenX()) + 30, static_cast<int32_t>(pan->GetScreenY()) + 20, tool);
        EXPECT_EQ(In(weight)->GetParent(), pan);
    };
    put("w2", 5, left);
    Play(0.4f);
    put("w3", 35, right);
    Play(0.3f);
    EXPECT_FALSE(In("cabinet")->IsVisible());
    Play(1.5f);
    EXPECT_TRUE(In("cabinet")->IsVisible());
    EXPECT_EQ(Commands(), (std::vector<std::string>{"weighed"}));
    EXPECT_TRUE(scale->IsSolved());

    // Saved and restored into the room as loaded, the scale comes back solved, holding
    // its weights, and is not solved a second time. The weights moved, the record did not.
    TBufferBin saved;
    room->SaveState(saved);
    EXPECT_EQ(saved.Bytes().size(), unplayed.Bytes().size());
    Open("weights.xml");
    room->LoadState(saved);
    scale = In<TWeightSystemObject>("scale");
    EXPECT_TRUE(scale->IsSolved());
    EXPECT_TRUE(In("cabinet")->IsVisible());
    EXPECT_EQ(In("w2")->GetParent(), scale->GetLeft());
    EXPECT_EQ(In("w3")->GetParent(), scale->GetRight());
    EXPECT_EQ(In("w4")->GetParent(), In("shelf"));
    Play(1.5f);
    EXPECT_TRUE(Commands().empty());
    EXPECT_FLOAT_EQ(scale->TotalWeight(), 5.0f);
    EXPECT_NEAR(scale->GetAngle(), scale->GetMaxAngle() * 0.2f, 1e-4f);
}

TEST_F(PuzzleRoomTest, PaintingsAndJarsChangePlacesByTheirHeldItems) {
    Open("places.xml");
    auto* frame1 = In<TPlacesObject>("frame1");
    auto* frame2 = In<TPlacesObject>("frame2");
    // The painting is taken from the second frame, and the tool knows where it came from.
    Press(110, 10);
    EXPECT_TRUE(frame2->IsTaken());
    TTool* painting = Held("painting");
    ASSERT_NE(painting, nullptr);
    EXPECT_EQ(painting->GetPointerImage()->GetTextureName(), "textures/puzzle/blue.png");
    EXPECT_EQ(painting->sourceObject, frame2);
    Press(10, 10, painting);
    Play(0.3f);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"gallery"}));
    EXPECT_TRUE(frame1->IsLocked());
    EXPECT_EQ(frame2->GetImage()->GetX(), 100.0f);

    Press(110, 210);
    TTool* jar = Held("jar");
    ASSERT_NE(jar, nullptr);
    EXPECT_EQ(jar->sourceObject, In("jar2"));
    Press(10, 210, jar);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"jars"}));
    EXPECT_EQ(In<TPlacesItemsObject>("jar1")->GetIndex(), 1);

    // The tools outlive the room; what they were taken from does not.
    room.reset();
    EXPECT_EQ(SceneTool("painting"), painting);
    EXPECT_EQ(painting->sourceObject, nullptr);
    EXPECT_EQ(jar->sourceObject, nullptr);
}

TEST_F(PuzzleRoomTest, PaintingsInARoomWithoutAFolderAreSetByTheSameNamesTheyShow) {
    Open("looseframes.xml");
    auto* left = In<TPlacesObject>("left");
    EXPECT_EQ(left->GetImageName(), "textures/puzzle/red.png");
    Press(110, 10);
    TTool* picture = Held("picture");
    ASSERT_NE(picture, nullptr);
    Press(10, 10, picture);
    Play(0.3f);
    EXPECT_TRUE(left->IsSet());
    EXPECT_TRUE(In<TPlacesObject>("right")->IsSet());
    EXPECT_EQ(Commands(), (std::vector<std::string>{"hung"}));
}

TEST_F(PuzzleRoomTest, TheLeverFiresTheBallWhichTheTrayCarriesToTheHatch) {
    Open("gunball.xml");
    auto* ball = In<TGunBallObject>("ball");
    TObject* tray = In("tray");
    // Fired at the wrong moment (the tray passes over it on its way up), the ball comes home.
    Press(360, 260);
    EXPECT_EQ(ball->GetState(), TGunBallObject::kOut);
    Play(2.6f);
    EXPECT_EQ(ball->GetState(), TGunBallObject::kIdle);
    // Fired as the tray comes back over the cannon, the ball lands on it and rides off.
    float last = tray->GetBaseX();
    for (int i = 0; i < 1000 && !(tray->GetBaseX() < last && tray->GetBaseX() <= 140.0f); ++i) {
        last = tray->GetBaseX();
        Play(0.01f);
    }
    Press(360, 260);
    Play(1.9f);
    ASSERT_EQ(ball->GetState(), TGunBallObject::kRiding);
    for (int i = 0; i < 600 && Commands().empty(); ++i) Play(0.01f);
    EXPECT_EQ(ball->GetState(), TGunBallObject::kDone);
    EXPECT_FALSE(ball->IsVisible());
}

TEST_F(PuzzleRoomTest, ThePlungerLandsTheBallOnTheGlidingShelfWhichCarriesItToThePrize) {
    Open("shooter.xml");
    auto* shooter = In<TBallShooterObject>("shooter");
    TObject* shelf = In("shelf");
    Play(0.35f);
    ASSERT_EQ(shooter->GetState(), TBallShooterObject::kReady);
    // The plunger pulled half way, let go as the shelf glides up to x 115: the ball rises
    // before the shelf is overhead and comes down onto it.
    Press(100, 300);
    TSceneMouseEvent pull = MouseAt(100, 350);
    room->OnMouseMove(pull);
    for (int i = 0; i < 100 && shelf->GetScreenX() > 115.0f; ++i) Play(0.01f);
    TSceneMouseEvent release = MouseAt(100, 350);
    release.kind = kSceneMouseClick;
    room->OnMouseDown(release);
    ASSERT_EQ(shooter->GetState(), TBallShooterObject::kFlying);
    for (int i = 0; i < 40 && shooter->GetState() == TBallShooterObject::kFlying; ++i) Play(0.01f);
    ASSERT_EQ(shooter->GetState(), TBallShooterObject::kRiding);
    Play(0.5f);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"prize"}));
    EXPECT_TRUE(shooter->IsLocked());
    EXPECT_EQ(In("ball")->GetScreenX(), 300.0f);
}

TEST_F(PuzzleRoomTest, TwoClicksBringTheThreeCounterweightsOverTheMark) {
    Open("linkedweights.xml");
    Press(5, 5);
    EXPECT_EQ(In<TConjunctWeightObject>("middle")->GetPoint(), 1);
    Play(0.3f);
    EXPECT_TRUE(Commands().empty());
    Press(205, 5);
    Play(0.01f);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"balanced"}));
    EXPECT_TRUE(In("rail")->IsLocked());
}

TEST_F(PuzzleRoomTest, TheButtonsInTheRightOrderOpenTheVaultShutter) {
    Open("buttons.xml");
    // A wrong order first: it comes up again after half a second.
    for (const int32_t x : {5, 65, 35}) Press(x, 5);
    Play(0.6f);
    EXPECT_FALSE(In("sun")->IsLocked());
    EXPECT_TRUE(Commands().empty());
    for (const int32_t x : {5, 35, 65}) Press(x, 5);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"pressed"}));
    auto* shutter = In<TShutterObject>("shutter");
    EXPECT_TRUE(shutter->IsActive());
    Play(0.25f);
    EXPECT_EQ(shutter->GetBaseX(), 140.0f);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"shutteropen", "vaultopen"}));
}

TEST_F(PuzzleRoomTest, TheFirstMagnetSlidOutLevelsTheBalanceAndTheArmedHandLightsTheLamp) {
    Open("balance.xml");
    auto* balance = In<TBalanceObject>("balance");
    ASSERT_NE(balance->GetRightPan(), nullptr);
    EXPECT_FLOAT_EQ(balance->GetRightPan()->GetValue(), 0.0f);
    // Grabbed, dragged to the end of its slot and let go: the letting go weighs it.
    Press(40, 40);
    TSceneMouseEvent move = MouseAt(240, 40);
    room->OnMouseMove(move);
    Play(0.1f);
    EXPECT_TRUE(Commands().empty());
    Press(240, 40);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"balanced"}));
    Play(0.51f);
    EXPECT_FLOAT_EQ(balance->GetRightPan()->GetValue(), 0.5f);
    EXPECT_FLOAT_EQ(balance->GetLeftPan()->GetValue(), 0.5f);
    EXPECT_TRUE(In("drawer")->IsVisible());
    EXPECT_FALSE(In("lamp")->IsVisible());

    Press(350, 350);
    Play(0.01f);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"lit"}));
    EXPECT_TRUE(In("lamp")->IsVisible());
}
