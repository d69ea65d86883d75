#pragma once
// Shared by the tests of the game's description lists (stages, tilesets, rewards): the log
// lines a test produces, and the lists emptied again when the test ends.

#include <SDL.h>

#include <string>
#include <vector>

#include "game/reward.h"
#include "game/stages.h"
#include "game/tile_set.h"
#include "game/user_info.h"

namespace gamedatatest {

// Collects every log line from its construction to its destruction.
class LogCapture {
public:
    LogCapture() {
        SDL_LogGetOutputFunction(&mOldOut, &mOldData);
        SDL_LogSetOutputFunction(Capture, this);
    }
    ~LogCapture() { SDL_LogSetOutputFunction(mOldOut, mOldData); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Logged(const std::string& part) const {
        for (const std::string& line : mLines) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }
    void Clear() { mLines.clear(); }
    const std::vector<std::string>& Lines() const { return mLines; }

private:
    static void Capture(void* self, int, SDL_LogPriority, const char* message) {
        static_cast<LogCapture*>(self)->mLines.emplace_back(message);
    }

    SDL_LogOutputFunction mOldOut = nullptr;
    void* mOldData = nullptr;
    std::vector<std::string> mLines;
};

// Leaves no list, no reached reward and no stage-count slot behind.
inline void FreeGameData() {
    FreeRewards();
    FreeTileSets();
    FreeStages();
    GetRewardStats() = TRewardConnector();
    SetStageLevelCountsSource(nullptr);
}

}  // namespace gamedatatest
