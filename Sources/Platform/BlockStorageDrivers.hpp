#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Platform/SysRoot.hpp"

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

/// Linux: one driver per physical whole disk of /proc/diskstats. Partitions are parts of a
/// disk already counted, and virtual devices (loop, zram, ram, device-mapper, md) stack on
/// other devices or on memory, so both are left out to avoid counting the same I/O twice.
/// Sectors are 512 bytes whatever the device's block size.
class LinuxBlockStorageDrivers final : public BlockStorageDrivers {
public:
    explicit LinuxBlockStorageDrivers(SysRoot root = SysRoot{});
    std::optional<std::vector<std::optional<BlockStorageStatistics>>> drivers() override;

private:
    bool isPhysicalDisk(const std::string& name);

    SysRoot root_;
    // Whether a device name is a physical whole disk; devices come and go rarely, so the
    // answer is kept per name.
    std::vector<std::pair<std::string, bool>> classified_;
};

/// Scripted drivers for tests: answers `next` (changeable between calls).
class FakeBlockStorageDrivers final : public BlockStorageDrivers {
public:
    std::optional<std::vector<std::optional<BlockStorageStatistics>>> next;
    int calls = 0;
    std::optional<std::vector<std::optional<BlockStorageStatistics>>> drivers() override {
        ++calls;
        return next;
    }
};

}  // namespace vexo::platform
