/*
 * Drives the sound manager from sounds.xml down to rendered audio: which lists a load builds,
 * which list answers an id, how volumes, pauses and fades carry through, and how the refill thread
 * starts and stops. The audible tests have short tones and the XML written into a sandbox before
 * Load(), then judge the result by list state and by the level of the audio they render. Fades
 * move by the seconds passed to Update(), so they can be checked without waiting. Two further
 * fixtures override Mode(): one runs with no device, the other with the default one.
 */
#include "audio/sound_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/global_context.h"
#include "audio_fixture.h"

using audiotest::AudioTest;
using audiotest::kAudible;
using audiotest::kSilent;
using audiotest::TXmlText;

namespace {

// The sizes expected below rest on this text. Id "both" sits in two lists, which shows the one
// that answers, and <effect> is a tag that yields no list.
const char* kSoundsXml =
    "<sounds>"
    "<music id='menu' name='tone' loop='-1'/><music id='menu2' name='tone' loop='-1'/>"
    "<music1 id='game' name='tone' loop='-1'/>"
    "<sound id='fillcell' name='tick'/><sound id='both' name='tick' streamed='1'/>"
    "<voice id='hello' name='tick'/><voice id='both' name='tick'/>"
    "<effect id='ignored' name='tick'/>"
    "</sounds>";

}  // namespace

class SoundManagerTest : public AudioTest {
protected:
    // A skip in the base SetUp() only returns from that function, so this one has to look for it
    // before it writes any files.
    void SetUp() override {
        AudioTest::SetUp();
        if (IsSkipped()) return;
        WriteTone("tick", 0.2);
        WriteTone("tone", 1.0, 2, 44100);
        Box().WriteFile("assets/sounds.xml", kSoundsXml);
    }

    TSoundManager& Manager() { return *GetSoundManager(); }
};

TEST_F(SoundManagerTest, LoadBuildsTheFourListsWithOpenStreams) {
    ASSERT_TRUE(Manager().Load("sounds.xml"));
    EXPECT_TRUE(Manager().HasAudioThread());
    // After Load() no document may stay current in the global context.
    EXPECT_EQ(gGlobalContext.currentDocument, nullptr);
    const auto& sounds = Manager().GetSoundLists();
    const auto& music = Manager().GetMusicLists();
    ASSERT_EQ(sounds.size(), 2u);
    ASSERT_EQ(music.size(), 2u);
    EXPECT_EQ(Manager().FindMusicList("music")->GetEntries().size(), 2u);
    EXPECT_EQ(Manager().FindMusicList("music1")->GetEntries().size(), 1u);
    EXPECT_EQ(Manager().FindSoundList("sound")->GetEntries().size(), 2u);
    EXPECT_FALSE(Manager().FindSoundList("sound")->IsVoice());
    EXPECT_TRUE(Manager().FindSoundList("voice")->IsVoice());
    // Zero is the key of an entry without a stream, as the test without a device shows, so each
    // sound here must have got one.
    for (const auto& list : sounds) {
        EXPECT_TRUE(list.second->AreStreamsOpen());
        for (const auto& entry : list.second->GetEntries()) EXPECT_NE(entry->GetStreamKey(), 0u);
    }
    // One stream per entry, 4 sounds and 3 music tracks. "both" counts twice because each of its
    // lists opens its own.
    EXPECT_EQ(System().GetStreamCount(), 7u);
    Manager().PlaySound("ignored");
    EXPECT_FALSE(Manager().IsSoundPlaying("ignored"));

    Manager().PlaySound("hello");
    EXPECT_TRUE(Manager().IsSoundPlaying("hello"));
    // A stopped sound ends at once: no Update() comes before the check, unlike in the music test,
    // which leaves time for a fade.
    Manager().StopSound("hello");
    EXPECT_FALSE(Manager().IsSoundPlaying("hello"));
}

TEST_F(SoundManagerTest, AMissingFileLeavesNoListsAndPlaysNothing) {
    EXPECT_FALSE(Manager().Load("nosuch.xml"));
    EXPECT_TRUE(Manager().GetSoundLists().empty());
    EXPECT_TRUE(Manager().GetMusicLists().empty());
    // With no lists there is nothing to find, and each of these calls has to put up with that. The
    // render then shows that no sound came out.
    Manager().PlaySound("fillcell");
    Manager().PlayMusic("menu");
    Manager().PlayMusicList("music", true);
    Manager().Update(0.1f);
    EXPECT_FALSE(Manager().IsAnyMusicPlaying());
    EXPECT_LT(Render(0.1), kSilent);
}

TEST_F(SoundManagerTest, TheListWhoseNameSortsFirstPlaysAnIdAndClosedListsAreSkipped) {
    ASSERT_TRUE(Manager().Load("sounds.xml"));
    // "both" is in "sound" and in "voice": "sound" sorts first.
    Manager().PlaySound("both");
    EXPECT_TRUE(Manager().FindSoundList("sound")->IsPlaying("both"));
    EXPECT_FALSE(Manager().FindSoundList("voice")->IsPlaying("both"));

    // A level's list with its streams closed is skipped until they open, though its name
    // sorts before the others.
    TXmlText level("<stage><sound id='both' name='tick'/><sound id='level' name='tick'/></stage>");
    // The fourth argument, false, leaves the streams closed until OpenStreams(). The test that
    // replaces a list passes true and has its stream at once.
    Manager().AddSoundList("a-level", level.Root(), "sound", false, false);
    Manager().PlaySound("level");
    EXPECT_FALSE(Manager().IsSoundPlaying("level"));
    // Only "a-level" is checked, since "both" is already playing in "sound" from the first
    // request.
    Manager().PlaySound("both");
    EXPECT_FALSE(Manager().FindSoundList("a-level")->IsPlaying("both"));
    Manager().FindSoundList("a-level")->OpenStreams();
    Manager().PlaySound("level");
    EXPECT_TRUE(Manager().IsSoundPlaying("level"));
    Manager().PlaySound("both");
    EXPECT_TRUE(Manager().FindSoundList("a-level")->IsPlaying("both"));

    // Two sounds of this list are playing when it goes, so removal has to cope with streams in
    // use.
    Manager().RemoveSoundList("a-level");
    EXPECT_FALSE(Manager().FindSoundList("a-level"));
    EXPECT_FALSE(Manager().IsSoundPlaying("level"));
}

TEST_F(SoundManagerTest, VolumesReachTheListsClampedAndAreStoredAsGiven) {
    ASSERT_TRUE(Manager().Load("sounds.xml"));
    // The manager keeps 1.5 as given while the list gets it clamped to 1.0. The flag picks the
    // target: false for sounds, true for voices.
    Manager().SetSoundVolume(1.5f, false);
    EXPECT_FLOAT_EQ(Manager().GetSoundVolume(), 1.5f);
    EXPECT_FLOAT_EQ(Manager().FindSoundList("sound")->GetVolume(), 1.0f);
    Manager().SetSoundVolume(0.3f, true);
    EXPECT_FLOAT_EQ(Manager().GetVoiceVolume(), 0.3f);
    EXPECT_FLOAT_EQ(Manager().FindSoundList("voice")->GetVolume(), 0.3f);
    EXPECT_FLOAT_EQ(Manager().FindSoundList("sound")->GetVolume(), 1.0f);
    // The gain is the list's volume times the entry's own. "hello" sets none, so 0.3 x 1 = 0.3.
    EXPECT_FLOAT_EQ(Manager().FindSoundList("voice")->FindById("hello")->GetGain(), 0.3f);

    TXmlText level("<stage><sound id='level' name='tick' volume='0.5'/></stage>");
    // A list added later starts from the current sound volume, 1.5 clamped to 1.0, and not from
    // the voices' 0.3. With the entry's 0.5 the gain is 1.0 x 0.5 = 0.5.
    Manager().AddSoundList("level", level.Root(), "sound", false, false);
    EXPECT_FLOAT_EQ(Manager().FindSoundList("level")->GetVolume(), 1.0f);
    EXPECT_FLOAT_EQ(Manager().FindSoundList("level")->FindById("level")->GetGain(), 0.5f);

    Manager().SetMusicVolume(-1.0f);
    EXPECT_FLOAT_EQ(Manager().GetMusicVolume(), -1.0f);
    EXPECT_FLOAT_EQ(Manager().FindMusicList("music")->GetVolume(), 0.0f);
    Manager().SetMusicVolume(0.6f);
    Manager().PlayMusic("menu");
    // Five seconds finish the fade-in, so the stream's gain is the full music volume, 0.6. A
    // shorter step would leave it lower.
    Manager().Update(5.0f);
    const auto menu = Manager().FindMusicList("music")->FindById("menu");
    EXPECT_FLOAT_EQ(System().GetStreamGain(menu->GetStreamKey()), 0.6f);
}

TEST_F(SoundManagerTest, MusicPlaysByIdAndByListAndPauseLeavesFadesWhereTheyWere) {
    ASSERT_TRUE(Manager().Load("sounds.xml"));
    // Without the random flag the list starts at its first entry, so the test can name the track.
    Manager().PlayMusicList("music", false);
    EXPECT_TRUE(Manager().IsMusicPlaying("menu"));
    EXPECT_TRUE(Manager().IsAnyMusicPlaying());
    // A fade-in lasts five seconds here: 2.5 / 5 = 0.5.
    Manager().Update(2.5f);
    // Refers to a list that the manager holds, so it is good only while that list stays there.
    const TMusicPlayList& music = *Manager().FindMusicList("music");
    EXPECT_NEAR(music.GetFade().value, 0.5f, 1e-4);

    Manager().SetPaused(true);
    // Had this step counted, the fade would stand at 1.0 already. It stays at 0.5, and the 2.5
    // seconds after the pause finish it.
    Manager().Update(2.5f);
    EXPECT_NEAR(music.GetFade().value, 0.5f, 1e-4);
    EXPECT_FALSE(Manager().IsMusicPlaying("menu"));
    Manager().SetPaused(false);
    EXPECT_TRUE(Manager().IsMusicPlaying("menu"));
    Manager().Update(2.5f);
    EXPECT_NEAR(music.GetFade().value, 1.0f, 1e-4);

    // "game" is only in "music1": that list starts it; "music" goes on until stopped.
    Manager().PlayMusic("game");
    EXPECT_TRUE(Manager().IsMusicPlaying("game"));
    EXPECT_TRUE(Manager().IsMusicPlaying("menu"));
    Manager().StopMusic();
    // As long as a whole fade, so a track that fades out has ended by the time of the check.
    Manager().Update(5.0f);
    EXPECT_FALSE(Manager().IsAnyMusicPlaying());
}

TEST_F(SoundManagerTest, ReplacingAListEndsTheSoundsOfTheOldOne) {
    ASSERT_TRUE(Manager().Load("sounds.xml"));
    Manager().PlaySound("fillcell");
    EXPECT_TRUE(Manager().IsSoundPlaying("fillcell"));
    // Two old streams close and one new one opens: 7 - 2 + 1 = 6, hence streams - 1 below.
    const size_t streams = System().GetStreamCount();
    TXmlText other("<sounds><sound id='other' name='tick'/></sounds>");
    Manager().AddSoundList("sound", other.Root(), "sound", true, false);
    EXPECT_EQ(System().GetStreamCount(), streams - 1);
    EXPECT_FALSE(Manager().IsSoundPlaying("fillcell"));
    Render(0.05);
    // Only what was queued before may sound no more; "voice" is quiet too.
    EXPECT_LT(Render(0.1), kSilent);
}

// The frame loop's view: update every frame while the "audio" thread refills by itself.
TEST_F(SoundManagerTest, TheAudioThreadRefillsWhileTheGameRuns) {
    ASSERT_TRUE(Manager().Load("sounds.xml"));
    Manager().PlayMusic("menu");
    // Ends the fade-in first, so that a low level measured later means a gap and not a quiet
    // start.
    Manager().Update(5.0f);
    // The interval is in milliseconds. A short one keeps each WaitForPasses() in the loop brief.
    System().SetRefillInterval(1);
    for (int frame = 0; frame < 20; ++frame) {
        Render(0.05);
        // Two passes: the second began after this frame's mix, so it saw what was used.
        ASSERT_TRUE(WaitForPasses(System(), 2));
        Manager().Update(0.05f);
    }
    EXPECT_GT(RenderQuietest(0.05), kAudible);
    EXPECT_TRUE(Manager().IsMusicPlaying("menu"));
}

// Asks for no device. It writes no files, so each test prepares its own before Load().
class SilentSoundManagerTest : public AudioTest {
protected:
    TAlDeviceMode Mode() const override { return TAlDeviceMode::None; }
};

TEST_F(SilentSoundManagerTest, WithoutADeviceTheListsLoadAndNothingSounds) {
    WriteTone("tick", 0.2);
    Box().WriteFile("assets/sounds.xml", kSoundsXml);
    // The system exists in None mode before this test asks for the manager, which then runs
    // without an audio thread.
    CreateAlSoundSystem(TAlDeviceMode::None);
    TSoundManager* manager = GetSoundManager();
    EXPECT_FALSE(manager->HasAudioThread());
    ASSERT_TRUE(manager->Load("sounds.xml"));
    ASSERT_TRUE(manager->FindSoundList("sound"));
    // The entry is there and only its stream is missing, so lookups by id work although nothing
    // can play.
    EXPECT_EQ(manager->FindSoundList("sound")->FindById("fillcell")->GetStreamKey(), 0u);
    manager->PlaySound("fillcell");
    manager->PlayMusicList("music", true);
    manager->SetSoundVolume(0.5f, false);
    manager->SetPaused(true);
    manager->SetPaused(false);
    manager->Update(1.0f);
    EXPECT_FALSE(manager->IsSoundPlaying("fillcell"));
    EXPECT_FALSE(manager->IsAnyMusicPlaying());
    // Takes the OpenAL system down along with the manager, so the pointer held above must not be
    // used from here on.
    DestroySoundManager();
    EXPECT_FALSE(SoundManagerExists());
    EXPECT_FALSE(AlSoundSystemExists());
}

// Asks for the default device, so what opens depends on the machine that runs the test.
class DefaultDeviceSoundManagerTest : public AudioTest {
protected:
    TAlDeviceMode Mode() const override { return TAlDeviceMode::Default; }
};

// The tests run with ALSOFT_DRIVERS=null: "Generic Software" does not exist on Linux and
// the default device opens in its place.
TEST_F(DefaultDeviceSoundManagerTest, StartsTheAudioThreadOnTheDeviceThatOpensAndStopsPromptly) {
    TSoundManager* manager = GetSoundManager();
    TAlSoundSystem* system = FindAlSoundSystem();
    ASSERT_NE(system, nullptr);
    // Without a context there is no audio thread to expect, so the test is skipped before it
    // checks for one.
    if (!system->HasContext()) GTEST_SKIP() << "no OpenAL device at all here";
    EXPECT_TRUE(manager->HasAudioThread());
    const bool named = Logged("OpenAL device opened: Generic Software");
    const bool fallback = Logged("OpenAL default device opened: " + system->GetDeviceName());
    EXPECT_TRUE(named || fallback);
    ASSERT_TRUE(WaitForPasses(*system, 1));
    // The thread now waits an hour before its next pass: only the stop can end that wait,
    // so the manager being gone at all shows that shutdown does not sit it out.
    system->SetRefillInterval(3600 * 1000);
    // One more pass has to follow the change, because the wait after it is the hour-long one.
    // Without this the thread could still be in a short wait, and the stop would prove nothing.
    ASSERT_TRUE(WaitForPasses(*system, 1));
    DestroySoundManager();
    EXPECT_FALSE(SoundManagerExists());
}

// The game's own "sounds.xml": every sound the game plays by name is there.
TEST_F(SilentSoundManagerTest, TheShippedSoundsXmlHoldsTheGamesSounds) {
    const std::string shipped = std::string(LUMOVEX_SOURCE_DIR) + "/assets/sounds.xml";
    // A missing file is a failure and not a skip, so the test cannot pass with nothing checked.
    if (!std::filesystem::exists(shipped)) FAIL() << shipped << " is not there yet";
    std::ifstream in(shipped, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Load() looks in the sandbox's assets folder, so the text is copied there. The audio it names
    // is not: the checks below look for entries and need no streams.
    Box().WriteFile("assets/sounds.xml", text.str());
    CreateAlSoundSystem(TAlDeviceMode::None);
    TSoundManager* manager = GetSoundManager();
    ASSERT_TRUE(manager->Load("sounds.xml"));
    for (const char* id :
         {"fillcell", "wrongcolor", "colorselected", "colorcomplete", "hint", "showtutorial", "levelcomplete",
          "timeup", "btnmouseenter", "btnmousedown", "flywindow", "gotstar", "gamename", "mapselectboard",
          "mapmouseenter", "showpocket", "hidepocket", "ho_item_found", "drop_tool", "need_tool", "onwin",
          "wrong", "move", "clockticking"}) {
        // An id may sit in any sound list, voices included. A miss does not end the loop, so one
        // run reports each missing id.
        bool found = false;
        for (const auto& list : manager->GetSoundLists()) found = found || list.second->FindById(id);
        EXPECT_TRUE(found) << id;
    }
    // The menu's music ("music") and the boards' ("music1"), two tracks at least.
    size_t tracks = 0;
    for (const char* name : {"music", "music1"}) {
        SharedPtr<TMusicPlayList> list = manager->FindMusicList(name);
        // Has to come before the entries are read, since a list that is not found is a null
        // pointer.
        ASSERT_TRUE(list) << name;
        EXPECT_GE(list->GetEntries().size(), 1u) << name;
        tracks += list->GetEntries().size();
    }
    EXPECT_GE(tracks, 2u);
    // The menus ask for the main menu's music by its id.
    EXPECT_TRUE(manager->FindMusicList("music")->FindById("mainmenu"));
}
