// Objects that animate by frames: frame strips, the timed strip, child sequences shown as
// frames or in turn, and the container that hands input to the objects of another file.

#include "gfx/cadr_image.h"
#include "scene/effector_kinds.h"
#include "scene/objects/anim_file_object.h"
#include "scene/objects/cadr_items_object.h"
#include "scene/objects/cadr_object.h"
#include "scene/objects/show_sequence_object.h"
#include "visual_fixture.h"

namespace {

class FrameStripObjectsTest : public VisualObjectTest {};

// A frame strip object of four 16 x 16 frames on a 64 x 16 sheet, with the attributes
// given (a frame every 0.1 s unless they say otherwise).
std::string Strip(const std::string& type, const std::string& attributes) {
    const std::string speed = attributes.find("speed=") == std::string::npos ? R"( speed="0.1")" : "";
    return "<object type=\"" + type + R"(" id="strip" anim="sheet" w="16" h="16" tw="64" th="16" frames="4")" +
           speed + " " + attributes + "/>";
}

}  // namespace

TEST_F(FrameStripObjectsTest, AFrameStripPlaysFromRoomEntryAndEachActivationPlaysItsLoops) {
    auto* strip = Load<TCadrObject>(Strip("cadrobj", R"(loop="2" x="40" y="8")"));
    EXPECT_EQ(strip->GetObjectType(), kKindCadr);
    EXPECT_TRUE(strip->IsActive());
    TCadrImage* frames = strip->GetFrameStrip();
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->GetFrameCount(), 4);
    EXPECT_EQ(frames->GetFileName(), "sheet");
    EXPECT_FALSE(frames->IsPlaying());

    space.Enter();
    EXPECT_TRUE(frames->IsPlaying());
    // Two loops of four frames.
    Run(7, 0.1f);
    EXPECT_TRUE(frames->IsPlaying());
    EXPECT_EQ(frames->GetCurrentFrame(), 3);
    Run(1, 0.1f);
    EXPECT_FALSE(frames->IsPlaying());
    EXPECT_EQ(frames->GetCurrentFrame(), 0);

    strip->Deactivate();
    EXPECT_FALSE(strip->IsActive());
    strip->Activate();
    EXPECT_TRUE(frames->IsPlaying());
    EXPECT_EQ(frames->GetCurrentFrame(), 0);
    // Not active: room entry leaves the strip alone.
    strip->Deactivate();
    space.Enter();
    EXPECT_FALSE(frames->IsPlaying());
}

TEST_F(FrameStripObjectsTest, AStripStandsOnItsRectangleAlsoWhileTurning) {
    auto* strip = Load<TCadrObject>(Strip("cadrobj", R"(x="100" y="50")"));
    space.Enter();
    Run(1, 0.1f);
    const StaticImage& image = strip->GetFrameStrip()->GetImage();
    ASSERT_TRUE(image.HasCustomCenter());
    // The turning centre is the middle of the cell; the cell's corner stays on the object.
    EXPECT_FLOAT_EQ(image.GetX() - (image.GetParams().centerX - image.GetParams().srcX), 100.0f);
    EXPECT_FLOAT_EQ(image.GetY() - (image.GetParams().centerY - image.GetParams().srcY), 50.0f);
}

TEST_F(FrameStripObjectsTest, TimedStripsAndFrameEffectorsReachTheStrip) {
    auto* timed = Load<TCadrObject>(Strip("cadrobj", R"(timed="1" ctime="0.1,0.3")"));
    const auto* times = dynamic_cast<const TTimeCadrImage*>(timed->GetFrameStrip());
    ASSERT_NE(times, nullptr);
    EXPECT_EQ(times->GetFrameTimes(), (std::vector<float>{0.1f, 0.3f}));

    TCadrEffector effector;
    effector.LoadFromXml(Xml(R"(<effector name="e" type="cadr" cadr_width="8" cadr_height="16" frames="8" tw="64"/>)"));
    effector.SetTarget(timed);
    EXPECT_EQ(timed->GetFrameStrip()->GetFrameCount(), 8);
}

TEST_F(FrameStripObjectsTest, ADoubleScoreStripRunsItsTimeAfterActivationAndThenFreezes) {
    auto* counter = Load<TDoubleHOCadrObject>(Strip("doublescorecounter", R"(speed="0.25" time="3")"));
    EXPECT_EQ(counter->GetObjectType(), kKindDoubleHOCadr);
    // No time yet: inactive, and room entry does not start it.
    EXPECT_FALSE(counter->IsActive());
    space.Enter();
    EXPECT_FALSE(counter->GetFrameStrip()->IsPlaying());

    counter->Activate();
    EXPECT_FLOAT_EQ(counter->GetRemaining(), 3.0f);
    Run(6, 0.5f);
    EXPECT_FLOAT_EQ(counter->GetRemaining(), 0.0f);
    EXPECT_FALSE(counter->IsActive());
    const int32_t frozen = counter->GetFrameStrip()->GetCurrentFrame();
    EXPECT_EQ(frozen, 2);
    Run(4, 0.5f);
    EXPECT_EQ(counter->GetFrameStrip()->GetCurrentFrame(), frozen);

    // The remaining time follows the strip's record; a damaged negative one is no time.
    counter->Activate();
    Run(1, 0.5f);
    const std::vector<uint8_t> running = Record(*counter);
    counter->Deactivate();
    ASSERT_TRUE(Restore(*counter, running));
    EXPECT_FLOAT_EQ(counter->GetRemaining(), 2.5f);
    std::vector<uint8_t> negative = running;
    const uint32_t minus = static_cast<uint32_t>(-500);
    for (int i = 0; i < 4; ++i) negative[negative.size() - 4 + i] = static_cast<uint8_t>(minus >> (8 * i));
    ASSERT_TRUE(Restore(*counter, negative));
    EXPECT_FLOAT_EQ(counter->GetRemaining(), 0.0f);
}

TEST_F(FrameStripObjectsTest, ChildFramesShowOneAfterAnotherAndEventZeroFollowsTheLastCycle) {
    auto* items = Load<TCadrItemsObject>(R"(<object type="cadritemsobj" id="items" speed="0.5" count="2" aae="done">
        <object id="c0"/><object id="c1"/><object id="c2"/></object>)");
    EXPECT_EQ(items->GetObjectType(), kKindCadrItems);
    // Inactive: nothing runs, and room entry shows the current child.
    Run(3, 0.5f);
    space.Enter();
    EXPECT_EQ(VisibleChild(*items), 0);

    items->Activate();
    Heard();
    std::vector<int> shown;
    for (int i = 0; i < 5; ++i) {
        Run(1, 0.5f);
        shown.push_back(VisibleChild(*items));
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1, 2}));
    EXPECT_TRUE(Heard().empty());
    Run(1, 0.5f);
    EXPECT_EQ(Heard(), std::vector<std::string>{"activate done"});
    EXPECT_EQ(VisibleChild(*items), 2);
    EXPECT_FALSE(items->IsActive());
    Run(4, 0.5f);
    EXPECT_EQ(VisibleChild(*items), 2);
    EXPECT_TRUE(Heard().empty());
}

TEST_F(FrameStripObjectsTest, ARestoredChildFrameIndexStaysAmongTheChildren) {
    auto* items = Load<TCadrItemsObject>(R"(<object type="cadritemsobj" speed="0.5" count="-1">
        <object id="c0"/><object id="c1"/></object>)");
    items->Activate();
    Run(1, 0.5f);
    std::vector<uint8_t> record = Record(*items);
    EXPECT_EQ(items->GetIndex(), 1);
    items->Deactivate();
    ASSERT_TRUE(Restore(*items, record));
    // Restored active, so the passes start again from the stored child.
    EXPECT_TRUE(items->IsActive());
    EXPECT_EQ(VisibleChild(*items), 1);
    // An index past the children starts from the first.
    record[record.size() - 4] = 0x7F;
    record[record.size() - 1] = 0x7F;
    ASSERT_TRUE(Restore(*items, record));
    EXPECT_EQ(items->GetIndex(), 0);
    Run(3, 0.5f);
    EXPECT_EQ(VisibleChild(*items), 1);
}

TEST_F(FrameStripObjectsTest, ASequenceStartedByItsFileShowsEachChildThenAGapAndEndsAllHidden) {
    auto* sequence = Load<TShowSequenceObject>(
        R"(<object type="seq_show" active="1" showtime="1" delaytime="0.5" sounda="chime">
        <object id="c0"/><object id="c1"/><object id="c2"/></object>)");
    EXPECT_EQ(sequence->GetObjectType(), kKindObject);
    EXPECT_EQ(VisibleChild(*sequence), 0);
    space.Enter();
    EXPECT_EQ(space.sounds, std::vector<std::string>{"chime"});
    // Samples well inside each phase, time passing in eighths of a second.
    const struct {
        float at;
        int visible;
    } samples[] = {{0.5f, 0}, {1.25f, -1}, {2.0f, 1}, {2.5f, -1}, {3.0f, 2}, {4.5f, -1}, {6.0f, -1}};
    float now = 0.0f;
    for (const auto& s : samples) {
        while (now < s.at) {
            space.Update(0.125f);
            now += 0.125f;
        }
        EXPECT_EQ(VisibleChild(*sequence), s.visible) << s.at;
    }
    EXPECT_EQ(sequence->GetPhase(), TShowSequenceObject::kIdle);
    EXPECT_EQ(space.sounds, (std::vector<std::string>{"chime", "chime", "chime"}));
    EXPECT_TRUE(Heard().empty());
}

TEST_F(FrameStripObjectsTest, ASequenceNotStartedByItsFileStaysIdleThroughActionListActivation) {
    auto* sequence = Load<TShowSequenceObject>(R"(<object type="seq_show" showtime="0.5">
        <object id="c0"/><object id="c1"/></object>)");
    sequence->Activate(1, 0, 0);
    Run(8, 0.25f);
    EXPECT_EQ(sequence->GetPhase(), TShowSequenceObject::kIdle);
    EXPECT_EQ(VisibleChild(*sequence), -2);
    // The argument-less activation starts it; a locked one does not.
    sequence->Lock();
    static_cast<TObject*>(sequence)->Activate();
    EXPECT_EQ(sequence->GetPhase(), TShowSequenceObject::kIdle);
    sequence->Unlock();
    static_cast<TObject*>(sequence)->Activate();
    EXPECT_EQ(sequence->GetPhase(), TShowSequenceObject::kShowing);
    EXPECT_EQ(VisibleChild(*sequence), 0);
}

TEST_F(FrameStripObjectsTest, AnAnimationFileHandsInputToItsChildrenInOrder) {
    auto* container = Load<TAnimFileObject>(R"(<object type="animfile" cob="1" w="500" h="500">
        <object id="left" cob="1" w="50" h="50"/><object id="right" x="100" cob="1" w="50" h="50"/>
        <object id="wide" cob="1" w="200" h="50"/></object>)");
    EXPECT_EQ(container->GetObjectType(), kKindAnimFile);
    TSceneMouseEvent event = MouseAt(120, 10);
    EXPECT_TRUE(container->OnClick(event));
    // The first child that takes the click ends the search: "wide" under "right" hears nothing.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"clicked right", "click right"}));
    event = MouseAt(300, 300);
    EXPECT_FALSE(container->OnClick(event));
    EXPECT_FALSE(container->OnMouseDown(event));
    bool first = false;
    event = MouseAt(10, 10);
    EXPECT_TRUE(container->OnMouseMove(event, first));
    EXPECT_FALSE(container->OnMouseDrag(event));
}
