#pragma once
// Number conversions that stay defined whatever a file holds: a value read from data may
// be NaN, infinite or far outside the 32-bit range, and a plain conversion of such a
// value (or a sum of two large ones) is undefined.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// The integer part of the value, saturated at the ends of the 32-bit range; NaN gives 0.
inline int32_t TruncToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// The value clamped into the 32-bit range.
inline int32_t ClampToInt32(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// Positions and offsets read from descriptions are kept within this distance of the
// origin: far beyond any screen, and far enough from the ends of the 32-bit range that
// sums of a few of them, or of them and a screen position, cannot overflow.
inline constexpr int32_t kMaxCoordinate = 1 << 20;

inline int32_t ClampCoordinate(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, -kMaxCoordinate, kMaxCoordinate));
}

// A float position as a whole coordinate: toward zero, kept within the range (NaN gives 0).
inline int32_t CoordinateOf(float value) { return ClampCoordinate(TruncToInt32(value)); }
