// Video objects with the shipped clips: their commands, cues, passes, restarts, the ghost,
// infrared and finish-video objects built on them, and the ghost catcher.

#include <cmath>

#include "data/buffer.h"
#include "game/game_data_fixture.h"
#include "gfx/video_fixture.h"
#include "scene/engine_context.h"
#include "scene/executer.h"
#include "scene/game_command.h"
#include "scene/ghost_catcher_tool.h"
#include "scene/objects/finish_video_wrapper_object.h"
#include "scene/objects/ghost_object.h"
#include "scene/objects/infrared_object.h"
#include "scene/objects/video_object.h"
#include "scene/scene_random.h"
#include "scene_recorder.h"

namespace {

// Both clips are made by the build and lie in its output directory. SetUp copies them into the
// sandbox, where the names used in the tests are found under assets/textures.
const char* const kPlainClip = LUMOVEX_BINARY_DIR "/assets/video/aurora.ogv";
const char* const kAlphaClip = LUMOVEX_BINARY_DIR "/assets/video/orb_alpha.ogv";

// Immediate game commands as "name param".
struct TCommandLog : TGameCommandHandler {
    std::vector<std::string> lines;
    void OnGameCommand(TGameCommand command, std::string) override {
        // The parameter is added only when there is one, so a bare command has no trailing space.
        lines.push_back(command.name + (command.param1.empty() ? "" : " " + command.param1));
    }
};

// Passes and the end go into one list, so that a test can check their order as well as their
// number.
struct TPassLog : TVideoObjectListener {
    std::vector<std::string> lines;
    void OnVideoEnded() override { lines.push_back("ended"); }
    void OnVideoLoop(int32_t passes) override { lines.push_back("pass " + std::to_string(passes)); }
};

// Stages the clips, prepares the scene globals and records what the objects send out: game
// commands in one log, object events in the other. Tests build an object from XML with Make and
// move it on with RunUntil.
class VideoObjectTest : public VideoTest {
protected:
    void SetUp() override {
        VideoTest::SetUp();
        if (!testsupport::ReadWholeFile(kPlainClip).size() || !testsupport::ReadWholeFile(kAlphaClip).size()) {
            // A failure here leaves SetUp at once and the test body is skipped, but TearDown still
            // runs.
            FAIL() << "the staged clips have not been generated";
        }
        Box().WriteFile("assets/textures/video/plain.ogv", testsupport::ReadWholeFile(kPlainClip));
        Box().WriteFile("assets/textures/video/orb.ogv", testsupport::ReadWholeFile(kAlphaClip));
        // State left by an earlier test goes first, before the executers are registered. The fixed
        // seed makes the random picks repeat from run to run.
        ReleaseSceneGlobals();
        RegisterExecuters();
        SeedSceneRandom(7);
        GetEngineContext().commandHandler = &commands;
    }
    void TearDown() override {
        // The engine context outlives the fixture, so it must not keep a pointer to the log, which
        // is a member here.
        GetEngineContext().commandHandler = nullptr;
        ReleaseSceneGlobals();
        DestroyEngineFactories();
        VideoTest::TearDown();
    }
    TiXmlElement* Xml(const std::string& text) {
        // The element belongs to its document, which the fixture keeps until the test is over, so
        // the caller must not delete it.
        mDocuments.push_back(std::make_unique<TiXmlDocument>());
        mDocuments.back()->Parse(text.c_str());
        return mDocuments.back()->RootElement();
    }
    template <typename T>
    std::unique_ptr<T> Make(const std::string& attributes) {
        auto object = std::make_unique<T>();
        // The id is v for each object made here, and that is the name seen in recorded events. The
        // object comes back loaded, but neither activated nor given its textures.
        object->LoadFromXml(Xml("<object id=\"v\" " + attributes + "/>"), "");
        object->SetListener(&listener);
        return object;
    }
    // Updates of 1/30 s until the condition holds (at most `limit`); answers the updates.
    template <typename F>
    static int32_t RunUntil(TObject& object, F done, int32_t limit = 400) {
        // The condition is checked before each step, so 0 means it held already, and an answer
        // equal to the limit may mean it never did. A condition that is always false runs exactly
        // the limit: 70 steps are 2.33 s.
        int32_t n = 0;
        while (!done() && n < limit) {
            object.Update(1.0f / 30.0f);
            ++n;
        }
        return n;
    }

    TCommandLog commands;
    TRecordingListener listener;

private:
    // Documents are held by pointer, so elements already handed out stay valid when the vector
    // grows.
    std::vector<std::unique_ptr<TiXmlDocument>> mDocuments;
};

}  // namespace

TEST_F(VideoObjectTest, AStartPostsItsCommandsTheCuesFireOnceAndTheEndCountsAsAClick) {
    auto video = Make<TVideoObject>(
        R"(name="video/plain.ogv" hideinterf="1" sounds="tick,0.1; tock,0.1; broken" monologs="hello,0.5")");
    // Without `testalpha` any point of the rectangle hits... once it can be hit at all.
    EXPECT_EQ(video->hitThreshold, 0);
    EXPECT_FALSE(video->checkCoords);
    // The third entry has no time and gives no cue.
    ASSERT_EQ(video->GetSoundCues().size(), 2u);
    video->Activate();
    // The start commands are sent inside Activate, before any update.
    EXPECT_EQ(commands.lines, (std::vector<std::string>{"hideinterf", "showframe"}));
    EXPECT_EQ(video->GetWidth(), 160);
    EXPECT_NEAR(video->GetFrameInterval(), 1.0f / 15.0f, 1e-6);
    RunUntil(*video, [&] { return !video->IsActive(); });
    // Two cues with the same time fire in the order of the attribute. The end sends a counterpart
    // for each start command, the interface first and then the frame.
    EXPECT_EQ(commands.lines, (std::vector<std::string>{"hideinterf", "showframe", "play_sound tick",
                                                        "play_sound tock", "videomonolog hello", "showinterf",
                                                        "hideframe"}));
    EXPECT_TRUE(video->HasPlayed());
    EXPECT_TRUE(video->IsClosed());
    EXPECT_FALSE(video->GetFrameTexture());
    EXPECT_EQ(listener.lines, std::vector<std::string>{"clicked v"});
}

TEST_F(VideoObjectTest, PassesAreReportedAndAnEndlessMovieNeverEnds) {
    TPassLog passes;
    auto twice = Make<TVideoObject>(R"(name="video/plain.ogv" loop="2")");
    twice->videoListener = &passes;
    twice->Activate();
    const int32_t updates = RunUntil(*twice, [&] { return !twice->IsActive(); });
    // The last pass is reported like the one before it, and only then the end.
    EXPECT_EQ(passes.lines, (std::vector<std::string>{"pass 1", "pass 2", "ended"}));
    // Two passes of about 2 s take some 120 steps; a single one would stay well below 100.
    EXPECT_GT(updates, 100);

    TPassLog endless;
    auto forever = Make<TVideoObject>(R"(name="video/plain.ogv" loop="-1" sounds="tick,0.1")");
    forever->videoListener = &endless;
    forever->Activate();
    // The start commands are dropped here, so the list checked below holds only what the updates
    // send.
    commands.lines.clear();
    RunUntil(*forever, [] { return false; }, 200);
    EXPECT_TRUE(forever->IsActive());
    // 200 steps are 6.7 s, enough for three passes of about 2 s.
    EXPECT_GE(endless.lines.size(), 3u);
    EXPECT_EQ(std::count(endless.lines.begin(), endless.lines.end(), "ended"), 0);
    // The clock starts again at every pass, the cue does not.
    EXPECT_LT(forever->GetClock(), 2.1f);
    EXPECT_EQ(commands.lines, std::vector<std::string>{"play_sound tick"});
}

TEST_F(VideoObjectTest, ARestartComesInsideItsRandomRange) {
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        // This replaces the seed from SetUp, so that the range is tried with several random waits.
        SeedSceneRandom(seed);
        auto video = Make<TVideoObject>(R"(name="video/plain.ogv" repeattime="2" repeatrand="0.5")");
        video->Activate();
        RunUntil(*video, [&] { return !video->IsActive(); });
        const int32_t wait = RunUntil(*video, [&] { return video->GetStartCount() == 2; });
        const float seconds = static_cast<float>(wait) / 30.0f;
        // A repeattime of 2 with a repeatrand of 0.5 gives 1.5 to 2.5 s. One step more is allowed
        // on either side, because a start can only be noticed at a step.
        EXPECT_GE(seconds, 1.5f - 1.0f / 30.0f) << seed;
        EXPECT_LE(seconds, 2.5f + 1.0f / 30.0f) << seed;
        EXPECT_TRUE(video->IsActive());
    }
}

TEST_F(VideoObjectTest, MaxCountActiveLimitsTheStarts) {
    // A limit of 0 still lets the first start through. The clip plays to its end, and it is the
    // second Activate that is refused, which leaves the count at 1.
    auto video = Make<TVideoObject>(R"(name="video/plain.ogv" maxcountactive="0" showframe="1")");
    video->Activate();
    RunUntil(*video, [&] { return !video->IsActive(); });
    commands.lines.clear();
    video->Activate();
    // Only the base's activation: no start commands, no movie.
    EXPECT_TRUE(video->IsActive());
    EXPECT_TRUE(commands.lines.empty());
    EXPECT_EQ(video->GetStartCount(), 1);
    EXPECT_FALSE(video->GetFrameTexture());
}

TEST_F(VideoObjectTest, AMovieThatDoesNotOpenIsReportedOnceAndStaysSilent) {
    Box().WriteFile("assets/textures/video/text.ogv", "not a movie at all");
    // The capture has to be in place before the first attempt to open the movie, or the report
    // would be missed.
    gamedatatest::LogCapture log;
    auto video = Make<TVideoObject>(R"(name="video/text.ogv" hideframe="1")");
    video->Activate();
    video->Activate();
    int32_t reports = 0;
    for (const std::string& line : log.Lines()) {
        if (line.find("Failed to initialize movie: textures/video/text.ogv") != std::string::npos) ++reports;
    }
    EXPECT_EQ(reports, 1);
    // In this second of updates the object stays active without a movie, and no command is sent,
    // neither for a start nor for an end.
    RunUntil(*video, [] { return false; }, 30);
    EXPECT_TRUE(commands.lines.empty());
    EXPECT_TRUE(video->IsActive());
}

TEST_F(VideoObjectTest, APictureWiderThanAnyTextureIsRefused) {
    const std::string wide = testsupport::ReadWholeFile(LUMOVEX_BINARY_DIR "/test_fixtures/video/wide_frame.ogv");
    if (wide.empty()) FAIL() << "the wide fixture has not been generated";
    Box().WriteFile("assets/textures/video/wide.ogv", wide);
    // The movie itself plays; only its size is refused.
    TVideoWindow player;
    ASSERT_GT(player.Open("textures/video/wide.ogv"), 0.0f);
    ASSERT_EQ(player.GetPictureWidth(), 4112);
    gamedatatest::LogCapture log;
    auto video = Make<TVideoObject>(R"(name="video/wide.ogv")");
    video->LoadTextures();
    video->Activate();
    EXPECT_FALSE(video->GetFrameTexture());
    // The refusal leaves the object as a failed open does: no player, no size and the same log
    // line.
    EXPECT_EQ(video->GetPlayer(), nullptr);
    EXPECT_EQ(video->GetWidth(), 0);
    EXPECT_TRUE(log.Logged("Failed to initialize movie: textures/video/wide.ogv"));
}

TEST_F(VideoObjectTest, TheStateRecordRoundTrips) {
    auto video = Make<TVideoObject>(R"(name="video/plain.ogv" sounds="a,0.1")");
    video->Activate();
    // Ten steps bring the clock to about a third of a second, so a restored value can be told from
    // a fresh zero.
    RunUntil(*video, [] { return false; }, 10);
    TBufferBin saved;
    video->SaveState(saved);
    auto fresh = Make<TVideoObject>(R"(name="video/plain.ogv" sounds="a,0.1")");
    ASSERT_TRUE(fresh->RestoreWholeState(saved));
    // The new object was never activated, so this start comes from the record.
    EXPECT_EQ(fresh->GetStartCount(), 1);
    EXPECT_NEAR(fresh->GetClock(), video->GetClock(), 0.001f);
    EXPECT_FALSE(fresh->IsClosed());
    // Restoring does not open the movie.
    EXPECT_FALSE(fresh->GetFrameTexture());
}

TEST_F(VideoObjectTest, AFinishWrapperFiresAfterThePassThatFollowsItsActivation) {
    TRecordingSpace space;
    space.LoadObjects(Xml(R"(<o><object type="finish_video_wrapper" id="w" uae="door">
        <object type="video" id="v" name="video/plain.ogv" loop="-1"/></object></o>)"),
                      nullptr);
    TRecordingListener events;
    space.SetObjectsListener(&events);
    TObject& wrapper = *space.GetObjects()[0];
    // The cast relies on the loader having made the child from its type, video. Only this child is
    // activated at first; the wrapper is not armed yet.
    auto& video = static_cast<TVideoObject&>(*wrapper.GetChildren()[0]);
    video.Activate();
    // The pass that ends before the wrapper is armed counts for nothing.
    RunUntil(wrapper, [] { return false; }, 70);
    // Updating the wrapper moves its child on as well. The 70 steps are 2.33 s, a little more than
    // one pass of about 2 s, so one pass has ended by now.
    EXPECT_TRUE(events.lines.empty());
    wrapper.Activate();
    const int32_t updates = RunUntil(wrapper, [&] { return !events.lines.empty(); }, 100);
    EXPECT_EQ(events.lines, std::vector<std::string>{"unlock door"});
    // The clip was about a third of a second into a pass when the wrapper was armed, so the rest
    // takes around 50 steps. An event within 30 would mean that the earlier pass had been counted.
    EXPECT_GT(updates, 30);
    // Another whole pass fits into 80 steps, and it must not send the event again.
    RunUntil(wrapper, [] { return false; }, 80);
    EXPECT_EQ(events.lines.size(), 1u);
}

TEST_F(VideoObjectTest, AFinishWrapperListensToAGhostAsToAnyVideo) {
    TRecordingSpace space;
    space.LoadObjects(Xml(R"(<o><object type="finish_video_wrapper" id="w">
        <object type="ghost" id="g" name="video/orb.ogv"/></object></o>)"),
                      nullptr);
    auto* wrapper = dynamic_cast<TFinishVideoWrapperObject*>(space.GetObjects()[0].get());
    ASSERT_NE(wrapper, nullptr);
    auto* ghost = dynamic_cast<TGhostObject*>(wrapper->GetChildren()[0].get());
    ASSERT_NE(ghost, nullptr);
    // The link is made while loading, before anything is activated.
    EXPECT_EQ(ghost->videoListener, wrapper);
}

TEST_F(VideoObjectTest, GhostsWanderInsideTheScreenAndAreCaughtByTheirTool) {
    // The speed of a ghost's moves is asked of the space registry, so the test supplies one that
    // knows no spaces and answers 1.
    struct TRegistry : TGameSpaceRegistry {
        TGameSpace* Find(const std::string&) override { return nullptr; }
        float GhostSpeed() const override { return 1.0f; }
    } registry;
    auto ghost = Make<TGhostObject>(R"(name="video/orb.ogv" withalpha="1" x="100" y="100" w="50" h="300" tool="net" checkcoords="1")");
    EXPECT_EQ(ghost->GetHomeX(), 100);
    // Neither this value nor the findghost flag is in the attributes; the ghost supplies both
    // itself.
    EXPECT_EQ(ghost->holdToolAfterUse, 1);
    EXPECT_EQ(ghost->GetFlags(kAfterTool).back().front().name, "findghost");
    // The target is random, so 39 seeds are tried, and each has to give a point from 0 to 299
    // across and 0 to 167 down.
    for (uint32_t seed = 1; seed < 40; ++seed) {
        SeedSceneRandom(seed);
        int32_t x = 0;
        int32_t y = 0;
        ghost->PickWanderTarget(x, y);
        EXPECT_GE(y, 0);
        EXPECT_LT(y, 168);
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 300);
    }
    // A range left empty near an edge keeps to its lower end.
    EXPECT_EQ(WanderCoordinate(700, 100), 500);

    TTool net;
    net.id = "net";
    TTool rope;
    rope.id = "rope";
    // The registry is a local of this test, so the pointer is taken back below, before the object
    // goes.
    GetEngineContext().spaceRegistry = &registry;
    TSceneMouseEvent over = MouseAt(120, 150, &net);
    bool first = false;
    EXPECT_TRUE(ghost->OnMouseMove(over, first));
    ASSERT_TRUE(ghost->GetWanderMove().active);
    // The end point was picked at random, so an unchanged value shows that no new move was chosen.
    const float target = ghost->GetWanderMove().endX;
    // Moving over it again does not restart the move.
    TSceneMouseEvent again = MouseAt(121, 151, &net);
    ghost->OnMouseMove(again, first);
    EXPECT_EQ(ghost->GetWanderMove().endX, target);
    GetEngineContext().spaceRegistry = nullptr;

    TSceneMouseEvent wrong = MouseAt(120, 150, &rope);
    // The point is one where the net had an effect, so it is the tool that makes this click fail.
    EXPECT_FALSE(ghost->OnClick(wrong));
    EXPECT_FALSE(ghost->IsCaught());
}

TEST_F(VideoObjectTest, ACaughtGhostDoesNotReopenItsMovie) {
    auto ghost =
        Make<TGhostObject>(R"(name="video/orb.ogv" withalpha="1" w="160" h="120" tool="net" checkcoords="1")");
    TTool net;
    net.id = "net";
    net.roomBound = true;
    TSceneMouseEvent click = MouseAt(10, 10, &net);
    // The right tool catches the ghost although it was neither activated nor given its textures.
    EXPECT_TRUE(ghost->OnClick(click));
    ASSERT_TRUE(ghost->IsCaught());
    TBufferBin saved;
    ghost->SaveState(saved);
    auto fresh = Make<TGhostObject>(R"(name="video/orb.ogv" withalpha="1" tool="net")");
    // The state has to be restored before LoadTextures, because that call opens the movie and must
    // already know that the ghost is caught.
    ASSERT_TRUE(fresh->RestoreWholeState(saved));
    fresh->LoadTextures();
    EXPECT_EQ(fresh->GetPlayer(), nullptr);
    // An uncaught ghost opens its movie; it shows only under a lens that leaves some of it.
    auto free = Make<TGhostObject>(R"(name="video/orb.ogv" withalpha="1" tool="net")");
    free->LoadTextures();
    ASSERT_NE(free->GetPlayer(), nullptr);
    EXPECT_FALSE(free->GetPlayer()->IsLensHit());
}

TEST_F(VideoObjectTest, AnInfraredObjectShowsThroughTheLensAndMovesAtItsSpeed) {
    // The top byte of each colour is its alpha: the moth is half transparent, one lens is opaque
    // and the other is fully clear.
    SavePng("assets/textures/ir/moth.png", 20, 10, [](int, int) { return 0x80FF8040u; });
    SavePng("assets/textures/ir/lens.png", 40, 40, [](int, int) { return 0xFFFFFFFFu; });
    SavePng("assets/textures/ir/clear.png", 40, 40, [](int, int) { return 0x00FFFFFFu; });
    auto moth = Make<TInfraredObject>(R"(name="ir/moth" x="100" y="50" tool="lamp" speed="1")");
    moth->LoadTextures();
    ASSERT_TRUE(moth->GetViewTexture());
    EXPECT_TRUE(moth->boundsOnly);
    StaticImage lens;
    lens.Load("textures/ir/lens");
    // The window covers the moth exactly: its corner at 100,50 and its 20 x 10 pixels.
    moth->viewWindow = TFloatRect{100.0f, 50.0f, 20.0f, 10.0f};
    moth->underLens = true;
    moth->SetLens(0, 0, lens.GetTexture());
    // A step of no time is enough to work out the visibility again under the lens just set.
    moth->Update(0.0f);
    EXPECT_TRUE(moth->IsSomethingVisible());
    StaticImage clear;
    clear.Load("textures/ir/clear");
    moth->SetLens(0, 0, clear.GetTexture());
    moth->Update(0.0f);
    EXPECT_FALSE(moth->IsSomethingVisible());

    // The right tool over it starts a move that lasts 0.002 s a pixel at speed 1.
    TTool lamp;
    lamp.id = "lamp";
    // The point 105,55 is inside the moth, which reaches from 100,50 to 120,60.
    TSceneMouseEvent over = MouseAt(105, 55, &lamp);
    bool first = false;
    EXPECT_TRUE(moth->OnMouseMove(over, first));
    const TPointTween& move = moth->GetWanderMove();
    ASSERT_TRUE(move.active);
    // A move of 300 pixels, for example, would last 0.6 s.
    EXPECT_NEAR(move.duration, std::hypot(move.endX - move.startX, move.endY - move.startY) * 0.002f, 1e-4);
    // These steps make 3 s, enough for 1500 pixels. The tween is held by reference, so the check
    // below sees its state after them.
    for (int i = 0; i < 60; ++i) moth->Update(0.05f);
    EXPECT_FALSE(move.active);
    // The move has to finish on its target exactly, so no tolerance is given.
    EXPECT_EQ(moth->GetBaseX(), move.endX);
}

TEST_F(VideoObjectTest, TheGhostCatcherCatchesWithItsLensMovieAndBurst) {
    // Two pictures serve all roles: the large one is shape and target, the small one finger, glow
    // and eyes.
    SavePng("assets/textures/tools/catcher/shape.png", 60, 60, [](int, int) { return 0xFFFFFFFFu; });
    SavePng("assets/textures/tools/catcher/eye.png", 8, 8, [](int, int) { return 0xFF00FF00u; });
    Box().WriteFile("assets/textures/tools/catcher/catch.ogv", testsupport::ReadWholeFile(kAlphaClip));
    std::unique_ptr<TTool> made = CreateTool("ghostcatcher");
    ASSERT_EQ(made->GetKind(), kToolKindGhostCatcher);
    auto& catcher = static_cast<TGhostCatcherTool&>(*made);
    catcher.LoadFromXml(Xml(R"(<tool id="catcher" folder="catcher/" shape="shape" target="shape" finger="eye"
        glow="eye" video="catch.ogv" runeffect="1"><eye name="eye"/><eye name="eye" x="10"/></tool>)"));
    catcher.LoadTextures();
    EXPECT_EQ(catcher.GetShapeImage().GetWidth(), 60);
    catcher.Reset();
    EXPECT_EQ(catcher.GetTargetAlpha(), 0.0f);

    catcher.ApplyAt(100, 100);
    EXPECT_EQ(catcher.GetTargetAlpha(), 0.0f);
    // One eye is shown for each eye element in the XML.
    EXPECT_EQ(catcher.GetEyesShown(), 2);
    EXPECT_TRUE(catcher.IsFingerHidden());
    ASSERT_NE(catcher.GetCatchBurst(), nullptr);
    ASSERT_EQ(catcher.GetCatchBurst()->GetComets().size(), 6u);
    // The movie is centred on the point: 160 x 120 in its side-by-side alpha mode.
    EXPECT_EQ(catcher.GetCatchMovie().GetBaseX(), 20.0f);
    // The x checked above is the point less half the width: 100 - 160 / 2 = 20.
    EXPECT_TRUE(catcher.GetCatchMovie().IsActive());

    // The glow rises to 1 in 0.3 s and falls back in the next 0.3 s; the finger returns at 0.5 s.
    float peak = 0.0f;
    // Nine steps are 0.3 s, where the glow is at its top. The highest value seen is kept, so the
    // check does not depend on which step reaches it.
    for (int i = 0; i < 9; ++i) {
        catcher.Update(1.0f / 30.0f);
        peak = std::max(peak, catcher.GetGlow().GetAlpha());
    }
    EXPECT_NEAR(peak, 1.0f, 0.01f);
    // This makes 14 steps, or 0.467 s, just short of the finger's return.
    for (int i = 0; i < 5; ++i) catcher.Update(1.0f / 30.0f);
    EXPECT_TRUE(catcher.IsFingerHidden());
    // At 16 steps, or 0.533 s, the return is just past.
    for (int i = 0; i < 2; ++i) catcher.Update(1.0f / 30.0f);
    EXPECT_FALSE(catcher.IsFingerHidden());
    // At 19 steps, or 0.633 s, the glow has had its full 0.6 s and is out.
    for (int i = 0; i < 3; ++i) catcher.Update(1.0f / 30.0f);
    EXPECT_NEAR(catcher.GetGlow().GetAlpha(), 0.0f, 0.01f);
    // The comets trail sparkles for about a second, then the burst is gone.
    for (int i = 0; i < 150 && catcher.GetCatchBurst() != nullptr; ++i) catcher.Update(1.0f / 30.0f);
    // The loop above gives up after 150 steps, or 5 s, so a burst that never ended would fail here
    // and not hang the test.
    EXPECT_EQ(catcher.GetCatchBurst(), nullptr);
    catcher.Take();
    EXPECT_FALSE(catcher.IsFingerHidden());
    EXPECT_FALSE(catcher.GetCatchMovie().GetFrameTexture());
    // The two passes need a target to draw into, and they come before the textures are released.
    BeginTarget(64, 64);
    catcher.DrawPass1(10, 10, 0, 0);
    catcher.DrawPass2(10, 10, 0, 0);
    catcher.UnloadTextures();
}

TEST_F(VideoObjectTest, ACometBetweenEqualPointsIsDoneAtOnce) {
    TEffectCatchGhost still(1.0f, 50, 50, 50, 50);
    // With no distance to cover, even a step of no time finishes the comet.
    EXPECT_TRUE(still.Update(0.0f));
    TEffectCatchGhostFull burst(100, 100, 100, 350);
    int32_t updates = 0;
    bool sparkled = false;
    // Update answers true once the burst is over, and the 200 steps stop the loop if it never is.
    // The list of comets may be empty, so that is checked before its first entry is read.
    while (!burst.Update(1.0f / 30.0f) && updates < 200) {
        sparkled = sparkled || (!burst.GetComets().empty() && burst.GetComets().front()->SparkleCount() > 0);
        ++updates;
    }
    EXPECT_TRUE(sparkled);
    // The two bounds put the length of the burst between about 0.8 and 4 s.
    EXPECT_GT(updates, 25);
    EXPECT_LT(updates, 120);
}
