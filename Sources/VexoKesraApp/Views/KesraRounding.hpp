#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vexo {

/// Whole numbers from readings. Every conversion of a floating-point reading to an integer in the
/// live views goes through here, so a value that is not a finite number (or lies beyond the 64-bit
/// range) gives no integer instead of undefined behaviour.
struct KesraRounding {
    /// The nearest integer, halves away from zero (2.5 → 3, −2.5 → −3).
    static std::optional<std::int64_t> halfAwayFromZero(double value);
    /// The integer part, towards zero (999.9 → 999).
    static std::optional<std::int64_t> truncated(double value);
    /// The smallest integer not below the value.
    static std::optional<std::int64_t> ceiling(double value);
    /// `halfAwayFromZero` limited to the range of `int` (pixels, sizes); `fallback` without an integer.
    static int roundedInt(double value, int fallback = 0);
    /// `ceiling` limited to the range of `int`; `fallback` without an integer.
    static int ceilingInt(double value, int fallback = 0);
    /// `halfAwayFromZero` as decimal digits, or `missing` when there is no integer.
    static std::string text(double value, std::string_view missing = "--");
};

}  // namespace vexo
