/*
 * Steps sound lists and music lists through simulated time and checks which entries play, at what
 * gain, and when one track gives way to another. The lists are built from inline XML over tones
 * written to the sandbox, and their streams live in the shared sound system, so a check can
 * compare an entry's state with its stream's. Tests that depend on sound running out go through
 * Frame, which mixes, refills and updates in that order. The fade scripts call the list's Update
 * alone, so fade timing is checked apart from playback.
 */
#include "audio/play_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio_fixture.h"

using audiotest::AudioTest;
using audiotest::kAudible;
using audiotest::kSilent;
using audiotest::TXmlText;

class PlayListTest : public AudioTest {
protected:
    // Mixing comes first because it uses up queued sound; the refill pass then finds a stream that
    // ran out, and the list's update reads that result. With the update ahead of the other two, an
    // ended entry would be noticed a frame late. The same dt feeds the mixer and the list, so
    // delays and fades keep step with the sound.
    void Frame(TPlayList& list, float dt) {
        Render(dt);
        System().UpdateStreams();
        list.Update(dt);
    }
};

TEST_F(PlayListTest, ASoundListLoadsTheChildrenWithItsTagInDocumentOrder) {
    WriteTone("tick", 0.2);
    TXmlText xml(
        "<sounds><sound id='b' name='tick'/><voice id='v' name='tick'/><sound id='a' name='tick'/>"
        "<sound id='Fill' name='tick'/></sounds>");
    // The third argument is false here, so the streams stay closed until OpenStreams; the next
    // test passes true and can play at once.
    TSoundPlayList list(xml.Root(), "sound", false, false);
    ASSERT_EQ(list.GetEntries().size(), 3u);
    EXPECT_EQ(list.GetEntries()[0]->GetId(), "b");
    EXPECT_EQ(list.GetEntries()[1]->GetId(), "a");
    for (const auto& entry : list.GetEntries()) {
        EXPECT_EQ(entry->GetOwner(), &list);
        EXPECT_EQ(entry->GetStreamKey(), 0u);
    }
    EXPECT_FALSE(list.AreStreamsOpen());
    EXPECT_FALSE(list.IsVoice());
    EXPECT_TRUE(list.FindById("Fill"));
    // Ids are matched by exact case, and the voice element is not found because its tag differs
    // from the list's.
    EXPECT_FALSE(list.FindById("fill"));
    EXPECT_FALSE(list.FindById("v"));
    EXPECT_FALSE(list.Play("nothing"));

    list.OpenStreams();
    EXPECT_TRUE(list.AreStreamsOpen());
    // The three entries name the same file, yet each has a stream of its own.
    EXPECT_EQ(System().GetStreamCount(), 3u);
    EXPECT_TRUE(list.Play("a"));
    EXPECT_TRUE(list.IsPlaying("a"));
    EXPECT_FALSE(list.IsPlaying("b"));

    // Closing ends the play in progress and forgets the streams.
    list.CloseStreams();
    EXPECT_FALSE(list.AreStreamsOpen());
    EXPECT_EQ(System().GetStreamCount(), 0u);
    EXPECT_FALSE(list.IsPlaying("a"));
    EXPECT_EQ(list.FindById("a")->GetSource(), 0u);
    EXPECT_TRUE(list.Play("a"));  // found, but nothing to play
    EXPECT_FALSE(list.IsPlaying("a"));
}

TEST_F(PlayListTest, ASoundListPausesResumesStopsAndAppliesGain) {
    WriteTone("long", 1.0, 2, 44100);
    WriteTone("tick", 0.1);
    TXmlText xml(
        "<sounds><sound id='long' name='long' volume='0.5'/><sound id='tick' name='tick'/>"
        "<sound id='later' name='tick' delay='0.3'/></sounds>");
    TSoundPlayList list(xml.Root(), "sound", true, false);
    list.Play("long");
    list.Play("tick");
    // 0.2 s covers all of the 0.1 s "tick" but leaves 0.8 s of "long", so one has ended and the
    // other is still there to pause.
    Frame(list, 0.2f);  // "tick" has ended; its entry notices on this update
    EXPECT_FALSE(list.IsPlaying("tick"));

    list.SetPaused(true);
    EXPECT_TRUE(list.FindById("long")->IsPaused());
    // This frame gives the mixer time to fade out before silence is measured. With the 0.5 s after
    // it, at most 0.75 s of the 1 s tone could have passed, so the silence comes from the pause
    // and not from the tone's end.
    Frame(list, 0.05f);
    EXPECT_LT(Render(0.5), kSilent);
    list.SetPaused(false);
    EXPECT_TRUE(list.IsPlaying("long"));
    EXPECT_FALSE(list.IsPlaying("tick"));

    // Levels above 1 are clamped: "long" with volume 0.5 stays at 0.5 for 1.5 and drops to 0.25
    // for 0.5. "tick" has the default volume 1, so it ends at 0.5 even though it is not playing.
    list.ApplyGain(1.5f);
    EXPECT_FLOAT_EQ(list.FindById("long")->GetGain(), 0.5f);
    EXPECT_FLOAT_EQ(System().GetStreamGain(list.FindById("long")->GetStreamKey()), 0.5f);
    list.ApplyGain(0.5f);
    EXPECT_FLOAT_EQ(System().GetStreamGain(list.FindById("long")->GetStreamKey()), 0.25f);
    EXPECT_FLOAT_EQ(list.FindById("tick")->GetGain(), 0.5f);

    // Stop ends every play and every start still waiting for its delay.
    list.Play("later");
    list.Stop();
    // Ten frames make 1 s, well past the 0.3 s delay, so a start that survived Stop would show.
    for (int frame = 0; frame < 10; ++frame) Frame(list, 0.1f);
    EXPECT_FALSE(list.IsPlaying("long"));
    EXPECT_FALSE(list.IsPlaying("later"));
    EXPECT_LT(Render(0.1), kSilent);
}

namespace {

// One step of a music list script and what the list shows after it.
struct TMusicStep {
    const char* action;  // "play <id>", "update <seconds>", "pause", "resume", "stop"
    const char* current;
    const char* next;
    // The fade level from 0 to 1, before any entry or list volume is applied.
    float level;
    bool fading;
};

// Carries out each action and then compares the whole visible state. A "play" step must name a
// track in the list, since PlayTrack is expected to succeed. "update" moves only the list's clock:
// nothing is mixed or refilled here.
void RunMusicScript(TMusicPlayList& list, const std::vector<TMusicStep>& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
        const TMusicStep& step = steps[i];
        const std::string action = step.action;
        SCOPED_TRACE("step " + std::to_string(i) + ": " + action);
        if (action.rfind("play ", 0) == 0) {
            EXPECT_TRUE(list.PlayTrack(action.substr(5)));
        } else if (action.rfind("update ", 0) == 0) {
            list.Update(std::stof(action.substr(7)));
        } else if (action == "pause") {
            list.SetPaused(true);
        } else if (action == "resume") {
            list.SetPaused(false);
        } else if (action == "stop") {
            list.Stop();
        }
        const std::string current = list.GetCurrentTrack() ? list.GetCurrentTrack()->GetId() : "";
        const std::string next = list.GetNextTrack() ? list.GetNextTrack()->GetId() : "";
        EXPECT_EQ(current, step.current);
        EXPECT_EQ(next, step.next);
        // The tolerance absorbs float rounding that builds up over partial updates.
        EXPECT_NEAR(list.GetFade().value, step.level, 1e-4);
        EXPECT_EQ(list.GetFade().running, step.fading);
    }
}

// Endless tracks, so that a change of track in a script comes from a request or a fade and not
// from a track running out.
const char* kThreeTracks =
    "<sounds><music id='a' name='a' loop='-1'/><music id='b' name='b' loop='-1'/>"
    "<music id='c' name='c' loop='-1'/></sounds>";

}  // namespace

class MusicPlayListTest : public PlayListTest {
protected:
    void SetUp() override {
        PlayListTest::SetUp();
        // GTEST_SKIP in the base SetUp returns from that function only, so without this check the
        // tones would be written for a test that is already skipped.
        if (IsSkipped()) return;
        for (const char* name : {"a", "b", "c"}) WriteTone(name, 0.5);
    }
};

TEST_F(MusicPlayListTest, FadesFollowTheTable) {
    // A full fade takes 5 s, so 2.5 s moves the level by 0.5. A fade that starts partway takes
    // only its share: from 0.5 down to 0 is 2.5 s, and from 0.8 up to 1 is 1 s, which puts the
    // level at 0.9 after 0.5 s. A request for another track leaves the current one in place until
    // the level reaches 0; the queued one then becomes current and starts its own rise from 0.
    const struct {
        const char* name;
        std::vector<TMusicStep> steps;
    } scripts[] = {
        {"fade out, then the next fades in",
         {{"play a", "a", "", 0.0f, true},
          {"update 2.5", "a", "", 0.5f, true},
          {"update 2.5", "a", "", 1.0f, false},
          {"play b", "a", "b", 1.0f, true},
          {"update 2.5", "a", "b", 0.5f, true},
          {"update 2.5", "b", "", 0.0f, true},
          {"update 2.5", "b", "", 0.5f, true},
          {"update 2.5", "b", "", 1.0f, false}}},
        {"a third request replaces the queued one and restarts the fade from its level",
         {{"play a", "a", "", 0.0f, true},
          {"update 5", "a", "", 1.0f, false},
          {"play b", "a", "b", 1.0f, true},
          {"update 2.5", "a", "b", 0.5f, true},
          {"play c", "a", "c", 0.5f, true},
          {"update 1.25", "a", "c", 0.25f, true},
          {"update 1.25", "c", "", 0.0f, true}}},
        {"asking for the current track cancels the queued one and fades back up",
         {{"play a", "a", "", 0.0f, true},
          {"update 5", "a", "", 1.0f, false},
          {"play b", "a", "b", 1.0f, true},
          {"update 1", "a", "b", 0.8f, true},
          {"play a", "a", "", 0.8f, true},
          {"update 0.5", "a", "", 0.9f, true},
          {"update 0.5", "a", "", 1.0f, false}}},
        {"a full track asked for again still fades for 0.1 s",
         {{"play a", "a", "", 0.0f, true},
          {"update 5", "a", "", 1.0f, false},
          {"play a", "a", "", 1.0f, true},
          {"update 0.1", "a", "", 1.0f, false}}},
        {"pause freezes the fade",
         {{"play a", "a", "", 0.0f, true},
          {"update 2.5", "a", "", 0.5f, true},
          {"pause", "a", "", 0.5f, true},
          {"update 10", "a", "", 0.5f, true},
          {"resume", "a", "", 0.5f, true},
          {"update 2.5", "a", "", 1.0f, false}}},
        {"stop fades out and leaves the list idle",
         {{"play a", "a", "", 0.0f, true},
          {"update 5", "a", "", 1.0f, false},
          {"play b", "a", "b", 1.0f, true},
          {"stop", "a", "", 1.0f, true},
          {"update 5", "", "", 0.0f, false},
          {"update 5", "", "", 0.0f, false}}},
    };
    for (const auto& script : scripts) {
        SCOPED_TRACE(script.name);
        TXmlText xml(kThreeTracks);
        // A new list for each script, so no level or queued track carries over from the one
        // before.
        TMusicPlayList list(xml.Root(), "music");
        EXPECT_TRUE(list.AreStreamsOpen());
        RunMusicScript(list, script.steps);
    }
}

TEST_F(MusicPlayListTest, TheTrackGainIsEntryVolumeTimesListVolumeTimesFadeLevel) {
    TXmlText xml("<sounds><music id='a' name='a' loop='-1' volume='0.5'/><music id='b' name='b'/></sounds>");
    TMusicPlayList list(xml.Root(), "music");
    list.SetVolume(0.8f);
    list.PlayTrack("a");
    const SharedPtr<TAlSoundInfo> a = list.FindById("a");
    EXPECT_FLOAT_EQ(System().GetStreamGain(a->GetStreamKey()), 0.0f);
    // The track already runs while its gain is 0, so the fade raises a stream that is playing.
    EXPECT_TRUE(list.IsPlaying("a"));
    EXPECT_FALSE(list.IsPlaying("b"));
    list.Update(2.5f);
    EXPECT_FLOAT_EQ(System().GetStreamGain(a->GetStreamKey()), 0.5f * 0.8f * 0.5f);
    // ApplyGain takes the place of the 0.8 list volume and leaves the fade alone: the product is
    // 0.5 * 0.4 * 0.5 = 0.1, not 0.08.
    list.ApplyGain(0.4f);
    EXPECT_FLOAT_EQ(System().GetStreamGain(a->GetStreamKey()), 0.5f * 0.4f * 0.5f);

    // Fading out to 0 stops the old track; the queued one plays.
    list.Update(2.5f);
    list.PlayTrack("b");
    // The fade-in had reached 1, so the way down needs the full 5 s and this one update just
    // completes it.
    list.Update(5.0f);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_EQ(a->GetSource(), 0u);
    EXPECT_TRUE(list.IsPlaying("b"));
}

TEST_F(MusicPlayListTest, WhenATrackEndsTheNextFollowsAndTheLastWrapsToTheFirst) {
    TXmlText xml("<sounds><music id='a' name='a'/><music id='b' name='b'/><music id='c' name='c'/></sounds>");
    TMusicPlayList list(xml.Root(), "music");
    list.PlayTrack("b");
    std::vector<std::string> order{"b"};
    // Each tone lasts 0.5 s, about ten frames, so three changes of track fit within the 60 frames.
    // The bound ends the loop if the list gets stuck.
    for (int frame = 0; frame < 60 && order.size() < 4; ++frame) {
        Frame(list, 0.05f);
        ASSERT_TRUE(list.GetCurrentTrack());
        if (list.GetCurrentTrack()->GetId() != order.back()) {
            // A track ends here at a level of about 0.1, long before its 5 s fade-in is done, so
            // the 0 checked below shows that the fade was started afresh.
            order.push_back(list.GetCurrentTrack()->GetId());
            // Each new track fades in from silence over 5 s.
            EXPECT_FLOAT_EQ(list.GetFade().value, 0.0f);
            EXPECT_FLOAT_EQ(list.GetFade().duration, 5.0f);
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"b", "c", "a", "b"}));
}

TEST_F(MusicPlayListTest, PlayFirstStartsTheFirstOrARandomTrack) {
    TXmlText one("<sounds><music id='only' name='a'/></sounds>");
    TMusicPlayList single(one.Root(), "music");
    // With a single track the random choice has one possible result, which keeps the check
    // repeatable.
    EXPECT_TRUE(single.PlayFirst(true));
    ASSERT_TRUE(single.GetCurrentTrack());
    EXPECT_EQ(single.GetCurrentTrack()->GetId(), "only");

    TXmlText three(kThreeTracks);
    TMusicPlayList list(three.Root(), "music");
    EXPECT_TRUE(list.PlayFirst(false));
    EXPECT_EQ(list.GetCurrentTrack()->GetId(), "a");

    TXmlText none("<sounds/>");
    TMusicPlayList empty(none.Root(), "music");
    // An empty list reports failure and gets no current track.
    EXPECT_FALSE(empty.PlayFirst(true));
    EXPECT_FALSE(empty.GetCurrentTrack());
    EXPECT_FALSE(list.PlayTrack("nothing"));
}

// A chosen track whose file is missing stays the current track, silent.
TEST_F(MusicPlayListTest, ATrackThatCannotPlayStaysCurrentAndSilent) {
    TXmlText xml("<sounds><music id='gone' name='missing'/><music id='a' name='a'/></sounds>");
    TMusicPlayList list(xml.Root(), "music");
    // PlayTrack succeeds because the id is in the list; whether the track has a stream plays no
    // part in the result.
    EXPECT_TRUE(list.PlayTrack("gone"));
    // Two seconds pass with a playable track next in the list, so a silent track mistaken for an
    // ended one would have given way to "a".
    for (int frame = 0; frame < 4; ++frame) Frame(list, 0.5f);
    ASSERT_TRUE(list.GetCurrentTrack());
    EXPECT_EQ(list.GetCurrentTrack()->GetId(), "gone");
    EXPECT_FALSE(list.IsPlaying("gone"));
    EXPECT_LT(Render(0.1), kSilent);
}
