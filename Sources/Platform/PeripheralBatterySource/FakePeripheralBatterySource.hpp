#pragma once

#include "Platform/PeripheralBatterySource/PeripheralBatterySource.hpp"

namespace vexo::platform {

/// Scripted peripherals for tests: answers `next` and counts the scans.
class FakePeripheralBatterySource : public PeripheralBatterySource {
public:
    std::vector<Service> services() override;

    std::vector<Service> next;
    int calls = 0;
};

}  // namespace vexo::platform
