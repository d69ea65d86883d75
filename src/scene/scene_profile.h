#pragma once
// The hidden-object profile the scene engine was written for: play-time counters and the
// options behind hints, help lines and sparkles. It is a host hook: this game's player
// profile is a plain TUserInfo, never one of these, so GetHopaUserInfo answers null and
// every caller takes its path for a missing profile (no played-time text, no sparkles,
// hint effects never due).

#include <cstdint>
#include <string>

#include "gfx/cadr_image2.h"

class THopaBaseUserInfo {
public:
    virtual ~THopaBaseUserInfo() = default;

    // The second counter when bit 0 of the options is set, else the first.
    std::u16string GetPlayedTimeText() const;

    uint8_t options = 0;
    TTimeCounter playTime[2];
    // The help-text line may show.
    bool helpTextOn = false;
    // Objects that lead somewhere show their hint field.
    bool hintEffectOn = false;
    // Whole seconds between sparkles; 0 switches them off.
    int32_t hintPeriod = 0;
    // Ghost objects may be hinted ("ShowGhostsHint").
    bool showGhostsHint = false;

    // A key and value that an object's state list records for the player.
    virtual void SetValue(const std::string&, const std::string&) {}
};

// The installed scene profile (the engine context's slot), else null.
THopaBaseUserInfo* GetHopaUserInfo();

// "H hours, M minutes, S secundes" with the terminology's words for "hours", "minutes"
// and "secundes"; hours do not wrap at a day.
std::u16string FormatTimeInterval(const TTimeCounter& counter);
