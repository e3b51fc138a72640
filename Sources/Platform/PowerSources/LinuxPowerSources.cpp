/*
 * Estimates battery seconds left from the power-supply attributes under the root. Any online
 * adapter, a missing system battery, or a first battery that is not discharging gives unlimited.
 * Otherwise it uses the driver's time to empty, else energy or charge over the absolute drain,
 * else unknown.
 */
#include "Platform/PowerSources/LinuxPowerSources.hpp"

#include <cstdlib>

#include "Platform/Support/PowerSupplyAttributes.hpp"

namespace vexo::platform {

LinuxPowerSources::LinuxPowerSources(SysRoot root) : root_(std::move(root)) {}

double LinuxPowerSources::timeRemainingEstimate() const {
    const auto supplies = PowerSupplyAttributes::all(root_);
    const PowerSupplyAttributes* battery = nullptr;
    for (const auto& supply : supplies) {
        // An online adapter ends the scan at once, even when a battery was already found.
        if (supply.isOnlineAdapter()) return kTimeRemainingUnlimited;
        if (!battery && supply.isSystemBattery()) battery = &supply;
    }
    if (!battery || battery->text("status") != "Discharging") return kTimeRemainingUnlimited;
    if (const auto seconds = battery->positive("time_to_empty_now")) return static_cast<double>(*seconds);
    const auto energy = battery->positive("energy_now");
    const auto power = battery->integer("power_now");
    if (energy && power && *power != 0) {
        // Units cancel to hours, so multiplying by 3600 gives seconds: 50,000,000 of energy over a
        // drain of 10,000,000 is 5 hours, 18,000 s. llabs lets a negative drain count like a
        // positive one, and a zero drain is skipped.
        return static_cast<double>(*energy) / static_cast<double>(std::llabs(*power)) * 3600.0;
    }
    const auto charge = battery->positive("charge_now");
    const auto current = battery->integer("current_now");
    if (charge && current && *current != 0) {
        return static_cast<double>(*charge) / static_cast<double>(std::llabs(*current)) * 3600.0;
    }
    return kTimeRemainingUnknown;
}

}  // namespace vexo::platform
