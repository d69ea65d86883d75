/*
 * Holds the finished-level star conditions in one registry that owns them, and tests each against
 * the level's counters. InitStarRegistry must run before FindStar can return anything. Callers
 * then ask the star found for its result and its text through the base class. Count stars share
 * one limit test, while time stars share one percentage test and put the level's time limit into
 * their text.
 */
#include "game/mosaic_star.h"

#include <algorithm>
#include <vector>

#include "data/string_utils.h"
#include "data/terminology.h"

namespace {

std::vector<std::unique_ptr<TMosaicStar>>& Registry() {
    static std::vector<std::unique_ptr<TMosaicStar>> registry;
    return registry;
}

// The limit 0 demands an exact 0, so a count of -1 fails there but would pass with a limit of 1.
bool WithinLimit(int32_t count, int32_t limit) { return limit == 0 ? count == 0 : count <= limit; }

}  // namespace

std::u16string TMosaicStarKeyed::GetText(const TLevelStats&) const { return GetTerminology()->GetTextW(mTextKey); }

bool TMosaicStarHints::IsEarned(const TLevelStats& stats) const { return WithinLimit(stats.hintsUsed, mLimit); }

bool TMosaicStarErrors::IsEarned(const TLevelStats& stats) const { return WithinLimit(stats.errors, mLimit); }

bool TMosaicStar90Time::IsEarned(const TLevelStats& stats) const {
    // 45 s of a 50 s limit gives 90, which a 90 percent star still accepts and an 85 percent star
    // refuses.
    const float used = stats.elapsed * 100.0f / stats.timeLimit;
    // A quotient without a value (0 / 0) compares false.
    return static_cast<float>(limitPercent) >= used;
}

std::string FormatClockText(float seconds) {
    const int32_t whole = static_cast<int32_t>(seconds);
    // 3725 s leaves 5 seconds and 62 - 1 * 60 = 2 minutes, shown as "2 : 05" with the full hour
    // dropped.
    const int32_t secs = std::max(0, whole % 60);
    const int32_t minutes = std::max(0, whole / 60 - (whole / 3600) * 60);
    return FormatString(secs < 10 ? "%d : 0%d" : "%d : %d", minutes, secs);
}

std::u16string TMosaicStar90Time::GetText(const TLevelStats& stats) const {
    std::string text = WideToMultiByte(GetTerminology()->GetTextW("star_time"));
    const std::string time = FormatClockText(stats.timeLimit);
    // The search resumes after the inserted text, so the loop moves forward with each replacement
    // and does not scan its own output.
    for (size_t at = text.find("$$"); at != std::string::npos; at = text.find("$$", at + time.size())) {
        text.replace(at, 2, time);
    }
    return WidenBytes(text);
}

void InitStarRegistry() {
    std::vector<std::unique_ptr<TMosaicStar>>& registry = Registry();
    // Clearing deletes the old stars, so pointers obtained earlier from FindStar are dangling
    // after this call.
    registry.clear();
    registry.push_back(std::make_unique<TMosaicStarCompleteLevel>("complete"));
    struct TCountStar {
        const char* name;
        const char* textKey;
        int32_t limit;
        bool errors;
    };
    static constexpr TCountStar kCountStars[] = {
        {"0hint", "star_0hint", 0, false},   {"1hint", "star_1hint", 1, false},   {"2hint", "star_2hint", 2, false},
        {"3hint", "star_3hint", 2, false},   {"4hint", "star_4hint", 3, false},   {"5hint", "star_5hint", 4, false},
        {"6hint", "star_6hint", 5, false},   {"0error", "star_0error", 0, true},  {"1error", "star_1error", 1, true},
        {"2error", "star_2error", 2, true},  {"3error", "star_3error", 3, true},  {"4error", "star_4error", 4, true},
        {"5error", "star_4error", 4, true},
    };
    for (const TCountStar& star : kCountStars) {
        if (star.errors) {
            registry.push_back(std::make_unique<TMosaicStarErrors>(star.name, star.textKey, star.limit));
        } else {
            registry.push_back(std::make_unique<TMosaicStarHints>(star.name, star.textKey, star.limit));
        }
    }
    registry.push_back(std::make_unique<TMosaicStar75Time>("75time"));
    registry.push_back(std::make_unique<TMosaicStar80Time>("80time"));
    registry.push_back(std::make_unique<TMosaicStar85Time>("85time"));
    registry.push_back(std::make_unique<TMosaicStar90Time>("90time"));
}

// The registry keeps ownership of the star returned; callers must not delete it. The scan is
// linear and stops at the first match.
TMosaicStar* FindStar(const std::string& name) {
    for (const std::unique_ptr<TMosaicStar>& star : Registry()) {
        if (star->GetName() == name) return star.get();
    }
    return nullptr;
}

size_t StarCount() { return Registry().size(); }

void FreeStarRegistry() { Registry().clear(); }
