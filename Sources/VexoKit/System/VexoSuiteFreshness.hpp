#pragma once

#include "VexoKit/Utilities/Date.hpp"

namespace vexo {

/// The age test shared by suite commands and live records.
struct VexoSuiteFreshness {
    /// The distance without sign between `timestamp` and `now` is at most `maxAgeSeconds`, so a
    /// timestamp ahead of `now` (another sender's clock) counts like one behind it. A limit that
    /// is not a number accepts nothing.
    static bool isWithinAge(Date timestamp, Date now, double maxAgeSeconds);
};

}  // namespace vexo
