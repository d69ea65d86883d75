// Linked weights on their tracks and the parent that waits for all of them.

#include "scene/objects/conjunct_weight_object.h"
#include "puzzle_fixture.h"

namespace {

// Weights of 20 pixels on tracks of three points 50 apart; a drags b along.
const char* const kWeights = R"(
  <object type="conjunct_weightp" id="rack" cor_pos="2" vae="balanced">
    <object type="conjunct_weight" id="a" w="20" h="20" cob="1" ppos="0,0;50,0;100,0" objs="b,nothing"/>
    <object type="conjunct_weight" id="b" w="20" h="20" cob="1" ppos="0,100;50,100;100,100" mov_time="0.4"/>
  </object>)";

class ConjunctWeightTest : public PuzzleTest {};

}  // namespace

TEST_F(ConjunctWeightTest, AClickStepsTheWeightAndItsLinkAndTheParentFiresWhenTheLastStepBegins) {
    Load(kWeights);
    auto* a = Find<TConjunctWeightObject>("a");
    auto* b = Find<TConjunctWeightObject>("b");
    ASSERT_EQ(a->GetLinked().size(), 2u);
    EXPECT_EQ(a->GetLinked()[0], b);
    EXPECT_EQ(a->GetLinked()[1], nullptr);
    EXPECT_EQ(b->GetBaseY(), 100.0f);

    EXPECT_TRUE(Click(10, 10));
    EXPECT_EQ(a->GetPoint(), 1);
    EXPECT_EQ(b->GetPoint(), 1);
    Run(0.1f);
    EXPECT_NEAR(a->GetBaseX(), 25.0f, 1.0f);
    // A sliding weight is no target for the pointer.
    EXPECT_FALSE(Click(static_cast<int32_t>(a->GetBaseX()) + 5, 5));
    Run(0.15f);
    EXPECT_EQ(a->GetBaseX(), 50.0f);
    // a is still; b, slower, is still on its way and is left out of a's next step.
    EXPECT_TRUE(Click(55, 5));
    EXPECT_EQ(a->GetPoint(), 2);
    EXPECT_EQ(b->GetPoint(), 1);
    Run(0.5f);
    EXPECT_TRUE(Lines("show").empty());
    // b on its own: its step starts and the parent fires at once.
    EXPECT_TRUE(Click(55, 105));
    Run(0.01f);
    EXPECT_EQ(Lines("show"), (std::vector<std::string>{"show balanced"}));
    EXPECT_TRUE(b->IsSliding());
    EXPECT_TRUE(Find("rack")->IsLocked());
    EXPECT_TRUE(a->IsLocked());
    EXPECT_TRUE(b->IsLocked());
}

TEST_F(ConjunctWeightTest, WeightsTurnBackAtTheEndsAndShortTracksDoNotMove) {
    Load(R"(<object type="conjunct_weight" id="w" ppos="0,0;50,0;100,0" cpos="2"/>
            <object type="conjunct_weight" id="v" ppos="0,0;50,0" cpos="0" inc="0"/>
            <object type="conjunct_weight" id="one" ppos="7,7" cpos="5"/>
            <object type="conjunct_weight" id="none" cpos="-3"/>
            <object type="conjunct_weight" id="far" ppos="0,0;50,0;100,0" cpos="9"/>)");
    auto* w = Find<TConjunctWeightObject>("w");
    w->Step();
    EXPECT_EQ(w->GetPoint(), 1);
    EXPECT_FALSE(w->IsForward());
    Run(0.3f);
    w->Step();
    Run(0.3f);
    EXPECT_EQ(w->GetPoint(), 0);
    w->Step();
    EXPECT_EQ(w->GetPoint(), 1);
    EXPECT_TRUE(w->IsForward());
    auto* v = Find<TConjunctWeightObject>("v");
    v->Step();
    EXPECT_EQ(v->GetPoint(), 1);
    EXPECT_TRUE(v->IsForward());

    auto* one = Find<TConjunctWeightObject>("one");
    EXPECT_EQ(one->GetPoint(), 0);
    EXPECT_EQ(one->GetBaseX(), 7.0f);
    one->Step();
    EXPECT_FALSE(one->IsSliding());
    Find<TConjunctWeightObject>("none")->Step();
    EXPECT_EQ(Find<TConjunctWeightObject>("none")->GetPoint(), 0);
    auto* far = Find<TConjunctWeightObject>("far");
    EXPECT_EQ(far->GetPoint(), 2);
    EXPECT_EQ(far->GetBaseX(), 100.0f);

    // A parent without weights fires at its first update.
    Load(R"(<object type="conjunct_weightp" id="rack" vae="balanced"/>)");
    Run(0.01f);
    EXPECT_EQ(Lines("show"), (std::vector<std::string>{"show balanced"}));
}
