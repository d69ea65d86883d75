// Particle emitters over a point, a rectangle or an outline; the rotator that turns its
// picture and reports the end; the sound that plays after each of a list of delays.

#include <cmath>

#include "scene/objects/delay_loops_sound_object.h"
#include "scene/objects/particle_object.h"
#include "scene/objects/rotator_object.h"
#include "visual_fixture.h"

namespace {

// Writes the emitter settings before a test loads anything. The emitter lasts half a second while
// each particle lives for a full one, so there are still particles to count while it runs.
class ParticleRotatorSoundTest : public VisualObjectTest {
protected:
    void SetUp() override {
        VisualObjectTest::SetUp();
        Box().WriteFile("assets/particles/burst.ini",
                        "[Default]\r\nnEmission=100\r\nfLifetime=0.5\r\nfParticleLifeMin=1\r\nfParticleLifeMax=1\r\n");
    }
};

// Two pi, because picture angles are kept in radians although the XML gives degrees.
constexpr float kFullTurn = 6.2831855f;

// A delayed sound that writes down when its sound plays, in the space's time.
struct TTimedDelaySound : TDelayLoopsSoundObject {
    // Borrowed from the test, which has to set it before the first sound is due and keep it alive
    // as long as the object can play.
    const float* clock = nullptr;
    std::vector<float> played;
    // Notes the time first, then calls the base so that the chain of delays goes on as usual.
    void OnTimer() override {
        played.push_back(*clock);
        TDelayLoopsSoundObject::OnTimer();
    }
};

}  // namespace

TEST_F(ParticleRotatorSoundTest, ParticlePointsGiveTheRectangleAndAClosedOutline) {
    auto* outline = Load<TParticleObject>(R"(<object type="particle" particle="particles/burst.ini"
        points="10.10;50.10;bad;50.40;1.2.3"/>)");
    EXPECT_EQ(outline->GetObjectType(), kKindParticle);
    EXPECT_FLOAT_EQ(outline->GetBaseX(), 10.0f);
    EXPECT_FLOAT_EQ(outline->GetBaseY(), 10.0f);
    // "bad" and "1.2.3" are not pairs and are skipped, which leaves (10,10), (50,10) and (50,40).
    // Both edges count as pixels: the width is 50 - 10 + 1 = 41 and the height 40 - 10 + 1 = 31.
    EXPECT_EQ(outline->GetWidth(), 41);
    EXPECT_EQ(outline->GetHeight(), 31);
    // Three valid points plus a copy of the first. The copy closes the outline because the last
    // point, (50,40), shares neither coordinate with (10,10).
    ASSERT_EQ(outline->GetPoints().size(), 4u);
    EXPECT_EQ(outline->GetPoints().back().x, 10);
    EXPECT_EQ(outline->GetPoints().back().y, 10);
    EXPECT_EQ(outline->GetAreaType(), TParticleSystem::kAreaPolygon);

    // Without points or a particletype, a width and height give a rectangle, and nothing at all
    // gives the texture area. An explicit particletype is used as it stands.
    const struct {
        const char* attributes;
        int32_t area;
        size_t points;
    } cases[] = {
        // Ends that share a coordinate stay open.
        {R"(points="0.0;20.0;20.30;0.30")", TParticleSystem::kAreaPolygon, 4},
        // One point is an outline too, but gives no rectangle.
        {R"(points="7.8" w="0")", TParticleSystem::kAreaPolygon, 1},
        {R"(w="30" h="20")", TParticleSystem::kAreaRect, 0},
        {R"(w="30" particletype="2")", 2, 0},
        {"", TParticleSystem::kAreaTexture, 0},
    };
    for (const auto& c : cases) {
        auto* object = Load<TParticleObject>(std::string(R"(<object type="particle" )") + c.attributes + "/>");
        EXPECT_EQ(object->GetAreaType(), c.area) << c.attributes;
        EXPECT_EQ(object->GetPoints().size(), c.points) << c.attributes;
    }
}

TEST_F(ParticleRotatorSoundTest, AnActiveParticleObjectRunsAFreshEmitterUntilItsLifetimeIsOver) {
    auto* sparks = Load<TParticleObject>(R"(<object type="particle" particle="particles/burst.ini" x="40" y="50"
        w="30" h="20"/>)");
    EXPECT_FALSE(sparks->IsActive());
    Run(2, 0.1f);
    EXPECT_EQ(sparks->GetEmitter(), nullptr);
    sparks->Activate();
    // Activate only raises the flag; the emitter is made by the next update. It takes its place
    // and size from the object, here (40, 50) and a width of 30.
    space.Update(0.1f);
    const TParticleSystem* emitter = sparks->GetEmitter();
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->areaType, TParticleSystem::kAreaRect);
    EXPECT_FLOAT_EQ(emitter->areaSizeX, 30.0f);
    EXPECT_FLOAT_EQ(emitter->locationX, 40.0f);
    EXPECT_FLOAT_EQ(emitter->locationY, 50.0f);
    EXPECT_GT(emitter->GetParticleCount(), 0);
    // It ages twice per update: half a second of lifetime is over after three updates.
    Run(1, 0.1f);
    EXPECT_NE(sparks->GetEmitter(), nullptr);
    // At 0.2 per update the age is now 0.6, past the lifetime of 0.5. The emitter is gone, so the
    // pointer taken above must not be used any more.
    Run(1, 0.1f);
    EXPECT_EQ(sparks->GetEmitter(), nullptr);
    EXPECT_FALSE(sparks->IsActive());

    // The record keeps the active flag; restored active, the next update starts an emitter.
    sparks->Activate();
    const std::vector<uint8_t> record = Record(*sparks);
    // The flag is the last byte of the record. Code that appends a field after it would break this
    // check.
    EXPECT_EQ(record.back(), 1);
    auto* fresh = Load<TParticleObject>(R"(<object type="particle" particle="particles/burst.ini" w="30" h="20"/>)");
    ASSERT_TRUE(Restore(*fresh, record));
    space.Update(0.1f);
    EXPECT_NE(fresh->GetEmitter(), nullptr);
    // Restart switches the object off; it does not begin a new burst.
    fresh->Restart();
    EXPECT_FALSE(fresh->IsActive());
}

TEST_F(ParticleRotatorSoundTest, ARotatorTurnsItsPictureAndReportsTheEndOnce) {
    auto* rotator = Load<TRotatorObject>(R"(<object type="rotator" id="wheel" turns="2" time="4" aae="done">
        <img filename="wheel" x="5" y="6" angle="90"/></object>)");
    EXPECT_EQ(rotator->GetObjectType(), kKindRotator);
    EXPECT_EQ(rotator->GetPicture().GetTextureName(), "wheel");
    EXPECT_FLOAT_EQ(rotator->GetPicture().GetX(), 5.0f);
    // The picture starts at the angle from the XML, so the turn is measured from here and not from
    // zero.
    const float start = rotator->GetPicture().GetAngle();
    rotator->Activate();
    EXPECT_TRUE(rotator->IsTurning());
    // Two of the four seconds pass, half of the way, which is one of the two turns. The angle is
    // not wrapped, so it reads start plus a full turn.
    Run(4, 0.5f);
    EXPECT_NEAR(rotator->GetPicture().GetAngle(), start + kFullTurn, 1e-4f);
    // Activating again while it turns changes nothing.
    rotator->Activate();
    // After 3.5 seconds the event has not fired; the step to 4.0 fires it. Had the second Activate
    // started the turn over, the end would come later.
    Run(3, 0.5f);
    EXPECT_TRUE(Heard().empty());
    Run(1, 0.5f);
    EXPECT_NEAR(rotator->GetPicture().GetAngle(), start + 2.0f * kFullTurn, 1e-4f);
    EXPECT_EQ(Heard(), std::vector<std::string>{"activate done"});
    EXPECT_FALSE(rotator->IsTurning());
    Run(4, 0.5f);
    // Reading Heard also empties it, so this shows that no second event arrived, not that the
    // first one vanished.
    EXPECT_TRUE(Heard().empty());
}

// A record taken in mid-turn does not bring the rest of the turn back. The restored rotator only
// remembers that it was turning, and its next update reports the end, so whatever waits for "done"
// is not left hanging.
TEST_F(ParticleRotatorSoundTest, ARotatorRestoredWhileTurningFiresEventZeroOnItsNextUpdateOnly) {
    const char* text = R"(<object type="rotator" turns="1" time="2" aae="done"><img filename="wheel"/></object>)";
    auto* rotator = Load<TRotatorObject>(text);
    rotator->Activate();
    Run(1, 0.5f);
    const std::vector<uint8_t> turning = Record(*rotator);
    EXPECT_EQ(turning.back(), 1);

    auto* fresh = Load<TRotatorObject>(text);
    ASSERT_TRUE(Restore(*fresh, turning));
    EXPECT_TRUE(Heard().empty());
    // Until that update it still counts as turning.
    EXPECT_EQ(Record(*fresh), turning);
    fresh->Update(0.01f);
    EXPECT_EQ(Heard(), std::vector<std::string>{"activate done"});
    fresh->Update(0.01f);
    EXPECT_TRUE(Heard().empty());
    // Restored into the rotator that still turns, the old turn does not end a second time.
    ASSERT_TRUE(Restore(*rotator, turning));
    EXPECT_FALSE(rotator->IsTurning());
    // Eight steps make 4 seconds, twice the length of the turn. If the old turn were still running
    // next to the restored flag, "done" would be heard twice.
    for (int i = 0; i < 8; ++i) rotator->Update(0.5f);
    EXPECT_EQ(Heard(), std::vector<std::string>{"activate done"});
}

TEST_F(ParticleRotatorSoundTest, TheDelayedSoundPlaysAfterEachDelayThenStartsOverOrFires) {
    // An eventAt of -1 means that no event came. With loop 1 the list runs once, 1.0 and 1.0 + 0.5
    // = 1.5, and the event fires with the last sound; loop 0 also makes a single pass. With loop
    // -1 it starts over without an event, so the third sound is at 1.5 + 1.0 = 2.5. A delay of 0
    // ends the chain there, with neither a further sound nor an event.
    const struct {
        const char* attributes;
        std::vector<float> played;
        float eventAt;
    } cases[] = {
        {R"(delays="1,0.5" loop="1")", {1.0f, 1.5f}, 1.5f},
        {R"(delays="1,0.5" loop="-1")", {1.0f, 1.5f, 2.5f, 3.0f, 4.0f, 4.5f}, -1.0f},
        {R"(delays="1,0,2" loop="-1")", {1.0f}, -1.0f},
        {R"(delays="0,1" loop="1")", {}, -1.0f},
        {R"(delays="" loop="1")", {}, -1.0f},
        {R"(delays="2" loop="0")", {2.0f}, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        // Each row starts from a reset space. An object left over from the row before would hold a
        // pointer to that row's clock, which is out of scope by now.
        space.Reset(true);
        float now = 0.0f;
        auto sound = std::make_unique<TTimedDelaySound>();
        sound->clock = &now;
        sound->LoadFromXml(Xml(std::string(R"(<object type="delay_loops_sound" sound="bell" aae="done" )") +
                               c.attributes + "/>"),
                           "");
        // Taken before the move, since the space owns the object afterwards and sound is empty.
        TTimedDelaySound* raw = sound.get();
        space.AddObject(std::move(sound));
        raw->SetListener(&listener);
        EXPECT_EQ(raw->GetObjectType(), kKindDelayLoopsSound);
        raw->Activate();
        float eventAt = -1.0f;
        // Twenty steps of 0.25 cover 5 seconds, enough for six sounds of the endless row; the
        // seventh would be due at 5.5. Quarters are exact in binary, so the times can be compared
        // for equality.
        for (int step = 0; step < 20; ++step) {
            // The clock moves before the update, so a sound that plays within the step is noted at
            // the time the step ends.
            now += 0.25f;
            space.Update(0.25f);
            if (!Heard().empty() && eventAt < 0.0f) eventAt = now;
        }
        EXPECT_EQ(raw->played, c.played);
        EXPECT_FLOAT_EQ(eventAt, c.eventAt);
    }
}

// Reset alone starts the timer, without Activate. The index already points at the delay to come,
// so it reads 1 while delay 0 is running.
TEST_F(ParticleRotatorSoundTest, TheResetHookStartsTheDelaysOver) {
    auto* sound = Load<TDelayLoopsSoundObject>(R"(<object type="delay_loops_sound" delays="0.5,2"/>)");
    ASSERT_EQ(sound->GetDelays(), (std::vector<float>{0.5f, 2.0f}));
    EXPECT_FALSE(sound->GetTimer().IsActive());
    sound->Reset();
    EXPECT_TRUE(sound->GetTimer().IsActive());
    EXPECT_FLOAT_EQ(sound->GetTimer().GetDuration(), 0.5f);
    EXPECT_EQ(sound->GetNextDelay(), 1u);
    // The first delay runs out exactly here, and the timer is set up again with the second one.
    Run(1, 0.5f);
    EXPECT_FLOAT_EQ(sound->GetTimer().GetDuration(), 2.0f);
}
