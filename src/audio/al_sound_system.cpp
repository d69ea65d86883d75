/*
 * Plays Ogg Vorbis files through OpenAL, decoding them piece by piece into two buffers per stream.
 * OpenStream answers a key, PlayStream turns the key into a source, and stopping, pausing and gain
 * then work on that source. SoundThreadProc alternates UpdateStreams, which refills played
 * buffers, with WaitBetweenPasses until RequestStop is called. The stream map, the decoders and
 * the one decode buffer are shared between threads under mMutex. The thread has to end before the
 * system is destroyed.
 */
#include "audio/al_sound_system.h"

#include <AL/alext.h>
#include <SDL_timer.h>

#include "core/file_layer.h"
#include "core/log.h"

namespace {

TAlSoundSystem* gAlSoundSystem = nullptr;

// Tried first in Default mode; if it cannot be opened, the system's default device is used.
const char* kPreferredDevice = "Generic Software";

}  // namespace

// Only for log lines. Codes without a case of their own, such as AL_OUT_OF_MEMORY, get the default
// text.
const char* AlErrorText(ALenum error) {
    switch (error) {
        case AL_INVALID_NAME:
            return "The specified source name is not valid";
        case AL_INVALID_ENUM:
            return "The specified parameter is not valid";
        case AL_INVALID_VALUE:
            return "The value given is out of range";
        case AL_INVALID_OPERATION:
            return "There is no current context";
        default:
            return "Unknown OpenAL error";
    }
}

// alGetError also clears the recorded error, so calling this after each OpenAL call ties an error
// to the call that caused it. True means there was an error.
bool CheckAlError() {
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR) return false;
    LogPrintf(GetLog(), "OpenAL error: %s", AlErrorText(error));
    return true;
}

// Empties a source so that its buffers can be refilled or deleted, which OpenAL refuses while they
// are queued. Stopping marks the whole queue as processed: with two buffers queued the count is 2
// and both come off.
void StopAndUnqueue(ALuint source) {
    if (!alIsSource(source)) return;
    alSourceStop(source);
    CheckAlError();
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    CheckAlError();
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        CheckAlError();
    }
}

// Opens device, context, lock and semaphore in that order. If one step fails, everything made so
// far is undone and mContext stays null, which the stream and source methods test first and treat
// as silence. Mode None ends in the same state.
TAlSoundSystem::TAlSoundSystem(TAlDeviceMode mode) {
    // Zero-terminated list asking for 16-bit stereo, the layout that RenderSamples writes into its
    // int16_t output.
    const ALCint loopbackAttributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                                         ALC_FORMAT_TYPE_SOFT,     ALC_SHORT_SOFT,
                                         ALC_FREQUENCY,            kLoopbackRate,
                                         0};
    const ALCint* attributes = nullptr;
    switch (mode) {
        case TAlDeviceMode::Default:
            mDevice = alcOpenDevice(kPreferredDevice);
            if (mDevice != nullptr) {
                LogPrintf(GetLog(), "OpenAL device opened: %s", kPreferredDevice);
            } else {
                // OpenAL Soft on Linux has no device of that name; the default one is
                // the same software mixer.
                mDevice = alcOpenDevice(nullptr);
                if (mDevice != nullptr) {
                    const ALCchar* name = alcGetString(mDevice, ALC_DEVICE_SPECIFIER);
                    LogPrintf(GetLog(), "OpenAL default device opened: %s",
                              name != nullptr ? name : "");
                }
            }
            break;
        case TAlDeviceMode::Loopback: {
            // Extension and entry point are queried with a null device, because they are needed to
            // open one.
            if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) break;
            auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
                alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
            if (openLoopback == nullptr) break;
            mDevice = openLoopback(nullptr);
            mLoopback = mDevice != nullptr;
            attributes = loopbackAttributes;
            break;
        }
        case TAlDeviceMode::None:
            break;
    }
    // Reached with null in mode None, when no device opened and when the loopback extension is not
    // there.
    if (mDevice == nullptr) return;

    mContext = alcCreateContext(mDevice, attributes);
    if (mContext == nullptr) {
        alcCloseDevice(mDevice);
        mDevice = nullptr;
        mLoopback = false;
        return;
    }
    if (!alcMakeContextCurrent(mContext)) {
        alcDestroyContext(mContext);
        mContext = nullptr;
        alcCloseDevice(mDevice);
        mDevice = nullptr;
        mLoopback = false;
        return;
    }
    // The sources are placed at the origin as well, so distance and direction do not change the
    // sound.
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    mMutex = SDL_CreateMutex();
    // Starts at 0, so a wait lasts until RequestStop posts or the interval runs out.
    mWake = SDL_CreateSemaphore(0);
    if (mMutex == nullptr || mWake == nullptr) {
        // Without the lock nothing may run; behave as if the device had not opened.
        if (mMutex != nullptr) SDL_DestroyMutex(mMutex);
        if (mWake != nullptr) SDL_DestroySemaphore(mWake);
        mMutex = nullptr;
        mWake = nullptr;
        // The context must not be current when it is destroyed; the device is closed only after
        // it.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(mContext);
        mContext = nullptr;
        alcCloseDevice(mDevice);
        mDevice = nullptr;
        mLoopback = false;
        return;
    }
    const ALCchar* name = alcGetString(mDevice, ALC_DEVICE_SPECIFIER);
    mDeviceName = name != nullptr ? name : "";
}

TAlSoundSystem::~TAlSoundSystem() {
    // Streams go first, while the context is still current: deleting sources and buffers needs it.
    for (auto& entry : mStreams) FreeStream(*entry.second);
    mStreams.clear();
    if (mContext != nullptr) {
        if (alcMakeContextCurrent(nullptr)) {
            alcDestroyContext(mContext);
            // The device is closed only when destroying the context left no error on it.
            if (alcGetError(mDevice) == ALC_NO_ERROR) alcCloseDevice(mDevice);
        }
        mContext = nullptr;
        mDevice = nullptr;
    }
    // The "audio" thread has ended before the system closes, so nobody waits on these.
    if (mMutex != nullptr) SDL_DestroyMutex(mMutex);
    if (mWake != nullptr) SDL_DestroySemaphore(mWake);
    mMutex = nullptr;
    mWake = nullptr;
}

// Takes the stream apart in the order OpenAL needs: source emptied and deleted, then the buffers,
// then the decoder. It also accepts a half-built stream from OpenStream. The caller holds the
// lock, or, in the destructor, no other thread is left.
void TAlSoundSystem::FreeStream(TAlStream& stream) {
    if (stream.source != 0 && alIsSource(stream.source)) {
        StopAndUnqueue(stream.source);
        alDeleteSources(1, &stream.source);
        CheckAlError();
    }
    stream.source = 0;
    stream.state = kStreamStopped;
    ALuint made[2];
    ALsizei count = 0;
    for (ALuint buffer : stream.buffers) {
        // Collects only the names that were really made: for buffers 0 and 7 the array holds 7 and
        // count is 1.
        if (buffer != 0) made[count++] = buffer;
    }
    if (count > 0) {
        alDeleteBuffers(count, made);
        CheckAlError();
    }
    stream.buffers[0] = stream.buffers[1] = 0;
    // Clearing the decoder also closes its file.
    ov_clear(&stream.decoder);
    stream.file = nullptr;
    // The info pointed into the decoder just cleared, so it must not be kept.
    stream.info = nullptr;
}

// Key 0 means no stream. The caller holds the lock and may use the pointer only while it does,
// since CloseStream frees the object.
TAlStream* TAlSoundSystem::FindStream(uint32_t key) {
    if (key == 0) return nullptr;
    auto it = mStreams.find(key);
    return it == mStreams.end() ? nullptr : it->second.get();
}

TAlStream* TAlSoundSystem::FindStreamBySource(uint32_t source) {
    // 0 has to be refused here: a stream whose source could not be made holds 0 and would match.
    if (source == 0) return nullptr;
    for (auto& entry : mStreams) {
        if (entry.second->source == source) return entry.second.get();
    }
    return nullptr;
}

// Asks OpenAL itself. This can differ from the stream's recorded state: a source whose queue ran
// dry reports stopped although its stream still counts as playing.
bool TAlSoundSystem::SourceReportsPlaying(ALuint source) {
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    CheckAlError();
    return state == AL_PLAYING;
}

// Answers the key for the other stream calls, or 0 on any failure. Nothing is decoded yet; that
// starts with PlayStream.
uint32_t TAlSoundSystem::OpenStream(const std::string& path) {
    if (mContext == nullptr) return 0;
    TLock lock(mMutex);
    // Through the file layer, which refuses a name that would leave the asset tree.
    const std::string resolved = ResolvePath(path);
    FILE* file = resolved.empty() ? nullptr : std::fopen(resolved.c_str(), "rb");
    if (file == nullptr) {
        LogPrintf(GetLog(), "ERROR: Could not find file named \"%s\"", path.c_str());
        return 0;
    }
    auto stream = std::make_unique<TAlStream>();
    if (ov_open(file, &stream->decoder, nullptr, 0) < 0) {
        LogPrintf(GetLog(), "Cannot open og file %s", path.c_str());
        // After a failed ov_open the file still belongs to the caller; after a successful one the
        // decoder closes it.
        std::fclose(file);
        return 0;
    }
    stream->file = file;
    stream->info = ov_info(&stream->decoder, -1);
    alGenBuffers(2, stream->buffers);
    CheckAlError();
    if (stream->info == nullptr || stream->buffers[0] == 0 || stream->buffers[1] == 0) {
        // A stream stored under key 0 could never be played or closed: free it here.
        if (stream->info == nullptr) {
            LogPrintf(GetLog(), "Cannot open og file %s", path.c_str());
        } else {
            LogPrintf(GetLog(), "Buffers Error");
        }
        FreeStream(*stream);
        return 0;
    }
    stream->format = stream->info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    // The first buffer's name serves as the key: it is not 0 and is unique while the buffer lives.
    // OpenAL may give the number out again after CloseStream, so a closed key must not be kept.
    const uint32_t key = stream->buffers[0];
    mStreams[key] = std::move(stream);
    return key;
}

// An unknown key or 0 is ignored. The lock keeps a refill pass from working on the stream while it
// is being freed.
void TAlSoundSystem::CloseStream(uint32_t key) {
    if (mContext == nullptr) return;
    TLock lock(mMutex);
    auto it = mStreams.find(key);
    if (key == 0 || it == mStreams.end()) return;
    FreeStream(*it->second);
    mStreams.erase(it);
}

// Decodes up to kDecodeBufferSize bytes from the current position and loads them into the buffer.
// It answers false only when nothing was decoded, so a short last piece still counts as a fill and
// the next call reports the end. The decode buffer is shared by all streams, so the caller must
// hold the lock.
bool TAlSoundSystem::FillStreamBuffer(TAlStream& stream, ALuint buffer) {
    int32_t size = 0;
    int32_t errors = 0;
    while (size < kDecodeBufferSize) {
        int section = 0;
        // One ov_read may return far less than asked, hence the loop: room for 10000 bytes could
        // be filled by reads of 4096, 4096 and 1808. The arguments 2 and 1 ask for signed 16-bit
        // samples, matching the AL formats.
        const long got = ov_read(&stream.decoder, mDecodeBuffer + size, kDecodeBufferSize - size,
                                 0 /* little-endian */, 2, 1, &section);
        if (got > 0) {
            size += static_cast<int32_t>(got);
            continue;
        }
        if (got == 0) break;
        LogPrintf(GetLog(), "Error streaming audio");
        // A decoder that keeps failing would otherwise hold the lock for ever; what was
        // decoded so far is played and the next fill meets the end.
        if (++errors >= kMaxDecodeErrors) break;
    }
    if (size == 0) return false;
    // OpenAL copies the data, so the decode buffer is free for the next fill at once.
    alBufferData(buffer, stream.format, mDecodeBuffer, size, static_cast<ALsizei>(stream.info->rate));
    CheckAlError();
    return true;
}

// Starts the stream from its beginning, also when it is already playing, and answers its source or
// 0. The source is created on the first play and reused afterwards, so the same id stays valid
// until the stream is closed.
uint32_t TAlSoundSystem::PlayStream(uint32_t key, bool loop, float gain) {
    if (mContext == nullptr) return 0;
    TLock lock(mMutex);
    TAlStream* stream = FindStream(key);
    if (stream == nullptr) return 0;
    ov_raw_seek(&stream->decoder, 0);
    if (stream->source != 0 && alIsSource(stream->source)) {
        // Takes both buffers off the queue; they could not be refilled below while still attached.
        StopAndUnqueue(stream->source);
    } else {
        ALuint source = 0;
        alGenSources(1, &source);
        if (CheckAlError() || source == 0) {
            stream->source = 0;
            stream->state = kStreamStopped;
            return 0;
        }
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        CheckAlError();
        stream->source = source;
    }
    const ALuint source = stream->source;
    if (!FillStreamBuffer(*stream, stream->buffers[0])) {
        // Nothing to play. The source stays with the stream for its next play.
        stream->state = kStreamStopped;
        return 0;
    }
    // A sound that fits into the first buffer leaves nothing for the second, so only one is
    // queued.
    const ALsizei queued = FillStreamBuffer(*stream, stream->buffers[1]) ? 2 : 1;
    stream->loop = loop;
    stream->gain = gain;
    // Set before the source starts; the lock keeps UpdateStreams from seeing this state with an
    // empty queue.
    stream->state = kStreamPlaying;
    alSourcef(source, AL_GAIN, gain);
    CheckAlError();
    alSourceQueueBuffers(source, queued, stream->buffers);
    CheckAlError();
    alSourcePlay(source);
    CheckAlError();
    return source;
}

// A stream's source is also emptied, so its next play starts with a clean queue, and it stays with
// the stream. A source that belongs to no stream is only stopped and keeps its buffers.
void TAlSoundSystem::StopSource(uint32_t source) {
    if (mContext == nullptr) return;
    TLock lock(mMutex);
    if (source == 0 || !alIsSource(source)) return;
    TAlStream* stream = FindStreamBySource(source);
    if (stream == nullptr) {
        alSourceStop(source);
        CheckAlError();
        return;
    }
    StopAndUnqueue(source);
    stream->state = kStreamStopped;
}

// A source outside the streams has no recorded state and is paused or played without a check. A
// paused stream is passed over by UpdateStreams until it is resumed.
void TAlSoundSystem::SetSourcePaused(uint32_t source, bool paused) {
    if (mContext == nullptr) return;
    TLock lock(mMutex);
    if (source == 0 || !alIsSource(source)) return;
    TAlStream* stream = FindStreamBySource(source);
    if (stream != nullptr) {
        // Only a playing stream pauses and only a paused one resumes: a stopped stream
        // still owns its source, and playing that would replay stale buffers.
        if (paused && stream->state != kStreamPlaying) return;
        if (!paused && stream->state != kStreamPaused) return;
        stream->state = paused ? kStreamPaused : kStreamPlaying;
    }
    if (paused) {
        alSourcePause(source);
    } else {
        alSourcePlay(source);
    }
    CheckAlError();
}

bool TAlSoundSystem::IsPlaying(uint32_t source) {
    if (mContext == nullptr) return false;
    TLock lock(mMutex);
    if (source == 0 || !alIsSource(source)) return false;
    // For a stream the recorded state decides, so a brief gap in its queue does not look like the
    // end of the sound.
    if (TAlStream* stream = FindStreamBySource(source)) return stream->state == kStreamPlaying;
    return SourceReportsPlaying(source);
}

bool TAlSoundSystem::IsPaused(uint32_t source) {
    if (mContext == nullptr) return false;
    TLock lock(mMutex);
    if (source == 0 || !alIsSource(source)) return false;
    if (TAlStream* stream = FindStreamBySource(source)) return stream->state == kStreamPaused;
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    CheckAlError();
    return state == AL_PAUSED;
}

void TAlSoundSystem::SetSourceGain(uint32_t source, float gain) {
    if (mContext == nullptr) return;
    TLock lock(mMutex);
    if (source == 0 || !alIsSource(source)) return;
    // UpdateStreams sends the stored gain on every pass, so a value set only on the source would
    // soon be overwritten.
    if (TAlStream* stream = FindStreamBySource(source)) stream->gain = gain;
    alSourcef(source, AL_GAIN, gain);
    CheckAlError();
}

// One refill pass over all streams. The answer tells the audio thread whether to go on: true until
// RequestStop, even without a device.
bool TAlSoundSystem::UpdateStreams() {
    if (mContext == nullptr) return !mStop.load();
    TLock lock(mMutex);
    for (auto& entry : mStreams) {
        TAlStream& stream = *entry.second;
        // Streams that are opened, stopped or paused have nothing queued to refill.
        if (stream.state != kStreamPlaying) continue;
        const ALuint source = stream.source;
        if (source == 0 || !alIsSource(source)) continue;
        alSourcef(source, AL_GAIN, stream.gain);
        CheckAlError();
        ALint processed = 0;
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        CheckAlError();
        for (ALint i = 0; i < processed; ++i) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(source, 1, &buffer);
            // No valid buffer came back, so there is nothing to refill; the next pass tries again.
            if (CheckAlError()) break;
            if (FillStreamBuffer(stream, buffer)) {
                alSourceQueueBuffers(source, 1, &buffer);
                CheckAlError();
                continue;
            }
            if (stream.loop) {
                // At the end of a looping sound the same buffer is filled from the start and
                // queued behind what still plays, so the loop has no gap.
                ov_raw_seek(&stream.decoder, 0);
                FillStreamBuffer(stream, buffer);
                alSourceQueueBuffers(source, 1, &buffer);
                CheckAlError();
                continue;
            }
            // The end without looping: what is still queued plays out.
            if (SourceReportsPlaying(source)) continue;
            StopAndUnqueue(source);
            stream.state = kStreamStopped;
            break;
        }
        // The stream should be playing but the source has stopped: either the refill came too late
        // or the sound is over. The queue length tells which.
        if (stream.state == kStreamPlaying && !SourceReportsPlaying(source)) {
            ALint queued = 0;
            alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
            CheckAlError();
            if (queued > 0) {
                // The queue ran dry before this refill.
                alSourcePlay(source);
                CheckAlError();
            } else {
                // The mixer can count the last buffer processed a moment before it calls
                // the source stopped, so the end of a sound may have let every buffer go:
                // with nothing left to play the sound has ended, or it would count as
                // playing for ever.
                StopAndUnqueue(source);
                stream.state = kStreamStopped;
            }
        }
    }
    mPassCount.fetch_add(1);
    return !mStop.load();
}

// Taking the lock waits for a running pass to finish. The flag is set before the post, so the
// woken thread sees it at the end of its next pass; the other way round it could go back to sleep
// for a full interval.
void TAlSoundSystem::RequestStop() {
    if (mMutex != nullptr) {
        TLock lock(mMutex);
        mStop.store(true);
    } else {
        mStop.store(true);
    }
    if (mWake != nullptr) SDL_SemPost(mWake);
}

void TAlSoundSystem::WaitBetweenPasses() {
    if (mWake == nullptr) {
        SDL_Delay(mRefillIntervalMs.load());
        return;
    }
    // Returns early when RequestStop posts. A post made before the wait begins is counted and not
    // lost.
    SDL_SemWaitTimeout(mWake, mRefillIntervalMs.load());
}

// Answers -1 when there is no device or no such stream, otherwise the stream's recorded state.
int32_t TAlSoundSystem::GetStreamState(uint32_t key) {
    if (mContext == nullptr) return -1;
    TLock lock(mMutex);
    TAlStream* stream = FindStream(key);
    return stream == nullptr ? -1 : stream->state;
}

uint32_t TAlSoundSystem::GetStreamSource(uint32_t key) {
    if (mContext == nullptr) return 0;
    TLock lock(mMutex);
    TAlStream* stream = FindStream(key);
    return stream == nullptr ? 0 : stream->source;
}

float TAlSoundSystem::GetStreamGain(uint32_t key) {
    if (mContext == nullptr) return 0.0f;
    TLock lock(mMutex);
    TAlStream* stream = FindStream(key);
    return stream == nullptr ? 0.0f : stream->gain;
}

bool TAlSoundSystem::GetStreamLoop(uint32_t key) {
    if (mContext == nullptr) return false;
    TLock lock(mMutex);
    TAlStream* stream = FindStream(key);
    return stream != nullptr && stream->loop;
}

// Counts open streams, whether they play or not.
size_t TAlSoundSystem::GetStreamCount() {
    if (mContext == nullptr) return 0;
    TLock lock(mMutex);
    return mStreams.size();
}

// Works only in Loopback mode, where sound advances only as far as this is called to mix it. A
// frame is one sample for each of two channels: 100 frames need room for 200 values in out.
bool TAlSoundSystem::RenderSamples(int16_t* out, int32_t frames) {
    if (!mLoopback || mContext == nullptr || frames <= 0) return false;
    // Looked up once and kept for all later calls.
    static auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(mDevice, "alcRenderSamplesSOFT"));
    if (render == nullptr) return false;
    TLock lock(mMutex);
    render(mDevice, out, frames);
    return true;
}

// Creates the system with a real device on first use, so merely asking for it may open the sound
// device.
TAlSoundSystem* GetAlSoundSystem() {
    if (gAlSoundSystem == nullptr) gAlSoundSystem = new TAlSoundSystem(TAlDeviceMode::Default);
    return gAlSoundSystem;
}

// The mode counts only if no system exists yet. For Loopback or None this has to run before the
// first GetAlSoundSystem.
TAlSoundSystem* CreateAlSoundSystem(TAlDeviceMode mode) {
    if (gAlSoundSystem == nullptr) gAlSoundSystem = new TAlSoundSystem(mode);
    return gAlSoundSystem;
}

// Unlike GetAlSoundSystem this never creates one; the answer may be null.
TAlSoundSystem* FindAlSoundSystem() { return gAlSoundSystem; }

bool AlSoundSystemExists() { return gAlSoundSystem != nullptr; }

// The audio thread works on the bare pointer, so it must have been stopped and joined before this.
void DestroyAlSoundSystem() {
    delete gAlSoundSystem;
    gAlSoundSystem = nullptr;
}

// Body of the audio thread; data is the system, which it uses but does not own. The refill runs
// before the wait, so the last pass is not followed by another sleep.
int SoundThreadProc(void* data) {
    auto* system = static_cast<TAlSoundSystem*>(data);
    if (system == nullptr) return 0;
    while (system->UpdateStreams()) system->WaitBetweenPasses();
    return 0;
}
