#pragma once

#include <string_view>

#include "Platform/PeripheralBatterySource/PeripheralBatterySource.hpp"
#include "Platform/Support/SysRoot.hpp"

namespace vexo::platform {

/// /sys/class/power_supply entries whose `scope` is "Device" (batteries of peripherals, as opposed
/// to the machine's own): `capacity` is the level, `model_name` the product. The transport comes
/// from the bus of the HID device the entry belongs to ("0005:…" Bluetooth, "0003:…" USB).
class LinuxPeripheralBatterySource : public PeripheralBatterySource {
public:
    explicit LinuxPeripheralBatterySource(SysRoot root = SysRoot("/"));

    std::vector<Service> services() override;

    /// The transport named by a HID device name "BBBB:VVVV:PPPP.NNNN" (hexadecimal bus, vendor,
    /// product, instance); absent for other names and other buses.
    static std::optional<std::string> transportOfHIDDevice(std::string_view deviceName);

private:
    SysRoot root_;
};

}  // namespace vexo::platform
