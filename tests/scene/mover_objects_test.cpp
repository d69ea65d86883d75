// Movers, targets, finder movers, arc movers and flying pictures, in a space.

#include <cmath>

#include "controls_fixture.h"
#include "scene/objects/arc_mover_object.h"
#include "scene/objects/mover_object.h"
#include "scene/objects/text_object.h"
#include "scene/objects/trajectory_mover_object.h"
#include "ui/simple_text_image.h"

namespace {

using Lines = std::vector<std::string>;

class MoverObjectsTest : public ControlsTest {};

}  // namespace

TEST_F(MoverObjectsTest, AMoverStepsThroughItsPositionsInTheirTimesAndFiresAtArrival) {
    Load(R"(<object id="boat" type="mover" w="40" h="40" cob="1" poss="100,100;200,100;200,300" time="2;0;3"
                    animtype="once" vae="arrived;atend" sound="splash"/>)");
    auto* boat = Find<TMoverObject>("boat");
    ASSERT_NE(boat, nullptr);
    EXPECT_EQ(boat->GetObjectType(), 0);
    // A time of 0 takes over the 2 seconds before it. An entry times the step that leaves its
    // position, so both steps of this test take 2 seconds.
    EXPECT_EQ(boat->GetStepTimes(), (std::vector<float>{2.0f, 2.0f, 3.0f}));
    EXPECT_EQ(boat->GetBaseX(), 100.0f);
    EXPECT_EQ(boat->startScreenX, 100);

    // One click, one step, and the step's sound once.
    EXPECT_TRUE(Click(110, 110));
    EXPECT_TRUE(boat->IsMoving() && boat->IsActive());
    EXPECT_EQ(space->sounds, Lines{"splash"});
    // Throws away what the click has recorded, so that the next Take shows only what happens
    // during the step.
    Take();
    Run(1.0f);
    EXPECT_NEAR(boat->GetBaseX(), 150.0f, 0.5f);
    EXPECT_TRUE(Take().empty());
    Run(1.0f);
    EXPECT_EQ(boat->GetBaseX(), 200.0f);
    EXPECT_FALSE(boat->IsMoving() || boat->IsActive());
    // The first event of vae belongs to an arrival; the second is added only at the last position.
    EXPECT_EQ(Take(), Lines{"show arrived"});

    // Standing, its record comes back whole.
    RoundTrip();
    // Arriving at the last position fires both events.
    Click(210, 110);
    Run(1.0f);
    Take();
    // Taken mid-step, the record makes a fresh mover take that step again and arrive.
    {
        // One of the two seconds of the second step has passed when the state is saved.
        const std::vector<uint8_t> saved = SaveObjects(*space);
        std::unique_ptr<TRecordingSpace> fresh = MakeSpace(R"(<object id="boat" type="mover" w="40" h="40" cob="1"
            poss="100,100;200,100;200,300" time="2;0;3" animtype="once" vae="arrived;atend"/>)");
        TBufferBin buffer;
        for (uint8_t byte : saved) buffer.WriteByte(byte);
        fresh->LoadObjectsState(buffer);
        auto* restored = dynamic_cast<TMoverObject*>(fresh->FindObject("boat"));
        EXPECT_TRUE(restored->IsMoving());
        // 128 updates of 1/32 second make 4 seconds, enough even if the restored mover takes the
        // whole 2 second step from its beginning.
        for (int i = 0; i < 128; ++i) fresh->Update(0.03125f);
        EXPECT_EQ(restored->GetBaseY(), 300.0f);
        EXPECT_EQ(Take(), (Lines{"show arrived", "show atend"}));
    }
    // The original's space was not updated in the meantime, so it still needs its second half of
    // the step and then fires its own pair of events.
    Run(1.0f);
    EXPECT_EQ(Take(), (Lines{"show arrived", "show atend"}));
    EXPECT_EQ(boat->GetBaseY(), 300.0f);

    // At the last position of a mover that does not loop, clicks start nothing.
    Click(210, 310);
    EXPECT_FALSE(boat->IsMoving() || boat->IsActive());
    EXPECT_EQ(boat->GetCurrentIndex(), 2);
}

TEST_F(MoverObjectsTest, StepsWithoutTimeJumpAndLoopedMoversGoRoundByThemselves) {
    Load(R"(<object id="hop" type="mover" w="40" h="40" cob="1" poss="0,0;100,0" vae="never"/>
            <object id="wheel" type="mover" w="10" h="10" cob="1" poss="500,0;600,0;700,0" time="1"
                    continuesteps="1" vae="step;round"/>
            <object id="still" type="mover" w="10" h="10" cob="1" x="900" y="0" vae="never"/>)");
    auto* hop = Find<TMoverObject>("hop");
    EXPECT_TRUE(Click(10, 10));
    // Without a time the jump happens within the click itself, before any update, and leaves the
    // mover inactive.
    EXPECT_EQ(hop->GetBaseX(), 100.0f);
    EXPECT_FALSE(hop->IsActive());
    // Looped: back to the first position.
    EXPECT_TRUE(Click(110, 10));
    EXPECT_EQ(hop->GetBaseX(), 0.0f);

    Find("wheel")->Activate();
    Take();
    // The single time of 1 second serves all three steps. They arrive at 600, at 700, which adds
    // "round", and back at 500, so three seconds make one full round and the next three repeat it
    // exactly.
    Run(3.0f);
    EXPECT_EQ(Take(), (Lines{"show step", "show step", "show round", "show step"}));
    Run(3.0f);
    EXPECT_EQ(Take(), (Lines{"show step", "show step", "show round", "show step"}));

    // A mover without positions does not step.
    auto* still = Find<TMoverObject>("still");
    // The click is taken, but with no positions to go to it starts no movement.
    EXPECT_TRUE(Click(905, 5));
    Run(1.0f);
    EXPECT_FALSE(still->IsMoving());
    EXPECT_EQ(still->GetBaseX(), 900.0f);
    EXPECT_FALSE(Reported("show never"));
}

TEST_F(MoverObjectsTest, ARestoredMoverKeepsItsIndicesInsideThePositionsItRead) {
    Load(R"(<object id="boat" type="mover" w="40" h="40" cob="1" poss="100,100;200,100;200,300"/>)");
    auto* boat = Find<TMoverObject>("boat");
    TBufferBin record;
    // The qualified call writes only the base part of the record; the mover's own part is then
    // written by hand, field by field.
    boat->TObject::SaveState(record);
    // Indices beyond the list and a count of positions far beyond the bytes there are.
    for (uint32_t v : {7u, 9u, 3u}) record.WriteU32(v);
    record.WriteByte(1);
    // The count claims far more positions than follow. Only the two complete pairs, (10, 20) and
    // (30, 40), are read, and the indices 7 and 9, being outside that list, fall back to 0.
    record.WriteU32(0x40000000u);
    for (uint32_t v : {10u, 20u, 30u, 40u}) record.WriteU32(v);
    boat->RestoreState(record);
    ASSERT_EQ(boat->GetPositions().size(), 2u);
    EXPECT_EQ(boat->GetPositions()[1].x, 30);
    EXPECT_EQ(boat->GetCurrentIndex(), 0);
    EXPECT_EQ(boat->GetTargetIndex(), 0);
    // Nothing is expected of these two calls except that updating and clicking work with the
    // repaired indices.
    Run(1.0f);
    Click(15, 25);
}

TEST_F(MoverObjectsTest, ATargetWigglesRoundItsPlaceAndIsSolvedNearItsStart) {
    Load(R"(<object id="bug" type="target" x="300" y="300" w="20" h="20" cob="1" time="0"/>)");
    auto* bug = Find<TTargetObject>("bug");
    ASSERT_NE(bug, nullptr);
    EXPECT_EQ(bug->GetObjectType(), 85);
    // The places are made from the object's own position instead of a poss attribute: 45 pixels to
    // either side of 300 give 345 and 255.
    ASSERT_EQ(bug->GetPositions().size(), 8u);
    EXPECT_EQ(bug->GetPositions()[1].x, 345);
    EXPECT_EQ(bug->GetPositions()[7].y, 255);
    EXPECT_TRUE(bug->IsSolved());
    // One point further on each click: out to the right, home, out to the left.
    for (int32_t x : {305, 350, 305}) EXPECT_TRUE(Click(x, 305));
    EXPECT_EQ(bug->GetBaseX(), 255.0f);
    EXPECT_FALSE(bug->IsSolved());
    // An update must not mark it as solved either, so the stored flag is checked besides the
    // computed answer.
    Run(0.05f);
    EXPECT_FALSE(bug->solved);
    // The step from 255 leads home to 300. That counts as solved although the mover is not back at
    // its first index, because nearness to the start decides.
    Click(260, 305);
    EXPECT_TRUE(bug->IsSolved());
}

TEST_F(MoverObjectsTest, AFinderShowsItsCountBesideItselfAndClicksNeverStepIt) {
    Load(R"(<object id="finder" type="finder_mover" x="400" y="200" w="40" h="40" cob="1" poss="400,200;500,200"
                    textx="50" texty="-20" count="10" curcount="3">
              <object id="found" type="text_obj"/>
            </object>)");
    auto* finder = Find<TFinderMoverObject>("finder");
    ASSERT_NE(finder, nullptr);
    auto* text = Find<TTextObject>("found");
    ASSERT_EQ(finder->GetTextChild(), text);
    // The label joins curcount and count, and the text is placed at the finder's position plus
    // textx and texty: 400 + 50 and 200 - 20.
    EXPECT_EQ(text->GetLabel()->GetText(), u"3/10");
    EXPECT_EQ(text->GetBaseX(), 450.0f);
    EXPECT_EQ(text->GetBaseY(), 180.0f);

    // The finder takes the click, so it returns true, but stays where it is.
    EXPECT_TRUE(Click(410, 210));
    EXPECT_EQ(finder->GetBaseX(), 400.0f);
    // Activation steps it, and the text follows.
    finder->Activate();
    Run(0.05f);
    EXPECT_EQ(finder->GetBaseX(), 500.0f);
    EXPECT_EQ(text->GetBaseX(), 550.0f);

    // Its record is the base record and the count; the text shows it again.
    text->SetText("");
    std::unique_ptr<TRecordingSpace> fresh = RoundTrip();
    auto* restored = dynamic_cast<TTextObject*>(fresh->FindObject("found"));
    EXPECT_EQ(restored->GetLabel()->GetText(), u"3/10");
}

TEST_F(MoverObjectsTest, AnArcMoverRunsItsLapsAndFiresWhenTheLastEnds) {
    Load(R"(<object id="moth" type="arc_mover" w="10" h="10" rectX="0" rectY="0" rectW="200" rectH="100"
                    startAngle="0" sweepAngle="90" time="2" play="1" play_sound="flutter" vae="landed"/>
            <object id="comet" type="arc_mover" w="10" h="10" rectW="200" rectH="100" sweepAngle="180" time="1"
                    loop="-1" vae="never"/>)");
    auto* moth = Find<TArcMoverObject>("moth");
    ASSERT_NE(moth, nullptr);
    EXPECT_EQ(moth->GetObjectType(), 13);
    // With play set the motion starts at loading, sound included, without making the object
    // active.
    EXPECT_TRUE(moth->GetMotion().running);
    EXPECT_FALSE(moth->IsActive());
    EXPECT_EQ(space->sounds, Lines{"flutter"});

    Run(1.0f);
    // Half way, 45 degrees round the ellipse from its left end.
    EXPECT_NEAR(moth->GetMotion().currentAngle, 45.0f, 0.5f);
    // A reference to the live motion, so the object's base is compared with the point the motion
    // has reached now.
    const TArcMotion& motion = moth->GetMotion();
    EXPECT_EQ(moth->GetBaseX(), static_cast<float>(motion.currentX));
    RoundTrip();
    Run(1.0f);
    EXPECT_EQ(Take(), Lines{"show landed"});
    EXPECT_FALSE(moth->GetMotion().running);
    // A finished motion must not fire a second time when further updates come.
    Run(1.0f);
    EXPECT_TRUE(Take().empty());

    // An endless one never fires; activation starts the laps again from where it stands.
    Find("comet")->Activate();
    // Five laps of one second each, none of which counts as the last when loop is -1.
    Run(5.0f);
    EXPECT_FALSE(Reported("show never"));
    moth->Activate();
    EXPECT_TRUE(moth->GetMotion().running);
    Run(2.0f);
    EXPECT_TRUE(Reported("show landed"));
}

TEST_F(MoverObjectsTest, AFlyingPictureReadsOnlyItsPictureAndLoadsItsFramesWithTheRoom) {
    Load(R"(<object id="ignored" type="trajectorymovercadr2" trtype="1" points="0,0;100,0" movetime="1"
                    filename="textures/controls/square" frames="1" cadrw="40" cadrh="40" speed="0.1"/>)");
    // The picture is the second object in the space. Its id is not read and its name stays empty,
    // so it has to be fetched by index instead of by name.
    ASSERT_EQ(space->GetObjects().size(), 2u);
    auto* bird = dynamic_cast<TrajectoryMoverCadrImage2Object*>(space->GetObjects()[1].get());
    ASSERT_NE(bird, nullptr);
    EXPECT_EQ(bird->GetName(), "");
    EXPECT_TRUE(bird->GetPicture().GetSheet().GetImage().GetTexture());
    Run(0.5f);
    // Half of the one second flight from 0 to 100 has passed; the tolerance covers the size of the
    // update steps.
    EXPECT_NEAR(bird->GetPicture().GetPointX(), 50.0f, 3.0f);
    space->Draw();
    // The picture has to give up its texture with the rest of the room.
    space->UnloadTextures();
    EXPECT_FALSE(bird->GetPicture().GetSheet().GetImage().GetTexture());
}
