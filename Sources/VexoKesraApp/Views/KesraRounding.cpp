/*
 * Converts doubles to whole numbers without undefined behaviour. Each public rounding applies the
 * matching standard rounding function and hands the result to `whole`, which turns non-finite or
 * out-of-range values into no integer. The int forms then clamp that integer to int's range or
 * return the caller's fallback, and `text` prints it or the placeholder.
 */
#include "VexoKesraApp/Views/KesraRounding.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vexo {

namespace {

// Only ever called here with the result of round, trunc or ceil, so the final cast drops no
// fraction.
std::optional<std::int64_t> whole(double integral) {
    // 2^63 is exactly representable; every double below it (and at or above −2^63) fits.
    if (!std::isfinite(integral) || integral < -9223372036854775808.0 || integral >= 9223372036854775808.0) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(integral);
}

}  // namespace

std::optional<std::int64_t> KesraRounding::halfAwayFromZero(double value) { return whole(std::round(value)); }

std::optional<std::int64_t> KesraRounding::truncated(double value) { return whole(std::trunc(value)); }

std::optional<std::int64_t> KesraRounding::ceiling(double value) { return whole(std::ceil(value)); }

namespace {

// An out-of-range integer saturates rather than wraps: 3e9 becomes 2147483647. A missing one, from
// NaN or infinity, gives `fallback`.
int limited(std::optional<std::int64_t> value, int fallback) {
    if (!value) return fallback;
    return static_cast<int>(std::clamp<std::int64_t>(*value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

int KesraRounding::roundedInt(double value, int fallback) { return limited(halfAwayFromZero(value), fallback); }

int KesraRounding::ceilingInt(double value, int fallback) { return limited(ceiling(value), fallback); }

std::string KesraRounding::text(double value, std::string_view missing) {
    const auto rounded = halfAwayFromZero(value);
    return rounded ? std::to_string(*rounded) : std::string(missing);
}

}  // namespace vexo
