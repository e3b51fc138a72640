#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "VexoKesraCore/Models/ChargeControlCapability.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// The battery's cell voltages, their spread and the charge-control state.
struct BatteryCellBalanceSnapshot {
    /// In cell order; empty when none are reported.
    std::vector<double> cellVoltagesVolts{};
    /// Highest minus lowest cell in whole millivolts; 0 with fewer than two cells.
    std::int64_t deltaMillivolts{};
    ChargeControlCapability chargeControlCapability{};
    bool hardwareChargingPaused{};

    /// Highest minus lowest voltage in whole millivolts, halves rounded away from zero;
    /// 0 with fewer than two cells or when a voltage is not a finite number.
    static std::int64_t millivoltSpread(const std::vector<double>& cellVoltagesVolts);

    bool hasCells() const { return !cellVoltagesVolts.empty(); }
    /// Balance verdict by `deltaMillivolts`: below 16 balanced, up to 40 slight drift, above imbalanced.
    std::string_view balanceHealthEN() const;
    std::string_view balanceHealthTR() const;

    /// Stands for a cell source not read yet: no cells, `coachOnly`, not paused.
    static BatteryCellBalanceSnapshot placeholder();

    bool operator==(const BatteryCellBalanceSnapshot&) const = default;
};

template <>
struct JSONCoder<BatteryCellBalanceSnapshot> {
    static Json encode(const BatteryCellBalanceSnapshot& value);
    static BatteryCellBalanceSnapshot decode(const Json& json);
};

}  // namespace vexo
