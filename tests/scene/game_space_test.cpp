/*
 * Drives a game space from small XML descriptions through loading, lookup, updates and drawing,
 * and checks the object tree that results. Attributes are loaded before objects because the folder
 * goes into the image names, and effectors are bound once both objects and effectors are there.
 * The space owns its objects, so the raw pointers the tests keep are good only until a release or
 * reset. The texture and clip tests need a renderer and therefore stand on a different fixture.
 */
#include "scene/game_space.h"

#include "gfx/video_fixture.h"
#include "scene/effector.h"
#include "scene/hint_effects.h"
#include "scene_fixture.h"

namespace {

class GameSpaceTest : public SceneTest {
protected:
    // Loads objects and effectors as a room does.
    void Build(TGameSpace& space, const std::string& text) {
        // A section the text leaves out arrives as null, which the loaders have to accept; several
        // descriptions below have no Common or no Effectors element.
        TiXmlElement* root = Xml(text);
        space.LoadAttributes(root->FirstChildElement("Common"));
        space.LoadObjects(root->FirstChildElement("Objects"), nullptr);
        space.LoadEffectors(root->FirstChildElement("Effectors"));
        space.BindEffectors();
    }
};

// A drawable that finishes after a number of updates.
struct Countdown : DrawObject {
    int left;
    // Points outside the object, because the test reads the flag after the object has been
    // destroyed.
    bool* gone;
    Countdown(int updates, bool* flag) : left(updates), gone(flag) {}
    ~Countdown() override { *gone = true; }
    // Returning true reports the end. Started with 2, the first update leaves 1 and returns false,
    // the second reaches 0 and returns true.
    bool Update(float) override { return --left <= 0; }
};

}  // namespace

TEST_F(GameSpaceTest, TheDescriptionNamesTheSpaceAndAMissingOneChangesNothing) {
    Box().WriteFile("assets/rooms/hall.xml",
                    R"(<Room><Common name="hall" folder="textures/rooms/hall/"/></Room>)");
    Box().WriteFile("assets/rooms/unnamed.xml", R"(<Room><Common/></Room>)");
    TGameSpace hall;
    hall.LoadDescription("rooms/hall.xml");
    EXPECT_EQ(hall.GetSpaceName(), "hall");
    EXPECT_EQ(hall.GetName(), "hall");
    EXPECT_EQ(hall.GetFolder(), "textures/rooms/hall/");
    EXPECT_EQ(hall.GetDescriptionPath(), "rooms/hall.xml");
    // The path is stored even though nothing can be loaded from it, while the name read earlier
    // stays.
    hall.LoadDescription("rooms/missing.xml");
    EXPECT_EQ(hall.GetName(), "hall");
    EXPECT_EQ(hall.GetDescriptionPath(), "rooms/missing.xml");
    // A file without an element changes nothing either, and its document is freed.
    Box().WriteFile("assets/rooms/comment.xml", "<!-- only a comment -->");
    hall.LoadDescription("rooms/comment.xml");
    EXPECT_EQ(hall.GetName(), "hall");

    TGameSpace unnamed;
    unnamed.LoadDescription("rooms/unnamed.xml");
    // Without a name attribute the space name stays empty, but GetName still gives a made-up name
    // of digits, so code that uses it never meets an empty one here.
    EXPECT_TRUE(unnamed.GetSpaceName().empty());
    ASSERT_FALSE(unnamed.GetName().empty());
    EXPECT_EQ(unnamed.GetName().find_first_not_of("0123456789"), std::string::npos);
}

TEST_F(GameSpaceTest, SpaceAttributesKeepTheirDefaults) {
    TGameSpace plain;
    // A rectangle needs four numbers. With three, the third is not taken over either: index 2
    // stays 0 instead of becoming 3.
    plain.LoadAttributes(Xml(R"(<Common cliprect="1.2.3"/>)"));
    EXPECT_EQ(plain.GetClipRect()[2], 0);
    EXPECT_EQ(plain.GetHelpFontName(), "default16");
    EXPECT_TRUE(plain.CanBeOpened());
    EXPECT_TRUE(plain.CanShowBackHint());
    EXPECT_FALSE(plain.IsResetButtonAvailable());

    TGameSpace full;
    full.LoadAttributes(Xml(R"(<Common name="attic" folder="textures/attic/" rules="r" helpfontname="big"
        resetbtnavalible="1" cliprect="10.20.300.400" virtualwidth="2000" virtualheight="900" showsound="open"
        hidesound="close" x="5" y="6" w="700" h="500" canbeopened="0" canshowbackhint="false"/>)"));
    EXPECT_EQ(full.GetName(), "attic");
    EXPECT_EQ(full.GetRules(), "r");
    EXPECT_EQ(full.GetHelpFontName(), "big");
    EXPECT_TRUE(full.IsResetButtonAvailable());
    EXPECT_EQ(full.GetClipRect()[0], 10);
    EXPECT_EQ(full.GetClipRect()[3], 400);
    EXPECT_EQ(full.GetVirtualWidth(), 2000);
    EXPECT_EQ(full.GetShowSound(), "open");
    EXPECT_EQ(full.GetHideSound(), "close");
    EXPECT_FALSE(full.CanBeOpened());
    EXPECT_FALSE(full.CanShowBackHint());
    EXPECT_TRUE(full.Contains(5, 6));
    EXPECT_TRUE(full.Contains(704, 505));
    // The right edge is outside: x 5 plus width 700 makes 705 the first column beyond, and 704 the
    // last one within. Likewise 6 + 500 - 1 = 505 is the last row.
    EXPECT_FALSE(full.Contains(705, 100));
    EXPECT_EQ(full.GetSpaceType(), 0);
    // A space of type 0 shares no bit with the mask, so it is neither room nor pocket.
    EXPECT_FALSE(full.IsOfType(kSpaceTypeRoom | kSpaceTypePocket));
}

TEST_F(GameSpaceTest, ObjectsNestAndUnknownTypesDropTheirWholeSubtree) {
    TGameSpace space;
    Build(space, R"(<Room><Common name="hall" folder="textures/hall/"/><Objects>
        <object id="desk" name="desk">
          <object id="drawer" type="transp"><object id="key"/></object>
          <object id="strange" type="nonesuch"><object id="lost"/></object>
        </object>
        <object id="lamp" type="Hidden"/>
        <object id="door" type="hidden"/>
      </Objects></Room>)");
    // Type keys are compared with their letter case: "Hidden" is unknown and drops the lamp,
    // "hidden" is known and keeps the door. That leaves two of the three top objects.
    ASSERT_EQ(space.GetObjects().size(), 2u);
    TObject* desk = space.GetObjects()[0].get();
    // The image name is the folder followed directly by the object's name, so the folder has to
    // bring its own closing slash.
    EXPECT_EQ(desk->GetImageName(), "textures/hall/desk");
    // The unknown "strange" is left out together with its child "lost", which is not moved up to
    // the desk.
    ASSERT_EQ(desk->GetChildren().size(), 1u);
    TObject* drawer = desk->GetChildren()[0].get();
    TObject* key = space.FindObject("key");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(drawer->GetTypeKey(), "transp");
    EXPECT_EQ(drawer->GetParent(), desk);
    EXPECT_EQ(key->GetParent(), drawer);
    EXPECT_EQ(key->GetOwner(), &space);
    EXPECT_EQ(key->GetFullName(), "hall.key");
    EXPECT_EQ(space.FindObject("lost"), nullptr);
    EXPECT_EQ(space.FindObject("lamp"), nullptr);
    EXPECT_EQ(space.FindObject("door"), space.GetObjects()[1].get());
    EXPECT_EQ(space.FindParent(key), drawer);
    EXPECT_EQ(space.FindParent(desk), nullptr);

    // With false the top objects stay and lose their children, so drawer and key must not be used
    // from here on. Reset(true) below removes the top objects as well.
    space.ReleaseObjects(false);
    EXPECT_EQ(space.GetObjects().size(), 2u);
    EXPECT_TRUE(space.GetObjects()[0]->GetChildren().empty());
    space.Reset(true);
    EXPECT_TRUE(space.GetObjects().empty());
}

TEST_F(GameSpaceTest, EffectorsAreClonedForEveryFurtherObjectThatNamesThem) {
    TGameSpace space;
    Build(space, R"(<Room><Objects>
        <object id="a" effector="fly"/>
        <object id="b"><object id="b1" effector="fly"/></object>
        <object id="c" effector="fly"/>
        <object id="d" effector="sway"/>
      </Objects><Effectors>
        <effector name="fly" type="nonesuch"/>
        <effector name="fly"><key id="x" time="0" value="0"/><key id="x" time="1" value="100"/></effector>
        <effector name="idle"/>
        <effector name="sway" type="shake"/>
      </Effectors></Room>)");
    std::vector<std::string> names;
    for (const auto& e : space.GetEffectors()) names.push_back(e->GetName());
    // The "fly" of unknown type is dropped, which leaves one for three takers. The result reads
    // from the last taker back: c keeps the original, b1 gets the copy "fly_2" and a gets "fly_3",
    // with the copies standing in front of the original. A copy thus shifts the index of what
    // follows it, so an index taken before binding may no longer fit.
    EXPECT_EQ(names, (std::vector<std::string>{"fly_3", "fly_2", "fly", "idle", "sway"}));
    TObject* a = space.FindObject("a");
    TObject* b1 = space.FindObject("b1");
    TObject* c = space.FindObject("c");
    EXPECT_EQ(a->GetEffectorName(), "fly_3");
    EXPECT_EQ(b1->GetEffectorName(), "fly_2");
    EXPECT_EQ(c->GetEffectorName(), "fly");
    EXPECT_EQ(a->GetBoundEffector(), space.GetEffector(0));
    EXPECT_EQ(b1->GetBoundEffector(), space.GetEffector(1));
    EXPECT_EQ(c->GetBoundEffector(), space.GetEffector(2));
    // No object names "idle", so it stays in the list without a target.
    EXPECT_EQ(space.GetEffector(3)->GetTarget(), nullptr);
    EXPECT_EQ(space.GetEffector(2)->GetTarget(), c);
    // An index past the end gives null instead of reading outside the list.
    EXPECT_EQ(space.GetEffector(9), nullptr);
    EXPECT_EQ(space.EffectorCount(), 5);

    // Each object moves its own copy in its update.
    space.Update(0.5f);
    space.Update(0.5f);
    // The keys lead from 0 to 100 in one second, yet two updates of half a second give 50 and not
    // 100: one of the two does not count towards the position.
    EXPECT_FLOAT_EQ(a->GetBaseX(), 50.0f);
    EXPECT_FLOAT_EQ(b1->GetBaseX(), 50.0f);
    EXPECT_FLOAT_EQ(c->GetBaseX(), 50.0f);
    // With this switch off the space still updates but its objects do not, so c stays at 50 where
    // another half second would have moved it on.
    space.objectsUpdate = false;
    space.Update(0.5f);
    EXPECT_FLOAT_EQ(c->GetBaseX(), 50.0f);
}

TEST_F(GameSpaceTest, UpdateMovesTheOffsetAndEndsTransientEffects) {
    TGameSpace space;
    // The space takes ownership in the next line; the raw pointer is kept only to look at the
    // object while the space holds it.
    TObject* lamp = new TObject();
    space.AddObject(std::unique_ptr<TObject>(lamp));
    space.OffsetXTween().Start(0.0f, 100.0f, 1.0f, true);
    space.OffsetYTween().Start(0.0f, -50.0f, 1.0f, true);
    space.Update(0.5f);
    EXPECT_FLOAT_EQ(space.GetOffsetX(), 50.0f);
    EXPECT_FLOAT_EQ(space.GetOffsetY(), -25.0f);
    // The lamp's own x is 0, so the 50 comes wholly from the offset of its space.
    EXPECT_FLOAT_EQ(lamp->GetX(), 50.0f);
    // This tween was not started here, and its resting value is 1 rather than 0.
    EXPECT_FLOAT_EQ(space.ThirdTween().value, 1.0f);

    bool gone = false;
    // Two updates are needed: the space keeps the effect after the first and destroys it, emptying
    // the slot, after the second.
    space.SetTransientEffect(1, std::make_unique<Countdown>(2, &gone));
    space.Update(0.1f);
    EXPECT_NE(space.GetTransientEffect(1), nullptr);
    space.Update(0.1f);
    EXPECT_TRUE(gone);
    EXPECT_EQ(space.GetTransientEffect(1), nullptr);
    space.SetTransientEffect(5, std::make_unique<TEffectBackHint>(0, 0, "", 1.0f));

    // The own effector runs with the space.
    auto zoom = std::make_unique<TEffector>();
    zoom->LoadFromXml(Xml(R"(<effector><key id="s" time="0" value="0.5"/><key id="s" time="1" value="1"/></effector>)"));
    zoom->SetTarget(&space);
    space.SetOwnEffector(std::move(zoom));
    space.Update(0.5f);
    // Halfway between 0.5 and 1. A single update is enough here, unlike for the object effectors
    // in the test before.
    EXPECT_FLOAT_EQ(space.GetScaleX(), 0.75f);
    space.AddTime(1.5f);
    space.AddTime(0.25f);
    // 1.5 + 0.25. The seconds passed to Update above are not in the sum; played time grows through
    // AddTime.
    EXPECT_FLOAT_EQ(space.GetPlayedTime(), 1.75f);
    space.Close();
    EXPECT_TRUE(space.IsClosing());
    // With false the clock and the closing state are cleared but the object stays, whereas
    // Reset(true) would remove it.
    space.Reset(false);
    EXPECT_FLOAT_EQ(space.GetPlayedTime(), 0.0f);
    EXPECT_FALSE(space.IsClosing());
    EXPECT_EQ(space.GetObjects().size(), 1u);
}

TEST_F(GameSpaceTest, NamesOfNestedSpacesAndTheItemsToFind) {
    TGameSpace hall;
    hall.SetSpaceName("hall");
    TGameSpace desk;
    desk.SetName("desk");
    desk.SetParentSpace(&hall);
    TGameSpace box;
    // An empty name in the lowest space does not disturb the climb: RootId passes through desk up
    // to hall, the one without a parent.
    box.SetName("");
    box.SetParentSpace(&desk);
    EXPECT_EQ(desk.FullName(), "hall.desk");
    EXPECT_EQ(desk.RootId(), "hall");
    EXPECT_EQ(box.RootId(), "hall");
    EXPECT_EQ(hall.RootId(), "hall");

    hall.LoadAttributes(Xml(R"(<Common name="hall" folder="textures/hall/"/>)"));
    // The second filename leads out of the folder, so its image name comes out empty. The item
    // itself stays in the list, and with it the order of the items.
    hall.LoadItemsToFind(Xml(R"(<Room><itemtofind id="cup" filename="cup" x="10" y="20"/>
                                <itemtofind filename="../../x"/></Room>)"));
    ASSERT_EQ(hall.GetItemsToFind().size(), 2u);
    EXPECT_EQ(hall.GetItemsToFind()[0].id, "cup");
    EXPECT_EQ(hall.GetItemsToFind()[0].image.GetTextureName(), "textures/hall/cup");
    EXPECT_FLOAT_EQ(hall.GetItemsToFind()[0].image.GetX(), 10.0f);
    EXPECT_EQ(hall.GetItemsToFind()[1].image.GetTextureName(), "");
    EXPECT_EQ(hall.FindObjectTakingTool("key"), nullptr);
}

TEST_F(GameSpaceTest, ObjectsTakingAToolAreFoundThroughTheirChildren) {
    TGameSpace space;
    // The taker of "key" nearest the front is the lock, two levels below b. Asked by the space, b
    // answers with its direct child on the way down, so the result is "shelf", neither b nor the
    // lock. The object c also takes the key but comes later.
    Build(space, R"(<Room><Objects>
        <object id="a"/>
        <object id="b"><object id="shelf"><object id="lock" tool="key"/></object></object>
        <object id="c" tool="key"/>
      </Objects></Room>)");
    // Each object answers itself or the child under which the taker is.
    EXPECT_EQ(space.FindObjectTakingTool("key")->GetName(), "shelf");
    // Asked directly, an object that takes the tool itself answers with itself.
    EXPECT_EQ(space.FindObject("c")->FindObjectTakingTool("key")->GetName(), "c");
    EXPECT_EQ(space.FindObjectTakingTool("rope"), nullptr);
}

class GameSpaceTextureTest : public VideoTest {
protected:
    void SetUp() override {
        VideoTest::SetUp();
        GetAppEnvironment()->CreateUserFolders();
    }
};

TEST_F(GameSpaceTextureTest, TexturesLoadOnceAndGiveTheSpaceItsSize) {
    SavePng("assets/textures/hall/wide.png", 120, 30, [](int, int) { return 0xFFFFFFFFu; });
    // Columns 0 to 19 are opaque and 20 to 39 fully transparent, which the hit tests below rely
    // on.
    SavePng("assets/textures/hall/tall.png", 40, 90, [](int x, int) { return x < 20 ? 0xFFFF0000u : 0x00000000u; });
    TiXmlDocument document;
    document.Parse(R"(<Objects><object name="wide" x="10" y="10"/><object name="tall" w="50" x="200" y="0"/>
                      <object name="nothing"/></Objects>)");
    TGameSpace space;
    // Null attributes must be accepted and must not hinder the real load that follows.
    space.LoadAttributes(nullptr);
    TiXmlDocument common;
    common.Parse(R"(<Common folder="textures/hall/"/>)");
    space.LoadAttributes(common.RootElement());
    space.LoadObjects(document.RootElement(), nullptr);
    space.LoadResources(0);
    EXPECT_TRUE(space.TexturesLoaded());
    // Width and height are each the largest among the images, 120 from the wide one and 90 from
    // the tall one. Positions do not count, although the tall object reaches x 250, and the object
    // without an image file adds nothing.
    EXPECT_EQ(space.w, 120);
    EXPECT_EQ(space.h, 90);
    TObject* wide = space.GetObjects()[0].get();
    TObject* tall = space.GetObjects()[1].get();
    EXPECT_EQ(wide->GetWidth(), 120);
    // A size from the file wins over the image's.
    EXPECT_EQ(tall->GetWidth(), 50);
    ASSERT_NE(wide->GetImage(), nullptr);
    // Kept to compare by address: a second load must leave the image in place, or pointers to it
    // held elsewhere would go stale.
    StaticImage* before = wide->GetImage();
    space.LoadTextures(0);
    EXPECT_EQ(wide->GetImage(), before);

    // The alpha decides within the rectangle.
    EXPECT_TRUE(tall->HitTest(210, 10, true));
    // The object starts at x 200, so 230 is 30 pixels in. Even scaled from 50 back to the image's
    // 40 columns that is column 24, in the transparent half, while 210 falls in the opaque half.
    EXPECT_FALSE(tall->HitTest(230, 10, true));
    EXPECT_EQ(space.ObjectAt(15, 15), wide);

    BeginTarget(64, 64);
    space.Draw();
    // Unloading takes the images away but not the objects, so wide can still be asked afterwards.
    space.UnloadResources();
    EXPECT_FALSE(space.TexturesLoaded());
    EXPECT_EQ(wide->GetImage(), nullptr);
    EXPECT_NE(Box().ReadFile("Quorvane/Lumovex1/log.txt").find("loadresource  time  = "), std::string::npos);

    TGameSpace empty;
    empty.LoadTextures(0);
    EXPECT_EQ(empty.w, 0);
    EXPECT_EQ(empty.h, 0);
}

namespace {
// Notes the renderer's clip at the moment it is drawn, which cannot be seen any more once the
// space has finished drawing.
struct ClipProbe : TObject {
    // Starts at values no real clip here has, so a draw that did not happen is told apart from an
    // empty clip.
    SDL_Rect seen{-1, -1, -1, -1};
    bool clipped = false;
    void Draw(float) override {
        SDL_Renderer* renderer = GetRenderer()->GetRenderer();
        clipped = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
        SDL_RenderGetClipRect(renderer, &seen);
    }
};
}  // namespace

TEST_F(GameSpaceTextureTest, AnObjectsClipGivesBackTheClipOfItsSpace) {
    TiXmlDocument document;
    document.Parse(R"(<Room><Common cliprect="2.3.40.50"/><Objects><object cliprect="5.5.10.10"/></Objects></Room>)");
    TGameSpace space;
    space.LoadAttributes(document.RootElement()->FirstChildElement("Common"));
    space.LoadObjects(document.RootElement()->FirstChildElement("Objects"), nullptr);
    auto* probe = new ClipProbe();
    // The probe hangs below the clipped object, so it is drawn within that object's draw and sees
    // the clip in force for children.
    space.GetObjects()[0]->AddChild(probe);
    BeginTarget(64, 64);
    space.Draw();
    EXPECT_TRUE(probe->clipped);
    // This is the space's rectangle (2, 3, 40, 50), not the object's (5, 5, 10, 10): the object
    // has put the former back before its child draws.
    EXPECT_EQ(probe->seen.x, 2);
    EXPECT_EQ(probe->seen.w, 40);
    // The space in turn must switch its clip off, or whatever is drawn next on the same renderer
    // would be cut.
    EXPECT_FALSE(SDL_RenderIsClipEnabled(Sdl()));
}
