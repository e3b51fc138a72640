#pragma once

#include <cmath>

namespace vexo {

/// Lengths handed to a view (sizes, widths, paddings) as drawn: a length that is not a finite
/// positive number draws as 0, never as a cast of NaN or infinity.
struct ViewLength {
    static double finite(double length) { return std::isfinite(length) && length > 0 ? length : 0; }
    /// The length rounded to whole pixels (0 for a length that is not finite and positive; at most 1e6).
    static int wholePixels(double length) {
        const double value = finite(length);
        return static_cast<int>(std::lround(value < 1e6 ? value : 1e6));
    }
    /// The length rounded up to whole pixels, for a size hint.
    static int ceilPixels(double length) {
        const double value = finite(length);
        return static_cast<int>(std::ceil(value < 1e6 ? value : 1e6));
    }
};

}  // namespace vexo
