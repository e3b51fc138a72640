#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "VexoKesraCore/Models/USBCOutputPort.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// Battery, charger and power-adapter state of one sample, with the USB-C output ports.
struct BatterySnapshot {
    bool hasBattery{};
    std::int64_t chargePercent{};
    bool isCharging{};
    bool isPluggedIn{};
    bool isFullyCharged{};
    std::optional<std::int64_t> timeRemainingMinutes{};
    std::int64_t cycleCount{};
    double healthPercent{};
    std::int64_t designCapacityMah{};
    std::int64_t maxCapacityMah{};
    std::int64_t currentCapacityMah{};
    double voltageVolts{};
    /// Negative while discharging.
    std::int64_t amperageMilliAmps{};
    std::optional<double> temperatureCelsius{};
    std::optional<std::string> adapterName{};
    std::optional<std::int64_t> adapterWatts{};
    std::optional<double> systemLoadWatts{};
    std::optional<double> systemPowerInWatts{};
    std::optional<double> adapterEfficiencyLossWatts{};
    std::optional<double> systemVoltageIn{};
    std::optional<std::int64_t> systemCurrentInMa{};
    std::optional<double> batteryPowerWatts{};
    bool isChargingThermallyLimited{};
    std::int64_t slowChargingReason{};
    /// Ascending by `portIndex`.
    std::vector<USBCOutputPort> usbCOutputPorts{};

    /// Power delivered through all USB-C ports (their `watts`); 0 without ports.
    double totalUSBCOutputWatts() const;
    /// Energy left in the battery in watt-hours; absent without a battery, at 1 V or less, or with no charge.
    std::optional<double> remainingWattHours() const;
    /// Power into (+) or out of (-) the battery: the reported figure, else voltage x current.
    std::optional<double> netBatteryRateWatts() const;

    /// Stands for a battery source not read yet: no battery, reported as full on a plugged-in adapter.
    static BatterySnapshot placeholder();

    bool operator==(const BatterySnapshot&) const = default;
};

template <>
struct JSONCoder<BatterySnapshot> {
    static Json encode(const BatterySnapshot& value);
    static BatterySnapshot decode(const Json& json);
};

}  // namespace vexo
