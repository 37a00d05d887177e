#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

// Whole-number conversions of the raid's single-precision formulas: a value out of range saturates and NaN gives
// 0, where a plain cast would be undefined.
struct RaidMath {
    static int64_t Saturate(double v) {
        if (std::isnan(v)) return 0;
        if (v >= 9.2e18) return std::numeric_limits<int64_t>::max();
        if (v <= -9.2e18) return std::numeric_limits<int64_t>::min();
        return static_cast<int64_t>(v);
    }
    static int64_t Floor(float v) { return Saturate(std::floor(static_cast<double>(v))); }
    // The value as the bus's int, for the damage numbers shown.
    static int32_t ToInt(int64_t v) {
        if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
        if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
        return static_cast<int32_t>(v);
    }
};

}  // namespace game
