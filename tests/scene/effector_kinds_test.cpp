// Each effector kind on a plain scene object (or a space's drawable), with a fixed step.

#include <cmath>

#include "data/xml.h"
#include "gfx/cadr_image.h"
#include "scene/effector_factory.h"
#include "scene/effector_kinds.h"
#include "scene/random_effector.h"
#include "scene/shake_effector.h"
#include "scene/show_pocket_effector.h"
#include "scene/trajectory_effector.h"
#include "scene_fixture.h"
#include "scene_recorder.h"

namespace {

// Load makes an effector through the factory, and Target gives a plain 40 by 20 object at a known
// place. The tests bind the two and step time by hand, so key times and value limits can be worked
// out from the XML.
class EffectorKindsTest : public SceneTest {
protected:
    // The factory's result is cast to T before ownership moves. On a mismatch made still owns the
    // object and deletes it, the test is marked as failed and the caller gets null. After a
    // successful cast the object is released, loaded from the XML and wrapped again.
    template <typename T>
    std::unique_ptr<T> Load(const std::string& text) {
        std::unique_ptr<TEffector> made = CreateSceneEffector(XmlAttrString(Xml(text), "type", ""));
        auto* kind = dynamic_cast<T*>(made.get());
        EXPECT_NE(kind, nullptr) << text;
        if (kind == nullptr) return nullptr;
        made.release();
        kind->LoadFromXml(Xml(text));
        return std::unique_ptr<T>(kind);
    }
    static std::unique_ptr<TObject> Target(float x, float y) {
        auto object = std::make_unique<TObject>();
        object->SetPosition(x, y, false);
        object->SetWidth(40);
        object->SetHeight(20);
        return object;
    }
};

// An object that hears of channel ends.
struct FinishObject : TObject {
    std::vector<int32_t> finished;
    void OnEffectorFinished(int32_t channel) override { finished.push_back(channel); }
};

// A frame-strip object as the frame effector sees one.
struct StripObject : TObject, TFrameStripHolder {
    TCadrImage strip;
    TCadrImage* GetFrameStrip() override { return &strip; }
};

}  // namespace

// With two changes, dt 1 and tbc 0.5, the keys are the start at 0, the first change reached at 1
// and held to 1.5, and the second reached at 2.5 and held to 3. One sequence thus lasts 2 * (1 +
// 0.5) = 3 s, after which new values are drawn. The unknown track name is dropped.
TEST_F(EffectorKindsTest, ARandomEffectorKeysEveryChangeAndItsHoldAndRegeneratesAfterItsLength) {
    auto wobble = Load<TRandomEffector>(
        R"(<effector type="random" tracks="y,nonesuch" minmax="-10,10" changes="2" dt="1" tbc="0.5"/>)");
    ASSERT_NE(wobble, nullptr);
    EXPECT_EQ(wobble->GetTracks(), std::vector<int32_t>{kChannelY});
    auto lamp = Target(100, 50);
    wobble->SetTarget(lamp.get());
    const TValueTrack& y = wobble->GetChannel(kChannelY).track;
    EXPECT_EQ(y.times, (std::vector<float>{0.0f, 1.0f, 1.5f, 2.5f, 3.0f}));
    // The first key is the lamp's own y, which lies outside the range; the drawn values are
    // absolute here, not offsets from 50.
    EXPECT_FLOAT_EQ(y.values[0], 50.0f);
    for (size_t i = 1; i < y.values.size(); ++i) {
        EXPECT_GE(y.values[i], -10.0f);
        EXPECT_LT(y.values[i], 10.0f);
    }
    // Each change holds its value.
    EXPECT_EQ(y.values[1], y.values[2]);
    EXPECT_EQ(y.values[3], y.values[4]);
    EXPECT_FLOAT_EQ(wobble->GetSequenceLength(), 3.0f);
    EXPECT_TRUE(wobble->GetCountdown().IsActive());
    EXPECT_FALSE(wobble->GetChannel(kChannelX).playing);

    const std::vector<float> first = y.values;
    // 29 steps reach 2.9 s, inside the last hold, so the values stand. Two more go past 3 s.
    for (int i = 0; i < 29; ++i) wobble->Update(0.1f);
    EXPECT_EQ(wobble->GetChannel(kChannelY).track.values, first);
    EXPECT_GE(lamp->GetBaseY(), -10.0f);
    EXPECT_LT(lamp->GetBaseY(), 10.0f);
    for (int i = 0; i < 2; ++i) wobble->Update(0.1f);
    // A new sequence of the same shape, from the first start value.
    EXPECT_EQ(wobble->GetChannel(kChannelY).track.times, (std::vector<float>{0.0f, 1.0f, 1.5f, 2.5f, 3.0f}));
    EXPECT_NE(wobble->GetChannel(kChannelY).track.values, first);
    // The start is still 50, although the lamp itself has long been moved into the drawn range: it
    // was taken at SetTarget and is kept until the next binding, as the lantern shows below.
    EXPECT_FLOAT_EQ(wobble->GetChannel(kChannelY).track.values[0], 50.0f);
    EXPECT_TRUE(wobble->GetCountdown().IsActive());

    // Bound to another object, it starts from that object's place.
    auto lantern = Target(100, 80);
    wobble->SetTarget(lantern.get());
    EXPECT_EQ(wobble->GetStartValues(), std::vector<float>{80.0f});
}

// One x and 1099 y make 1100 tracks, with 5000 changes asked for, yet 1024 tracks remain. The
// surplus goes from the end of the list: the single x is still in front.
TEST_F(EffectorKindsTest, ARandomEffectorKeepsAtMostAsManyTracksAsChanges) {
    std::string tracks = "x";
    for (int i = 1; i < 1100; ++i) tracks += ",y";
    auto wide = Load<TRandomEffector>(R"(<effector type="random" tracks=")" + tracks +
                                      R"(" minmax="0,1" changes="5000" dt="1"/>)");
    ASSERT_NE(wide, nullptr);
    ASSERT_EQ(wide->GetTracks().size(), 1024u);
    EXPECT_EQ(wide->GetTracks().front(), kChannelX);
    EXPECT_EQ(wide->GetTracks().back(), kChannelY);
}

TEST_F(EffectorKindsTest, RelativeRangesReturnToStartAndOwnStartValues) {
    // minmax holds one pair per track, parted by semicolons. With relative set, a pair counts from
    // the start value, so x lies between 300 - 10 and 300 + 10. rts makes the last value the start
    // again, 300 for x and 0 for the angle.
    auto drift = Load<TRandomEffector>(
        R"(<effector type="random" tracks="x,a" minmax="-10,10;0,1" changes="3" dt="0.5" relative="1" rts="1"
                     rst="1" tbr="2" regen="0"/>)");
    auto lamp = Target(300, 0);
    drift->SetTarget(lamp.get());
    const TValueTrack& x = drift->GetChannel(kChannelX).track;
    // The start keys wait the return hold; the last change goes back to the start.
    EXPECT_FLOAT_EQ(x.times[0], 2.0f);
    for (float v : x.values) {
        EXPECT_GE(v, 290.0f);
        EXPECT_LT(v, 310.0f);
    }
    EXPECT_FLOAT_EQ(x.values.back(), 300.0f);
    EXPECT_FLOAT_EQ(drift->GetChannel(kChannelAngle).track.values.back(), 0.0f);
    // regen="0" leaves the countdown idle, so no second sequence follows.
    EXPECT_FALSE(drift->GetCountdown().IsActive());

    auto fresh = Load<TRandomEffectorOwnSV>(R"(<effector type="randomsv" tracks="o" minmax="0,1" sminmax="0.2,0.4"
                                              dt="1"/>)");
    auto ghost = Target(0, 0);
    // The start is drawn from sminmax instead of being read from the target, so the ghost's own
    // alpha plays no part in it.
    fresh->SetTarget(ghost.get());
    ASSERT_EQ(fresh->GetStartValues().size(), 1u);
    const float start = fresh->GetStartValues()[0];
    EXPECT_GE(start, 0.2f);
    EXPECT_LT(start, 0.4f);
    // One change by default; each sequence starts from a new draw.
    EXPECT_EQ(fresh->GetChannel(kChannelAlpha).track.values.size(), 3u);
    for (int i = 0; i < 11; ++i) fresh->Update(0.1f);
    ASSERT_EQ(fresh->GetStartValues().size(), 1u);
    EXPECT_NE(fresh->GetStartValues()[0], start);
    EXPECT_FLOAT_EQ(fresh->GetChannel(kChannelAlpha).track.values[0], fresh->GetStartValues()[0]);

    // A clone carries the settings.
    std::unique_ptr<TEffector> copy(fresh->Clone());
    auto* twin = dynamic_cast<TRandomEffectorOwnSV*>(copy.get());
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->GetTracks(), fresh->GetTracks());
    EXPECT_FLOAT_EQ(twin->GetSequenceLength(), fresh->GetSequenceLength());
}

TEST_F(EffectorKindsTest, AShakeCirclesItsStartAndStopBringsItBack) {
    auto shake = Load<TShakeEffector>(R"(<effector type="shake" name="quake"/>)");
    auto vase = Target(200, 100);
    // Loaded playing and bound afterwards: it shakes where the vase stands.
    shake->SetTarget(vase.get());
    shake->Update(0.0f);
    EXPECT_EQ(shake->GetStartX(), 200);
    // Five legs of 0.2 to 0.3 s make one shake of 1 to 1.5 s. Their ends stay within 15 of the
    // start at (200, 100), and the last one is back at x 200, where the next shake can begin
    // without a jump.
    ASSERT_EQ(shake->GetPivot().segments.size(), 5u);
    const TPointSegment& first = shake->GetPivot().segments[0];
    EXPECT_FLOAT_EQ(first.x1, 210.0f);  // 180 degrees at radius 10
    EXPECT_FLOAT_EQ(first.y1, 100.0f);
    for (const TPointSegment& leg : shake->GetPivot().segments) {
        EXPECT_GE(leg.duration, 0.2f);
        EXPECT_LT(leg.duration, 0.3f);
        EXPECT_LE(std::hypot(leg.x1 - 200.0f, leg.y1 - 100.0f), 15.0f);
    }
    EXPECT_FLOAT_EQ(shake->GetPivot().segments[4].x1, 200.0f);

    float farthest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        shake->Update(0.05f);
        farthest = std::max(farthest, std::hypot(vase->GetBaseX() - 200.0f, vase->GetBaseY() - 100.0f));
    }
    // After 1.5 s the first shake is over and the next one has begun.
    EXPECT_GT(farthest, 5.0f);
    EXPECT_LE(farthest, 15.5f);
    EXPECT_TRUE(shake->GetPivot().active);

    shake->Stop();
    // Five steps give the vase 0.25 s to get back to its start; the further second shows that no
    // new shake begins.
    for (int i = 0; i < 4; ++i) shake->Update(0.05f);
    shake->Update(0.05f);
    EXPECT_FLOAT_EQ(vase->GetBaseX(), 200.0f);
    EXPECT_FLOAT_EQ(vase->GetBaseY(), 100.0f);
    for (int i = 0; i < 20; ++i) shake->Update(0.05f);
    EXPECT_FLOAT_EQ(vase->GetBaseX(), 200.0f);
    EXPECT_TRUE(shake->IsStopped());

    // Stopped before it ever shook: nothing moves.
    auto idle = Load<TShakeEffector>(R"(<effector type="shake" play="0"/>)");
    auto cup = Target(50, 60);
    idle->SetTarget(cup.get());
    idle->Stop();
    idle->Update(0.5f);
    EXPECT_FLOAT_EQ(cup->GetBaseX(), 50.0f);
}

TEST_F(EffectorKindsTest, APathEffectorRunsItsPathOnceAndHidesItsObjectUnlessItLoops) {
    const std::string path = R"(trajfile="ellipse" elipsex1="100" elipsey1="50" elipsew="200" elipseh="100" time="2")";
    // loop="2" lets the path end: 11 steps make 5.5 s, far past its time of 2, and the mover is no
    // longer running. The second effector leaves loop out and still runs after 5 s.
    auto once = Load<TTrajectoryEffector>(R"(<effector type="trajectory" loop="2" )" + path + "/>");
    ASSERT_NE(once, nullptr);
    EXPECT_TRUE(once->HidesTarget());
    auto bird = Target(0, 0);
    bird->SetVisible(false);
    once->SetTarget(bird.get());
    // Stop comes first so that Start is a real restart, which has to show the bird that was hidden
    // beforehand.
    once->Stop();
    once->Start();
    EXPECT_TRUE(bird->IsVisible());
    once->Update(0.5f);
    EXPECT_NE(bird->GetBaseX(), 0.0f);
    EXPECT_TRUE(bird->IsVisible());
    for (int i = 0; i < 10; ++i) once->Update(0.5f);
    EXPECT_FALSE(bird->IsVisible());
    EXPECT_FALSE(once->GetMover().IsRunning());

    auto loop = Load<TTrajectoryEffector>(R"(<effector type="trajectory" hide="0" )" + path + "/>");
    auto moth = Target(0, 0);
    loop->SetTarget(moth.get());
    for (int i = 0; i < 10; ++i) loop->Update(0.5f);
    EXPECT_TRUE(loop->GetMover().IsRunning());
    EXPECT_TRUE(moth->IsVisible());

    // A clone has the same path and runs on from the same point, driving its own target.
    std::unique_ptr<TEffector> copy(loop->Clone());
    auto* twin = dynamic_cast<TTrajectoryEffector*>(copy.get());
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->GetMover().GetPaths().GetCount(), 1u);
    EXPECT_TRUE(twin->GetMover().IsRunning());
    EXPECT_FALSE(twin->HidesTarget());
    auto gnat = Target(0, 0);
    twin->SetTarget(gnat.get());
    // Both take the same step, so their places agree only if the clone took over the point already
    // reached. The last check rules out that both simply stayed at 0.
    twin->Update(0.5f);
    loop->Update(0.5f);
    EXPECT_FLOAT_EQ(gnat->GetBaseX(), moth->GetBaseX());
    EXPECT_FLOAT_EQ(gnat->GetBaseY(), moth->GetBaseY());
    EXPECT_NE(gnat->GetBaseX(), 0.0f);
}

TEST_F(EffectorKindsTest, APocketZoomScalesItsTargetRoundTheMovingCentreAndTellsWhenItEnds) {
    struct Listener : TShowPocketEffectorListener {
        int calls = 0;
        void OnShowPocketEffectorFinished(TShowPocketEffector*) override { ++calls; }
    } listener;
    auto zoom = Load<TShowPocketEffector>(R"(<effector type="showpocket"/>)");
    DrawObject pocket;
    zoom->startX = 100.0f;
    zoom->startY = 50.0f;
    zoom->endX = 300.0f;
    zoom->endY = 150.0f;
    zoom->duration = 1.0f;
    zoom->listener = &listener;
    zoom->SetTarget(&pocket);
    zoom->Start();
    zoom->Update(0.5f);
    // Half of the duration takes the scale half way from 0.2 to 1: 0.2 + 0.8 * 0.5 = 0.6. The
    // centre is then half way from 100 to 300, at x 200, and a base of (1 - 0.6) * 200 = 80 keeps
    // that point in place under the scaling. At scale 1 the base is back at 0.
    EXPECT_FLOAT_EQ(pocket.GetScaleX(), 0.6f);
    EXPECT_FLOAT_EQ(pocket.GetBaseX(), (1.0f - 0.6f) * 200.0f);
    EXPECT_FALSE(zoom->finished);
    EXPECT_EQ(listener.calls, 0);
    zoom->Update(0.5f);
    EXPECT_TRUE(zoom->finished);
    EXPECT_FLOAT_EQ(pocket.GetScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(pocket.GetBaseX(), 0.0f);
    zoom->Update(0.1f);
    // Two updates at or past the end make two calls in all, so a listener has to expect to hear of
    // the same zoom more than once.
    EXPECT_EQ(listener.calls, 2);

    // Equal scales end on the first update.
    zoom->startScaleX = zoom->startScaleY = 1.0f;
    // Start clears finished. With 1 as both start and end scale there is no way to go, so 0.01 s
    // ends the zoom despite its duration of 1 s.
    zoom->Start();
    EXPECT_FALSE(zoom->finished);
    zoom->Update(0.01f);
    EXPECT_TRUE(zoom->finished);

    // Stop parks everything at the end at once; the target follows on the next update.
    zoom->startScaleX = zoom->startScaleY = 0.2f;
    zoom->Start();
    zoom->Stop();
    EXPECT_TRUE(zoom->finished);
    EXPECT_FLOAT_EQ(zoom->scaleY.value, 1.0f);
}

TEST_F(EffectorKindsTest, AFrameEffectorSetsTheFramesOfEveryStripObjectThatNamesIt) {
    StripObject a;
    StripObject b;
    a.LoadFromXml(Xml(R"(<object effector="wings" scale="2"/>)"), "");
    b.LoadFromXml(Xml(R"(<object effector="wings"/>)"), "");
    auto wings = Load<TCadrEffector>(R"(<effector type="cadr" cadr_width="16" cadr_height="8" frames="4" speed="0.1"
        tw="64" th="8"/>)");
    EXPECT_EQ(wings->GetSettings().frames, 4);
    // The second object that names it gets a clone, which is a frame effector too.
    std::unique_ptr<TEffector> copy(wings->Clone());
    auto* twin = dynamic_cast<TCadrEffector*>(copy.get());
    ASSERT_NE(twin, nullptr);
    // Binding alone sets up the strip; no update is needed. Frame 3 begins at 3 * 16 = 48, and the
    // scale of 2 comes from the object, not from the effector.
    twin->SetTarget(&a);
    wings->SetTarget(&b);
    EXPECT_EQ(a.strip.GetFrames().size(), 4u);
    EXPECT_EQ(b.strip.GetFrames()[3].x, 48);
    EXPECT_FLOAT_EQ(a.strip.GetImage().GetScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(a.strip.GetFrameDelay(), 0.1f);
    // Any other object only keeps it.
    TObject plain;
    // This object is no TFrameStripHolder, so there is no strip to set up.
    wings->SetTarget(&plain);
    EXPECT_EQ(wings->GetTarget(), &plain);
}

TEST_F(EffectorKindsTest, AParentSignalTellsTheTargetsParentWhenAChannelEnds) {
    auto signal = Load<TParentSignalEffector>(R"(<effector type="parent_signal" loop="1">
        <key id="o" time="0" value="1"/><key id="o" time="1" value="0"/></effector>)");
    FinishObject parent;
    auto* child = new FinishObject();
    parent.AddChild(child);
    child->SetParent(&parent);
    signal->SetTarget(child);
    // 12 steps of 0.1 s go past the end of the 1 s pass, with room for rounding. The end is told
    // to the parent in place of the child, whose own list stays empty.
    for (int i = 0; i < 12; ++i) signal->Update(0.1f);
    EXPECT_EQ(parent.finished, std::vector<int32_t>{kChannelAlpha});
    EXPECT_TRUE(child->finished.empty());
    EXPECT_FLOAT_EQ(child->GetAlpha(), 0.0f);

    // Without a parent nothing is told.
    FinishObject orphan;
    auto lone = Load<TParentSignalEffector>(R"(<effector type="parent_signal" loop="1">
        <key id="x" time="0" value="0"/><key id="x" time="1" value="5"/></effector>)");
    lone->SetTarget(&orphan);
    for (int i = 0; i < 12; ++i) lone->Update(0.1f);
    EXPECT_TRUE(orphan.finished.empty());
}
