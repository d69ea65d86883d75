// The main menu's shipped backdrop, loaded and run as a room from the staged asset tree,
// and the music rule of rooms watched on the sound manager.


#include "audio/sound_manager.h"
#include "core/file_layer.h"
#include "game/user_info.h"
#include "gfx/video_fixture.h"
#include "scene/effector.h"
#include "scene/engine_context.h"
#include "scene/executer.h"
#include "scene/objects/anim_object.h"
#include "scene/objects/asterix_object.h"
#include "scene/objects/cadr_object.h"
#include "scene/objects/clouds_object.h"
#include "scene/objects/delay_loops_sound_object.h"
#include "scene/objects/hidden_object.h"
#include "scene/objects/light_object.h"
#include "scene/objects/particle_object.h"
#include "scene/objects/show_sequence_object.h"
#include "scene/objects/video_object.h"
#include "scene/room.h"
#include "scene/scene_random.h"
#include "scene_video_fixture.h"

namespace {

class BackdropRoomTest : public SceneVideoTest {
protected:
    BackdropRoomTest() : SceneVideoTest(3) {}
    void SetUp() override {
        SceneVideoTest::SetUp();
        LinkStagedAssets({"mainmenu.xml", "textures/backdrop/sky.png", "textures/backdrop/butterfly.ogv", "sounds.xml"},
                         "backdrop");
    }
    // The room's frame at the base size; with LUMOVEX_SHOTS naming a folder, also written
    // there as <name>.png for a person to look at.
    std::vector<uint32_t> DrawRoom(TRoom& room, const std::string& name) {
        BeginTarget(1366, 768, 0xFF000000);
        room.Draw();
        return ReadShot(name);
    }
};

}  // namespace

TEST_F(BackdropRoomTest, TheBackdropLoadsShowsAndMovesWithEveryPicture) {
    TRoom room;
    room.LoadFile("mainmenu.xml");
    room.LoadTextures(0);
    ASSERT_EQ(room.GetName(), "mainmenu");
    EXPECT_FALSE(room.StopsPrevMusic());
    EXPECT_FALSE(room.StartsMusicNow());
    ASSERT_GE(room.GetObjects().size(), 15u);
    for (const auto& object : room.GetObjects()) {
        // The plain pictures; the animated objects draw pictures of their own.
        if (!object->GetTypeKey().empty()) continue;
        ASSERT_NE(object->GetImage(), nullptr) << object->GetName();
        EXPECT_TRUE(object->GetImage()->GetTexture()) << object->GetImageName();
        if (object->GetName() != "sky" && object->GetName() != "windmill") {
            EXPECT_NE(object->GetBoundEffector(), nullptr) << object->GetName();
        }
    }
    EXPECT_EQ(room.FindObject("sky")->GetWidth(), 1366);
    auto* butterfly = static_cast<TVideoObject*>(room.FindObject("butterfly"));
    ASSERT_EQ(butterfly->GetObjectType(), kKindVideo);
    ASSERT_TRUE(butterfly->GetFrameTexture());
    EXPECT_EQ(butterfly->GetWidth(), 96);

    room.SetOpen(true);
    room.Show();
    const float cloudX = room.FindObject("cloud")->GetBaseX();
    const float sailsAngle = room.FindObject("sails")->GetAngle();
    const float swallowX = room.FindObject("swallow")->GetBaseX();
    const float butterflyX = butterfly->GetBaseX();
    std::vector<uint32_t> first = DrawRoom(room, "backdrop_start");
    // Forty seconds of the menu: the clouds drift, the sails turn, the birds and the
    // butterfly fly, and the movie plays on without an end.
    for (int i = 0; i < 40 * 30; ++i) room.Update(1.0f / 30.0f);
    EXPECT_GT(room.FindObject("cloud")->GetBaseX(), cloudX + 300.0f);
    EXPECT_NE(room.FindObject("sails")->GetAngle(), sailsAngle);
    EXPECT_NE(room.FindObject("swallow")->GetBaseX(), swallowX);
    EXPECT_NE(butterfly->GetBaseX(), butterflyX);
    EXPECT_TRUE(butterfly->IsActive());
    EXPECT_TRUE(butterfly->HasFrame());
    EXPECT_FALSE(butterfly->HasPlayed());
    std::vector<uint32_t> later = DrawRoom(room, "backdrop_later");
    // The picture changes as the scene moves.
    EXPECT_NE(first, later);
    // A sky pixel at the top is blue; the meadow at the bottom green.
    const uint32_t sky = later[5 * 1366 + 700];
    const uint32_t meadow = later[760 * 1366 + 60];
    EXPECT_GT(sky & 0xFF, (sky >> 16) & 0xFF);
    EXPECT_GT((meadow >> 8) & 0xFF, meadow & 0xFF);
    room.UnloadTextures();
    EXPECT_FALSE(butterfly->GetFrameTexture());
}

TEST_F(BackdropRoomTest, TheMusicRuleOfShownRooms) {
    ASSERT_TRUE(GetSoundManager()->Load("sounds.xml"));
    GetSoundManager()->PlayMusic("mainmenu");
    ASSERT_TRUE(GetSoundManager()->IsMusicPlaying("mainmenu"));
    // The backdrop keeps the menu's music.
    TRoom backdrop;
    backdrop.LoadFile("mainmenu.xml");
    backdrop.Show();
    EXPECT_TRUE(GetSoundManager()->IsMusicPlaying("mainmenu"));

    // A room with music of its own starts it from the third show on, and before that stops
    // what plays only when asked to.
    for (bool stop : {false, true}) {
        // Music stops by fading out.
        GetSoundManager()->StopMusic();
        GetSoundManager()->Update(5.0f);
        GetSoundManager()->PlayMusic("mainmenu");
        const std::string text = std::string(R"(<r><Common name="late" music="garden" StartMusicNow="0" )") +
                                 "AnywayStartMusicAfterShowCount=\"3\" StopPrevMusic=\"" + (stop ? "1" : "0") +
                                 "\"/></r>";
        // The asset tree is the staged one: the room file goes into the save folder.
        Box().WriteFile("Quorvane/Lumovex1/late.xml", text);
        TRoom late;
        late.LoadFile("user:late.xml");
        late.Show();
        GetSoundManager()->Update(5.0f);
        EXPECT_EQ(GetSoundManager()->IsMusicPlaying("mainmenu"), !stop) << stop;
        EXPECT_FALSE(GetSoundManager()->IsMusicPlaying("garden"));
        late.Show();
        late.Show();
        EXPECT_TRUE(GetSoundManager()->IsMusicPlaying("garden"));
    }
}

TEST_F(BackdropRoomTest, TheBackdropsAnimatedObjectsLoadTheirPicturesAndKeepMoving) {
    ASSERT_TRUE(GetSoundManager()->Load("sounds.xml"));
    TRoom room;
    room.LoadFile("mainmenu.xml");
    room.LoadTextures(0);
    auto* haze = dynamic_cast<TCloudsObject*>(room.FindObject("haze"));
    auto* rainbow = dynamic_cast<THiddenObject*>(room.FindObject("rainbow"));
    auto* rays = dynamic_cast<TAsterixObject*>(room.FindObject("sunrays"));
    auto* shine = dynamic_cast<TLightObject*>(room.FindObject("sunshine"));
    auto* pollen = dynamic_cast<TParticleObject*>(room.FindObject("pollen"));
    auto* dew = dynamic_cast<TShowSequenceObject*>(room.FindObject("dew"));
    auto* bee = dynamic_cast<TCadrObject*>(room.FindObject("bee"));
    auto* fly = dynamic_cast<TLineMovingAnimObject*>(room.FindObject("meadowfly"));
    auto* bird = dynamic_cast<TDelayLoopsSoundObject*>(room.FindObject("birdsong"));
    for (const TObject* object : std::initializer_list<const TObject*>{haze, rainbow, rays, shine, pollen, dew, bee,
                                                                       fly, bird}) {
        ASSERT_NE(object, nullptr);
    }
    for (const TObject* object : {static_cast<const TObject*>(rainbow), static_cast<const TObject*>(rays),
                                  static_cast<const TObject*>(shine)}) {
        EXPECT_TRUE(object->GetImage()->GetTexture()) << object->GetName();
    }
    for (const auto& glint : dew->GetChildren()) EXPECT_TRUE(glint->GetImage()->GetTexture()) << glint->GetName();
    EXPECT_TRUE(bee->GetFrameStrip()->GetImage().GetTexture());
    EXPECT_EQ(bee->GetFrameStrip()->GetFrameCount(), 4);
    EXPECT_TRUE(fly->GetStrip().GetImage().GetTexture());
    EXPECT_EQ(fly->GetSegments().size(), 6u);
    EXPECT_EQ(fly->GetSegments()[5].endX, fly->GetSegments()[0].startX);

    room.SetOpen(true);
    room.Show();
    const std::vector<uint32_t> first = DrawRoom(room, "backdrop_visuals_start");
    float rainbowLow = 1.0f;
    float rainbowHigh = 0.0f;
    float shineLow = 1.0f;
    float shineHigh = 0.0f;
    int dewShown = 0;
    bool sang = false;
    bool flyRested = false;
    for (int i = 0; i < 30 * 30; ++i) {
        room.Update(1.0f / 30.0f);
        rainbowLow = std::min(rainbowLow, rainbow->GetAlpha());
        rainbowHigh = std::max(rainbowHigh, rainbow->GetAlpha());
        shineLow = std::min(shineLow, shine->GetAlpha());
        shineHigh = std::max(shineHigh, shine->GetAlpha());
        if (dew->GetPhase() == TShowSequenceObject::kShowing) ++dewShown;
        sang = sang || GetSoundManager()->IsSoundPlaying("birdsong");
        flyRested = flyRested || (fly->IsWaiting() && !fly->GetStrip().IsPlaying());
    }
    EXPECT_GT(haze->GetOffset(0), 0.0f);
    EXPECT_LT(rainbowLow, 0.05f);
    EXPECT_GT(rainbowHigh, 0.55f);
    EXPECT_LT(shineLow, 0.45f);
    EXPECT_GT(shineHigh, 0.5f);
    EXPECT_NE(rays->GetImage()->GetAngle(), 0.0f);
    ASSERT_NE(pollen->GetEmitter(), nullptr);
    EXPECT_GT(pollen->GetEmitter()->GetParticleCount(), 10);
    EXPECT_GT(dewShown, 30);
    EXPECT_TRUE(bee->GetFrameStrip()->IsPlaying());
    EXPECT_NE(bee->GetBaseX(), 196.0f);
    EXPECT_TRUE(flyRested);
    EXPECT_TRUE(sang);
    EXPECT_NE(DrawRoom(room, "backdrop_visuals_later"), first);
}
