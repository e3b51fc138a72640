/*
 * Formats overview figures in the C locale, giving the missing marker for absent or non-finite
 * values, and adds byte counts without overflowing.
 */
#include "VexoKesraApp/Studio/Overview/OverviewFormat.hpp"

#include <cmath>
#include <limits>

#include "VexoKit/Utilities/CLocaleFormat.hpp"

namespace vexo {

std::string OverviewFormat::whole(double value) {
    return std::isfinite(value) ? CLocaleFormat::roundedInteger(value) : missing;
}

std::string OverviewFormat::fixed(double value, int decimals) {
    return std::isfinite(value) ? CLocaleFormat::fixed(value, decimals) : missing;
}

std::string OverviewFormat::watts(std::optional<double> value) {
    if (!value || !std::isfinite(*value)) return missing;
    return CLocaleFormat::fixed(*value, 1) + " W";
}

std::int64_t OverviewFormat::saturatingSum(std::initializer_list<std::int64_t> parts) {
    constexpr std::int64_t top = std::numeric_limits<std::int64_t>::max();
    std::int64_t sum = 0;
    for (const std::int64_t part : parts) {
        if (part <= 0) continue;
        // Comparing with top - sum avoids computing an overflowing sum: {top - 5, 10} gives top -
        // 5, then 10 > 5, so top; {-3, 4} gives 4.
        sum = part > top - sum ? top : sum + part;
    }
    return sum;
}

}  // namespace vexo
