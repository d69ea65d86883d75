/*
 * Turns a play-time counter into text by cutting its value to whole seconds, splitting those into
 * hours, minutes and seconds, and joining the numbers with terminology words.
 */
#include "scene/scene_profile.h"

#include <cmath>

#include "data/string_utils.h"
#include "data/terminology.h"
#include "scene/engine_context.h"

namespace {
std::u16string Number(int32_t value) { return WidenBytes(FormatString("%d", value)); }

int32_t WholeSeconds(float seconds) {
    // Casting NaN or an out-of-range float to int32_t is undefined, so both are caught first;
    // 2147483520 is the largest float below 2^31.
    if (std::isnan(seconds)) return 0;
    if (seconds >= 2147483520.0f) return 2147483520;
    if (seconds <= -2147483520.0f) return -2147483520;
    return static_cast<int32_t>(seconds);
}
}  // namespace

std::u16string THopaBaseUserInfo::GetPlayedTimeText() const {
    return FormatTimeInterval(playTime[(options & 1) != 0 ? 1 : 0]);
}

THopaBaseUserInfo* GetHopaUserInfo() { return GetEngineContext().sceneProfile; }

std::u16string FormatTimeInterval(const TTimeCounter& counter) {
    const int32_t s = WholeSeconds(counter.GetValue());
    const int32_t hours = s / 3600;
    // 3725 seconds give 1 hour, 62 - 60 = 2 minutes and 5 seconds.
    const int32_t minutes = s / 60 - hours * 60;
    const int32_t seconds = s % 60;
    const TTerminology* terms = GetTerminology();
    const std::u16string blank = u" ";
    const std::u16string joint = IsJapanese() ? blank : u", ";
    return Number(hours) + blank + terms->GetTextW("hours") + joint + Number(minutes) + blank +
           terms->GetTextW("minutes") + joint + Number(seconds) + blank + terms->GetTextW("secundes");
}
