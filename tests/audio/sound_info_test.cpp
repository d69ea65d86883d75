/*
 * Checks one sound entry at a time: what it reads from its XML element, and how play, delay,
 * repeats, gain and destruction show in its stream. Make builds the entry from a single element,
 * and Frame moves mixer, refill pass and entry forward together. The order matters because an
 * entry learns of a play's end from the stream state left by the refill pass, then either starts
 * the next play or tells its owner. A source of 0 marks an entry that holds nothing to play on.
 */
#include "audio/sound_info.h"

#include <gtest/gtest.h>

#include <string>

#include "audio_fixture.h"

using audiotest::AudioTest;
using audiotest::kAudible;
using audiotest::kSilent;
using audiotest::TXmlText;

namespace {

// Counts the calls as well as keeping the last entry, so a notice sent after every repeat can be
// told from a single one at the end.
class TFinishCounter : public TSoundInfoListener {
public:
    void OnSoundFinished(TAlSoundInfo* entry) override {
        ++count;
        last = entry;
    }
    int count = 0;
    TAlSoundInfo* last = nullptr;
};

}  // namespace

class SoundInfoTest : public AudioTest {
protected:
    // The XML document is gone when this returns, so an entry must not depend on its element after
    // creation.
    SharedPtr<TAlSoundInfo> Make(const std::string& element, bool openStream = true) {
        TXmlText xml("<sounds>" + element + "</sounds>");
        return CreateAlSoundInfo(xml.First(), openStream);
    }

    // One frame: the mixer runs, the "audio" thread's pass refills, the entry updates.
    void Frame(TAlSoundInfo& entry, float dt) {
        Render(dt);
        System().UpdateStreams();
        entry.Update(dt);
    }
};

TEST_F(SoundInfoTest, LoadReadsTheAttributesWithTheirDefaults) {
    WriteTone("tick", 0.2);
    // Absent attributes give one play, volume 1 and no delay. The last two rows have no file
    // behind their path: the entry is still created with all its values, but its stream key stays
    // 0.
    const struct {
        const char* element;
        const char* id;
        const char* path;
        int32_t loop;
        float volume;
        float delay;
        bool opens;
    } cases[] = {
        {"<sound id='fillcell' name='tick'/>", "fillcell", "assets/tick.ogg", 1, 1.0f, 0.0f, true},
        {"<sound id='a' name='tick' loop='3' volume='0.25' delay='0.5' streamed='1'/>", "a",
         "assets/tick.ogg", 3, 0.25f, 0.5f, true},
        {"<sound id='b' name='tick' loop='-1'/>", "b", "assets/tick.ogg", -1, 1.0f, 0.0f, true},
        {"<sound id='nameless'/>", "nameless", "assets/.ogg", 1, 1.0f, 0.0f, false},
        {"<sound name='missing'/>", "", "assets/missing.ogg", 1, 1.0f, 0.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        SharedPtr<TAlSoundInfo> entry = Make(c.element);
        EXPECT_EQ(entry->GetId(), c.id);
        EXPECT_EQ(entry->GetPath(), c.path);
        EXPECT_EQ(entry->GetLoopCount(), c.loop);
        // The plays left start equal to the loop count, the endless -1 included.
        EXPECT_EQ(entry->GetPlaysLeft(), c.loop);
        EXPECT_FLOAT_EQ(entry->GetVolume(), c.volume);
        EXPECT_FLOAT_EQ(entry->GetDelay(), c.delay);
        EXPECT_FLOAT_EQ(entry->GetGain(), 1.0f);
        EXPECT_EQ(entry->GetStreamKey() != 0, c.opens);
        EXPECT_EQ(entry->GetSource(), 0u);
    }
    // Without its stream an entry plays nothing, now or later.
    SharedPtr<TAlSoundInfo> silent = Make("<sound id='x' name='missing'/>");
    silent->Play();
    silent->Update(1.0f);
    EXPECT_EQ(silent->GetSource(), 0u);
    EXPECT_FALSE(silent->IsPlaying());
    // A stream opened later makes it playable.
    SharedPtr<TAlSoundInfo> late = Make("<sound id='late' name='tick'/>", false);
    EXPECT_EQ(late->GetStreamKey(), 0u);
    late->OpenStream();
    late->Play();
    EXPECT_TRUE(late->IsPlaying());
}

// Loop counts: 1 and 0 play once, n plays n times one after another, each ending once;
// the owner hears once, after the last.
TEST_F(SoundInfoTest, ALoopCountPlaysThatManyTimesAndTellsTheOwnerOnce) {
    WriteTone("tick", 0.2);
    for (int32_t loop : {1, 0, 3}) {
        SCOPED_TRACE(loop);
        const std::string loopText = std::to_string(loop);
        SharedPtr<TAlSoundInfo> entry = Make("<sound id='t' name='tick' loop='" + loopText + "'/>");
        TFinishCounter owner;
        entry->SetOwner(&owner);
        entry->Play();
        // A count of 0 is treated as a single play.
        const int expectedPlays = loop > 1 ? loop : 1;
        int ends = 0;
        int audibleFrames = 0;
        // 40 frames make 2 s, while three plays with their restart frames need at most 0.75 s. The
        // rest of the time would reveal an extra play or a second notice.
        for (int frame = 0; frame < 40; ++frame) {
            // The steps of Frame are written out here because the end must be looked at between
            // the pass and the entry's update, which restarts the play or lets go of the source.
            if (Render(0.05) > kAudible) ++audibleFrames;
            System().UpdateStreams();
            // A play has ended when the pass stopped the stream the entry still plays on.
            const bool stopped = System().GetStreamState(entry->GetStreamKey()) == kStreamStopped;
            // After the last play the stream stays stopped but the source is 0, so the remaining
            // frames add no further ends.
            if (stopped && entry->GetSource() != 0) ++ends;
            entry->Update(0.05f);
        }
        EXPECT_EQ(ends, expectedPlays);
        EXPECT_EQ(owner.count, 1);
        EXPECT_EQ(owner.last, entry.Get());
        EXPECT_EQ(entry->GetSource(), 0u);
        // Each play is 0.2 s: four 50 ms frames, plus the frame on which it was restarted.
        EXPECT_GE(audibleFrames, 4 * expectedPlays);
        EXPECT_LE(audibleFrames, 5 * expectedPlays);
        // The owner is declared after the entry and so is destroyed before it; detaching leaves
        // the entry without a pointer to a dead listener.
        entry->SetOwner(nullptr);
    }
}

TEST_F(SoundInfoTest, AnEndlessEntryLoopsItsStreamAndNeverFinishes) {
    WriteTone("hum", 0.6, 2, 44100);
    SharedPtr<TAlSoundInfo> entry = Make("<sound id='hum' name='hum' loop='-1'/>");
    TFinishCounter owner;
    entry->SetOwner(&owner);
    entry->Play();
    // Endless play is handed to the stream's own loop, not done by restarting the entry, so there
    // is no silent frame between rounds.
    EXPECT_TRUE(System().GetStreamLoop(entry->GetStreamKey()));
    for (int frame = 0; frame < 30; ++frame) {
        // The 3 s rendered cross the end of the 0.6 s tone several times, and the quietest stretch
        // would expose a gap at the seam.
        EXPECT_GT(RenderQuietest(0.1), kAudible) << frame;
        System().UpdateStreams();
        entry->Update(0.1f);
    }
    EXPECT_TRUE(entry->IsPlaying());
    EXPECT_EQ(owner.count, 0);
}

TEST_F(SoundInfoTest, ADelayedStartComesWhenTheAddedSecondsReachTheDelay) {
    WriteTone("tick", 0.2);
    SharedPtr<TAlSoundInfo> entry = Make("<sound id='t' name='tick' delay='0.5'/>");
    entry->Play();
    EXPECT_TRUE(entry->IsDelayed());
    // 0.125 is exact in binary, so three frames give 0.375 and the fourth exactly 0.5: reaching
    // the delay is enough, and rounding cannot shift the start.
    for (int frame = 0; frame < 3; ++frame) {
        Frame(*entry, 0.125f);
        EXPECT_FALSE(entry->IsPlaying()) << frame;
    }
    Frame(*entry, 0.125f);
    EXPECT_TRUE(entry->IsPlaying());
    EXPECT_FALSE(entry->IsDelayed());
    EXPECT_GT(Render(0.05), kAudible);
}

TEST_F(SoundInfoTest, StoppingDuringTheDelayCancelsTheDelayedStart) {
    WriteTone("tick", 0.2);
    SharedPtr<TAlSoundInfo> entry = Make("<sound id='t' name='tick' delay='0.5'/>");
    entry->Play();
    Frame(*entry, 0.25f);
    entry->Stop();
    EXPECT_FALSE(entry->IsDelayed());
    // Two seconds pass, four times the delay, so a start that was merely postponed would show up.
    for (int frame = 0; frame < 8; ++frame) {
        Frame(*entry, 0.25f);
        EXPECT_FALSE(entry->IsPlaying()) << frame;
    }
    EXPECT_LT(Render(0.1), kSilent);
    // A new play after the stop starts its own delay.
    entry->Play();
    Frame(*entry, 0.25f);
    // Had the 0.25 s from before the stop been kept, this frame would have brought the sum to 0.5
    // and started the sound.
    EXPECT_FALSE(entry->IsPlaying());
    Frame(*entry, 0.25f);
    EXPECT_TRUE(entry->IsPlaying());
}

TEST_F(SoundInfoTest, GainIsVolumeTimesTheClampedLevelAndWaitsForTheNextPlay) {
    WriteTone("tick", 0.2);
    SharedPtr<TAlSoundInfo> entry = Make("<sound id='t' name='tick' volume='0.5'/>");
    const uint32_t key = entry->GetStreamKey();
    entry->SetGain(0.5f);
    EXPECT_FLOAT_EQ(entry->GetGain(), 0.25f);
    // Before the first play the new gain, 0.5 * 0.5 = 0.25, is held by the entry alone; Play
    // passes it to the stream.
    EXPECT_FLOAT_EQ(System().GetStreamGain(key), 1.0f);
    entry->Play();
    EXPECT_FLOAT_EQ(System().GetStreamGain(key), 0.25f);
    // Levels are clamped to 0..1 before the volume of 0.5 is applied, so 2 gives 0.5 and -1 gives
    // 0. During a play the stream follows each change at once.
    const struct {
        float level;
        float gain;
    } cases[] = {{2.0f, 0.5f}, {-1.0f, 0.0f}, {0.8f, 0.4f}};
    for (const auto& c : cases) {
        entry->SetGain(c.level);
        EXPECT_FLOAT_EQ(entry->GetGain(), c.gain) << c.level;
        EXPECT_FLOAT_EQ(System().GetStreamGain(key), c.gain) << c.level;
    }
}

TEST_F(SoundInfoTest, DestroyingAnEntryClosesItsStream) {
    WriteTone("tick", 0.2);
    {
        // The inner block drops this reference while the sound is still playing, so the stream has
        // to be closed in mid-play.
        SharedPtr<TAlSoundInfo> entry = Make("<sound id='t' name='tick'/>");
        entry->Play();
        EXPECT_EQ(System().GetStreamCount(), 1u);
    }
    EXPECT_EQ(System().GetStreamCount(), 0u);
    Render(0.05);  // the mixer's short fade-out
    EXPECT_LT(Render(0.05), kSilent);
}
