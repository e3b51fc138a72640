/*
 * Reads battery, charger, adapter and USB-C output telemetry from the first AppleSmartBattery
 * registry service into a BatterySnapshot, and takes one remaining-time estimate from the power
 * sources. Small lookup helpers turn a missing dictionary, key or type into an empty optional or
 * false. The snapshot falls back through alternative keys for capacity, voltage and amperage. Raw
 * milli-unit figures are scaled and kept only inside fixed ranges, and a fixed no-battery record
 * stands in when no service is found.
 */
#include "VexoKesraCore/Readers/BatteryTelemetryReader.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vexo {

namespace {

using platform::RegistryValue;
using Dictionary = RegistryValue::Dictionary;

// A null dictionary is accepted, so nested dictionaries that may be absent from the top level can
// be passed straight in.
std::optional<std::int64_t> batteryIntegerAt(const Dictionary* dictionary, std::string_view key) {
    if (!dictionary) return std::nullopt;
    const auto* value = RegistryValue::find(*dictionary, key);
    return value ? value->integer() : std::nullopt;
}

std::optional<double> batteryNumberAt(const Dictionary* dictionary, std::string_view key) {
    if (!dictionary) return std::nullopt;
    const auto* value = RegistryValue::find(*dictionary, key);
    return value ? value->number() : std::nullopt;
}

bool flagAt(const Dictionary& dictionary, std::string_view key) {
    const auto* value = RegistryValue::find(dictionary, key);
    // An absent key or a non-flag value counts as false.
    return value && value->flag().value_or(false);
}

std::optional<std::string> textAt(const Dictionary* dictionary, std::string_view key) {
    if (!dictionary) return std::nullopt;
    const auto* value = RegistryValue::find(*dictionary, key);
    const auto* text = value ? value->text() : nullptr;
    if (!text) return std::nullopt;
    return *text;
}

/// A raw milli-unit figure in units, kept only inside its accepted range.
std::optional<double> scaledInRange(std::optional<double> raw, bool (*accepts)(double)) {
    // The range test applies to the raw figure before division. SystemLoad 12,345 gives 12.345 W,
    // while 500,000 is rejected.
    if (!raw || !accepts(*raw)) return std::nullopt;
    return *raw / 1000.0;
}

std::optional<double> temperatureCelsius(std::optional<double> raw) {
    if (!raw) return std::nullopt;
    double celsius = 0;
    // The raw size picks the unit. For example, 3031 gives 303.1 K - 273.15 = 29.95 °C, 500 gives
    // 5.0 °C, and 100 or less gives none.
    if (*raw > 1000) {
        celsius = *raw / 10.0 - 273.15;  // tenths of a kelvin
    } else if (*raw > 100) {
        celsius = *raw / 100.0;  // hundredths of a degree Celsius
    } else {
        return std::nullopt;
    }
    // Results outside the open range 0...95 °C are discarded.
    if (!(celsius > 0 && celsius < 95)) return std::nullopt;
    return celsius;
}

std::vector<USBCOutputPort> outputPorts(const Dictionary& top) {
    std::vector<USBCOutputPort> ports;
    const auto* list = RegistryValue::find(top, "PowerOutDetails");
    const auto* entries = list ? list->array() : nullptr;
    if (!entries) return ports;
    // Anything but a list of dictionaries counts as no ports at all.
    if (!std::all_of(entries->begin(), entries->end(), [](const RegistryValue& v) { return v.dictionary(); })) {
        return ports;
    }
    for (const auto& entry : *entries) {
        const Dictionary* port = entry.dictionary();
        const auto* indexValue = RegistryValue::find(*port, "PortIndex");
        // Entries without a numeric PortIndex, or whose value yields no integer, are skipped
        // without dropping the other ports.
        if (!indexValue || !indexValue->isNumber()) continue;
        const auto index = indexValue->integer();
        if (!index) continue;
        // The voltage comes from AdapterVoltage, else ConfiguredVoltage, else 0, and is in
        // millivolts. For example, 9000 mV, 2000 mA and Watts 18000 give 9 V, 2000 mA and 18 W.
        const auto voltage =
            batteryNumberAt(port, "AdapterVoltage").value_or(batteryNumberAt(port, "ConfiguredVoltage").value_or(0));
        const auto current = std::max<std::int64_t>(0, batteryIntegerAt(port, "Current").value_or(0));
        const auto w = batteryNumberAt(port, "Watts").value_or(0);
        // FilteredPower defaults to the raw Watts figure. A missing ConfiguredVoltage counts as
        // 5000 mV, which is 5 V.
        const auto f = batteryNumberAt(port, "FilteredPower").value_or(w);
        const auto configuredVolts = batteryNumberAt(port, "ConfiguredVoltage").value_or(5000) / 1000.0;
        const auto configuredCurrent =
            std::max<std::int64_t>(0, batteryIntegerAt(port, "ConfiguredCurrent").value_or(0));
        ports.push_back(USBCOutputPort::make(*index, voltage / 1000.0, current, std::max(0.0, w / 1000.0),
                                             std::max(0.0, f / 1000.0), configuredVolts, configuredCurrent));
    }
    // A stable sort keeps ports with equal indices in registry order.
    std::stable_sort(ports.begin(), ports.end(),
                     [](const USBCOutputPort& a, const USBCOutputPort& b) { return a.portIndex < b.portIndex; });
    return ports;
}

std::optional<std::int64_t> minutesRemaining(double estimateSeconds, const Dictionary& top) {
    // The power-source estimate in seconds is preferred. For example, 5430 s is 90.5 min, which
    // llround makes 91. The 9.0e18 bound keeps the rounded value inside long long.
    if (std::isfinite(estimateSeconds) && estimateSeconds > 0 && estimateSeconds / 60.0 < 9.0e18) {
        return std::llround(estimateSeconds / 60.0);
    }
    const auto minutes = batteryIntegerAt(&top, "TimeRemaining");
    // The registry's TimeRemaining is used only as a fallback, and only within 1...59999 minutes.
    if (minutes && *minutes >= 1 && *minutes <= 59999) return minutes;
    return std::nullopt;
}

}  // namespace

BatteryTelemetryReader::BatteryTelemetryReader(std::shared_ptr<const platform::IORegistry> registry,
                                               std::shared_ptr<const platform::PowerSources> powerSources)
    : registry_(std::move(registry)), powerSources_(std::move(powerSources)) {}

// Describes a machine without a battery: full, plugged in, not charging and at full health. Fields
// not set here keep their defaults.
BatterySnapshot BatteryTelemetryReader::noBatteryRecord() {
    BatterySnapshot record;
    record.hasBattery = false;
    record.chargePercent = 100;
    record.isCharging = false;
    record.isPluggedIn = true;
    record.isFullyCharged = true;
    record.cycleCount = 0;
    record.healthPercent = 100;
    record.isChargingThermallyLimited = false;
    record.slowChargingReason = 0;
    return record;
}

BatterySnapshot BatteryTelemetryReader::sample() const {
    const auto services = registry_->copyMatchingServices("AppleSmartBattery");
    // Only the first matching service is read, and a null first entry counts as no battery.
    if (!services || services->empty() || !services->front()) return noBatteryRecord();
    const Dictionary& top = *services->front();

    const Dictionary* batteryData = RegistryValue::findDictionary(top, "BatteryData");
    const Dictionary* adapterDetails = RegistryValue::findDictionary(top, "AdapterDetails");
    const Dictionary* telemetry = RegistryValue::findDictionary(top, "PowerTelemetryData");
    const Dictionary* chargerData = RegistryValue::findDictionary(top, "ChargerData");

    BatterySnapshot snapshot;
    snapshot.hasBattery = true;
    // CurrentCapacity is taken as a percentage clamped to 0...100, and a missing value counts as
    // 100.
    snapshot.chargePercent = std::clamp<std::int64_t>(batteryIntegerAt(&top, "CurrentCapacity").value_or(100), 0, 100);
    snapshot.isCharging = flagAt(top, "IsCharging");
    snapshot.isPluggedIn = flagAt(top, "ExternalConnected");
    snapshot.isFullyCharged = flagAt(top, "FullyCharged");
    snapshot.cycleCount = batteryIntegerAt(&top, "CycleCount").value_or(0);

    snapshot.designCapacityMah =
        batteryIntegerAt(&top, "DesignCapacity").value_or(batteryIntegerAt(batteryData, "DesignCapacity").value_or(0));
    // The maximum capacity comes from AppleRawMaxCapacity, else NominalChargeCapacity, else
    // FullChargeCapacity, else the design capacity.
    if (auto v = batteryIntegerAt(&top, "AppleRawMaxCapacity")) {
        snapshot.maxCapacityMah = *v;
    } else if (auto nominal = batteryIntegerAt(batteryData, "NominalChargeCapacity")) {
        snapshot.maxCapacityMah = *nominal;
    } else {
        snapshot.maxCapacityMah =
            batteryIntegerAt(batteryData, "FullChargeCapacity").value_or(snapshot.designCapacityMah);
    }
    snapshot.currentCapacityMah = batteryIntegerAt(&top, "AppleRawCurrentCapacity")
                                      .value_or(batteryIntegerAt(batteryData, "RemainingCapacity").value_or(0));
    // Example: a maximum of 4200 against a design of 5000 gives 84%. A capacity above design
    // clamps to 100, and a missing or zero figure gives 100.
    if (snapshot.designCapacityMah >= 1 && snapshot.maxCapacityMah >= 1) {
        const double health =
            static_cast<double>(snapshot.maxCapacityMah) / static_cast<double>(snapshot.designCapacityMah) * 100.0;
        snapshot.healthPercent = std::clamp(health, 0.0, 100.0);
    } else {
        snapshot.healthPercent = 100;
    }

    const double voltage =
        batteryNumberAt(&top, "Voltage").value_or(batteryNumberAt(&top, "AppleRawBatteryVoltage").value_or(0));
    // Values above 100 are taken as millivolts (12,450 gives 12.45 V); smaller values are taken as
    // volts.
    snapshot.voltageVolts = voltage > 100 ? voltage / 1000.0 : voltage;
    snapshot.amperageMilliAmps =
        batteryIntegerAt(&top, "InstantAmperage").value_or(batteryIntegerAt(&top, "Amperage").value_or(0));
    snapshot.temperatureCelsius = temperatureCelsius(batteryNumberAt(&top, "Temperature"));

    snapshot.adapterName = textAt(adapterDetails, "Name");
    snapshot.adapterWatts = batteryIntegerAt(adapterDetails, "Watts");

    snapshot.systemLoadWatts =
        scaledInRange(batteryNumberAt(telemetry, "SystemLoad"), [](double v) { return v > 0 && v < 500000; });
    snapshot.systemPowerInWatts =
        scaledInRange(batteryNumberAt(telemetry, "SystemPowerIn"), [](double v) { return v > 0 && v < 500000; });
    snapshot.adapterEfficiencyLossWatts = scaledInRange(batteryNumberAt(telemetry, "AdapterEfficiencyLoss"),
                                                        [](double v) { return v >= 0 && v < 100000; });
    snapshot.systemVoltageIn =
        scaledInRange(batteryNumberAt(telemetry, "SystemVoltageIn"), [](double v) { return v > 1000 && v < 60000; });
    snapshot.batteryPowerWatts =
        scaledInRange(batteryNumberAt(telemetry, "BatteryPower"), [](double v) { return std::fabs(v) < 300000; });
    snapshot.systemCurrentInMa = batteryIntegerAt(telemetry, "SystemCurrentIn");

    const auto limited = batteryIntegerAt(chargerData, "TimeChargingThermallyLimited");
    // Charging counts as thermally limited whenever the limited-time counter is positive.
    snapshot.isChargingThermallyLimited = limited && *limited > 0;
    snapshot.slowChargingReason = batteryIntegerAt(chargerData, "SlowChargingReason").value_or(0);

    snapshot.usbCOutputPorts = outputPorts(top);
    // The estimate from `powerSources_` comes first, and the registry's TimeRemaining is the
    // fallback inside `minutesRemaining`.
    snapshot.timeRemainingMinutes = minutesRemaining(powerSources_->timeRemainingEstimate(), top);
    return snapshot;
}

}  // namespace vexo
