// The weight scale: weights carried as tools into its pans, the beam's swing, the solve
// after the swing, and the message that rebalances every scale.

#include <cmath>
#include <cstdio>

#include "data/buffer.h"
#include "scene/objects/weight_system_object.h"
#include "puzzle_fixture.h"

namespace {

constexpr float kDegrees = 57.2957763671875f;

// A scale at (200, 100) with 100-pixel arms, 30 degrees of tilt for a difference of 10,
// solved by a load of 5; pans of 60 x 40 whose plate line is their bottom edge. Three
// weights of 2, 3 and 4 stand on a shelf.
std::string Scale(const std::string& complete, const std::string& tools, const std::string& right) {
    char text[2048];
    std::snprintf(text, sizeof(text), R"(
      <object type="" id="shelf" x="0" y="300" w="200" h="20">
        <object id="w1" tag="2" x="0" y="300" w="20" h="10" cob="1"/>
        <object id="w2" tag="3" x="30" y="300" w="20" h="10" cob="1"/>
        <object id="w4" tag="4" x="60" y="300" w="20" h="10" cob="1"/>
      </object>
      <object type="weight_system" id="scale" x="200" y="100" sholder="100" maxangle="30" maxweightdif="10"
              completevalue="%s" tool="%s" vat="done" soundtool="drop">
        <object type="weight_part" id="left" w="60" h="40" platew="60" platey="40"/>
        <object type="weight_part" id="right" w="60" h="40" platew="60" platey="40" %s/>
        <object id="arrow" w="4" h="50"/>
      </object>)",
                  complete.c_str(), tools.c_str(), right.c_str());
    return text;
}

class WeightSystemTest : public PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        w1 = Tool("w1");
        w2 = Tool("w2");
        w4 = Tool("w4");
    }
    TWeightSystemObject* LoadScale(const std::string& complete = "5", const std::string& tools = "w1,w2,w4",
                                   const std::string& right = "") {
        Load(Scale(complete, tools, right));
        Run(0.01f);
        return Find<TWeightSystemObject>("scale");
    }
    float Degrees(const TWeightSystemObject& scale) const { return scale.GetAngle() * kDegrees; }
    // A click in the middle of the pan.
    bool ClickPan(TWeightPartObject& pan, TTool* tool) {
        return Click(static_cast<int32_t>(pan.GetScreenX()) + 30, static_cast<int32_t>(pan.GetScreenY()) + 20, tool);
    }

    TTool* w1 = nullptr;
    TTool* w2 = nullptr;
    TTool* w4 = nullptr;
};

}  // namespace

TEST_F(WeightSystemTest, AWeightInOnePanTiltsFullyThereAndTheScaleSolvesOnlyOnceTheBeamStops) {
    TWeightSystemObject* scale = LoadScale();
    ASSERT_NE(scale->GetLeft(), nullptr);
    ASSERT_NE(scale->GetRight(), nullptr);
    EXPECT_EQ(scale->GetLeft()->GetScreenX(), 100.0f);
    EXPECT_EQ(scale->GetRight()->GetScreenX(), 300.0f);

    EXPECT_TRUE(ClickPan(*scale->GetLeft(), w1));
    TObject* weight = Find("w1");
    EXPECT_EQ(weight->GetParent(), scale->GetLeft());
    EXPECT_EQ(scale->GetLeft()->GetChildren().size(), 1u);
    EXPECT_TRUE(Find("shelf")->GetChildren().size() == 2u);
    // Centred on the plate, standing on its line.
    EXPECT_EQ(weight->GetBaseX(), 120.0f);
    EXPECT_EQ(weight->GetBaseY(), 130.0f);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"drop"}));
    // The beam goes down on the left, all the way whatever the weight, in 0.3 seconds.
    Run(0.15f);
    EXPECT_NEAR(Degrees(*scale), -15.0f, 1.0f);
    Run(0.2f);
    EXPECT_NEAR(Degrees(*scale), -30.0f, 0.01f);
    EXPECT_GT(scale->GetLeft()->GetScreenY(), 140.0f);
    EXPECT_NEAR(weight->GetBaseY(), scale->GetLeft()->GetScreenY() + 30.0f, 0.01f);

    // 2 against 3: the right goes down by a tenth of the tilt, over 33 / 30 seconds.
    EXPECT_TRUE(ClickPan(*scale->GetRight(), w2));
    Run(0.6f);
    EXPECT_FALSE(scale->IsSolved());
    EXPECT_TRUE(Lines("show").empty());
    Run(0.6f);
    EXPECT_NEAR(Degrees(*scale), 3.0f, 0.01f);
    EXPECT_TRUE(scale->IsSolved());
    EXPECT_EQ(Lines("show"), (std::vector<std::string>{"show done"}));
    EXPECT_EQ(scale->toolClickCounter, 0);
    Run(0.5f);
    EXPECT_TRUE(Lines("show").empty());
}

TEST_F(WeightSystemTest, AFullPanRefusesAndADifferenceBeyondTheLimitGivesTheLargestTilt) {
    TWeightSystemObject* scale = LoadScale("0", "w1,w2,w4", R"(maxobj="1")");
    ClickPan(*scale->GetRight(), w1);
    Run(0.4f);
    EXPECT_NEAR(Degrees(*scale), 30.0f, 0.01f);
    ClickPan(*scale->GetRight(), w2);
    EXPECT_EQ(Find("w2")->GetParent(), Find("shelf"));
    EXPECT_FALSE(GetMessageBus()->IsQueued(TWeightSystemObject::kBalanceMessage));
    EXPECT_EQ(scale->GetRight()->toolClickCounter, 1);

    // 4 + 3 against 2 on the other side... 7 - 2 = 5: 15 degrees to the left.
    ClickPan(*scale->GetLeft(), w4);
    ClickPan(*scale->GetLeft(), w2);
    Run(2.0f);
    EXPECT_NEAR(Degrees(*scale), -15.0f, 0.01f);
    EXPECT_FALSE(scale->IsSolved());

    // Hidden weights do not count; the message rebalances every scale.
    Find("w1")->SetVisible(false);
    GetMessageBus()->Post(0.0f, TWeightSystemObject::kBalanceMessage);
    Run(0.4f);
    EXPECT_NEAR(Degrees(*scale), -30.0f, 0.01f);
    Find("w4")->SetVisible(false);
    Find("w2")->SetVisible(false);
    GetMessageBus()->Post(0.0f, TWeightSystemObject::kBalanceMessage);
    Run(1.1f);
    EXPECT_NEAR(Degrees(*scale), 0.0f, 0.01f);
}

TEST_F(WeightSystemTest, ALoadThatAddsUpWithinRoundingSolvesAndZeroLimitsHangLevel) {
    Load(R"(<object id="a" tag="1.1" w="20" h="10"/><object id="b" tag="2.2" w="20" h="10"/>
            <object type="weight_system" id="scale" x="200" y="100" sholder="100" maxweightdif="0" completevalue="3.3"
                    tool="a,b" vat="done">
              <object type="weight_part" id="left" w="60" h="40"/><object type="weight_part" id="right" w="60" h="40"/>
            </object>)");
    Run(0.01f);
    auto* scale = Find<TWeightSystemObject>("scale");
    ClickPan(*scale->GetLeft(), Tool("a"));
    ClickPan(*scale->GetRight(), Tool("b"));
    // Both top-level weights went into the pans.
    EXPECT_EQ(space->GetObjects().size(), 1u);
    Run(0.5f);
    EXPECT_EQ(Degrees(*scale), 0.0f);
    EXPECT_TRUE(scale->IsSolved());
    EXPECT_EQ(Lines("show"), (std::vector<std::string>{"show done"}));

    // Without a largest angle the beam hangs level whatever the loads.
    Load(R"(<object id="a" tag="1" w="20" h="10"/><object id="b" tag="4" w="20" h="10"/>
            <object type="weight_system" id="scale" x="200" y="100" maxangle="0" tool="a,b">
              <object type="weight_part" id="left" w="60" h="40"/><object type="weight_part" id="right" w="60" h="40"/>
            </object>)");
    Run(0.01f);
    scale = Find<TWeightSystemObject>("scale");
    ClickPan(*scale->GetLeft(), Tool("a"));
    Run(0.5f);
    ClickPan(*scale->GetRight(), Tool("b"));
    Run(0.5f);
    EXPECT_EQ(Degrees(*scale), 0.0f);
    EXPECT_EQ(scale->GetRight()->GetScreenX(), 245.0f);
}

TEST_F(WeightSystemTest, ToolsThatNameNoWeightOrTheScaleItselfMoveNothingAndKeepOrderWaitsForTheFirstPart) {
    TWeightSystemObject* scale = LoadScale("5", "w1,w2,w4,ghost,scale,left");
    ClickPan(*scale->GetLeft(), Tool("ghost"));
    ClickPan(*scale->GetLeft(), Tool("scale"));
    ClickPan(*scale->GetLeft(), Tool("left"));
    EXPECT_TRUE(scale->GetLeft()->GetChildren().empty());
    EXPECT_EQ(scale->GetParent(), nullptr);
    EXPECT_TRUE(Sounds().empty());
    // A tool the scale does not take is a wrong tool.
    TTool* other = Tool("other");
    EXPECT_TRUE(ClickPan(*scale->GetLeft(), other));
    EXPECT_TRUE(scale->wrongTool);

    Load(R"(<object id="w1" tag="1" w="20" h="10"/>
            <object type="weight_system" id="scale" x="200" y="100" sholder="100" keeporder="1">
              <object type="weight_part" id="left" w="60" h="40" tool="w9"/>
              <object type="weight_part" id="right" w="60" h="40" tool="w1"/>
            </object>)");
    Run(0.01f);
    scale = Find<TWeightSystemObject>("scale");
    EXPECT_FALSE(scale->WantsTool(w1));
    Find("left")->toolApplied = true;
    EXPECT_TRUE(scale->WantsTool(w1));
}

TEST_F(WeightSystemTest, AScaleWithoutPansNeitherMovesNorSolves) {
    Load(R"(<object id="w1" tag="5" w="20" h="10"/>
            <object type="weight_system" id="scale" x="200" y="100" completevalue="5" tool="w1" w="50" h="50">
              <object id="left" w="60" h="40"/>
            </object>)");
    Run(0.01f);
    auto* scale = Find<TWeightSystemObject>("scale");
    EXPECT_EQ(scale->GetLeft(), nullptr);
    EXPECT_FALSE(Click(210, 110, w1));
    Run(0.5f);
    EXPECT_FALSE(scale->IsSolved());
    EXPECT_EQ(Find("w1")->GetParent(), nullptr);
}

TEST_F(WeightSystemTest, RecordsKeepTheirShapeWhereverTheWeightsGoAndTheScaleCarriesThemBack) {
    const std::string objects = Scale("0", "w1,w2,w4,w5", R"(maxobj="3")") +
                                R"(<object id="w5" tag="1" x="300" y="300" w="20" h="10" cob="1"/>)";
    TTool* w5 = Tool("w5");
    Load(objects);
    Run(0.01f);
    TBufferBin unplayed;
    space->SaveObjectsState(unplayed);
    auto* scale = Find<TWeightSystemObject>("scale");
    // From the shelf, from the space's own list, and from one pan on to the other.
    ClickPan(*scale->GetLeft(), w1);
    ClickPan(*scale->GetRight(), w5);
    ClickPan(*scale->GetRight(), w4);
    ClickPan(*scale->GetRight(), w1);
    Run(1.0f);
    ASSERT_EQ(scale->GetRight()->GetChildren().size(), 3u);
    TBufferBin played;
    space->SaveObjectsState(played);
    EXPECT_EQ(played.Bytes().size(), unplayed.Bytes().size());

    Load(objects);
    Run(0.01f);
    TBufferBin record;
    for (uint8_t byte : played.Bytes()) record.WriteByte(byte);
    space->LoadObjectsState(record);
    EXPECT_EQ(Log().find("does not fit"), std::string::npos);
    scale = Find<TWeightSystemObject>("scale");
    std::vector<std::string> right;
    for (const auto& weight : scale->GetRight()->GetChildren()) right.push_back(weight->GetName());
    EXPECT_EQ(right, (std::vector<std::string>{"w5", "w4", "w1"}));
    EXPECT_TRUE(scale->GetLeft()->GetChildren().empty());
    EXPECT_EQ(Find("shelf")->GetChildren().size(), 1u);
    TBufferBin again;
    space->SaveObjectsState(again);
    EXPECT_EQ(again.Bytes(), played.Bytes());
}
