/*
 * Computes derived power and energy figures for one battery sample and converts the sample to and
 * from a JSON object. The three accessors read only stored fields, so they work the same on a
 * decoded value, a live sample or the placeholder. The encoder writes every member under its own
 * name and the decoder reads the same keys back. Members declared optional in the struct are read
 * with `optional`; all others use `required`.
 */
#include "VexoKesraCore/Models/BatterySnapshot.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

// Adds the ports' watts in list order; with no ports the loop never runs and the result stays 0.
double BatterySnapshot::totalUSBCOutputWatts() const {
    double total = 0;
    for (const auto& port : usbCOutputPorts) total += port.watts;
    return total;
}

std::optional<double> BatterySnapshot::remainingWattHours() const {
    // Writing `!(voltageVolts > 1)` instead of `<= 1` also rejects a not-a-number voltage, because
    // every comparison with NaN is false.
    if (!hasBattery || !(voltageVolts > 1) || currentCapacityMah <= 0) return std::nullopt;
    // mAh times volts gives mWh, and dividing by 1000 gives Wh; for example, 12.5 V and 4000 mAh
    // give 50 Wh.
    return voltageVolts * static_cast<double>(currentCapacityMah) / 1000;
}

std::optional<double> BatterySnapshot::netBatteryRateWatts() const {
    // A reported battery power wins outright and is returned even when `hasBattery` is false.
    if (batteryPowerWatts) return batteryPowerWatts;
    // Volts times milliamps divided by 1000 gives watts and keeps the sign of the current; for
    // example, 12 V at -1500 mA gives -18 W.
    if (hasBattery && voltageVolts > 1) return voltageVolts * static_cast<double>(amperageMilliAmps) / 1000;
    return std::nullopt;
}

// Starts from the member defaults (no battery, zero capacities, no ports, every optional absent)
// and sets only the fields that read as full and plugged in.
BatterySnapshot BatterySnapshot::placeholder() {
    BatterySnapshot out;
    out.chargePercent = 100;
    out.isPluggedIn = true;
    out.isFullyCharged = true;
    out.healthPercent = 100;
    return out;
}

// The key names must stay identical to those in `decode`, or a round trip loses the field.
Json JSONCoder<BatterySnapshot>::encode(const BatterySnapshot& value) {
    return JSONObjectWriter()
        .field("hasBattery", value.hasBattery)
        .field("chargePercent", value.chargePercent)
        .field("isCharging", value.isCharging)
        .field("isPluggedIn", value.isPluggedIn)
        .field("isFullyCharged", value.isFullyCharged)
        .field("timeRemainingMinutes", value.timeRemainingMinutes)
        .field("cycleCount", value.cycleCount)
        .field("healthPercent", value.healthPercent)
        .field("designCapacityMah", value.designCapacityMah)
        .field("maxCapacityMah", value.maxCapacityMah)
        .field("currentCapacityMah", value.currentCapacityMah)
        .field("voltageVolts", value.voltageVolts)
        .field("amperageMilliAmps", value.amperageMilliAmps)
        .field("temperatureCelsius", value.temperatureCelsius)
        .field("adapterName", value.adapterName)
        .field("adapterWatts", value.adapterWatts)
        .field("systemLoadWatts", value.systemLoadWatts)
        .field("systemPowerInWatts", value.systemPowerInWatts)
        .field("adapterEfficiencyLossWatts", value.adapterEfficiencyLossWatts)
        .field("systemVoltageIn", value.systemVoltageIn)
        .field("systemCurrentInMa", value.systemCurrentInMa)
        .field("batteryPowerWatts", value.batteryPowerWatts)
        .field("isChargingThermallyLimited", value.isChargingThermallyLimited)
        .field("slowChargingReason", value.slowChargingReason)
        .field("usbCOutputPorts", value.usbCOutputPorts)
        .take();
}

BatterySnapshot JSONCoder<BatterySnapshot>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // Designated initializers must follow the order in which the struct declares its members, so a
    // new member goes in the same position here.
    return BatterySnapshot{
        .hasBattery = r.required<bool>("hasBattery"),
        .chargePercent = r.required<std::int64_t>("chargePercent"),
        .isCharging = r.required<bool>("isCharging"),
        .isPluggedIn = r.required<bool>("isPluggedIn"),
        .isFullyCharged = r.required<bool>("isFullyCharged"),
        .timeRemainingMinutes = r.optional<std::int64_t>("timeRemainingMinutes"),
        .cycleCount = r.required<std::int64_t>("cycleCount"),
        .healthPercent = r.required<double>("healthPercent"),
        .designCapacityMah = r.required<std::int64_t>("designCapacityMah"),
        .maxCapacityMah = r.required<std::int64_t>("maxCapacityMah"),
        .currentCapacityMah = r.required<std::int64_t>("currentCapacityMah"),
        .voltageVolts = r.required<double>("voltageVolts"),
        .amperageMilliAmps = r.required<std::int64_t>("amperageMilliAmps"),
        .temperatureCelsius = r.optional<double>("temperatureCelsius"),
        .adapterName = r.optional<std::string>("adapterName"),
        .adapterWatts = r.optional<std::int64_t>("adapterWatts"),
        .systemLoadWatts = r.optional<double>("systemLoadWatts"),
        .systemPowerInWatts = r.optional<double>("systemPowerInWatts"),
        .adapterEfficiencyLossWatts = r.optional<double>("adapterEfficiencyLossWatts"),
        .systemVoltageIn = r.optional<double>("systemVoltageIn"),
        .systemCurrentInMa = r.optional<std::int64_t>("systemCurrentInMa"),
        .batteryPowerWatts = r.optional<double>("batteryPowerWatts"),
        .isChargingThermallyLimited = r.required<bool>("isChargingThermallyLimited"),
        .slowChargingReason = r.required<std::int64_t>("slowChargingReason"),
        .usbCOutputPorts = r.required<std::vector<USBCOutputPort>>("usbCOutputPorts"),
    };
}

}  // namespace vexo
