// Sprite animation objects that step through move segments with randomised pauses, and
// the line mover that walks them for ever.

#include <algorithm>

#include "scene/objects/anim_object.h"
#include "scene/scene_random.h"
#include "visual_fixture.h"

namespace {

// Checks how animation objects step through their move segments, loading each object from XML text
// and advancing time by hand. Segments give a pause, a move or both; the plain object is checked
// on pauses and strip playback, the line mover on the path its strip follows. Random pauses come
// from one scene-wide generator, so a test that compares draws must seed it first. Saved records
// are restored into a second, freshly loaded object, which must carry on from the saved segment.
class AnimObjectTest : public VisualObjectTest {};

// The strip's place: the corner of its cell.
float StripX(const TAnimObject& anim) { return anim.GetStrip().GetImage().GetX(); }
float StripY(const TAnimObject& anim) { return anim.GetStrip().GetImage().GetY(); }

}  // namespace

TEST_F(AnimObjectTest, EachPauseIsDrawnAroundItsMeanAndNegativeDrawsCountAsPositive) {
    auto* anim = Load<TAnimObject>(R"(<object type="anim" filename="bird" cadr_width="8" cadr_height="8" frames="2">
        <movedat pause="2" diff="0.5"/><movedat pause="0.2" diff="0.5"/></object>)");
    EXPECT_EQ(anim->GetObjectType(), kKindAnim);
    ASSERT_EQ(anim->GetSegments().size(), 2u);
    // Loading started the first segment's pause.
    EXPECT_TRUE(anim->IsWaiting());
    EXPECT_EQ(anim->GetSegmentIndex(), 0);
    // Mean minus and plus diff: 2 and 0.5 give 1.5 to 2.5. For 0.2 and 0.5 the raw range is -0.3
    // to 0.7; a negative draw loses its sign, so the lowest pause is 0 and the highest stays 0.7.
    const struct {
        float low;
        float high;
    } bounds[] = {{1.5f, 2.5f}, {0.0f, 0.7f}};
    // These start outside both ranges, so the first draw of each segment replaces them.
    float smallest[2] = {10.0f, 10.0f};
    float largest[2] = {-1.0f, -1.0f};
    SeedSceneRandom(11);
    // The index also picks the array slot, so it has to stay 0 or 1 however often the segments
    // wrap round. Two segments share the 400 draws, enough to come within 0.1 of both ends of each
    // range.
    for (int draw = 0; draw < 400; ++draw) {
        anim->NextSegment();
        const int index = anim->GetSegmentIndex();
        const float pause = anim->GetPauseTimer().duration;
        smallest[index] = std::min(smallest[index], pause);
        largest[index] = std::max(largest[index], pause);
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(smallest[i], bounds[i].low);
        EXPECT_LE(largest[i], bounds[i].high);
        // The draws spread over the range.
        EXPECT_LT(smallest[i], bounds[i].low + 0.1f);
        EXPECT_GT(largest[i], bounds[i].high - 0.1f);
    }
    // The same seed draws the same pauses.
    SeedSceneRandom(11);
    // Going back to the first segment matters as much as the seed: both compared draws must use
    // the same mean and diff.
    anim->ResetSegments();
    anim->StartSegments();
    const float first = anim->GetPauseTimer().duration;
    SeedSceneRandom(11);
    anim->ResetSegments();
    anim->StartSegments();
    EXPECT_FLOAT_EQ(anim->GetPauseTimer().duration, first);
}

TEST_F(AnimObjectTest, ALineMoverWalksConnectedSegmentsAndStartsTheFirstAgainFromItsOwnStart) {
    auto* mover = Load<TLineMovingAnimObject>(R"(<object type="animlinemover" x="5" y="6" filename="bird" test="1"
        cadr_width="8" cadr_height="8" frames="2" speed="0.1">
        <movedat startX="10" startY="10" endX="50" endY="10" time="1" dont_move="0"/>
        <movedat sflp="1" endX="50" endY="40" time="1" dont_move="0"/>
        <movedat sflp="1" endX="10" endY="40" time="1" dont_move="0"/></object>)");
    EXPECT_EQ(mover->GetObjectType(), kKindLineMovingAnim);
    EXPECT_TRUE(mover->SavesPosition());
    const std::vector<TAnimMoveSegment>& segments = mover->GetSegments();
    ASSERT_EQ(segments.size(), 3u);
    // A segment with sflp="1" takes its start from the end of the one before: (50, 10), then (50,
    // 40).
    EXPECT_EQ(segments[1].startX, 50);
    EXPECT_EQ(segments[1].startY, 10);
    EXPECT_EQ(segments[2].startX, 50);
    EXPECT_EQ(segments[2].startY, 40);
    // Test mode runs without an activation.
    EXPECT_TRUE(mover->IsActive());
    // Until the first move begins, the strip stands at the object's own x of 5, not at the
    // segment's startX of 10.
    EXPECT_FLOAT_EQ(StripX(*mover), 5.0f);

    // No pauses: each update either ends a pause or moves; samples at the end of each move.
    const struct {
        float x, y;
    } ends[] = {{50, 10}, {50, 40}, {10, 40}, {50, 10}};
    // An update that ends a pause does not move, so a zero step gets past it without using up any
    // of the move's time.
    space.Update(0.0f);
    for (const auto& end : ends) {
        // Four steps of 0.25 make up the segment's time of 1. The fourth entry of ends is the
        // first segment again, run from its own start at (10, 10) and not from (10, 40), where the
        // third ended.
        for (int i = 0; i < 4; ++i) space.Update(0.25f);
        EXPECT_FLOAT_EQ(StripX(*mover), end.x);
        EXPECT_FLOAT_EQ(StripY(*mover), end.y);
        space.Update(0.0f);
    }
    // Half way along the second segment of the next round.
    space.Update(0.5f);
    // Segment two runs from y 10 to y 40, so half its time gives 10 + 30 x 0.5 = 25.
    EXPECT_FLOAT_EQ(StripX(*mover), 50.0f);
    EXPECT_FLOAT_EQ(StripY(*mover), 25.0f);
    EXPECT_TRUE(mover->IsMoving());

    // The record: index, playing, moving, waiting, active, then the point tween.
    const std::vector<uint8_t> record = Record(*mover);
    auto* fresh = Load<TLineMovingAnimObject>(R"(<object type="animlinemover" filename="bird" test="1">
        <movedat startX="10" startY="10" endX="50" endY="10" time="1"/>
        <movedat sflp="1" endX="50" endY="40" time="1"/>
        <movedat sflp="1" endX="10" endY="40" time="1"/></object>)");
    ASSERT_TRUE(Restore(*fresh, record));
    EXPECT_EQ(fresh->GetSegmentIndex(), 1);
    EXPECT_TRUE(fresh->IsMoving());
    // The record was taken at 0.5 of the move; another 0.25 gives 10 + 30 x 0.75 = 32.5.
    space.Update(0.25f);
    // 32.5, on whole pixels.
    EXPECT_FLOAT_EQ(StripY(*fresh), 32.0f);
}

TEST_F(AnimObjectTest, ThePlainObjectWaitsOutOnlyItsFirstPause) {
    auto* anim = Load<TAnimObject>(R"(<object type="anim" filename="bird" test="1">
        <movedat pause="0.5"/><movedat pause="0.5"/></object>)");
    // One step of 0.5 uses up the first pause exactly.
    Run(1, 0.5f);
    EXPECT_FALSE(anim->IsWaiting());
    EXPECT_FALSE(anim->IsMoving());
    // Four more seconds would cover the second pause many times over, yet the index stays at 0:
    // the plain object does not go on to the next segment by itself.
    Run(8, 0.5f);
    EXPECT_EQ(anim->GetSegmentIndex(), 0);
    EXPECT_FALSE(anim->IsWaiting());
}

TEST_F(AnimObjectTest, TheStripPlaysFromActivationOrFromLoadingWithPlay) {
    auto* later = Load<TAnimObject>(R"(<object type="anim" filename="bird" cadr_width="8" cadr_height="8"
        frames="2" speed="0.1" tw="16" th="8"/>)");
    EXPECT_FALSE(later->IsActive());
    EXPECT_FALSE(later->GetStrip().IsPlaying());
    // Time passing before activation must not advance the frame. Afterwards a single step of 0.1,
    // equal to the strip's speed, shows frame 1.
    Run(3, 0.1f);
    EXPECT_EQ(later->GetStrip().GetCurrentFrame(), 0);
    later->Activate();
    EXPECT_TRUE(later->IsPlaying());
    Run(1, 0.1f);
    EXPECT_EQ(later->GetStrip().GetCurrentFrame(), 1);
    later->SetVisible(false);
    EXPECT_FALSE(later->GetStrip().IsVisible());

    auto* playing = Load<TAnimObject>(R"(<object type="anim" filename="bird" play="1" cadr_width="8"
        cadr_height="8" frames="2" tw="16" th="8"/>)");
    EXPECT_TRUE(playing->IsPlaying());
    EXPECT_TRUE(playing->GetStrip().IsPlaying());
    // A pause of a "dont_move" segment holds the strip; its end lets it play.
    auto* held = Load<TAnimObject>(R"(<object type="anim" filename="bird" play="1" test="1" cadr_width="8"
        cadr_height="8" frames="2" tw="16" th="8"><movedat pause="1"/></object>)");
    // The strip is held although play="1" was given, because the pause began on loading. Two steps
    // of 0.5 then use up its one second.
    EXPECT_FALSE(held->GetStrip().IsPlaying());
    Run(2, 0.5f);
    EXPECT_TRUE(held->GetStrip().IsPlaying());
}

TEST_F(AnimObjectTest, ARestoredPauseIsDrawnAgainSoTheObjectMovesOn) {
    const char* text = R"(<object type="animlinemover" filename="bird" test="1">
        <movedat pause="1" startX="0" endX="10" time="1"/></object>)";
    auto* mover = Load<TLineMovingAnimObject>(text);
    Run(1, 0.25f);
    ASSERT_TRUE(mover->IsWaiting());
    const std::vector<uint8_t> record = Record(*mover);
    auto* fresh = Load<TLineMovingAnimObject>(text);
    // Clears the segment state that loading set up, so the waiting and the running timer checked
    // below come from the restore.
    fresh->ResetSegments();
    ASSERT_TRUE(Restore(*fresh, record));
    EXPECT_TRUE(fresh->IsWaiting());
    EXPECT_TRUE(fresh->GetPauseTimer().running);
    // The pause is drawn again at its full second, not at the 0.75 that was left when the record
    // was taken, and four steps of 0.25 cover it.
    Run(4, 0.25f);
    EXPECT_TRUE(fresh->IsMoving());
    // An index from outside the segments starts them over.
    std::vector<uint8_t> damaged = record;
    // This offset lies inside the saved segment index, so it must follow any change to the fields
    // written before it. With a single segment, only index 0 is valid.
    damaged[21] = 0x40;
    ASSERT_TRUE(Restore(*fresh, damaged));
    EXPECT_EQ(fresh->GetSegmentIndex(), 0);
    EXPECT_TRUE(fresh->IsWaiting());
}
