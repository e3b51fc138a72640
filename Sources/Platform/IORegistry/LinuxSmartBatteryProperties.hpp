#pragma once

#include <optional>

#include "Platform/IORegistry/RegistryValue.hpp"
#include "Platform/Support/SysRoot.hpp"

namespace vexo::platform {

/// Builds the smart-battery registry entry from `/sys/class/power_supply` and `/sys/class/typec`,
/// converted into the keys and units of that entry:
/// - "CurrentCapacity" (percent), "IsCharging", "FullyCharged", "ExternalConnected", "CycleCount";
/// - "DesignCapacity", "AppleRawMaxCapacity", "AppleRawCurrentCapacity" in mAh (energy figures in
///   µWh are turned into charge with the battery's design voltage);
/// - "Voltage" in mV, "InstantAmperage" in mA (negative while discharging), "Temperature" in
///   tenths of a kelvin, "TimeRemaining" in minutes (to empty, or to full while charging);
/// - "AdapterDetails" ("Name", "Watts") for the online adapter;
/// - "PowerTelemetryData" in milli-units: "BatteryPower" (signed like the current), and from the
///   online adapter "SystemVoltageIn", "SystemCurrentIn", "SystemPowerIn";
/// - "PowerOutDetails": one entry per USB-C port that sources power to an attached partner
///   ("PortIndex", and "ConfiguredCurrent" in mA when the port advertises a Type-C current).
class LinuxSmartBatteryProperties {
public:
    /// None when this machine has no battery of its own.
    static std::optional<RegistryValue::Dictionary> read(const SysRoot& root);

    /// The USB-C ports that supply power, as "PowerOutDetails" entries.
    static RegistryValue::Array readPowerOutDetails(const SysRoot& root);
};

}  // namespace vexo::platform
