// Spinners with their sequence and echo, and wheels with their combination lock.

#include <cstdio>

#include "data/buffer.h"
#include "scene/objects/case_lock_object.h"
#include "scene/objects/slide_image_rotator.h"
#include "scene/objects/spinner_object.h"
#include "puzzle_fixture.h"

namespace {

// A 40-pixel spinner at x with three faces that slide 40 pixels per step.
std::string Spinner(const std::string& id, int32_t x, const std::string& extra = "") {
    char text[512];
    std::snprintf(text, sizeof(text),
                  R"(<object type="spinner" id="%s" x="%d" w="40" h="40" cob="1" dy="40" rect="%d,0,40,40" %s>
                       <img filename="face.png" x="%d"/><img filename="face.png" x="%d"/><img filename="face.png" x="%d"/>
                     </object>)",
                  id.c_str(), x, x, extra.c_str(), x, x, x);
    return text;
}

// A 20-pixel wheel at x over a strip of `count` pictures.
std::string Wheel(const std::string& id, int32_t x, int32_t count = 3, const std::string& extra = "") {
    char text[512];
    std::snprintf(text, sizeof(text),
                  R"(<object type="slide_rotator" id="%s" x="%d" w="20" h="20" cob="1" num_of_images="%d"
                       vis_rect="0.0.20.20" %s><img filename="strip.png" x="%d"/></object>)",
                  id.c_str(), x, count, extra.c_str(), x);
    return text;
}

class SpinnerTest : public PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        Picture("face", 40, 40);
        Picture("strip", 20, 80);
    }
};

struct TPocketRoom : TRecordingSpace {
    TGameSpace* pocket = nullptr;
    TGameSpace* FindPocket(const std::string& name) override { return name == "desk" ? pocket : nullptr; }
};

}  // namespace

TEST_F(SpinnerTest, EachClickBringsInThePreviousFaceAndAClickDuringTheSlideIsOnlyCounted) {
    Load(Spinner("a", 0));
    TSpinnerObject* a = Find<TSpinnerObject>("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetImageCount(), 3);
    EXPECT_TRUE(a->GetImage(0)->IsVisible());
    EXPECT_FALSE(a->GetImage(2)->IsVisible());

    // From the first face the last comes in from above.
    EXPECT_TRUE(Click(10, 10));
    EXPECT_EQ(a->GetCurrentIndex(), 2);
    EXPECT_EQ(a->GetShownIndex(), 0);
    EXPECT_EQ(a->GetImage(2)->GetBaseY(), -40.0f);
    Run(0.1f);
    EXPECT_NEAR(a->GetImage(2)->GetBaseY(), -20.0f, 0.5f);
    EXPECT_NEAR(a->GetImage(0)->GetBaseY(), 20.0f, 0.5f);
    EXPECT_TRUE(Click(10, 10));
    EXPECT_EQ(a->clickCounter, 1);
    EXPECT_EQ(a->GetCurrentIndex(), 2);
    Run(0.11f);
    EXPECT_EQ(a->GetShownIndex(), 2);
    EXPECT_FALSE(a->GetImage(0)->IsVisible());
    EXPECT_EQ(a->GetImage(2)->GetBaseY(), 0.0f);

    // The current face is what a record keeps; one that names no face is ignored.
    TBufferBin record;
    a->SaveState(record);
    Load(Spinner("a", 0, R"(cur="7")"));
    a = Find<TSpinnerObject>("a");
    EXPECT_EQ(a->GetCurrentIndex(), 0);
    ASSERT_TRUE(a->RestoreWholeState(record));
    EXPECT_EQ(a->GetCurrentIndex(), 2);
    EXPECT_TRUE(a->GetImage(2)->IsVisible());
    EXPECT_FALSE(a->GetImage(0)->IsVisible());
    TBufferBin bad;
    a->TObject::SaveState(bad);
    bad.WriteU32(9);
    ASSERT_TRUE(a->RestoreWholeState(bad));
    EXPECT_EQ(a->GetCurrentIndex(), 2);

    // A spinner of one face keeps showing it.
    Load(R"(<object type="spinner" id="one" w="40" h="40" cob="1" dy="40"><img filename="face.png"/></object>)");
    auto* one = Find<TSpinnerObject>("one");
    Click(10, 10);
    Run(0.3f);
    EXPECT_TRUE(one->GetImage(0)->IsVisible());
    EXPECT_EQ(one->GetShownIndex(), 0);
}

TEST_F(SpinnerTest, TheSequenceFiresAndLocksOnlyOnceTheLastSlideHasEndedAndAnEchoFollows) {
    Load(R"(<object type="spinner_seq" id="seq" correct="2,1" vae="opened">)" + Spinner("a", 0) + Spinner("b", 50) +
         "</object>" + R"(<object type="spinner_echo" id="echo" objname="b"><img filename="face.png"/>
                            <img filename="face.png"/></object>)");
    auto* seq = Find<TSpinnerSequenceObject>("seq");
    ASSERT_EQ(seq->GetSpinners().size(), 2u);
    auto* echo = Find<TSpinnerEchoObject>("echo");
    ASSERT_EQ(echo->GetTarget(), Find("b"));
    EXPECT_NE(echo->GetShownImage(), nullptr);

    Click(10, 10);
    Click(60, 10);
    Run(0.3f);
    // b shows face 2, beyond the echo's two pictures: the echo shows nothing.
    EXPECT_EQ(echo->GetShownImage(), nullptr);
    Click(60, 10);
    Run(0.1f);
    EXPECT_EQ(Find<TSpinnerObject>("b")->GetCurrentIndex(), 1);
    EXPECT_TRUE(Lines("show").empty());
    Run(0.15f);
    EXPECT_EQ(Lines("show"), (std::vector<std::string>{"show opened"}));
    EXPECT_TRUE(seq->IsLocked());
    EXPECT_TRUE(Find("a")->IsLocked());
    EXPECT_TRUE(Find("b")->IsLocked());
    Click(10, 10);
    Run(0.3f);
    EXPECT_EQ(Find<TSpinnerObject>("a")->GetCurrentIndex(), 2);
    EXPECT_TRUE(Lines("show").empty());

    // A list shorter than the spinners never matches the ones it does not reach.
    Load(R"(<object type="spinner_seq" id="seq" correct="0" vae="opened">)" + Spinner("a", 0) + Spinner("b", 50) +
         "</object>");
    Run(0.1f);
    EXPECT_TRUE(Lines("show").empty());
    // Without spinners an unlocked sequence fires at its first update.
    Load(R"(<object type="spinner_seq" id="seq" vae="opened"/>)");
    Run(0.01f);
    EXPECT_EQ(Lines("show"), (std::vector<std::string>{"show opened"}));
}

TEST_F(SpinnerTest, AnEchoFindsItsSpinnerThroughThePocketsItsPathNames) {
    Load(Spinner("dial", 0));
    TPocketRoom room;
    room.pocket = space.get();
    TiXmlDocument document;
    document.Parse(R"(<Objects><object type="spinner_echo" id="near" objname="desk.dial"/>
                               <object type="spinner_echo" id="far" objname="shelf.dial"/></Objects>)");
    room.LoadObjects(document.RootElement(), nullptr);
    for (const auto& object : room.GetObjects()) object->Refresh();
    EXPECT_EQ(dynamic_cast<TSpinnerEchoObject*>(room.FindObject("near"))->GetTarget(), Find("dial"));
    EXPECT_EQ(dynamic_cast<TSpinnerEchoObject*>(room.FindObject("far"))->GetTarget(), nullptr);
}

TEST_F(SpinnerTest, TheCaseLockFiresEventZeroWhenTheWheelsStopOnItsCombinationAndEventOneAfterTheDelay) {
    Load(R"(<object type="case_lock" id="lock" combination="1,2" vae="open;late">)" + Wheel("w1", 0) +
         Wheel("w2", 30) + "</object>");
    auto* w1 = Find<TSlideImageRotator>("w1");
    auto* w2 = Find<TSlideImageRotator>("w2");
    Click(5, 5);
    EXPECT_EQ(w1->GetImageIndex(), 1);
    EXPECT_TRUE(w1->IsTurning());
    Run(0.16f);
    EXPECT_EQ(w1->GetWindowY(), 20);
    EXPECT_FALSE(w1->IsTurning());
    Click(35, 5);
    // A click while the wheel turns is counted and changes nothing.
    Click(35, 5);
    EXPECT_EQ(w2->GetImageIndex(), 1);
    EXPECT_EQ(w2->clickCounter, 1);
    Run(0.16f);
    Click(35, 5);
    Run(0.1f);
    EXPECT_TRUE(Lines("show").empty());
    Run(0.06f);
    EXPECT_EQ(Lines("show"), (std::vector<std::string>{"show open"}));
    Run(0.9f);
    EXPECT_TRUE(Lines("show").empty());
    Run(0.11f);
    EXPECT_EQ(Lines("show"), (std::vector<std::string>{"show late"}));

    // From the last picture the wheel rewinds in a third of the time of all the steps.
    Click(35, 5);
    EXPECT_EQ(w2->GetImageIndex(), 0);
    Run(0.14f);
    EXPECT_TRUE(w2->IsTurning());
    Run(0.02f);
    EXPECT_FALSE(w2->IsTurning());
    EXPECT_EQ(w2->GetWindowY(), 0);

    // Locking the lock locks its wheels; with no delay only event 0 comes.
    Find("lock")->Lock();
    EXPECT_TRUE(w1->IsLocked());
    Find("lock")->Unlock();
    EXPECT_FALSE(w2->IsLocked());
    Load(R"(<object type="case_lock" id="lock" combination="1" delay="0" vae="open;late">)" + Wheel("w1", 0) +
         "</object>");
    Click(5, 5);
    Run(2.0f);
    EXPECT_EQ(Lines("show"), (std::vector<std::string>{"show open"}));
    // A combination shorter than the wheels never opens.
    Load(R"(<object type="case_lock" id="lock" combination="1" vae="open">)" + Wheel("w1", 0) + Wheel("w2", 30) +
         "</object>");
    Click(5, 5);
    Run(0.2f);
    EXPECT_TRUE(Lines("show").empty());
}

TEST_F(SpinnerTest, AWheelKeepsItsWindowInItsRecordAndIgnoresIndicesThatNameNoPicture) {
    Load(Wheel("w", 0, 3, R"(cur_image="2" rtime="0.2")"));
    auto* w = Find<TSlideImageRotator>("w");
    EXPECT_EQ(w->GetImageIndex(), 2);
    EXPECT_EQ(w->GetWindowY(), 40);
    Click(5, 5);
    Run(0.1f);
    TBufferBin record;
    w->SaveState(record);

    Load(Wheel("w", 0, 3, R"(cur_image="5")"));
    EXPECT_EQ(Find<TSlideImageRotator>("w")->GetImageIndex(), 0);
    Load(Wheel("w", 0, 3, R"(cur_image="1" rtime="0.2")"));
    w = Find<TSlideImageRotator>("w");
    EXPECT_EQ(w->GetImageIndex(), 1);
    ASSERT_TRUE(w->RestoreWholeState(record));
    EXPECT_EQ(w->GetImageIndex(), 0);
    EXPECT_TRUE(w->IsTurning());
    EXPECT_EQ(w->GetWindowY(), 20);
    Run(0.11f);
    EXPECT_FALSE(w->IsTurning());
    EXPECT_EQ(w->GetWindowY(), 0);
    TBufferBin far;
    w->TObject::SaveState(far);
    TTween().SaveState(far);
    for (int i = 0; i < 4; ++i) far.WriteU16(20);
    far.WriteU16(7);
    far.WriteByte(0);
    ASSERT_TRUE(w->RestoreWholeState(far));
    EXPECT_EQ(w->GetImageIndex(), 0);

    // A window left of the strip's edge comes back where it was.
    Load(R"(<object type="slide_rotator" id="w" w="20" h="20" cob="1" num_of_images="3" vis_rect="-5.0.20.20">
              <img filename="strip.png"/></object>)");
    TBufferBin left;
    Find<TSlideImageRotator>("w")->SaveState(left);
    Load(Wheel("w", 0, 3));
    w = Find<TSlideImageRotator>("w");
    ASSERT_TRUE(w->RestoreWholeState(left));
    w->LoadTextures();
    EXPECT_EQ(w->GetStrip().GetParams().srcX, -5.0f);

    // A strip of one picture turns on the spot and is done at the next step.
    Load(Wheel("w", 0, 1));
    w = Find<TSlideImageRotator>("w");
    Click(5, 5);
    Run(0.01f);
    EXPECT_FALSE(w->IsTurning());
}
