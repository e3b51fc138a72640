/*
 * Reads the power_supply entries and typec ports under the root and turns the first system battery
 * and the first online adapter into the smart-battery dictionary. sysfs figures come in
 * micro-units (µV, µA, µW, µAh, µWh) and are rounded to milli-units. A missing figure is derived
 * from two others where possible: current from power and voltage, power from voltage and current,
 * and charge from energy and the design voltage. The status text sets the sign of current and
 * power, the charging flags and which time estimate is read. Ports come from readPowerOutDetails
 * and are attached only when at least one is found.
 */
#include "Platform/IORegistry/LinuxSmartBatteryProperties.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "Platform/Support/PowerSupplyAttributes.hpp"

namespace vexo::platform {

namespace {

// The 273.15 °C offset in tenths, so deci-Celsius plus this gives deci-kelvin: 250 (25.0 °C)
// becomes 2981.5.
constexpr double kZeroCelsiusInDeciKelvin = 2731.5;

/// micro-units → milli-units, to the nearest whole number.
std::int64_t milli(std::int64_t micro) {
    // llround rounds halves away from zero: 1500 gives 2 and -1500 gives -2.
    return std::llround(static_cast<double>(micro) / 1000.0);
}

/// A magnitude signed by the battery's direction: negative while discharging, positive while
/// charging; other states keep the sign the driver gave.
std::int64_t signedByStatus(std::int64_t value, const std::optional<std::string>& status) {
    // The status overrides whatever sign the driver reported, so both 800 and -800 become -800
    // while discharging.
    if (status == "Discharging") return -std::llabs(value);
    if (status == "Charging") return std::llabs(value);
    return value;
}

// Accepts only "port" followed by a non-negative decimal with nothing after it: "port0" gives 0,
// while "port0-partner", "port", "portx" and "port-1" give none.
std::optional<int> portIndex(std::string_view entry) {
    constexpr std::string_view prefix = "port";
    if (entry.size() <= prefix.size() || entry.substr(0, prefix.size()) != prefix) return std::nullopt;
    entry.remove_prefix(prefix.size());
    int index = 0;
    const auto [ptr, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), index);
    if (ec != std::errc{} || ptr != entry.data() + entry.size() || index < 0) return std::nullopt;
    return index;
}

}  // namespace

RegistryValue::Array LinuxSmartBatteryProperties::readPowerOutDetails(const SysRoot& root) {
    RegistryValue::Array ports;
    for (const auto& entry : root.list("sys/class/typec")) {
        const auto index = portIndex(entry);
        if (!index) continue;
        const std::string dir = "sys/class/typec/" + entry;
        // A port without a "-partner" entry has nothing attached and is skipped.
        if (!root.exists(dir + "-partner")) continue;
        const auto role = root.readTrimmed(dir + "/power_role");
        // Only a port whose power_role text contains "[source]" counts; an unreadable role skips
        // the port.
        if (!role || role->find("[source]") == std::string::npos) continue;
        RegistryValue::Dictionary port;
        port["PortIndex"] = *index;
        const auto mode = root.readTrimmed(dir + "/power_operation_mode");
        // Any other mode text leaves ConfiguredCurrent out.
        if (mode == "1.5A") port["ConfiguredCurrent"] = 1500;
        if (mode == "3.0A") port["ConfiguredCurrent"] = 3000;
        ports.emplace_back(std::move(port));
    }
    return ports;
}

std::optional<RegistryValue::Dictionary> LinuxSmartBatteryProperties::read(const SysRoot& root) {
    // battery and adapter point into supplies, so they stay valid only while this vector lives
    // unchanged, which holds for the rest of this function.
    const auto supplies = PowerSupplyAttributes::all(root);
    const PowerSupplyAttributes* battery = nullptr;
    const PowerSupplyAttributes* adapter = nullptr;
    bool anyAdapter = false;
    for (const auto& supply : supplies) {
        // The first system battery wins. Any adapter, online or not, sets anyAdapter, but only the
        // first online one supplies details.
        if (!battery && supply.isSystemBattery()) battery = &supply;
        if (supply.isAdapter()) {
            anyAdapter = true;
            if (!adapter && supply.isOnlineAdapter()) adapter = &supply;
        }
    }
    // A machine without a system battery has no entry at all, not an empty one.
    if (!battery) return std::nullopt;

    RegistryValue::Dictionary top;
    const auto status = battery->text("status");
    if (const auto capacity = battery->integer("capacity")) top["CurrentCapacity"] = *capacity;
    // A missing status compares unequal to every text, so it reads as not charging and not full.
    top["IsCharging"] = status == "Charging";
    top["FullyCharged"] = status == "Full";
    // When some adapter entry exists, ExternalConnected only says whether one is online; the
    // status fallback is used only when there is no adapter entry at all.
    if (anyAdapter) {
        top["ExternalConnected"] = adapter != nullptr;
    } else {
        // No adapter entry to ask: the battery's own state tells whether power comes from outside.
        top["ExternalConnected"] = status == "Charging" || status == "Full" || status == "Not charging";
    }
    if (const auto cycles = battery->integer("cycle_count")) top["CycleCount"] = *cycles;

    const auto voltage = battery->positive("voltage_now");  // µV
    if (voltage) top["Voltage"] = milli(*voltage);

    // Capacities in mAh: charge figures directly, energy figures through the design voltage.
    const auto designVoltage = battery->positive("voltage_min_design");
    // Charge figures are used whenever present. Energy becomes mAh as µWh / µV × 1000: 50000000
    // µWh at 11400000 µV gives 4386 mAh. Without a design voltage, energy figures give nothing.
    const auto capacityMah = [&](std::string_view charge, std::string_view energy) -> std::optional<std::int64_t> {
        if (const auto uAh = battery->integer(charge)) return milli(*uAh);
        const auto uWh = battery->integer(energy);
        if (!uWh || !designVoltage) return std::nullopt;
        return std::llround(static_cast<double>(*uWh) / static_cast<double>(*designVoltage) * 1000.0);
    };
    if (const auto v = capacityMah("charge_full_design", "energy_full_design")) top["DesignCapacity"] = *v;
    if (const auto v = capacityMah("charge_full", "energy_full")) top["AppleRawMaxCapacity"] = *v;
    if (const auto v = capacityMah("charge_now", "energy_now")) top["AppleRawCurrentCapacity"] = *v;

    const auto current = battery->integer("current_now");  // µA
    const auto power = battery->integer("power_now");      // µW
    if (current) {
        top["InstantAmperage"] = signedByStatus(milli(*current), status);
    } else if (power && voltage) {
        // Power / voltage × 1000 gives mA: 10000000 µW at 12000000 µV gives 833 mA, then signed by
        // status.
        const auto mA = std::llround(static_cast<double>(*power) / static_cast<double>(*voltage) * 1000.0);
        top["InstantAmperage"] = signedByStatus(mA, status);
    }

    if (const auto temp = battery->integer("temp")) {  // tenths of a degree Celsius
        // Stored as a double, e.g. 300 (30.0 °C) gives 3004.5.
        top["Temperature"] = static_cast<double>(*temp) + kZeroCelsiusInDeciKelvin;
    }

    // Any status other than "Charging", including "Full" or none, reads the time to empty.
    const auto remaining = status == "Charging" ? battery->positive("time_to_full_now")
                                                : battery->positive("time_to_empty_now");  // seconds
    // Seconds are rounded to minutes: 5430 s gives 91 (90.5 rounds up).
    if (remaining) top["TimeRemaining"] = std::llround(static_cast<double>(*remaining) / 60.0);

    RegistryValue::Dictionary telemetry;
    if (power) {
        telemetry["BatteryPower"] = signedByStatus(milli(*power), status);
    } else if (current && voltage) {
        // µV × µA is 10^-12 W, so dividing by 1e9 gives mW: 12000000 µV × 1500000 µA gives 18000
        // mW.
        const auto mW = std::llround(static_cast<double>(*voltage) * static_cast<double>(*current) / 1e9);
        telemetry["BatteryPower"] = signedByStatus(mW, status);
    }

    if (adapter) {
        RegistryValue::Dictionary details;
        if (auto model = adapter->text("model_name"); model && !model->empty()) details["Name"] = std::move(*model);
        const auto maxVoltage = adapter->positive("voltage_max");
        const auto maxCurrent = adapter->positive("current_max");
        if (maxVoltage && maxCurrent) {
            // µV × µA / 1e12 gives whole watts: 20000000 × 3250000 gives 65 W. A result that
            // rounds to 0 is dropped.
            const auto watts = std::llround(static_cast<double>(*maxVoltage) * static_cast<double>(*maxCurrent) / 1e12);
            if (watts > 0) details["Watts"] = watts;
        }
        if (!details.empty()) top["AdapterDetails"] = std::move(details);
        if (const auto v = adapter->positive("voltage_now")) telemetry["SystemVoltageIn"] = milli(*v);
        if (const auto i = adapter->integer("current_now")) telemetry["SystemCurrentIn"] = milli(*i);
        if (const auto p = adapter->positive("power_now")) telemetry["SystemPowerIn"] = milli(*p);
    }
    // Like AdapterDetails, telemetry is attached only when it holds at least one figure.
    if (!telemetry.empty()) top["PowerTelemetryData"] = std::move(telemetry);

    auto ports = readPowerOutDetails(root);
    if (!ports.empty()) top["PowerOutDetails"] = std::move(ports);
    return top;
}

}  // namespace vexo::platform
