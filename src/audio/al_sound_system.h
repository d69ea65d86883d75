#pragma once
// The program's only contact with OpenAL: the audio device, one streamed Ogg Vorbis
// decoder per sound file, and the double-buffered queues that the "audio" thread refills
// every 100 ms. Every sound, short effects included, is streamed; nothing is decoded whole.
//
// One SDL mutex guards the stream map, the shared decode buffer and every OpenAL call made
// while the thread runs. Without a device there is no context and no mutex, and every
// operation finds nothing to do.
//
// A stream keeps the OpenAL source it was first played on until the stream is closed:
// OpenAL hands a deleted source id out again at once, so a source deleted while an entry
// still remembered it would let that entry stop or mute somebody else's sound.

#include <AL/al.h>
#include <AL/alc.h>
#include <SDL_mutex.h>
#include <vorbis/vorbisfile.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

// Stream states.
enum : int32_t {
    kStreamOpened = 0,
    kStreamPlaying = 1,
    kStreamStopped = 2,
    kStreamPaused = 3,
};

struct TAlStream {
    TAlStream() = default;
    TAlStream(const TAlStream&) = delete;
    TAlStream& operator=(const TAlStream&) = delete;

    ALuint source = 0;
    ALuint buffers[2] = {0, 0};
    // Holds pointers into itself once opened, so a stream never moves.
    OggVorbis_File decoder{};
    FILE* file = nullptr;  // owned by the decoder once it opened
    vorbis_info* info = nullptr;
    bool loop = false;
    ALenum format = AL_FORMAT_MONO16;
    int32_t state = kStreamOpened;
    float gain = 1.0f;
};

// How the system finds its device. The loopback device mixes only when asked to
// (RenderSamples), which lets tests step the sound in exact amounts.
enum class TAlDeviceMode {
    Default,   // "Generic Software", else the default device
    Loopback,  // ALC_SOFT_loopback, 44100 Hz stereo 16-bit
    None,      // no device at all: the silent system
};

class TAlSoundSystem {
public:
    static constexpr int32_t kDecodeBufferSize = 0xC000;
    // Decoder errors tolerated while filling one buffer before the stream is treated as
    // ended; the lock is held throughout, so the count must stay small.
    static constexpr int32_t kMaxDecodeErrors = 8;
    static constexpr uint32_t kRefillIntervalMs = 100;
    static constexpr int32_t kLoopbackRate = 44100;

    explicit TAlSoundSystem(TAlDeviceMode mode = TAlDeviceMode::Default);
    ~TAlSoundSystem();
    TAlSoundSystem(const TAlSoundSystem&) = delete;
    TAlSoundSystem& operator=(const TAlSoundSystem&) = delete;

    bool HasContext() const { return mContext != nullptr; }
    // The name of the device that opened; empty without one.
    const std::string& GetDeviceName() const { return mDeviceName; }

    // The path resolves through the file layer (callers pass "assets/" paths, which stay
    // as they are; one that would leave the asset tree opens nothing). Answers the stream
    // key (the id of the stream's first buffer), 0 when nothing was opened.
    uint32_t OpenStream(const std::string& path);
    void CloseStream(uint32_t key);
    // Plays the stream from its start; answers the source id or 0.
    uint32_t PlayStream(uint32_t key, bool loop, float gain);
    void StopSource(uint32_t source);
    void SetSourcePaused(uint32_t source, bool paused);
    bool IsPlaying(uint32_t source);
    bool IsPaused(uint32_t source);
    void SetSourceGain(uint32_t source, float gain);
    // One refill pass over all streams; false once the stop flag is set.
    bool UpdateStreams();

    // The stop flag: set once when the "audio" thread is to end. Setting it also wakes
    // the thread from its wait so that shutdown does not sit out the interval.
    void RequestStop();
    void ClearStop() { mStop.store(false); }
    bool IsStopRequested() const { return mStop.load(); }
    // The wait between two passes of the "audio" thread; ends early on RequestStop.
    void WaitBetweenPasses();
    // The wait's length, kRefillIntervalMs unless changed (tests step the thread faster,
    // or make it wait so long that only the stop can end the wait).
    void SetRefillInterval(uint32_t milliseconds) { mRefillIntervalMs.store(milliseconds); }
    // Refill passes completed with a device, counted from the system's creation: lets a
    // caller wait for the thread by what it did, not by the clock.
    uint64_t GetPassCount() const { return mPassCount.load(); }

    // Inspection of one stream (for diagnostics and tests); -1 / 0 when the key is unknown.
    int32_t GetStreamState(uint32_t key);
    uint32_t GetStreamSource(uint32_t key);
    float GetStreamGain(uint32_t key);
    bool GetStreamLoop(uint32_t key);
    size_t GetStreamCount();

    // Loopback device only: mixes `frames` stereo 16-bit frames into `out`. False on any
    // other device.
    bool RenderSamples(int16_t* out, int32_t frames);
    ALCcontext* GetContext() const { return mContext; }

private:
    class TLock {
    public:
        explicit TLock(SDL_mutex* mutex) : mMutex(mutex) { SDL_LockMutex(mMutex); }
        ~TLock() { SDL_UnlockMutex(mMutex); }
        TLock(const TLock&) = delete;
        TLock& operator=(const TLock&) = delete;

    private:
        SDL_mutex* mMutex;
    };

    TAlStream* FindStream(uint32_t key);
    TAlStream* FindStreamBySource(uint32_t source);
    bool FillStreamBuffer(TAlStream& stream, ALuint buffer);
    void FreeStream(TAlStream& stream);
    bool SourceReportsPlaying(ALuint source);

    ALCdevice* mDevice = nullptr;
    ALCcontext* mContext = nullptr;
    SDL_mutex* mMutex = nullptr;
    SDL_sem* mWake = nullptr;
    bool mLoopback = false;
    std::string mDeviceName;
    std::map<uint32_t, std::unique_ptr<TAlStream>> mStreams;
    std::atomic<bool> mStop{false};
    std::atomic<uint32_t> mRefillIntervalMs{kRefillIntervalMs};
    std::atomic<uint64_t> mPassCount{0};
    char mDecodeBuffer[kDecodeBufferSize];
};

// Stops the source and unqueues every buffer OpenAL reports processed. Caller holds the lock.
void StopAndUnqueue(ALuint source);
// Logs the pending OpenAL error, if any, as "OpenAL error: %s"; answers whether there was one.
bool CheckAlError();
const char* AlErrorText(ALenum error);

// The process-wide system. GetAlSoundSystem creates it (default device) on first need;
// CreateAlSoundSystem creates it with the given mode when there is none yet.
TAlSoundSystem* GetAlSoundSystem();
TAlSoundSystem* CreateAlSoundSystem(TAlDeviceMode mode);
// The system when it exists, else null; never creates one.
TAlSoundSystem* FindAlSoundSystem();
bool AlSoundSystemExists();
void DestroyAlSoundSystem();

// Body of the "audio" thread; `data` is the TAlSoundSystem it refills. It creates nothing.
int SoundThreadProc(void* data);
