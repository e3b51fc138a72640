#pragma once

#include <cstdint>
#include <optional>

namespace vexo::platform {

/// The host's virtual-memory statistics, swap usage and memory-pressure level, read together.
class VirtualMemoryStatistics {
public:
    /// Page counts of the memory classes, and cumulative paging counters (pages).
    struct Statistics {
        std::uint64_t internalPageCount = 0;    ///< anonymous (swap-backed) pages
        std::uint64_t purgeableCount = 0;       ///< anonymous pages the owner allows the system to discard
        std::uint64_t externalPageCount = 0;    ///< file-backed pages
        std::uint64_t wireCount = 0;            ///< pages that cannot be paged out (kernel, locked)
        std::uint64_t compressorPageCount = 0;  ///< pages holding compressed memory
        std::uint64_t pageins = 0;
        std::uint64_t pageouts = 0;
        bool operator==(const Statistics&) const = default;
    };

    struct SwapUsage {
        std::uint64_t totalBytes = 0;
        std::uint64_t availableBytes = 0;
        std::uint64_t usedBytes = 0;
        /// Every swap area is encrypted (true when there is none).
        bool encrypted = true;
        bool operator==(const SwapUsage&) const = default;
    };

    /// Pressure levels as the system reports them.
    static constexpr std::int32_t kPressureNormal = 1;
    static constexpr std::int32_t kPressureWarning = 2;
    static constexpr std::int32_t kPressureCritical = 4;

    /// One reading. When `statistics` is absent the other figures were not queried.
    struct Reading {
        std::optional<Statistics> statistics;
        std::optional<std::uint64_t> pageSize;
        std::optional<SwapUsage> swap;
        std::optional<std::int32_t> pressureLevel;
    };

    virtual ~VirtualMemoryStatistics() = default;
    virtual Reading read() = 0;
};

}  // namespace vexo::platform
