/*
 * Lists the five conditions an alert can be raised for and pairs each case with its string name in
 * EnumTraits.
 */
#pragma once

#include <cstdint>
#include <string_view>

#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// What crossed its alert threshold; also keys the evaluator's per-kind rate limit.
enum class KesraAlertKind {
    highCPUTemperature,
    highCPUUsage,
    highMemoryPressure,
    lowBattery,
    chargeTargetReached,
};

// Each string matches its case identifier. Keep this array in step with the enum when a case is
// added or renamed.
template <>
struct EnumTraits<KesraAlertKind> {
    static constexpr std::array cases{
        EnumCase<KesraAlertKind>{KesraAlertKind::highCPUTemperature, "highCPUTemperature"},
        EnumCase<KesraAlertKind>{KesraAlertKind::highCPUUsage, "highCPUUsage"},
        EnumCase<KesraAlertKind>{KesraAlertKind::highMemoryPressure, "highMemoryPressure"},
        EnumCase<KesraAlertKind>{KesraAlertKind::lowBattery, "lowBattery"},
        EnumCase<KesraAlertKind>{KesraAlertKind::chargeTargetReached, "chargeTargetReached"},
    };
};

}  // namespace vexo
