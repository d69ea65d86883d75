/*
 * Checks how the base TEffector turns XML keys into values on its target: Load parses the text,
 * SetTarget binds an object, and Update steps the channels and writes them. The x channel writes
 * its value from before the step, while y, scale and alpha show the value after it, so the
 * expected numbers differ by channel. Target and listener are told of channel ends, and a
 * repeater, shared with clones, restarts the effector that created it. A listener set after Load
 * does not hear of the start made while loading.
 */
#include "scene/effector.h"

#include "data/buffer.h"
#include "gfx/draw_object.h"
#include "scene/game_space.h"
#include "scene/objects/object.h"
#include "scene_fixture.h"

namespace {

struct RecordingObject : TObject {
    std::vector<int32_t> finished;
    void OnEffectorFinished(int32_t channel) override { finished.push_back(channel); }
};

struct CountingListener : TEffectorListener {
    int started = 0;
    int stopped = 0;
    std::vector<int32_t> channels;
    void OnEffectorStarted(TEffector*) override { ++started; }
    void OnEffectorStopped(TEffector*) override { ++stopped; }
    void OnEffectorChannelFinished(TEffector*, int32_t channel) override { channels.push_back(channel); }
};

class EffectorTest : public SceneTest {
protected:
    // Builds the base class directly, without the factory. Unless the text has play="0" or a
    // repeater, the effector is already playing when it is returned.
    std::unique_ptr<TEffector> Load(const std::string& text) {
        auto effector = std::make_unique<TEffector>();
        effector->LoadFromXml(Xml(text));
        return effector;
    }
};

}  // namespace

TEST_F(EffectorTest, AChannelPlaysItsKeysAndReportsItsEnd) {
    RecordingObject object;
    auto e = Load(R"(<effector name="fly" loop="1"><key id="x" time="0" value="0"/><key id="x" time="1" value="100"/>
                     <key id="q" time="0" value="5"/></effector>)");
    CountingListener listener;
    e->SetListener(&listener);
    EXPECT_TRUE(e->IsPlaying());
    EXPECT_TRUE(e->GetChannel(kChannelX).playing);
    e->SetTarget(&object);
    e->Update(0.5f);
    // x runs from 0 to 100 in 1 s, but this step writes the value at 0 before it adds its 0.5 s.
    // The next one writes 50 and the last 75; then the channel ends and 100 is never written.
    EXPECT_FLOAT_EQ(object.GetBaseX(), 0.0f);
    e->Update(0.25f);
    EXPECT_FLOAT_EQ(object.GetBaseX(), 50.0f);
    e->Update(0.25f);
    // The value before the final step is the last one written.
    EXPECT_FLOAT_EQ(object.GetBaseX(), 75.0f);
    EXPECT_FALSE(e->GetChannel(kChannelX).playing);
    EXPECT_EQ(object.finished, std::vector<int32_t>{kChannelX});
    EXPECT_EQ(listener.channels, std::vector<int32_t>{kChannelX});
    e->Update(0.5f);
    EXPECT_FLOAT_EQ(object.GetBaseX(), 75.0f);
    // Keys of other ids are skipped.
    for (int32_t i = kChannelY; i < kChannelCount; ++i) EXPECT_FALSE(e->GetChannel(i).keyed);
}

TEST_F(EffectorTest, SegmentsTakeTheirTimeWhateverTheOrderAndTheValues) {
    DrawObject target;
    // The y keys go back in time, from 2 to 1, and still take 1 s, so after 0.5 s y is half way
    // from 0 to 10. The first two s keys are equal but take their full 3 s; if they were skipped,
    // the scale would already be 4 at 3.5 s instead of 3.
    auto e = Load(R"(<effector loop="1"><key id="y" time="2" value="0"/><key id="y" time="1" value="10"/>
                     <key id="s" time="0" value="2"/><key id="s" time="3" value="2"/><key id="s" time="4" value="4"/>
                     </effector>)");
    e->SetTarget(&target);
    e->Update(0.5f);
    EXPECT_FLOAT_EQ(target.GetY(), 5.0f);
    EXPECT_FLOAT_EQ(target.GetScaleX(), 2.0f);
    e->Update(2.5f);
    EXPECT_FLOAT_EQ(target.GetScaleY(), 2.0f);
    e->Update(0.5f);
    EXPECT_FLOAT_EQ(target.GetScaleX(), 3.0f);
}

TEST_F(EffectorTest, ChannelsWriteTheirOwnFieldOnly) {
    DrawObject target;
    target.SetScaleXY(2.0f, 3.0f);
    auto e = Load(R"(<effector><key id="a" time="0" value="1.5"/><key id="a" time="1" value="1.5"/>
                     <key id="sx" time="0" value="4"/><key id="sx" time="1" value="4"/></effector>)");
    e->SetTarget(&target);
    e->Update(0.5f);
    EXPECT_FLOAT_EQ(target.GetAngle(), 1.5f);
    EXPECT_FLOAT_EQ(target.GetScaleX(), 4.0f);
    EXPECT_FLOAT_EQ(target.GetScaleY(), 3.0f);

    // Alpha keys change the object's own alpha; its children keep theirs.
    TObject parent;
    auto* child = new TObject();
    parent.AddChild(child);
    auto fade = Load(R"(<effector><key id="o" time="0" value="0"/><key id="o" time="1" value="1"/></effector>)");
    fade->SetTarget(&parent);
    fade->Update(0.25f);
    EXPECT_FLOAT_EQ(parent.GetAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(child->GetAlpha(), 1.0f);
}

TEST_F(EffectorTest, AStoppedEffectorStartsAgainWithoutTouchingItsUnkeyedChannels) {
    DrawObject target;
    // Values other than 1, so that a restart which reset the unkeyed channels would show in the
    // last checks.
    target.SetScaleXY(2.0f, 2.0f);
    target.SetAlphaValue(0.7f);
    auto e = Load(R"(<effector loop="1"><key id="x" time="0" value="10"/><key id="x" time="1" value="20"/></effector>)");
    CountingListener listener;
    e->SetListener(&listener);
    e->SetTarget(&target);
    e->Update(0.5f);
    e->Stop();
    EXPECT_FALSE(e->IsPlaying());
    EXPECT_EQ(listener.stopped, 1);
    // A stopped effector writes nothing: x stays at the 10 of the first step instead of going on
    // to 15.
    e->Update(0.5f);
    EXPECT_FLOAT_EQ(target.GetX(), 10.0f);
    e->Start();
    EXPECT_EQ(listener.started, 1);
    for (int i = 0; i < 4; ++i) e->Update(0.5f);
    EXPECT_FLOAT_EQ(target.GetScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(target.GetScaleY(), 2.0f);
    EXPECT_FLOAT_EQ(target.GetAlpha(), 0.7f);
    EXPECT_FLOAT_EQ(target.GetAngle(), 0.0f);
    EXPECT_FALSE(e->GetChannel(kChannelAlpha).playing);
}

TEST_F(EffectorTest, AChannelWithOneKeyHoldsIt) {
    DrawObject target;
    // One key gives no segment to run, so the channel is not playing, but its value is still
    // written. The key's time is not waited for: x is 30 after 0.2 s although its key stands at 2.
    auto e = Load(R"(<effector><key id="o" time="0" value="0.4"/><key id="x" time="2" value="30"/></effector>)");
    e->SetTarget(&target);
    e->Update(0.1f);
    EXPECT_FLOAT_EQ(target.GetAlpha(), 0.4f);
    EXPECT_FALSE(e->GetChannel(kChannelAlpha).playing);
    e->Update(0.1f);
    EXPECT_FLOAT_EQ(target.GetX(), 30.0f);
}

TEST_F(EffectorTest, WithoutPlayNothingMovesUntilStarted) {
    DrawObject target;
    target.SetPosition(5, 5, false);
    // stime="0" makes the repeater due at once, yet with play="0" it starts nothing in 2.5 s; it
    // takes the call to Start.
    auto e = Load(R"(<effector play="0"><key id="x" time="0" value="0"/><key id="x" time="1" value="100"/>
                     <repeater stime="0"/></effector>)");
    e->SetTarget(&target);
    for (int i = 0; i < 5; ++i) e->Update(0.5f);
    EXPECT_FLOAT_EQ(target.GetX(), 5.0f);
    EXPECT_FALSE(e->GetChannel(kChannelX).playing);
    e->Start();
    e->Update(0.5f);
    EXPECT_FLOAT_EQ(target.GetX(), 0.0f);
    EXPECT_TRUE(e->GetChannel(kChannelX).playing);
}

TEST_F(EffectorTest, ARepeaterRestartsItsEffectorAtRandomIntervals) {
    DrawObject target;
    // With stime and soffset 0 the first start falls in the first step. Later gaps are drawn
    // between 2 - 0.5 and 2 + 0.5 s.
    auto e = Load(R"(<effector><key id="x" time="0" value="0"/><key id="x" time="1" value="1"/>
                     <repeater type="vartime" stime="0" soffset="0" time="2" offset="0.5"/></effector>)");
    CountingListener listener;
    e->SetListener(&listener);
    // Waiting for the repeater: not started at load.
    EXPECT_FALSE(e->GetChannel(kChannelX).playing);
    e->SetTarget(&target);
    e->Update(0.05f);
    EXPECT_EQ(listener.started, 1);
    std::vector<float> starts;
    float time = 0.05f;
    for (int i = 0; i < 400; ++i) {
        const int before = listener.started;
        e->Update(0.05f);
        time += 0.05f;
        if (listener.started != before) starts.push_back(time);
    }
    // 400 steps make 20 s, and a gap is at most 2.5 s plus one step of 0.05, so 7 starts fit: 7 *
    // 2.55 = 17.85. The 0.06 below allows for starts that fall on whole steps.
    ASSERT_GE(starts.size(), 7u);
    float previous = 0.05f;
    for (float start : starts) {
        EXPECT_GE(start - previous, 1.5f - 0.06f);
        EXPECT_LE(start - previous, 2.5f + 0.06f);
        previous = start;
    }
    EXPECT_EQ(CreateRepeater(Xml(R"(<repeater type="other"/>)"), e.get()), nullptr);
}

TEST_F(EffectorTest, ClonesShareTheRepeaterThatRestartsOnlyItsCreator) {
    DrawObject first;
    DrawObject second;
    auto e = Load(R"(<effector name="glow"><key id="o" time="0" value="0"/><key id="o" time="1" value="1"/>
                     <repeater stime="1" time="1"/></effector>)");
    std::unique_ptr<TEffector> clone(e->Clone());
    EXPECT_EQ(clone->GetName(), "glow");
    EXPECT_EQ(clone->GetRepeater(), e->GetRepeater());
    EXPECT_EQ(SharedPtr<TRepeater>::RefCount(e->GetRepeater()), 2);
    CountingListener original;
    CountingListener copy;
    e->SetListener(&original);
    clone->SetListener(&copy);
    e->SetTarget(&first);
    clone->SetTarget(&second);
    // Both advance the one countdown: one second passes in a frame of half a second.
    e->Update(0.5f);
    // The second half second makes up the 1 s of stime, so the countdown runs out in the clone's
    // update, and yet it is the creator that starts.
    clone->Update(0.5f);
    EXPECT_EQ(original.started, 1);
    EXPECT_EQ(copy.started, 0);
    // The clone outlives its creator: the repeater no longer starts anything.
    e.reset();
    EXPECT_EQ(SharedPtr<TRepeater>::RefCount(clone->GetRepeater()), 1);
    for (int i = 0; i < 6; ++i) clone->Update(0.5f);
    EXPECT_EQ(copy.started, 0);
}

TEST_F(EffectorTest, TheStateRecordRoundTripsAndDamagedCountsStayInsideTheBytes) {
    const std::string text = R"(<effector loop="3"><key id="x" time="0" value="0"/><key id="x" time="2" value="10"/>
                                <key id="sy" time="0" value="1"/><key id="sy" time="1" value="2"/>
                                <repeater stime="5" time="3"/></effector>)";
    DrawObject target;
    auto e = Load(text);
    e->SetTarget(&target);
    // The repeater would wait 5 s, so play is started by hand. After 1.2 s x is still on its first
    // pass and sy, 1 s long, on its second, so the record catches the channels at different
    // points.
    e->Start();
    e->Update(0.5f);
    e->Update(0.7f);
    TBufferBin saved;
    e->SaveState(saved);
    auto fresh = Load(text);
    TBufferBin copy = saved;
    fresh->RestoreState(copy);
    TBufferBin again;
    fresh->SaveState(again);
    EXPECT_EQ(again.Bytes(), saved.Bytes());
    EXPECT_FLOAT_EQ(fresh->GetChannel(kChannelX).track.tween.value, e->GetChannel(kChannelX).track.tween.value);
    // Restoring writes nothing to the target.
    EXPECT_FLOAT_EQ(target.GetX(), 0.5f * 10.0f / 2.0f);

    // A value count of two thousand million in a record of a few bytes.
    TBufferBin damaged;
    damaged.WriteByte(1);
    damaged.WriteByte(1);
    damaged.WriteByte(1);
    // Two floats follow this count, so at most 2 values can be read. Restoring has to limit the
    // count by the bytes left, and the victim must still update afterwards.
    damaged.WriteU32(0x7FFFFFFFu);
    damaged.WriteFloat(1.0f);
    damaged.WriteFloat(2.0f);
    auto victim = Load(text);
    victim->RestoreState(damaged);
    EXPECT_LE(victim->GetChannel(kChannelX).track.values.size(), 2u);
    victim->SetTarget(&target);
    victim->Update(0.5f);
}

TEST_F(EffectorTest, AnObjectInAnOffsetSpaceStaysOnItsAxis) {
    TGameSpace pocket;
    pocket.OffsetXTween().SetValue(40.0f);
    pocket.OffsetYTween().SetValue(25.0f);
    pocket.Update(0.0f);
    TObject object;
    object.SetOwner(&pocket);
    object.drawType = 1;
    object.SetWidth(100);
    object.SetHeight(60);
    object.SetPosition(300, 200, false);
    auto y = Load(R"(<effector loop="1"><key id="y" time="0" value="200"/><key id="y" time="1" value="260"/></effector>)");
    auto x = Load(R"(<effector><key id="x" time="0" value="300"/><key id="x" time="1" value="300"/></effector>)");
    y->SetTarget(&object);
    x->SetTarget(&object);
    // Effectors write the base place, while the drawn x is 300 - 50 + 40 = 290: half the width off
    // and the space's offset on. The two must not be mixed, since writing GetX back as the base
    // would shift the object by -10 each time.
    for (int i = 0; i < 8; ++i) {
        y->Update(0.125f);
        x->Update(0.125f);
    }
    EXPECT_FLOAT_EQ(object.GetBaseX(), 300.0f);
    EXPECT_NEAR(object.GetBaseY(), 260.0f, 1e-3f);
    EXPECT_FLOAT_EQ(object.GetX(), 300.0f - 50.0f + 40.0f);
}

TEST_F(EffectorTest, RangePairsCoverEveryTrack) {
    std::vector<TRangePair> ranges;
    // Four pairs for two tracks: the extra ones are dropped. The next call gives one pair for
    // three tracks; the vector is refilled, not added to, the missing pairs become 0 to 0 and the
    // shortfall goes to the log.
    ReadTrackRanges(Xml(R"(<e minmax="-10,10;1,2;3,4;5,6"/>)"), "minmax", 2, ranges);
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_FLOAT_EQ(ranges[0].low, -10.0f);
    EXPECT_FLOAT_EQ(ranges[1].high, 2.0f);
    ReadTrackRanges(Xml(R"(<e sminmax="0,1"/>)"), "sminmax", 3, ranges);
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_FLOAT_EQ(ranges[0].high, 1.0f);
    EXPECT_FLOAT_EQ(ranges[2].low, 0.0f);
    EXPECT_FLOAT_EQ(ranges[2].high, 0.0f);
    EXPECT_NE(Box().ReadFile("Quorvane/Lumovex1/log.txt").find("sminmax: 1 ranges for 3 tracks"), std::string::npos);
}
