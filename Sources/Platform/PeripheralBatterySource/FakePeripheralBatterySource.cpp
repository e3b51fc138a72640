/*
 * Answers `next` unchanged on every scan and counts the scans.
 */
#include "Platform/PeripheralBatterySource/FakePeripheralBatterySource.hpp"

namespace vexo::platform {

std::vector<PeripheralBatterySource::Service> FakePeripheralBatterySource::services() {
    ++calls;
    return next;
}

}  // namespace vexo::platform
