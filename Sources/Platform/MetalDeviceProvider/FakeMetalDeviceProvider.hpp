/*
 * Test double for the default GPU device: each call returns the device it was built with, or none,
 * unchanged.
 */
#pragma once

#include "Platform/MetalDeviceProvider/MetalDeviceProvider.hpp"

namespace vexo::platform {

/// Scripted default device for tests.
class FakeMetalDeviceProvider final : public MetalDeviceProvider {
public:
    explicit FakeMetalDeviceProvider(std::optional<Device> device = std::nullopt) : device_(std::move(device)) {}
    std::optional<Device> copyDefaultDevice() const override { return device_; }

private:
    std::optional<Device> device_;
};

}  // namespace vexo::platform
