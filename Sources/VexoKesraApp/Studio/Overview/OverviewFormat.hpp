#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vexo {

/// Number texts of the overview's cards: the C locale whatever the process's locale, whole
/// numbers rounded half away from zero, and "--" in place of a figure that is not a number.
struct OverviewFormat {
    static constexpr const char* missing = "--";

    /// Rounded to a whole number; "--" when not finite.
    static std::string whole(double value);
    /// `decimals` digits after the point; "--" when not finite.
    static std::string fixed(double value, int decimals);
    /// `fixed(value, 1)` followed by " W", or "--" when absent.
    static std::string watts(std::optional<double> value);
    /// a + b, held at the largest signed 64-bit value instead of overflowing (negative parts count as 0).
    static std::int64_t saturatingSum(std::initializer_list<std::int64_t> parts);
};

}  // namespace vexo
