#pragma once

// The steady clock the readers' tests hand their readers: a fixed start and instants after it.

#include <chrono>

namespace vexo::testing {

/// Where the readers' tests start: a thousand hours after boot.
inline const std::chrono::steady_clock::time_point kReaderStart{std::chrono::hours(1000)};

/// `seconds` (with fraction) after the start.
inline std::chrono::steady_clock::time_point readerSeconds(double seconds) {
    return kReaderStart +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

/// `milliseconds` after the start.
inline std::chrono::steady_clock::time_point readerMilliseconds(int milliseconds) {
    return kReaderStart + std::chrono::milliseconds(milliseconds);
}

}  // namespace vexo::testing
