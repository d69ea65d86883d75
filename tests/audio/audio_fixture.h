#pragma once
// A sandbox with the sound system on OpenAL's loopback device: nothing is mixed until a
// test renders, so every pass of the refill and every frame of a play list happens at a
// moment the test chooses. Log lines are captured.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/al_sound_system.h"
#include "audio/sound_manager.h"
#include "ogg_fixture.h"
#include "support/sandbox.h"

namespace audiotest {

inline std::vector<std::string>& CapturedLines() {
    static std::vector<std::string> lines;
    return lines;
}

inline void CaptureLog(void*, int, SDL_LogPriority, const char* message) {
    CapturedLines().emplace_back(message);
}

class AudioTest : public testsupport::SandboxTest {
protected:
    // The device the system is made with; the loopback one unless a test says otherwise.
    virtual TAlDeviceMode Mode() const { return TAlDeviceMode::Loopback; }

    void SetUp() override {
        testsupport::SandboxTest::SetUp();
        SDL_LogGetOutputFunction(&mOldOut, &mOldData);
        SDL_LogSetOutputFunction(CaptureLog, nullptr);
        CapturedLines().clear();
        if (Mode() == TAlDeviceMode::Loopback) {
            mSystem = CreateAlSoundSystem(TAlDeviceMode::Loopback);
            if (!mSystem->HasContext()) GTEST_SKIP() << "OpenAL has no loopback device here";
        }
    }

    void TearDown() override {
        if (SoundManagerExists()) DestroySoundManager();
        DestroyAlSoundSystem();
        SDL_LogSetOutputFunction(mOldOut, mOldData);
        testsupport::SandboxTest::TearDown();
    }

    TAlSoundSystem& System() { return *mSystem; }

    // Writes "assets/<name>.ogg" with a tone of that length.
    void WriteTone(const std::string& name, double seconds, int channels = 1, long rate = 22050) {
        const std::string data = EncodeOggTone(channels, rate, seconds);
        ASSERT_FALSE(data.empty());
        Box().WriteFile("assets/" + name + ".ogg", data);
    }

    // Mixes that many seconds and answers the loudest sample.
    int32_t Render(double seconds) {
        const int32_t frames = static_cast<int32_t>(seconds * TAlSoundSystem::kLoopbackRate);
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        EXPECT_TRUE(mSystem->RenderSamples(out.data(), frames));
        return Peak(out);
    }

    // Mixes that many seconds and answers the quietest of its 10 ms stretches, so that any
    // gap in the sound shows as 0.
    int32_t RenderQuietest(double seconds) {
        const int32_t frames = static_cast<int32_t>(seconds * TAlSoundSystem::kLoopbackRate);
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        EXPECT_TRUE(mSystem->RenderSamples(out.data(), frames));
        const size_t window = TAlSoundSystem::kLoopbackRate / 100 * 2;
        int32_t quietest = INT32_MAX;
        for (size_t start = 0; start + window <= out.size(); start += window) {
            std::vector<int16_t> part(out.begin() + static_cast<long>(start),
                                      out.begin() + static_cast<long>(start + window));
            quietest = std::min(quietest, Peak(part));
        }
        return quietest;
    }

    // Waits until the "audio" thread has completed `passes` more refill passes. The bound
    // is there only so that a hung thread fails the test instead of stalling the suite.
    static bool WaitForPasses(TAlSoundSystem& system, uint64_t passes) {
        const uint64_t target = system.GetPassCount() + passes;
        for (int waited = 0; waited < 30000; ++waited) {
            if (system.GetPassCount() >= target) return true;
            SDL_Delay(1);
        }
        return false;
    }

    bool Logged(const std::string& line) const {
        const auto& lines = CapturedLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    int CountLogged(const std::string& line) const {
        const auto& lines = CapturedLines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    TAlSoundSystem* mSystem = nullptr;

private:
    SDL_LogOutputFunction mOldOut = nullptr;
    void* mOldData = nullptr;
};

// Parses an XML text whose root holds the sound elements.
class TXmlText {
public:
    explicit TXmlText(const std::string& text) { mDocument.Parse(text.c_str()); }
    const TiXmlElement* Root() const { return mDocument.RootElement(); }
    const TiXmlElement* First() const { return Root() != nullptr ? Root()->FirstChildElement() : nullptr; }

private:
    TiXmlDocument mDocument;
};

// A sound is audible when a tone plays at the test amplitude.
constexpr int32_t kAudible = 1000;
// The mixer dithers its output: silence is a sample value or two, not exactly 0.
constexpr int32_t kSilent = 64;

}  // namespace audiotest
