/*
 * Derives a battery's cell voltage spread in millivolts, names its balance in English and Turkish,
 * and converts the snapshot to and from JSON. The health names depend only on the stored
 * `deltaMillivolts`.
 */
#include "VexoKesraCore/Models/BatteryCellBalanceSnapshot.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

#include <algorithm>
#include <cmath>

namespace vexo {

std::int64_t BatteryCellBalanceSnapshot::millivoltSpread(const std::vector<double>& cellVoltagesVolts) {
    // One cell or none has no spread to measure, so the result is 0.
    if (cellVoltagesVolts.size() < 2) return 0;
    // Gives the extremes in one pass. The vector is known to be non-empty here, so both iterators
    // can be dereferenced.
    const auto [low, high] = std::minmax_element(cellVoltagesVolts.begin(), cellVoltagesVolts.end());
    // For example, cells at 4.12 and 4.10 volts give 0.02 times 1000, about 20 millivolts.
    const double millivolts = (*high - *low) * 1000;
    // Guards the conversion: a non-finite or absurd figure is no usable spread.
    if (!std::isfinite(millivolts) || std::fabs(millivolts) > 1e15) return 0;
    // Rounds to the nearest whole millivolt, so a floating result such as 19.9999 becomes 20.
    return std::llround(millivolts);
}

std::string_view BatteryCellBalanceSnapshot::balanceHealthEN() const {
    // Below 16 millivolts is balanced, 16 through 40 is slight drift, and above 40 is imbalanced.
    // For example, 20 gives "Slight Drift".
    if (deltaMillivolts < 16) return "Balanced";
    if (deltaMillivolts <= 40) return "Slight Drift";
    return "Imbalanced";
}

std::string_view BatteryCellBalanceSnapshot::balanceHealthTR() const {
    // These cut points must match the English ones so that both languages name the same state.
    if (deltaMillivolts < 16) return "Dengeli";
    if (deltaMillivolts <= 40) return "Hafif Fark";
    return "Dengesiz";
}

BatteryCellBalanceSnapshot BatteryCellBalanceSnapshot::placeholder() {
    // Only the charge control capability is set. Every other member keeps what default
    // construction gives it.
    BatteryCellBalanceSnapshot out;
    out.chargeControlCapability = ChargeControlCapability::coachOnly;
    return out;
}

Json JSONCoder<BatteryCellBalanceSnapshot>::encode(const BatteryCellBalanceSnapshot& value) {
    return JSONObjectWriter()
        .field("cellVoltagesVolts", value.cellVoltagesVolts)
        .field("deltaMillivolts", value.deltaMillivolts)
        .field("chargeControlCapability", value.chargeControlCapability)
        .field("hardwareChargingPaused", value.hardwareChargingPaused)
        .take();
}

BatteryCellBalanceSnapshot JSONCoder<BatteryCellBalanceSnapshot>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // `deltaMillivolts` is taken as stored, not recomputed from the voltages, so the two can
    // disagree in a hand-edited record.
    return BatteryCellBalanceSnapshot{
        .cellVoltagesVolts = r.required<std::vector<double>>("cellVoltagesVolts"),
        .deltaMillivolts = r.required<std::int64_t>("deltaMillivolts"),
        .chargeControlCapability = r.required<ChargeControlCapability>("chargeControlCapability"),
        .hardwareChargingPaused = r.required<bool>("hardwareChargingPaused"),
    };
}

}  // namespace vexo
