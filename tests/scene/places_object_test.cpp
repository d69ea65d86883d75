// Places puzzles: items exchanged between places by held tools, the handle's judgement,
// places that lock once set, and the records of both families.

#include "data/buffer.h"
#include "data/xml.h"
#include "scene/objects/places_object.h"
#include "puzzle_fixture.h"

namespace {

// Three pictures on three places 100 pixels apart; the first two are swapped, the third is
// home already. The first locks once set and shows its mark.
const char* const kBoard = R"(
  <object type="places_handle_object" id="board" vae="complete" %s>
    <object type="places_object" id="p1" x="0" y="0" name="red.png" needed_image="blue.png" lock_after_set="1"
            filename="mark.png" tools="item" soundtake="lift"/>
    <object type="places_object" id="p2" x="100" y="0" name="blue.png" needed_image="red.png"/>
    <object type="places_object" id="p3" x="200" y="0" name="green.png" needed_image="green.png"/>
    <object id="frame" x="300" y="0" w="40" h="40"/>
  </object>)";

// Gives every test the small pictures and one tool, "item", which stands for whatever a place
// hands out. Boards are loaded by the tests themselves, because their XML and attributes differ.
class PlacesTest : public PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        // The files have to exist before a board is loaded: places take their size from pictures,
        // and the 40 by 40 size is what the click offsets below count on.
        for (const char* name : {"red", "blue", "green", "mark", "hand", "cup", "jar"}) Picture(name, 40, 40);
        TiXmlDocument tools;
        tools.Parse(R"(<room><tools><tool id="item" imgfly="puzzle/hand.png"/></tools></room>)");
        LoadTools(SceneTools(), tools.RootElement(), true, "lab");
        LoadToolTextures(SceneTools(), true, "lab");
        // Looked up after the tools and their textures are loaded. The pointer is borrowed from
        // the scene's tools.
        item = FindToolById(SceneTools(), "item");
    }
    void LoadBoard(const std::string& attributes = "") {
        char text[2048];
        // kBoard is the format string, so its %s takes the attributes and any other percent sign
        // in it would have to be doubled. Text beyond 2047 characters would be cut off and leave
        // broken XML.
        std::snprintf(text, sizeof(text), kBoard, attributes.c_str());
        Load(text);
    }
    // A click on the place with the item taken from `from`.
    bool Apply(TObject& to, TObject& from) {
        // The place that is clicked learns from this field whom to exchange with, so it is set
        // before the click. The offset of 20 hits the middle of a 40 pixel picture.
        item->sourceObject = &from;
        return Click(static_cast<int32_t>(to.GetScreenX()) + 20, static_cast<int32_t>(to.GetScreenY()) + 20, item);
    }

    TTool* item = nullptr;
};

}  // namespace

TEST_F(PlacesTest, APictureTakenFromOnePlaceSwapsWithAnotherAndTheLastSlideCompletesTheBoard) {
    LoadBoard();
    auto* p1 = Find<TPlacesObject>("p1");
    auto* p2 = Find<TPlacesObject>("p2");
    auto* p3 = Find<TPlacesObject>("p3");
    ASSERT_NE(p1->GetHandle(), nullptr);
    // p3 already shows the picture it needs, so it counts as done right after loading and only p1
    // and p2 are left to solve.
    EXPECT_TRUE(p3->IsDone());
    EXPECT_FALSE(p1->IsDone());

    // Taking the item: the tool shows what the place shows.
    ASSERT_TRUE(p1->MarkToolUsed(0, p1->ToolEntries()));
    EXPECT_TRUE(p1->IsTaken());
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"lift"}));
    EXPECT_EQ(item->GetPointerImage()->GetTextureName(), "textures/puzzle/red.png");

    // The item from p2 is applied to p1. p1 shows blue at its own place at once, while p2 gets
    // red, which starts from p1's x of 0 and slides to 100.
    Apply(*p1, *p2);
    EXPECT_EQ(p1->GetImageName(), "textures/puzzle/blue.png");
    EXPECT_EQ(p2->GetImageName(), "textures/puzzle/red.png");
    EXPECT_EQ(p1->GetImage()->GetX(), 0.0f);
    EXPECT_TRUE(p2->IsSliding());
    EXPECT_FALSE(p2->IsTaken());
    // The picture crosses 100 pixels at a thousandth of a second each.
    Run(0.05f);
    EXPECT_NEAR(p2->GetImage()->GetX(), 50.0f, 2.0f);
    // Both pictures are already right, but the board must wait for the slide to end before it
    // reports completion.
    EXPECT_TRUE(Lines("show").empty());
    // 0.05 + 0.06 = 0.11 seconds, just past the 0.1 that 100 pixels take.
    Run(0.06f);
    EXPECT_EQ(p2->GetImage()->GetX(), 100.0f);
    EXPECT_EQ(Lines("show"), (std::vector<std::string>{"show complete"}));
    EXPECT_TRUE(p1->IsLocked());
    EXPECT_TRUE(p1->GetSetPicture().IsVisible());
    EXPECT_EQ(p1->GetSetPicture().GetX(), 0.0f);
    // A place with lock_after_set stays locked once it is set, even against a direct Unlock. p2
    // lacks the attribute and stays open.
    p1->Unlock();
    EXPECT_TRUE(p1->IsLocked());
    EXPECT_FALSE(p2->IsLocked());

    // The record brings back the pictures and the lock.
    TBufferBin record;
    Find("board")->SaveState(record);
    // Loading again sets up the starting board, so the objects are looked up anew; p1, p2 and p3
    // belong to the earlier load.
    LoadBoard();
    ASSERT_TRUE(Find("board")->RestoreWholeState(record));
    EXPECT_EQ(Find("p1")->GetImageName(), "textures/puzzle/blue.png");
    EXPECT_TRUE(Find("p1")->IsLocked());
    EXPECT_TRUE(Find<TPlacesObject>("p1")->IsDone());
    EXPECT_TRUE(Find<TPlacesObject>("p1")->GetSetPicture().IsVisible());
}

TEST_F(PlacesTest, APlaceGivenItsOwnItemKeepsItAndALockedHandlePassesNothingOn) {
    LoadBoard();
    auto* p1 = Find<TPlacesObject>("p1");
    // Source and target are the same place: nothing is exchanged, no slide starts and the board is
    // not completed.
    Apply(*p1, *p1);
    EXPECT_EQ(p1->GetImageName(), "textures/puzzle/red.png");
    Run(0.1f);
    EXPECT_EQ(p1->GetImage()->GetX(), 0.0f);
    EXPECT_TRUE(Lines("show").empty());

    Find("board")->Lock();
    EXPECT_TRUE(Find("p2")->IsLocked());
    // Locking the handle locks its places too, so the click is refused and no picture changes.
    // Unlock opens them again in the same way.
    EXPECT_FALSE(Apply(*p1, *Find("p2")));
    EXPECT_EQ(p1->GetImageName(), "textures/puzzle/red.png");
    Find("board")->Unlock();
    EXPECT_FALSE(p1->IsLocked());

    // Activated places count as set at the next judgement.
    p1->Activate(0, 0, 0);
    Find("p2")->Activate(0, 0, 0);
    EXPECT_FALSE(p1->IsActive());
    Find("board")->Refresh();
    EXPECT_EQ(Lines("show"), (std::vector<std::string>{"show complete"}));
    Find("board")->Lock();
    // A locked handle does not judge at all, so the solved board does not report a second time.
    Find("board")->Refresh();
    EXPECT_TRUE(Lines("show").empty());
}

// The board completes on loading, although q shows index 1 where 0 is right: q belongs to the
// other family, gets no handle and is not judged. The plain object does not hold it up either.
TEST_F(PlacesTest, AHandleBindsOnlyThePlacesOfItsFamilyAndFiresOnRefreshWhenAllAreSet) {
    Load(R"(<object type="places_handle_object2" id="board" vae="complete">
              <object type="places_object" id="p" x="0" y="0" name="red.png" needed_image="red.png"/>
              <object type="placesitems_object" id="q" x="100" y="0" index="1" correctindex="0">
                <object id="cup" name="cup.png" x="100" y="0"/><object id="jar" name="jar.png" x="100" y="0"/>
              </object>
              <object id="plain" x="200" y="0" w="40" h="40"/>
            </object>)");
    EXPECT_EQ(Lines("show"), (std::vector<std::string>{"show complete"}));
    EXPECT_NE(Find<TPlacesObject>("p")->GetHandle(), nullptr);
    EXPECT_EQ(Find<TPlacesItemsObject>("q")->GetHandle(), nullptr);
    EXPECT_EQ(Find("board")->GetObjectType(), kKindPlacesHandle);
}

TEST_F(PlacesTest, ItemPlacesExchangeTheChildTheyShowAndALockingPlaceLocksAsSoonAsItIsRight) {
    Load(R"(<object type="placesitems_handle_object" id="shelf" vae="complete" align_to_center="1">
              <object type="placesitems_object" id="q1" index="0" correctindex="1" lock_after_set="1" filename="mark.png">
                <object id="cup1" name="cup.png" x="0" y="200"/><object id="jar1" name="jar.png" x="0" y="200"/>
              </object>
              <object type="placesitems_object" id="q2" index="0" correctindex="0">
                <object id="cup2" name="cup.png" x="100" y="200"/><object id="jar2" name="jar.png" x="100" y="200"/>
              </object>
              <object type="placesitems_object" id="q3" index="0" correctindex="1">
                <object id="cup3" name="cup.png" x="200" y="200"/><object id="jar3" name="jar.png" x="200" y="200"/>
              </object>
            </object>)");
    auto* q1 = Find<TPlacesItemsObject>("q1");
    auto* q3 = Find<TPlacesItemsObject>("q3");
    // align_to_center on the handle switches its places to mode 1, in which the position is the
    // middle of the picture.
    EXPECT_EQ(q1->drawType, 1);
    // The index picks the one child that is visible, and the place takes its width from the
    // pictures.
    EXPECT_TRUE(Find("cup1")->IsVisible());
    EXPECT_FALSE(Find("jar1")->IsVisible());
    EXPECT_EQ(q1->GetWidth(), 40);

    // q1 is judged as soon as its index changes, so it locks and shows its mark here, while q3 is
    // still wrong and the shelf stays incomplete.
    q1->SetIndex(1);
    EXPECT_TRUE(q1->IsLocked());
    EXPECT_TRUE(q1->GetSetPicture().IsVisible());
    EXPECT_TRUE(Lines("show").empty());
    q1->Unlock();
    EXPECT_TRUE(q1->IsLocked());

    // q3 takes the jar q2 would show, q2 the cup: the shelf is complete.
    Find<TPlacesItemsObject>("q2")->SetIndex(1);
    item->sourceObject = Find("q2");
    // GetScreenX gives the left edge even for a centred place, so a few pixels further in is a
    // sure hit.
    Click(static_cast<int32_t>(q3->GetScreenX()) + 5, static_cast<int32_t>(q3->GetScreenY()) + 5, item);
    EXPECT_EQ(q3->GetIndex(), 1);
    EXPECT_EQ(Find<TPlacesItemsObject>("q2")->GetIndex(), 0);
    EXPECT_TRUE(Find("jar3")->IsVisible());
    EXPECT_EQ(Lines("show"), (std::vector<std::string>{"show complete"}));

    TBufferBin record;
    q3->SaveState(record);
    // Spoils the index after saving, so the values checked below can only come from the record.
    q3->SetIndex(0);
    ASSERT_TRUE(q3->RestoreWholeState(record));
    EXPECT_EQ(q3->GetIndex(), 1);
    EXPECT_TRUE(q3->IsDone());
}
