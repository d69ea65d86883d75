// How a scene object places and draws its image, read back from a render target: the
// anchoring modes, the rotation, clip rectangles, the drawing order, frame sheets and
// the hint effects that point at objects.

#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "core/environment.h"
#include "gfx/video_fixture.h"
#include "scene/engine_context.h"
#include "scene/executer.h"
#include "scene/game_space.h"
#include "scene/hint_effects.h"
#include "scene/objects/object.h"
#include "scene/scene_profile.h"
#include "scene/scene_random.h"
#include "scene/tool.h"
#include "scene_recorder.h"
#include "scene_video_fixture.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;

// Each test fills a space with objects and checks where they end up, mostly by drawing into a
// target and comparing single pixels with the flat colours of the pictures saved in SetUp. A pixel
// that nothing covered reads as 0, so a missing picture is told from one in the wrong colour.
class ObjectDrawingTest : public SceneVideoTest {
protected:
    void SetUp() override {
        SceneVideoTest::SetUp();
        SavePng("assets/textures/red.png", 64, 64, [](int, int) { return kRed; });
        SavePng("assets/textures/green.png", 64, 64, [](int, int) { return kGreen; });
        SavePng("assets/textures/bar.png", 20, 4, [](int, int) { return kRed; });
        SavePng("assets/textures/small.png", 40, 20, [](int, int) { return kGreen; });
        SavePng("assets/textures/sheet.png", 16, 8, [](int x, int) { return x < 8 ? kRed : kGreen; });
    }
    // The order matters: the profile may be a local of a test body that has already ended, so the
    // pointer goes first, and the space with its loaded textures goes before the base class takes
    // the video down.
    void TearDown() override {
        GetEngineContext().sceneProfile = nullptr;
        space.reset();
        SceneVideoTest::TearDown();
    }
    // Ownership passes to the space, or to the parent for a child, and the caller gets a plain
    // pointer that dies with that owner. A child is given its space and parent by hand, as it does
    // not pass through AddObject.
    TObject* Add(const std::string& attributes, TObject* parent = nullptr) {
        auto object = std::make_unique<TObject>();
        mDocuments.push_back(std::make_unique<TiXmlDocument>());
        mDocuments.back()->Parse(("<object " + attributes + "/>").c_str());
        object->LoadFromXml(mDocuments.back()->RootElement(), "");
        TObject* raw = object.get();
        if (parent != nullptr) {
            raw->SetOwner(space.get());
            raw->SetParent(parent);
            parent->AddChild(object.release());
        } else {
            space->AddObject(std::move(object));
        }
        return raw;
    }
    // Textures come before the refresh, because a size of 0 is filled from the image and the
    // anchoring modes count with it. The target is begun after both, so it holds this one pass and
    // nothing else.
    std::vector<uint32_t> Draw() {
        space->LoadTextures(0);
        for (const auto& object : space->GetObjects()) object->Refresh();
        BeginTarget(64, 64);
        space->Draw();
        return ReadTarget();
    }
    static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) { return pixels[y * 64 + x]; }

    std::unique_ptr<TRecordingSpace> space = std::make_unique<TRecordingSpace>();

private:
    // Keeps the parsed documents for the whole test, so the element an object was loaded from
    // stays valid. TearDown frees the space first, so the objects go before these.
    std::vector<std::unique_ptr<TiXmlDocument>> mDocuments;
};

}  // namespace

TEST_F(ObjectDrawingTest, AnObjectTurnedByNinetyDegreesStandsUpright) {
    // A 20 x 4 bar turned about its middle, which the rotation centre puts at (40, 12).
    Add(R"(name="bar" x="30" y="10" tcx="10" tcy="2" angle="90")");
    const std::vector<uint32_t> pixels = Draw();
    // Turned, the bar covers about x 38 to 42 and y 2 to 22, so points near both ends are red. The
    // two points after them lie inside the unturned bar, x 30 to 50, and must be empty.
    EXPECT_EQ(At(pixels, 40, 4), kRed);
    EXPECT_EQ(At(pixels, 40, 19), kRed);
    EXPECT_EQ(At(pixels, 33, 12), 0u);
    EXPECT_EQ(At(pixels, 47, 12), 0u);
}

TEST_F(ObjectDrawingTest, ATurnedObjectIsHitWhereItIsDrawn) {
    SavePng("assets/textures/square.png", 40, 40, [](int, int) { return kRed; });
    const char* const cases[] = {
        R"(name="square" x="20" y="20" angle="10")",
        R"(name="square" x="30" y="10" angle="-35" scale="1.2")",
        R"(name="square" x="20" y="20" angle="30" tcx="20" tcy="20")",
        R"(name="square" x="20" y="30" angle="60" tcx="5" tcy="30")",
    };
    for (const char* attributes : cases) {
        space = std::make_unique<TRecordingSpace>();
        TObject* square = Add(attributes);
        space->LoadTextures(0);
        square->OnEnterRoom();
        square->Refresh();
        BeginTarget(80, 80);
        space->Draw();
        const std::vector<uint32_t> pixels = ReadTarget();
        // Pixels the edge cuts may go either way (the renderer rounds the turned picture to
        // whole pixels, and draws a turned quad's edges inclusively); the rest must agree:
        // fewer than three quarters of the 160 edge pixels differ.
        int32_t drawn = 0;
        int32_t wrong = 0;
        for (int32_t y = 0; y < 80; ++y) {
            for (int32_t x = 0; x < 80; ++x) {
                const bool shown = (pixels[static_cast<size_t>(y * 80 + x)] >> 24) >= 0x80;
                drawn += shown ? 1 : 0;
                wrong += shown != square->HitTestSelf(x, y) ? 1 : 0;
            }
        }
        // Guards the next check: with nothing drawn and nothing hit, no pixel would differ. The
        // full square has 1600 pixels, so 1000 leaves room for what falls outside the target.
        EXPECT_GT(drawn, 1000) << attributes;
        EXPECT_LT(wrong, 120) << attributes << ": " << wrong << " of " << drawn;
    }
}

TEST_F(ObjectDrawingTest, AnObjectsClipRectangleGivesTheSpacesClipBackForTheRestOfThePass) {
    TiXmlDocument document;
    document.Parse(R"(<Common cliprect="0.0.32.64"/>)");
    space->LoadAttributes(document.RootElement());
    Add(R"(name="red" cliprect="0.0.8.8")");
    Add(R"(name="green" x="16" y="16")");
    const std::vector<uint32_t> pixels = Draw();
    // The points tell the two clips apart: (4, 4) is inside both, (12, 4) is cut by red's own 8 x
    // 8, and (20, 20) shows green only if red's rectangle no longer holds.
    EXPECT_EQ(At(pixels, 4, 4), kRed);
    EXPECT_EQ(At(pixels, 12, 4), 0u);
    EXPECT_EQ(At(pixels, 20, 20), kGreen);
    // Still inside the space's clip only.
    EXPECT_EQ(At(pixels, 40, 40), 0u);
    EXPECT_EQ(SDL_RenderIsClipEnabled(Sdl()), SDL_FALSE);
}

TEST_F(ObjectDrawingTest, AnchoringModesPlaceTheImageFromItsBasePosition) {
    // The image is 40 x 20. Mode 1 takes half of each scaled side off: 200 - 20 and 100 - 10, or
    // 200 - 40 and 100 - 20 at scale 2. Mode 4 takes half the width and the whole height, giving
    // 180 and 80. In mode 2 doubling the scale moves x by the own width of 100, and y goes from
    // 100 - 20 to 100 - 40.
    const struct {
        const char* attributes;
        float x;
        float y;
    } cases[] = {
        {R"(name="small" x="200" y="100")", 200, 100},
        {R"(name="small" x="200" y="100" drawtype="1")", 180, 90},
        {R"(name="small" x="200" y="100" drawtype="1" scale="2")", 160, 80},
        // The own width for x, the image's height for y.
        {R"(name="small" x="200" y="100" w="100" drawtype="2")", 200, 80},
        {R"(name="small" x="200" y="100" w="100" drawtype="2" scale="2")", 100, 60},
        {R"(name="small" x="200" y="100" drawtype="4")", 180, 80},
        {R"(name="small" x="200" y="100" drawtype="5" tcx="10")", 200, 100},
        {R"(name="small" x="200" y="100" drawtype="7")", 200, 100},
    };
    // Shifts the whole space by 30 in x, so a table value of 200 is expected at 230. Mode 5 is
    // left out of the shift, and y does not change.
    space->OffsetXTween().SetValue(30.0f);
    space->Update(0.0f);
    for (const auto& c : cases) {
        TObject* object = Add(c.attributes);
        object->LoadTextures();
        const bool raw = object->drawType == 5;
        EXPECT_FLOAT_EQ(object->GetScreenX(), c.x + (raw ? 0.0f : 30.0f)) << c.attributes;
        EXPECT_FLOAT_EQ(object->GetScreenY(), c.y) << c.attributes;
        EXPECT_FLOAT_EQ(object->GetImage()->GetX(), object->GetScreenX()) << c.attributes;
    }
    // A size of 0 is the image's; a size the file gives stays.
    TObject* sized = Add(R"(name="small" w="7")");
    sized->LoadTextures();
    EXPECT_EQ(sized->GetWidth(), 7);
    EXPECT_EQ(sized->GetHeight(), 20);

    // Drawn centred on its base position.
    space = std::make_unique<TRecordingSpace>();
    Add(R"(name="small" x="32" y="32" drawtype="1")");
    const std::vector<uint32_t> pixels = Draw();
    // Centred on 32, the 40 x 20 image covers x 12 to 51 and y 22 to 41. The four points are two
    // opposite corners, just inside and just outside, so a shift by one pixel fails.
    EXPECT_EQ(At(pixels, 12, 22), kGreen);
    EXPECT_EQ(At(pixels, 51, 41), kGreen);
    EXPECT_EQ(At(pixels, 11, 22), 0u);
    EXPECT_EQ(At(pixels, 52, 42), 0u);
}

TEST_F(ObjectDrawingTest, ChildrenDrawOverTheirParentUnlessItSaysOtherwiseAndADummyDrawsOnlyThem) {
    TObject* parent = Add(R"(name="red")");
    Add(R"(name="green" x="32")", parent);
    std::vector<uint32_t> pixels = Draw();
    EXPECT_EQ(At(pixels, 40, 10), kGreen);
    EXPECT_EQ(At(pixels, 10, 10), kRed);

    space = std::make_unique<TRecordingSpace>();
    parent = Add(R"(name="red" drawchildsfirst="1")");
    Add(R"(name="green" x="32")", parent);
    pixels = Draw();
    EXPECT_EQ(At(pixels, 40, 10), kRed);

    space = std::make_unique<TRecordingSpace>();
    parent = Add(R"(name="red" d="1")");
    Add(R"(name="green" x="32")", parent);
    pixels = Draw();
    EXPECT_EQ(At(pixels, 40, 10), kGreen);
    EXPECT_EQ(At(pixels, 10, 10), 0u);

    // A hidden parent hides its children.
    parent->SetVisible(false);
    BeginTarget(64, 64);
    space->Draw();
    EXPECT_EQ(At(ReadTarget(), 40, 10), 0u);
}

TEST_F(ObjectDrawingTest, FrameSheetsStepThroughTheirFramesAndStayInsideTheirTexture) {
    TObject* loop = Add(R"(name="sheet" texrects="0.0.4.8" frames="4" texw="16" framedelay="0.1" animmode="loop")");
    TObject* stop = Add(R"(name="sheet" texrects="0.0.4.8" frames="4" texw="16" framedelay="0.1" animmode="noloop")");
    space->LoadTextures(0);
    std::vector<int32_t> looped;
    std::vector<int32_t> stopped;
    // The frame is noted before each step, so the lists begin with 0. A step of 0.1 equals the
    // frame delay and moves one frame: after 3 the looping sheet goes back to 0 and the other
    // stays.
    for (int i = 0; i < 5; ++i) {
        looped.push_back(loop->GetCurrentFrame());
        stopped.push_back(stop->GetCurrentFrame());
        loop->Update(0.1f);
        stop->Update(0.1f);
    }
    EXPECT_EQ(looped, (std::vector<int32_t>{0, 1, 2, 3, 0}));
    EXPECT_EQ(stopped, (std::vector<int32_t>{0, 1, 2, 3, 3}));
    EXPECT_FLOAT_EQ(loop->GetImage()->GetParams().srcX, 4.0f);

    // Frames wider than the 16 pixels of the sheet show what the sheet has of them; a
    // frame wholly beyond it shows nothing.
    TObject* wide = Add(R"(name="sheet" texrects="0.0.12.8" frames="2" texw="24" animmode="loop")");
    wide->LoadTextures();
    EXPECT_FLOAT_EQ(wide->GetImage()->GetParams().srcW, 12.0f);
    wide->Update(1.0f);
    EXPECT_EQ(wide->GetCurrentFrame(), 1);
    // The second frame starts at 12 in a picture 16 wide, so 4 of its 12 columns are left. texw
    // says 24, but the real width decides.
    EXPECT_FLOAT_EQ(wide->GetImage()->GetParams().srcX, 12.0f);
    EXPECT_FLOAT_EQ(wide->GetImage()->GetParams().srcW, 4.0f);
    TObject* beyond = Add(R"(name="sheet" texrects="0.0.32.8" frames="2" texw="64" startframe="1" animmode="loop")");
    beyond->LoadTextures();
    EXPECT_FLOAT_EQ(beyond->GetImage()->GetParams().srcW, 0.0f);

    // A start frame outside the list starts at the first; a frame count beyond any sheet
    // is cut.
    EXPECT_EQ(Add(R"(texrects="0.0.4.8" frames="4" texw="16" startframe="9" animmode="loop")")->GetCurrentFrame(), 0);
    EXPECT_EQ(Add(R"(texrects="0.0.4.8" frames="-3" startframe="-2" animmode="loop")")->GetCurrentFrame(), -2);
    EXPECT_EQ(Add(R"(texrects="0.0.1.1" frames="200000" texw="1")")->GetFrames().size(), 65536u);
    EXPECT_NE(Box().ReadFile("Quorvane/Lumovex1/log.txt").find("200000 frames, 65536 kept"), std::string::npos);
}

TEST_F(ObjectDrawingTest, HintEffectsComeOnlyWithASceneProfileAndPointAtHintableObjects) {
    space->type = kSpaceTypeRoom;
    TObject* door = Add(R"(x="10" y="20" w="30" h="30" roomxo="attic")");
    TObject* pot = Add(R"(x="100" y="100" w="20" h="40" tools="key")");
    TObject* wall = Add(R"(w="20" h="20")");
    for (int i = 0; i < 3; ++i) space->Update(1.0f);
    EXPECT_EQ(door->GetHintEffect(), nullptr);
    EXPECT_EQ(pot->GetHintEffect(), nullptr);
    EXPECT_FALSE(door->HintsEnabled());

    THopaBaseUserInfo profile;
    profile.hintEffectOn = true;
    profile.hintPeriod = 2;
    GetEngineContext().sceneProfile = &profile;
    EXPECT_TRUE(door->HintsEnabled());
    // The 3 seconds run before the profile was installed do not count: the door's effect is there
    // after 0.5, while the pot waits until 0.5 + 1.5 reaches the period of 2.
    space->Update(0.5f);
    EXPECT_NE(dynamic_cast<TEffectRoomXoHint*>(door->GetHintEffect()), nullptr);
    EXPECT_EQ(pot->GetHintEffect(), nullptr);
    space->Update(1.5f);
    auto* sparkle = dynamic_cast<EffectBlink*>(pot->GetHintEffect());
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(wall->GetHintEffect(), nullptr);
    // Hiding or locking drops it.
    pot->SetVisible(false);
    // Checked with no update in between, so the effect has to go at the moment of hiding, not at
    // the next step.
    EXPECT_EQ(pot->GetHintEffect(), nullptr);
    door->Lock();
    EXPECT_EQ(door->GetHintEffect(), nullptr);
}

TEST_F(ObjectDrawingTest, WhatCanBeHinted) {
    struct Pockets : TRecordingSpace {
        TRecordingSpace drawer;
        TGameSpace* FindPocket(const std::string& name) override { return name == "drawer" ? &drawer : nullptr; }
    };
    auto pockets = std::make_unique<Pockets>();
    pockets->type = kSpaceTypeRoom;
    Pockets* room = pockets.get();
    space = std::move(pockets);
    auto lens = std::make_unique<TTool>();
    lens->id = "lens";
    SceneTools().push_back(std::move(lens));

    const struct {
        const char* attributes;
        bool hinted;
    } cases[] = {
        {"", false},
        {R"(tools="key")", true},
        {R"(tools="key" v="0")", false},
        {R"(tools="key" l="1")", false},
        {R"(tools="key" hint_mod="no_hint")", false},
        {R"(hint_mod="show_hint")", true},
        {R"(pocket="drawer")", true},
        {R"(pocket="attic")", false},
        {R"(dialog="cat")", true},
        {R"(room="attic")", false},
        {R"(tool="lens")", false},
        {R"(tool="rope")", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Add(c.attributes)->CanBeHinted(), c.hinted) << c.attributes;
    // The cases above saw the lens listed but not usable, so it gave no hint. Now it is usable,
    // and one such tool beside the unknown rope is enough. Index 0 is right only while the lens is
    // the first tool in the shared list.
    SceneTools()[0]->roomBound = true;
    EXPECT_TRUE(Add(R"(tool="rope,lens")")->CanBeHinted());
    EXPECT_EQ(Add(R"(pocket="drawer")")->GetPocket(), &room->drawer);

    // Collected depth first, the object before its children.
    TObject* desk = Add(R"(id="desk" tools="key")");
    Add(R"(id="letter" hint_mod="show_hint")", desk);
    Add(R"(id="dust")", desk);
    std::vector<TObject*> hintable;
    desk->CollectHintables(hintable);
    // Stops the test here on a wrong count, since the next line reads entry 1. The dust has
    // nothing to hint at and is left out.
    ASSERT_EQ(hintable.size(), 2u);
    EXPECT_EQ(hintable[1]->GetName(), "letter");
    EXPECT_FALSE(desk->IsDecoration());
}
