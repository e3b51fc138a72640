#pragma once

#include "Platform/MetalDeviceProvider/MetalDeviceProvider.hpp"

namespace vexo::platform {

/// Linux has no Metal: there is never a default device.
class LinuxMetalDeviceProvider final : public MetalDeviceProvider {
public:
    std::optional<Device> copyDefaultDevice() const override { return std::nullopt; }
};

}  // namespace vexo::platform
