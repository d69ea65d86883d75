#include "audio/al_sound_system.h"

#include <SDL.h>
#include <dirent.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "audio_fixture.h"

using audiotest::AudioTest;
using audiotest::kAudible;

namespace {

int OpenFileCount() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir) != nullptr) ++count;
        closedir(dir);
    }
    return count;
}

ALint SourceInt(ALuint source, ALenum what) {
    ALint value = -1;
    alGetSourcei(source, what, &value);
    return value;
}

}  // namespace

class AlSoundSystemTest : public AudioTest {};

// 0.3 s of 22050 Hz mono is 13230 bytes: less than one buffer.
TEST_F(AlSoundSystemTest, OneBufferSoundPlaysOutAndTheNextPassMarksItStopped) {
    WriteTone("short", 0.3);
    const uint32_t key = System().OpenStream("assets/short.ogg");
    ASSERT_NE(key, 0u);
    EXPECT_EQ(System().GetStreamState(key), kStreamOpened);

    const uint32_t source = System().PlayStream(key, false, 1.0f);
    ASSERT_NE(source, 0u);
    EXPECT_EQ(SourceInt(source, AL_BUFFERS_QUEUED), 1);
    EXPECT_GT(Render(0.1), kAudible);
    EXPECT_TRUE(System().UpdateStreams());
    EXPECT_EQ(System().GetStreamState(key), kStreamPlaying);
    EXPECT_TRUE(System().IsPlaying(source));

    Render(0.3);
    EXPECT_TRUE(System().UpdateStreams());
    EXPECT_EQ(System().GetStreamState(key), kStreamStopped);
    EXPECT_FALSE(System().IsPlaying(source));
    EXPECT_LT(Render(0.1), audiotest::kSilent);
    // The stream keeps its source for its next play.
    EXPECT_EQ(System().GetStreamSource(key), source);
    EXPECT_EQ(System().PlayStream(key, false, 1.0f), source);
}

// 1 s of 44100 Hz stereo is 176400 bytes, between three and four buffers. Passes every
// 100 ms keep the queue full: no 10 ms stretch is silent while the stream plays.
TEST_F(AlSoundSystemTest, PassesRefillWithoutGapAndALoopingStreamPlaysPastItsEnd) {
    WriteTone("long", 1.0, 2, 44100);
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        const uint32_t key = System().OpenStream("assets/long.ogg");
        ASSERT_NE(key, 0u);
        const uint32_t source = System().PlayStream(key, loop, 1.0f);
        ASSERT_NE(source, 0u);
        EXPECT_EQ(SourceInt(source, AL_BUFFERS_QUEUED), 2);
        for (int pass = 0; pass < 9; ++pass) {
            EXPECT_GT(RenderQuietest(0.1), kAudible) << "pass " << pass;
            EXPECT_TRUE(System().UpdateStreams());
        }
        for (int pass = 9; pass < 30; ++pass) {
            const int32_t quietest = RenderQuietest(0.1);
            System().UpdateStreams();
            if (loop) {
                EXPECT_GT(quietest, kAudible) << "pass " << pass;
            }
        }
        if (loop) {
            EXPECT_EQ(System().GetStreamState(key), kStreamPlaying);
        } else {
            EXPECT_EQ(System().GetStreamState(key), kStreamStopped);
            EXPECT_LT(Render(0.1), audiotest::kSilent);
        }
        System().CloseStream(key);
    }
    EXPECT_EQ(System().GetStreamCount(), 0u);
}

// A pass that finds a playing stream's source stopped restarts it when buffers are
// queued (the mixer outran the refill) and marks the stream ended when none are left.
TEST_F(AlSoundSystemTest, APassRestartsAQueueThatRanDryAndEndsAnEmptiedOne) {
    WriteTone("long", 1.0, 2, 44100);
    for (bool emptied : {false, true}) {
        SCOPED_TRACE(emptied ? "queue emptied" : "queue ran dry");
        const uint32_t key = System().OpenStream("assets/long.ogg");
        const uint32_t source = System().PlayStream(key, false, 1.0f);
        ASSERT_NE(source, 0u);
        if (emptied) {
            // What the end of a sound leaves when its last buffer was let go while the
            // source still counted as playing.
            alSourceStop(source);
            ALuint buffers[2];
            alSourceUnqueueBuffers(source, 2, buffers);
            ASSERT_EQ(alGetError(), AL_NO_ERROR);
        } else {
            Render(0.7);  // both buffers play out with no pass in between
        }
        ASSERT_NE(SourceInt(source, AL_SOURCE_STATE), AL_PLAYING);
        EXPECT_TRUE(System().UpdateStreams());
        if (emptied) {
            EXPECT_EQ(System().GetStreamState(key), kStreamStopped);
            EXPECT_FALSE(System().IsPlaying(source));
        } else {
            EXPECT_EQ(System().GetStreamState(key), kStreamPlaying);
            EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), AL_PLAYING);
            EXPECT_GT(Render(0.1), kAudible);
        }
        System().CloseStream(key);
    }
}

TEST_F(AlSoundSystemTest, PlayingAPlayingStreamRestartsItOnTheSameSource) {
    WriteTone("long", 1.0, 2, 44100);
    const uint32_t key = System().OpenStream("assets/long.ogg");
    const uint32_t source = System().PlayStream(key, false, 1.0f);
    for (int pass = 0; pass < 5; ++pass) {
        Render(0.1);
        System().UpdateStreams();
    }
    EXPECT_EQ(System().PlayStream(key, false, 0.5f), source);
    EXPECT_EQ(SourceInt(source, AL_SAMPLE_OFFSET), 0);
    EXPECT_EQ(SourceInt(source, AL_BUFFERS_QUEUED), 2);
    EXPECT_FLOAT_EQ(System().GetStreamGain(key), 0.5f);
    // From the start again: a full second plays before the end.
    for (int pass = 0; pass < 9; ++pass) {
        EXPECT_GT(RenderQuietest(0.1), 0);
        System().UpdateStreams();
    }
    EXPECT_EQ(System().GetStreamState(key), kStreamPlaying);
}

TEST_F(AlSoundSystemTest, APausedStreamIsSkippedAndKeepsItsQueue) {
    WriteTone("long", 1.0, 2, 44100);
    const uint32_t key = System().OpenStream("assets/long.ogg");
    const uint32_t source = System().PlayStream(key, false, 1.0f);
    Render(0.1);
    System().SetSourcePaused(source, true);
    EXPECT_TRUE(System().IsPaused(source));
    EXPECT_FALSE(System().IsPlaying(source));
    EXPECT_EQ(System().GetStreamState(key), kStreamPaused);
    Render(0.01);  // the mixer's short fade-out after a pause
    EXPECT_LT(Render(2.0), audiotest::kSilent);
    System().UpdateStreams();
    EXPECT_EQ(SourceInt(source, AL_BUFFERS_QUEUED), 2);
    EXPECT_EQ(System().GetStreamState(key), kStreamPaused);

    System().SetSourcePaused(source, false);
    EXPECT_EQ(System().GetStreamState(key), kStreamPlaying);
    EXPECT_GT(Render(0.1), kAudible);
}

TEST_F(AlSoundSystemTest, AStoppedStreamIsNotRevivedByAResume) {
    WriteTone("long", 1.0, 2, 44100);
    const uint32_t key = System().OpenStream("assets/long.ogg");
    const uint32_t source = System().PlayStream(key, false, 1.0f);
    System().StopSource(source);
    EXPECT_EQ(System().GetStreamState(key), kStreamStopped);
    EXPECT_EQ(SourceInt(source, AL_BUFFERS_QUEUED), 0);
    System().SetSourcePaused(source, false);
    System().SetSourcePaused(source, true);
    EXPECT_EQ(System().GetStreamState(key), kStreamStopped);
    EXPECT_LT(Render(0.2), audiotest::kSilent);
}

// An ended stream's source id must not reach another stream: OpenAL would hand a deleted
// id to the next sound at once, and whoever still held the old id would control it.
TEST_F(AlSoundSystemTest, TheSourceOfAnEndedStreamNeverControlsAnotherSound) {
    WriteTone("short", 0.2);
    WriteTone("long", 1.0, 2, 44100);
    const uint32_t shortKey = System().OpenStream("assets/short.ogg");
    const uint32_t longKey = System().OpenStream("assets/long.ogg");
    const uint32_t oldSource = System().PlayStream(shortKey, false, 1.0f);
    Render(0.3);
    System().UpdateStreams();
    ASSERT_EQ(System().GetStreamState(shortKey), kStreamStopped);

    const uint32_t longSource = System().PlayStream(longKey, false, 1.0f);
    ASSERT_NE(longSource, 0u);
    EXPECT_NE(longSource, oldSource);
    System().SetSourceGain(oldSource, 0.0f);
    System().SetSourcePaused(oldSource, true);
    System().StopSource(oldSource);
    EXPECT_EQ(System().GetStreamState(longKey), kStreamPlaying);
    EXPECT_FLOAT_EQ(System().GetStreamGain(longKey), 1.0f);
    EXPECT_GT(Render(0.1), kAudible);
}

TEST_F(AlSoundSystemTest, FilesThatDoNotOpenGiveNoStreamAndLeaveNothingOpen) {
    Box().WriteFile("assets/bad.ogg", std::string(4096, 'x'));
    const int filesBefore = OpenFileCount();
    EXPECT_EQ(System().OpenStream("assets/missing.ogg"), 0u);
    EXPECT_TRUE(Logged("ERROR: Could not find file named \"assets/missing.ogg\""));
    EXPECT_EQ(System().OpenStream("assets/bad.ogg"), 0u);
    EXPECT_TRUE(Logged("Cannot open og file assets/bad.ogg"));
    EXPECT_EQ(System().GetStreamCount(), 0u);
    EXPECT_EQ(OpenFileCount(), filesBefore);
    EXPECT_EQ(System().PlayStream(0, false, 1.0f), 0u);
    EXPECT_EQ(System().PlayStream(12345, false, 1.0f), 0u);
}

// Without a current context OpenAL makes no buffers: the stream must not be stored under
// key 0 with its decoder and file left open.
TEST_F(AlSoundSystemTest, AStreamWithoutBuffersIsFreedAndAnswersZero) {
    WriteTone("short", 0.2);
    const int filesBefore = OpenFileCount();
    ASSERT_TRUE(alcMakeContextCurrent(nullptr));
    const uint32_t key = System().OpenStream("assets/short.ogg");
    alcMakeContextCurrent(System().GetContext());
    EXPECT_EQ(key, 0u);
    EXPECT_TRUE(Logged("Buffers Error"));
    EXPECT_EQ(System().GetStreamCount(), 0u);
    EXPECT_EQ(OpenFileCount(), filesBefore);
    // The system works on once the context is back.
    const uint32_t next = System().OpenStream("assets/short.ogg");
    EXPECT_NE(next, 0u);
    EXPECT_NE(System().PlayStream(next, false, 1.0f), 0u);
}

// Each broken page makes the decoder report an error. A few are retried past and the
// sound plays; a run of them that never ends would hold the lock for ever, so a fill
// gives up after a bounded number and the stream counts as ended.
TEST_F(AlSoundSystemTest, DecoderErrorsAreRetriedABoundedNumberOfTimes) {
    const std::string tone = audiotest::EncodeOggTone(1, 22050, 1.0);
    const struct {
        int brokenPages;
        bool plays;
        int errorsLogged;
    } cases[] = {
        // The page after the broken ones breaks the order once more.
        {1, true, 2},
        {3, true, 4},
        {5000, false, TAlSoundSystem::kMaxDecodeErrors},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.brokenPages);
        audiotest::CapturedLines().clear();
        Box().WriteFile("assets/damaged.ogg", audiotest::InsertBrokenPages(tone, c.brokenPages));
        const uint32_t key = System().OpenStream("assets/damaged.ogg");
        ASSERT_NE(key, 0u);
        const uint32_t source = System().PlayStream(key, false, 1.0f);
        EXPECT_EQ(source != 0, c.plays);
        EXPECT_EQ(CountLogged("Error streaming audio"), c.errorsLogged);
        EXPECT_EQ(System().GetStreamState(key), c.plays ? kStreamPlaying : kStreamStopped);
        if (c.plays) {
            EXPECT_GT(Render(0.1), kAudible);
        }
        System().CloseStream(key);
    }
}

TEST_F(AlSoundSystemTest, ClosingAnUnknownKeyLeavesTheLockFree) {
    WriteTone("short", 0.2);
    System().CloseStream(4242);
    System().CloseStream(0);
    std::atomic<uint32_t> key{0};
    std::thread other([&] { key = System().OpenStream("assets/short.ogg"); });
    other.join();
    EXPECT_NE(key.load(), 0u);
}

// The main thread plays and closes streams while the "audio" thread refills and the mixer
// consumes; run under ThreadSanitizer this shows every shared use is under the lock.
TEST_F(AlSoundSystemTest, MainThreadPlaysAndClosesWhileTheAudioThreadRefills) {
    WriteTone("a", 0.2);
    WriteTone("b", 0.7, 2, 44100);
    SDL_Thread* audio = SDL_CreateThread(SoundThreadProc, "audio", &System());
    ASSERT_NE(audio, nullptr);
    std::atomic<bool> done{false};
    std::thread extraPasses([&] {
        while (!done) System().UpdateStreams();
    });
    std::thread mixer([&] {
        std::vector<int16_t> out(2 * 512);
        while (!done) System().RenderSamples(out.data(), 512);
    });
    int rounds = 0;
    for (; rounds < 60; ++rounds) {
        const uint32_t a = System().OpenStream("assets/a.ogg");
        const uint32_t b = System().OpenStream("assets/b.ogg");
        const uint32_t sa = System().PlayStream(a, rounds % 2 == 0, 0.5f);
        const uint32_t sb = System().PlayStream(b, true, 1.0f);
        System().SetSourceGain(sb, 0.3f);
        System().SetSourcePaused(sa, true);
        System().IsPlaying(sb);
        System().SetSourcePaused(sa, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(rounds % 5));
        System().StopSource(sb);
        System().CloseStream(a);
        System().CloseStream(b);
    }
    done = true;
    extraPasses.join();
    mixer.join();
    System().RequestStop();
    SDL_WaitThread(audio, nullptr);
    EXPECT_EQ(System().GetStreamCount(), 0u);
    EXPECT_FALSE(System().UpdateStreams());
}

class SilentSoundSystemTest : public AudioTest {
protected:
    TAlDeviceMode Mode() const override { return TAlDeviceMode::None; }
};

TEST_F(SilentSoundSystemTest, WithoutADeviceEveryOperationIsANoOp) {
    WriteTone("short", 0.2);
    TAlSoundSystem* system = CreateAlSoundSystem(TAlDeviceMode::None);
    EXPECT_FALSE(system->HasContext());
    const uint32_t key = system->OpenStream("assets/short.ogg");
    EXPECT_EQ(key, 0u);
    EXPECT_EQ(system->PlayStream(key, true, 1.0f), 0u);
    EXPECT_FALSE(system->IsPlaying(1));
    EXPECT_FALSE(system->IsPaused(1));
    system->StopSource(1);
    system->SetSourcePaused(1, true);
    system->SetSourceGain(1, 0.5f);
    system->CloseStream(1);
    int16_t frame[2];
    EXPECT_FALSE(system->RenderSamples(frame, 1));
    EXPECT_TRUE(system->UpdateStreams());
    system->RequestStop();
    EXPECT_FALSE(system->UpdateStreams());
    EXPECT_TRUE(audiotest::CapturedLines().empty());
}

// The "audio" thread refills the system it was handed and never makes one of its own.
TEST_F(SilentSoundSystemTest, TheAudioThreadCreatesNoSystem) {
    EXPECT_EQ(SoundThreadProc(nullptr), 0);
    EXPECT_FALSE(AlSoundSystemExists());
}

TEST(AlErrorText, NamesTheFourErrorsAndAnythingElse) {
    const std::pair<ALenum, const char*> table[] = {
        {AL_INVALID_NAME, "The specified source name is not valid"},
        {AL_INVALID_ENUM, "The specified parameter is not valid"},
        {AL_INVALID_VALUE, "The value given is out of range"},
        {AL_INVALID_OPERATION, "There is no current context"},
        {AL_OUT_OF_MEMORY, "Unknown OpenAL error"},
    };
    for (const auto& [code, text] : table) EXPECT_STREQ(AlErrorText(code), text) << code;
}
