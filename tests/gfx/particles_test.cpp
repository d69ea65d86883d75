/*
 * Checks the emitter TParticleSystem, the random table it draws from, the polygon test and the
 * separate Particle sprite. Random values come from one shared table with one cursor, so the
 * fixtures seed it before each test and a test can count the values a birth takes. A test writes
 * an INI file, constructs an emitter from it and calls Start to place it. Update then ages,
 * removes and creates particles, while MoveParticles moves the living ones. Tests that need a
 * texture or read pixels back use the video fixture.
 */
#include "gfx/particles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/file_layer.h"
#include "data/ini.h"
#include "gfx/texture_cache.h"
#include "gfx/video_fixture.h"
#include "support/sandbox.h"

using testsupport::SandboxTest;

namespace {

// An INI text with CR LF line ends.
std::string Ini(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\r\n";
    return out;
}

class ParticleTest : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        // A fixed seed makes the draws the same on every run, whichever tests ran before. The base
        // SetUp goes first, as it prepares the sandbox.
        SeedParticleRandom(12345);
    }
    std::unique_ptr<TParticleSystem> Emitter(const std::vector<std::string>& lines) {
        // Every call overwrites the same file. That works with several emitters alive because the
        // constructor has read it before the next call.
        Box().WriteFile("assets/fx/test.ini", Ini(lines));
        return std::make_unique<TParticleSystem>("fx/test.ini", TTextureHandle());
    }
};

class ParticleVideoTest : public VideoTest {
protected:
    void SetUp() override {
        VideoTest::SetUp();
        SeedParticleRandom(777);
    }
    std::unique_ptr<TParticleSystem> Emitter(const std::vector<std::string>& lines,
                                             const TTextureHandle& area = TTextureHandle()) {
        // The same helper on the video fixture, with an optional texture whose opaque pixels serve
        // as the birth area.
        Box().WriteFile("assets/fx/test.ini", Ini(lines));
        return std::make_unique<TParticleSystem>("fx/test.ini", area);
    }
};

}  // namespace

TEST_F(ParticleTest, SeededTableRepeatsAndWrapsItsCursor) {
    SeedParticleRandom(99);
    std::vector<int32_t> first;
    for (int i = 0; i < 8; ++i) first.push_back(NextParticleTableValue());
    for (int32_t v : first) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, kParticleRandMax);
    }
    SeedParticleRandom(99);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(NextParticleTableValue(), first[static_cast<size_t>(i)]);
    // 65535 is the last place a 16-bit cursor can hold: its value is still handed out, then the
    // cursor is back at 0.
    SetParticleCursor(65535);
    EXPECT_EQ(NextParticleTableValue(), GetParticleTableValue(65535));
    EXPECT_EQ(GetParticleCursor(), 0);
    // The table is really 15-bit: both ends of the range turn up.
    int32_t lo = kParticleRandMax;
    int32_t hi = 0;
    for (uint32_t i = 0; i < kParticleTableSize; ++i) {
        lo = std::min(lo, GetParticleTableValue(static_cast<uint16_t>(i)));
        hi = std::max(hi, GetParticleTableValue(static_cast<uint16_t>(i)));
    }
    // The table is random, so its exact extremes are not promised; over so many entries they are
    // all but certain to lie within 16 of both ends.
    EXPECT_LT(lo, 16);
    EXPECT_GT(hi, kParticleRandMax - 16);
}

TEST_F(ParticleTest, EmissionCarriesItsRemainderAndTakesFifteenValuesPerParticle) {
    auto emitter = Emitter({"[Default]", "nEmission=50", "fParticleLifeMin=5", "fParticleLifeMax=6"});
    emitter->Start(100.0f, 200.0f);
    // An age of -1 marks an emitter without a time limit, which is the default; one with
    // "fLifetime" starts at 0.
    EXPECT_EQ(emitter->age, -1.0f);

    std::vector<int32_t> born;
    for (int step = 0; step < 60; ++step) {
        const int32_t before = emitter->GetParticleCount();
        // The cursor may wrap during a step. Casting the difference back to 16 bits keeps the
        // count right: from 65530 to 9 is 15.
        const uint16_t cursor = GetParticleCursor();
        emitter->Update(1.0f / 60.0f);
        emitter->MoveParticles(1.0f / 60.0f);
        const int32_t made = emitter->GetParticleCount() - before;
        born.push_back(made);
        // life, place on the way, two jitters, direction, speed, three accelerations,
        // size, spin, red, green, blue, alpha.
        EXPECT_EQ(static_cast<uint16_t>(GetParticleCursor() - cursor), made * 15) << "step " << step;
    }
    // 50 per second over 1/60 second is 0.833 births a step. The fraction is carried on: the sums
    // 0.83, 1.67, 2.5, 3.33, 4.17 and 5 give 0, 1, 1, 1, 1, 1, and then the pattern repeats.
    // Dropping the fraction would give no births at all.
    EXPECT_EQ(std::vector<int32_t>(born.begin(), born.begin() + 12),
              (std::vector<int32_t>{0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}));
    // 60 steps of 0.833 make 50, and with life spans of at least 5 seconds none has died yet.
    EXPECT_EQ(emitter->GetParticleCount(), 50);

    // The first particle: a life span drawn from the range, born within the jitter.
    const TParticle& p = emitter->GetParticle(0);
    EXPECT_GE(p.lifeSpan, 5.0f);
    EXPECT_LE(p.lifeSpan, 6.0f);
    // Emitted straight into a speed-1 direction from within +-2 of the point, moved 59
    // times since.
    EXPECT_NEAR(std::hypot(p.velocityX, p.velocityY), 1.0f, 1e-4f);
}

TEST_F(ParticleTest, NeverMoreThanFiveHundredAndTheDeadMakeRoom) {
    auto emitter = Emitter({"[Default]", "nEmission=100000", "fParticleLifeMin=1", "fParticleLifeMax=1"});
    emitter->Start(0.0f, 0.0f);
    // 100000 * 0.5 asks for 50000 births, of which 500 fit.
    emitter->Update(0.5f);
    EXPECT_EQ(emitter->GetParticleCount(), TParticleSystem::kMaxParticles);
    const uint16_t cursor = GetParticleCursor();
    emitter->Update(0.5f);
    EXPECT_EQ(emitter->GetParticleCount(), TParticleSystem::kMaxParticles);
    // Dropped births take no values.
    EXPECT_EQ(GetParticleCursor(), cursor);
    // All of them reach their life span together and are replaced in the same step.
    emitter->Update(0.5f);
    // The 500 were born at age 0 and two more half seconds bring them to their span of 1. The dead
    // have to leave before the births are counted, or the full list would turn the new ones away.
    EXPECT_EQ(emitter->GetParticleCount(), TParticleSystem::kMaxParticles);
    EXPECT_EQ(emitter->GetParticle(0).age, 0.0f);
    EXPECT_EQ(emitter->GetParticle(499).age, 0.0f);
    // A stopped emitter still ages and removes what it has, so it runs empty without making new
    // particles.
    emitter->stopped = true;
    emitter->Update(1.0f);
    EXPECT_EQ(emitter->GetParticleCount(), 0);
}

TEST_F(ParticleTest, FiniteLifetimeStopsTheEmitter) {
    auto emitter = Emitter({"[Default]", "nEmission=10", "fLifetime=0.5"});
    emitter->Start(0.0f, 0.0f);
    EXPECT_EQ(emitter->age, 0.0f);
    emitter->Update(0.3f);
    EXPECT_FALSE(emitter->stopped);
    // 10 * 0.3 gives three births. The next step takes the age to 0.6, past the limit of 0.5, and
    // it stops the emitter without adding any, so the count stays at 3.
    EXPECT_EQ(emitter->GetParticleCount(), 3);
    emitter->Update(0.3f);
    EXPECT_TRUE(emitter->stopped);
    EXPECT_EQ(emitter->GetParticleCount(), 3);
}

TEST_F(ParticleTest, MovementIsPerUpdateWhileChangesArePerSecond) {
    auto emitter = Emitter({"[Default]", "nEmission=1", "fParticleLifeMin=10", "fParticleLifeMax=10"});
    emitter->Start(0.0f, 0.0f);
    emitter->Update(1.0f);
    ASSERT_EQ(emitter->GetParticleCount(), 1);
    // The drawn values are overwritten so the motion depends on known numbers alone. The reference
    // is used only while no Update can remove or add particles.
    TParticle& p = emitter->GetParticle(0);
    p.x = 10.0f;
    p.y = 0.0f;
    p.velocityX = 2.0f;
    p.velocityY = 0.0f;
    p.gravity = 0.0f;
    p.radialAccel = 0.0f;
    p.tangentialAccel = 0.0f;
    p.size = 1.0f;
    p.sizeDelta = 0.5f;
    p.alpha = 0.1f;
    p.alphaDelta = -1.0f;
    // x moves by the full velocity of 2 on each call, whatever the time step, so travel depends on
    // how often MoveParticles is called. Size and alpha do use the time, 0.601 seconds in all.
    for (float dt : {0.001f, 0.5f, 0.1f}) {
        const float before = p.x;
        emitter->MoveParticles(dt);
        EXPECT_FLOAT_EQ(p.x - before, 2.0f);
    }
    EXPECT_FLOAT_EQ(p.size, 1.0f + 0.5f * 0.601f);
    // Alpha would fall to 0.1 - 0.601; it is held at 0 and does not go negative.
    EXPECT_EQ(p.alpha, 0.0f);

    // Radial pushes away from the emitter, tangential across; gravity pulls down.
    p.x = 10.0f;
    p.y = 0.0f;
    p.velocityX = p.velocityY = 0.0f;
    p.radialAccel = 4.0f;
    p.tangentialAccel = 2.0f;
    p.gravity = 1.0f;
    emitter->MoveParticles(0.5f);
    // The particle lies 10 to the right of the emitter, so radial points along +x and tangential
    // along +y. Over half a second that is 4 * 0.5 = 2 across, and 2 * 0.5 from tangential plus 1
    // * 0.5 from gravity down.
    EXPECT_FLOAT_EQ(p.velocityX, 2.0f);
    EXPECT_FLOAT_EQ(p.velocityY, 1.0f + 0.5f);
}

TEST_F(ParticleTest, MissingDefaultSectionKeepsEveryDefault) {
    auto emitter = Emitter({"[Other]", "nEmission=5"});
    // The 5 under "[Other]" is not picked up: keys count only in the section "Default".
    EXPECT_EQ(emitter->info.emission, 50);
    EXPECT_EQ(emitter->info.lifetime, -1.0f);
    EXPECT_FLOAT_EQ(emitter->info.spread, 3.14159265f);
    EXPECT_EQ(emitter->GetImageFile(), "textures/fx/particles");
    // Start has not been called, so the emitter stands still with age 0.
    EXPECT_TRUE(emitter->stopped);
    EXPECT_EQ(emitter->age, 0.0f);
    EXPECT_FALSE(emitter->Load("fx/test.ini"));

    // An LF-only file is one line: the section "Default" without its keys.
    Box().WriteFile("assets/fx/lf.ini", "[Default]\nnEmission=7\n");
    // Load reports whether the section was found, not whether it held any keys, so it returns true
    // here while emission keeps its 50.
    EXPECT_TRUE(emitter->Load("fx/lf.ini"));
    EXPECT_EQ(emitter->info.emission, 50);
}

TEST_F(ParticleTest, KeysOfTheDefaultSection) {
    auto emitter = Emitter({"; sparks", "[Default]", "nEmission=12", "fLifetime=2.5", "fDirection=0.5",
                            "bRelative=1", "fSpeedMin=3", "fSpeedMax=4", "colColorStartG=0.25",
                            "colColorEndA=0.75", "iDrawMode=1", "bUseRandomRect=0", "SrcAreaType=2",
                            "SrcAreaSizeX=30", "SrcAreaSizeY=10"});
    EXPECT_EQ(emitter->info.emission, 12);
    EXPECT_FLOAT_EQ(emitter->info.lifetime, 2.5f);
    EXPECT_FLOAT_EQ(emitter->info.direction, 0.5f);
    EXPECT_TRUE(emitter->info.relative);
    EXPECT_FLOAT_EQ(emitter->info.speedMax, 4.0f);
    // Colours are arrays in the order red, green, blue, alpha, so the "G" key lands at index 1 and
    // the "A" key at index 3.
    EXPECT_FLOAT_EQ(emitter->info.colorStart[1], 0.25f);
    EXPECT_FLOAT_EQ(emitter->info.colorEnd[3], 0.75f);
    EXPECT_EQ(emitter->info.drawMode, 1);
    EXPECT_FALSE(emitter->randomRect);
    EXPECT_EQ(emitter->areaType, TParticleSystem::kAreaEllipse);
    EXPECT_FLOAT_EQ(emitter->areaSizeX, 30.0f);
    // Untouched keys keep their defaults.
    EXPECT_FLOAT_EQ(emitter->info.particleLifeMax, 3.0f);
}

TEST_F(ParticleTest, AreaShapesKeepBirthsInside) {
    struct Case {
        int32_t type;
        float sx, sy;
    };
    for (const Case& c : {Case{1, 40, 20}, Case{2, 40, 20}, Case{2, 0, 20}, Case{2, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " " << c.sx << "x" << c.sy);
        auto emitter = Emitter({"[Default]", "nEmission=200", "fParticleLifeMin=9", "fSpeedMin=0", "fSpeedMax=0"});
        emitter->Start(500.0f, 300.0f);
        // The area is set after Start and still takes effect, since it is read when particles are
        // born. MoveParticles is never called, so each particle stays where it was created.
        emitter->areaType = c.type;
        emitter->areaSizeX = c.sx;
        emitter->areaSizeY = c.sy;
        emitter->Update(1.0f);
        ASSERT_EQ(emitter->GetParticleCount(), 200);
        for (int32_t i = 0; i < emitter->GetParticleCount(); ++i) {
            // Scaled by the half sides, the area runs from -1 to 1 on both axes whatever its size.
            // For a side of 0 this divides by zero; the branch below skips such a case before the
            // value is used.
            const float dx = (emitter->GetParticle(i).x - 500.0f) / (c.sx / 2.0f);
            const float dy = (emitter->GetParticle(i).y - 300.0f) / (c.sy / 2.0f);
            if (c.sx == 0.0f || c.sy == 0.0f) {
                // An area without width puts every birth exactly on its centre line, so the
                // comparison needs no tolerance.
                if (c.sx == 0.0f) {
                    EXPECT_EQ(emitter->GetParticle(i).x, 500.0f);
                }
                if (c.sy == 0.0f) {
                    EXPECT_EQ(emitter->GetParticle(i).y, 300.0f);
                }
                continue;
            }
            if (c.type == 1) {
                EXPECT_LE(std::fabs(dx), 1.0f);
                EXPECT_LE(std::fabs(dy), 1.0f);
            } else {
                // Inside an ellipse the scaled distance squared is at most 1; the small extra
                // allows for float rounding.
                EXPECT_LE(dx * dx + dy * dy, 1.0001f);
            }
        }
    }
}

TEST_F(ParticleTest, PolygonAreaAndCrossingTest) {
    // An L shape, closed by repeating its first point.
    const std::vector<TParticlePoint> shape = {{100, 100}, {140, 100}, {140, 110}, {110, 110},
                                               {110, 140}, {100, 140}, {100, 100}};
    auto emitter = Emitter({"[Default]", "nEmission=300", "fParticleLifeMin=9", "fSpeedMin=0", "fSpeedMax=0"});
    emitter->SetEmissionPolygon(shape);
    EXPECT_EQ(emitter->areaType, TParticleSystem::kAreaPolygon);
    // The sides count whole pixels with both ends: 140 - 100 + 1 = 41. The points are kept
    // relative to the top left corner of the shape, so (140, 110) becomes (40, 10).
    EXPECT_FLOAT_EQ(emitter->areaSizeX, 41.0f);
    EXPECT_FLOAT_EQ(emitter->areaSizeY, 41.0f);
    ASSERT_EQ(emitter->GetPolygon().size(), shape.size());
    EXPECT_EQ(emitter->GetPolygon()[2].x, 40);
    EXPECT_EQ(emitter->GetPolygon()[2].y, 10);

    const std::vector<TParticlePoint>& rel = emitter->GetPolygon();
    // (5, 35) lies in the upright leg of the L and (35, 5) in the flat one. (30, 30) is inside the
    // surrounding box but in the notch, so a plain box test would wrongly accept it.
    EXPECT_TRUE(PointInParticlePolygon(rel, 5, 35));
    EXPECT_TRUE(PointInParticlePolygon(rel, 35, 5));
    EXPECT_FALSE(PointInParticlePolygon(rel, 30, 30));
    EXPECT_FALSE(PointInParticlePolygon(rel, -1, 5));
    // Without a closing point the side back to the first point is missing: a point left
    // of this square crosses only its right side.
    EXPECT_TRUE(PointInParticlePolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, -5, 5));
    EXPECT_FALSE(PointInParticlePolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, -5, 5));

    // Starting at the origin makes a particle's place equal to its place within the shape, so both
    // can be compared with `rel` directly.
    emitter->Start(0.0f, 0.0f);
    emitter->Update(1.0f);
    ASSERT_EQ(emitter->GetParticleCount(), 300);
    int inside = 0;
    for (int32_t i = 0; i < emitter->GetParticleCount(); ++i) {
        const TParticle& p = emitter->GetParticle(i);
        EXPECT_GE(p.x, 0.0f);
        EXPECT_LE(p.x, 41.0f);
        if (PointInParticlePolygon(rel, static_cast<int32_t>(p.x), static_cast<int32_t>(p.y))) ++inside;
    }
    // Twenty tries each: only a rare particle keeps its last miss.
    EXPECT_GE(inside, 295);
}

TEST_F(ParticleTest, SpriteParticleFadesOverTenUpdatesAndFlipsFrames) {
    Particle particle(10.0f, 20.0f, 1.5f, "textures/none", 0, 0, 32, 32);
    particle.SetVelocity(-1.0f, 1.5f);
    // Three frames, changed every second update. The counter moves before the frame is read, so
    // frame 0 shows up once at first and the later ones twice.
    particle.SetFrames(3, 2);
    std::vector<int32_t> frames;
    for (int i = 1; i <= 9; ++i) {
        EXPECT_FALSE(particle.Update(0.016f)) << i;
        frames.push_back(particle.GetFrame());
    }
    EXPECT_EQ(frames, (std::vector<int32_t>{0, 1, 1, 2, 2, 0, 0, 1, 1}));
    EXPECT_FALSE(particle.IsFinished());
    // The tenth update ends the life, counted in updates and not in seconds. Ten moves of (-1,
    // 1.5) lead from (10, 20) to (0, 35).
    EXPECT_TRUE(particle.Update(0.016f));
    EXPECT_TRUE(particle.IsFinished());
    EXPECT_EQ(particle.GetLife(), 0.0f);
    EXPECT_FLOAT_EQ(particle.GetX(), 0.0f);
    EXPECT_FLOAT_EQ(particle.GetY(), 35.0f);
    // Finished: nothing moves any more.
    EXPECT_TRUE(particle.Update(0.016f));
    EXPECT_FLOAT_EQ(particle.GetY(), 35.0f);

    Particle still(0.0f, 0.0f, 0.0f, "textures/none", 0, 0, 0, 0);
    // An interval of 0 must not be used as a divisor: the sprite simply stays on frame 0.
    still.SetFrames(2, 0);
    EXPECT_FALSE(still.Update(0.016f));
    EXPECT_EQ(still.GetFrame(), 0);
}

TEST_F(ParticleVideoTest, TextureRectanglesMustFitTheImage) {
    SavePng("assets/textures/fx/particles.png", 64, 64, [](int, int) { return 0xFFFFFFFFu; });
    // A rectangle needs four numbers and has to lie within the 64 x 64 image. 1 is too wide, 3 has
    // three numbers, 5 starts at -1 and 7 is empty; blanks and a trailing comma are fine.
    // "TextureRect8" would fit but is not taken either.
    auto emitter = Emitter({"[Default]", "TextureRect0=0, 0, 32, 32", "TextureRect1=0, 0, 65, 32",
                            "TextureRect2=32,32,32,32", "TextureRect3=1,2,3", "TextureRect4= 1,2,3,4",
                            "TextureRect5=-1,0,4,4", "TextureRect6=8,8,8,8,", "TextureRect7=", "TextureRect8=0,0,1,1"});
    ASSERT_TRUE(emitter->GetImageTexture());
    const std::vector<TParticleRect>& rects = emitter->GetTextureRects();
    ASSERT_EQ(rects.size(), 4u);
    EXPECT_EQ(rects[0].w, 32);
    // Refused entries leave no gap: index 1 holds "TextureRect2", so an index here is not the
    // number in the key.
    EXPECT_EQ(rects[1].x, 32);
    EXPECT_EQ(rects[1].y, 32);
    EXPECT_EQ(rects[2].x, 1);
    EXPECT_EQ(rects[2].h, 4);
    EXPECT_EQ(rects[3].x, 8);

    // Without a texture no rectangle is accepted.
    auto bare = Emitter({"[Default]", "ImageFile=textures/missing", "TextureRect0=0,0,1,1"});
    EXPECT_FALSE(bare->GetImageTexture());
    EXPECT_TRUE(bare->GetTextureRects().empty());
}

TEST_F(ParticleVideoTest, RectanglesInTurnShareOneCounterAcrossEmitters) {
    SavePng("assets/textures/fx/particles.png", 64, 64, [](int, int) { return 0xFFFFFFFFu; });
    const std::vector<std::string> lines = {"[Default]", "nEmission=1", "fParticleLifeMin=9", "bUseRandomRect=0",
                                            "TextureRect0=0,0,16,16", "TextureRect1=16,0,16,16"};
    auto a = Emitter(lines);
    auto b = Emitter(lines);
    a->Start(0.0f, 0.0f);
    b->Start(0.0f, 0.0f);
    a->Update(1.0f);  // rectangle 0
    a->Update(1.0f);  // rectangle 1
    b->Update(1.0f);  // rectangle 0
    // This is the fourth birth overall, so it gets rectangle 1. With a counter of its own, `a`
    // would be at its third birth and get rectangle 0 again.
    a->Update(1.0f);  // rectangle 1
    ASSERT_EQ(a->GetParticleCount(), 3);
    ASSERT_EQ(b->GetParticleCount(), 1);
    EXPECT_EQ(a->GetParticle(0).rectX, 0);
    EXPECT_EQ(a->GetParticle(1).rectX, 16);
    EXPECT_EQ(b->GetParticle(0).rectX, 0);
    EXPECT_EQ(a->GetParticle(2).rectX, 16);

    // Without rectangles a particle takes the whole texture.
    auto whole = Emitter({"[Default]", "nEmission=1"});
    whole->Start(0.0f, 0.0f);
    whole->Update(1.0f);
    ASSERT_EQ(whole->GetParticleCount(), 1);
    EXPECT_EQ(whole->GetParticle(0).rectW, 64);
    EXPECT_EQ(whole->GetParticle(0).rectH, 64);
}

TEST_F(ParticleVideoTest, OnePixelAreaTextureEmitsWithoutDividingByZero) {
    SavePng("assets/textures/dot.png", 1, 1, [](int, int) { return 0xFFFFFFFFu; });
    // One opaque pixel at (5, 3): with the emitter at (100, 100), a birth that finds it stands at
    // (105, 103).
    SavePng("assets/textures/mask.png", 8, 8, [](int x, int y) { return x == 5 && y == 3 ? 0xFFFFFFFFu : 0u; });
    for (const char* name : {"textures/dot", "textures/mask"}) {
        SCOPED_TRACE(name);
        TTextureHandle area = GetTexture(name);
        ASSERT_TRUE(area);
        auto emitter = Emitter({"[Default]", "nEmission=40", "fParticleLifeMin=9", "fSpeedMin=0", "fSpeedMax=0",
                                "SrcAreaType=3"},
                               area);
        emitter->Start(100.0f, 100.0f);
        emitter->Update(1.0f);
        ASSERT_EQ(emitter->GetParticleCount(), 40);
        // A birth tries random spots until it finds an opaque one or runs out of tries, so on the
        // mask just part of the 40 hit the pixel. One try succeeds with 1 in 49, 31 tries with
        // about 47 percent, or some 19 particles; asking for 8 leaves a wide margin.
        int onPixel = 0;
        for (int32_t i = 0; i < 40; ++i) {
            const TParticle& p = emitter->GetParticle(i);
            EXPECT_GE(p.x, 100.0f);
            EXPECT_LT(p.x, 108.0f);
            if (p.x == 105.0f && p.y == 103.0f) ++onPixel;
        }
        if (std::string(name) == "textures/dot") {
            // A texture one pixel wide leaves no range to draw from, so every birth sits on its
            // only pixel, the emitter's own place.
            EXPECT_EQ(onPixel, 0);
            EXPECT_EQ(emitter->GetParticle(0).x, 100.0f);
        } else {
            // 31 tries over 7 x 7 spots find the one opaque pixel about half the time.
            EXPECT_GE(onPixel, 8);
        }
    }
}

TEST_F(ParticleVideoTest, RenderDrawsTintedParticlesAtTheirPlace) {
    // The left half is white and the right half blue. The rectangle covers the white half, so any
    // blue on screen would mean that the wrong part was drawn.
    SavePng("assets/textures/fx/particles.png", 8, 4,
            [](int x, int) { return x < 4 ? 0xFFFFFFFFu : 0xFF0000FFu; });
    auto emitter = Emitter({"[Default]", "nEmission=1", "fParticleLifeMin=9", "TextureRect0=0,0,4,4"});
    emitter->Start(0.0f, 0.0f);
    emitter->Update(1.0f);
    ASSERT_EQ(emitter->GetParticleCount(), 1);
    // Place, size and colour are set by hand, because the values drawn at birth would leave the
    // expected pixels unknown.
    TParticle& p = emitter->GetParticle(0);
    p.x = 10.0f;
    p.y = 6.0f;
    p.size = 2.0f;
    p.red = 1.0f;
    p.green = 0.0f;
    p.blue = 0.0f;
    p.alpha = 1.0f;

    BeginTarget(32, 32, 0xFF000000);
    emitter->Render(1.0f, 2.0f, 1.0f);
    std::vector<uint32_t> px = ReadTarget();
    // `px` is captured by reference, so the lambda reads the new picture after the second
    // ReadTarget. Masking with 0xFFFFFF in the checks leaves alpha out.
    auto at = [&](int x, int y) { return px[static_cast<size_t>(y * TargetW() + x)]; };
    // 4 x 4 source at size 2 from (12, 7): 8 x 8 of white tinted red.
    EXPECT_EQ(at(12, 7) & 0xFFFFFF, 0xFF0000u);
    // From x = 12, eight columns end at 19, and from y = 7, eight rows end at 14. Columns 11 and
    // 20 must still be black, which pins the size and the place.
    EXPECT_EQ(at(19, 14) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(at(20, 7) & 0xFFFFFF, 0u);
    EXPECT_EQ(at(11, 7) & 0xFFFFFF, 0u);

    // A rectangle that no longer fits the texture is not drawn.
    p.rectW = 9;
    BeginTarget(32, 32, 0xFF000000);
    emitter->Render(1.0f, 2.0f, 1.0f);
    px = ReadTarget();
    EXPECT_EQ(at(12, 7) & 0xFFFFFF, 0u);
}

// The emitter file and the particle sheets staged into the build tree.
TEST_F(ParticleVideoTest, ShippedSparkleEmitterLoadsItsSheet) {
    // The literals are joined by the compiler, so the macro has to expand to a string literal.
    // Linking the files into the sandbox lets the emitter find them by its usual asset paths.
    const std::string staged = LUMOVEX_BINARY_DIR "/assets/";
    for (const char* name : {"particles/sparkle.ini", "textures/fx/particles.png", "textures/effect/particles.png"}) {
        if (!Box().Link(staged + name, std::string("assets/") + name)) {
            // FAIL ends the test here, so ungenerated assets give this message and not a row of
            // puzzling failures below.
            FAIL() << "the staged particle assets have not been generated";
        }
    }
    TParticleSystem emitter("particles/sparkle.ini", TTextureHandle());
    ASSERT_TRUE(emitter.GetImageTexture());
    EXPECT_EQ(emitter.GetTextureRects().size(), 4u);
    EXPECT_GT(emitter.info.emission, 0);
    EXPECT_EQ(emitter.areaType, TParticleSystem::kAreaRect);
    emitter.Start(683.0f, 384.0f);
    // Half a second of frames. The counts are only compared with 0, so the emitter's numbers can
    // be tuned without touching this test.
    for (int i = 0; i < 30; ++i) {
        emitter.Update(1.0f / 60.0f);
        emitter.MoveParticles(1.0f / 60.0f);
    }
    EXPECT_GT(emitter.GetParticleCount(), 0);
    BeginTarget(64, 64);
    // The offset brings the emitter from (683, 384) to (33, 34), near the middle of the small
    // target. No pixels are read back: this only exercises the drawing with the real sheet.
    emitter.Render(1.0f, -650.0f, -350.0f);

    // The board's sparks cut a 32 x 32 frame at (0, 0) of the effect sheet.
    TTextureHandle effect = GetTexture("textures/effect/particles");
    ASSERT_TRUE(effect);
    // The sheet has to hold at least one whole frame; the last check then wants the frame's centre
    // close to opaque, so an empty sheet would not pass.
    EXPECT_GE(effect->GetWidth(), 32u);
    EXPECT_GE(effect->GetHeight(), 32u);
    EXPECT_GT(effect->AlphaAt(16, 16), 200);
}
