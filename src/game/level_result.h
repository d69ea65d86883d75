#pragma once
// The two records a finished level leaves: the counters the star tests read (TLevelStats)
// and the outcome the board hands to the level-complete window (TLevelResult), which takes
// its own copy of it.

#include <cstdint>
#include <string>

struct TLevelStats {
    int32_t hintsUsed = 0;
    // Wrong colours the picture counted; nothing raises it, so it stays 0.
    int32_t errors = 0;
    // Seconds the level was played, filled in when it is finished.
    float elapsed = 0.0f;
    // Seconds; 0 for an untimed level (every level of this game).
    float timeLimit = 0.0f;
};

struct TLevelResult {
    uint8_t completed = 0;
    // After clamping.
    int32_t score = 0;
    int32_t elapsedSeconds = 0;
    int32_t reserved = 0;
    // The level's "laytype".
    int32_t gameType = 0;
    int32_t starsEarned = 0;
    // The score beats the level's best score in the profile.
    uint8_t newBest = 0;
    // The picture file name without extension.
    std::string levelKey;
    // Which set of images the level-complete window shows.
    int32_t previewType = 0;
};
