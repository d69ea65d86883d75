#pragma once
// Stars: named conditions on the counters of a finished level. Each level lists, per
// difficulty preset, the names of the stars it offers; the board counts the earned ones
// and the level-complete window shows each with its text. The stars are fixed objects in
// a registry filled once at start-up and looked up by exact name.
//
// Tests compare signed 32-bit counters. A time star is earned when its percentage is at
// least elapsed x 100 / time limit, computed in single precision; with no time limit the
// quotient is infinite or undefined and the star is never earned.

#include <cstdint>
#include <memory>
#include <string>

#include "game/level_result.h"

class TMosaicStar {
public:
    explicit TMosaicStar(std::string name) : mName(std::move(name)) {}
    virtual ~TMosaicStar() = default;
    TMosaicStar(const TMosaicStar&) = delete;
    TMosaicStar& operator=(const TMosaicStar&) = delete;

    virtual bool IsEarned(const TLevelStats&) const { return false; }
    // The level's statistics give the time stars their time limit.
    virtual std::u16string GetText(const TLevelStats&) const { return {}; }

    const std::string& GetName() const { return mName; }

private:
    std::string mName;
};

// A star whose text is the terminology text of one key.
class TMosaicStarKeyed : public TMosaicStar {
public:
    TMosaicStarKeyed(std::string name, std::string textKey) : TMosaicStar(std::move(name)), mTextKey(std::move(textKey)) {}
    std::u16string GetText(const TLevelStats&) const override;
    const std::string& GetTextKey() const { return mTextKey; }

private:
    std::string mTextKey;
};

class TMosaicStarCompleteLevel : public TMosaicStarKeyed {
public:
    explicit TMosaicStarCompleteLevel(std::string name) : TMosaicStarKeyed(std::move(name), "star_completelevel") {}
    bool IsEarned(const TLevelStats&) const override { return true; }
};

// Earned with at most `limit` hints (exactly none for the limit 0).
class TMosaicStarHints : public TMosaicStarKeyed {
public:
    TMosaicStarHints(std::string name, std::string textKey, int32_t limit)
        : TMosaicStarKeyed(std::move(name), std::move(textKey)), mLimit(limit) {}
    bool IsEarned(const TLevelStats& stats) const override;

private:
    int32_t mLimit;
};

// Earned with at most `limit` errors (exactly none for the limit 0).
class TMosaicStarErrors : public TMosaicStarKeyed {
public:
    TMosaicStarErrors(std::string name, std::string textKey, int32_t limit)
        : TMosaicStarKeyed(std::move(name), std::move(textKey)), mLimit(limit) {}
    bool IsEarned(const TLevelStats& stats) const override;

private:
    int32_t mLimit;
};

// The registry's hint and error stars ("0hint" .. "6hint", "0error" .. "5error") are
// these two classes with the limits and texts of one table; "3hint" repeats the test of
// "2hint" and "5error" is a second "4error" (levels name them, so they stay).

// Earned when the level took at most limitPercent of its time limit. The text is that of
// "star_time" with every "$$" replaced by the limit as minutes and seconds.
class TMosaicStar90Time : public TMosaicStar {
public:
    explicit TMosaicStar90Time(std::string name, int32_t percent = 90)
        : TMosaicStar(std::move(name)), limitPercent(percent) {}
    bool IsEarned(const TLevelStats& stats) const override;
    std::u16string GetText(const TLevelStats& stats) const override;

    int32_t limitPercent;
};

class TMosaicStar75Time : public TMosaicStar90Time {
public:
    explicit TMosaicStar75Time(std::string name) : TMosaicStar90Time(std::move(name), 75) {}
};
class TMosaicStar80Time : public TMosaicStar90Time {
public:
    explicit TMosaicStar80Time(std::string name) : TMosaicStar90Time(std::move(name), 80) {}
};
class TMosaicStar85Time : public TMosaicStar90Time {
public:
    explicit TMosaicStar85Time(std::string name) : TMosaicStar90Time(std::move(name), 85) {}
};

// Seconds as the time stars and the board's timer show them: "%d : 0%d" (minutes,
// seconds) below ten seconds, else "%d : %d", of the value truncated to whole seconds;
// minutes are those of the hour, and a negative part shows as 0.
std::string FormatClockText(float seconds);

// Fills the registry with one star per name, in its fixed order; a second call first
// empties it.
void InitStarRegistry();
// The first star whose name equals the text exactly (case matters), or null.
TMosaicStar* FindStar(const std::string& name);
size_t StarCount();
// Every star deleted (shutdown).
void FreeStarRegistry();
