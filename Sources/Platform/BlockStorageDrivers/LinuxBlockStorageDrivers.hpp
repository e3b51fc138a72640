#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/BlockStorageDrivers/BlockStorageDrivers.hpp"
#include "Platform/Support/SysRoot.hpp"

namespace vexo::platform {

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

}  // namespace vexo::platform
