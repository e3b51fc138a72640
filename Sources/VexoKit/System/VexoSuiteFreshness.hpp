#pragma once

#include <cstdint>

#include "VexoKit/Utilities/Date.hpp"

namespace vexo {

/// The age and sender tests shared by suite commands and live records.
struct VexoSuiteFreshness {
    /// The distance without sign between `timestamp` and `now` is at most `maxAgeSeconds`, so a
    /// timestamp ahead of `now` (another sender's clock) counts like one behind it. A limit that
    /// is not a number accepts nothing.
    static bool isWithinAge(Date timestamp, Date now, double maxAgeSeconds);
    /// The identifier is above 0 and names a live process: the null signal reaches it, or is
    /// refused only for lack of permission (a process of another user).
    static bool isPIDAlive(std::int32_t pid);
    /// The freshness rule of every live record: within the age limit, and its sender alive.
    static bool isFresh(Date timestamp, std::int32_t senderPID, Date now, double maxAgeSeconds);
};

}  // namespace vexo
