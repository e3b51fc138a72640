#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vexo {

/// The limits the suite's record initialisers apply, and the saturating sums of its byte totals.
struct VexoSuiteLimits {
    /// `value` within [low, high]; not a number gives `low`.
    static double clamp(double value, double low, double high) {
        return std::isnan(value) ? low : std::clamp(value, low, high);
    }
    /// `value` raised to at least `low`; not a number gives `low`.
    static double atLeast(double value, double low) { return std::isnan(value) ? low : std::max(value, low); }
    /// a + b, held at the 64-bit limits instead of overflowing.
    static std::int64_t sum(std::int64_t a, std::int64_t b) {
        std::int64_t out = 0;
        if (!__builtin_add_overflow(a, b, &out)) return out;
        return b > 0 ? INT64_MAX : INT64_MIN;
    }
    /// count × unit as a signed 64-bit byte count, held at its maximum instead of overflowing.
    static std::int64_t product(std::uint64_t count, std::uint64_t unit) {
        std::uint64_t out = 0;
        if (__builtin_mul_overflow(count, unit, &out) || out > static_cast<std::uint64_t>(INT64_MAX)) return INT64_MAX;
        return static_cast<std::int64_t>(out);
    }
};

}  // namespace vexo
