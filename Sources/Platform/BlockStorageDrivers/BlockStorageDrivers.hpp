#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace vexo::platform {

/// The "Statistics" table of one block-storage driver; an entry the driver does not report is absent.
struct BlockStorageStatistics {
    std::optional<std::uint64_t> bytesRead;
    std::optional<std::uint64_t> bytesWrite;
    std::optional<std::uint64_t> operationsRead;
    std::optional<std::uint64_t> operationsWrite;

    bool operator==(const BlockStorageStatistics&) const = default;
};

/// Lists the block-storage drivers with their cumulative statistics.
class BlockStorageDrivers {
public:
    virtual ~BlockStorageDrivers() = default;
    /// No value when the query fails; an absent entry is a driver whose statistics could not be read.
    virtual std::optional<std::vector<std::optional<BlockStorageStatistics>>> drivers() = 0;
};

}  // namespace vexo::platform
