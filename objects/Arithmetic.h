// Conversions and sums on game values that stay defined whatever the values: screen positions
// from float positions, and hit-point changes.
#pragma once

#include <cstdint>
#include <limits>

// A float position as a whole screen position, truncated toward zero like a plain cast. Beyond
// int's range it is held at the nearer end, and NaN goes to the far left, off the screen.
inline int ScreenPosition(float value) {
    constexpr float kLimit = 2147483648.0f; // 2^31, exact as a float
    if (!(value > -kLimit)) {
        return std::numeric_limits<int>::min();
    }
    if (value >= kLimit) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

// hp - amount, held at the ends of the 32-bit range instead of wrapping.
inline std::int32_t SubtractHitPoints(std::int32_t hp, std::int32_t amount) {
    const std::int64_t result = static_cast<std::int64_t>(hp) - amount;
    if (result < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (result > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(result);
}
