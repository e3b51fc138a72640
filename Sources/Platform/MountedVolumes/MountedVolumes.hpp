#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vexo::platform {

/// One mounted volume with the resource values the volume scan asks for; a value the
/// system does not report is absent. `readable` false means its values could not be read.
struct MountedVolume {
    std::string path;
    bool readable = true;
    std::optional<std::string> name;
    std::optional<std::int64_t> totalCapacity;
    std::optional<std::int64_t> availableCapacityForImportantUsage;
    std::optional<std::int64_t> availableCapacity;
    std::optional<bool> isInternal;
    std::optional<bool> isLocal;
    /// Free space only the superuser may use (a reserve many Linux file systems keep); absent
    /// where the system reports none.
    std::optional<std::int64_t> reservedCapacity{};

    bool operator==(const MountedVolume&) const = default;
};

/// The visible mounted volumes, in the system's order.
class MountedVolumes {
public:
    virtual ~MountedVolumes() = default;
    virtual std::vector<MountedVolume> mountedVolumes() = 0;
};

}  // namespace vexo::platform
