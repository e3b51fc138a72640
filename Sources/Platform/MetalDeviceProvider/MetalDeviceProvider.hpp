#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vexo::platform {

/// The system's default GPU compute device, as the Metal framework describes it.
class MetalDeviceProvider {
public:
    struct Device {
        std::string name;
        bool hasUnifiedMemory = false;
        std::uint64_t recommendedMaxWorkingSetSize = 0;  ///< bytes
    };

    virtual ~MetalDeviceProvider() = default;

    /// The default device; none when the system has none.
    virtual std::optional<Device> copyDefaultDevice() const = 0;
};

}  // namespace vexo::platform
