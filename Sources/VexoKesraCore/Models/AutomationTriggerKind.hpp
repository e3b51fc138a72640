#pragma once

#include <array>
#include <string_view>

#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// The conditions an automation rule can watch.
enum class AutomationTriggerKind {
    highCPUTemperature,     ///< CPU temperature at or above the threshold, °C
    highCPUUsage,           ///< total CPU load at or above the threshold, %
    highMemoryUsage,        ///< memory use at or above the threshold, %
    lowBattery,             ///< on battery, charge at or below the threshold, %
    thermalThrottling,      ///< thermal state serious or critical
    sleepBlockerOnBattery,  ///< on battery while a process keeps the machine awake
};

template <>
struct EnumTraits<AutomationTriggerKind> {
    static constexpr std::array cases{
        EnumCase<AutomationTriggerKind>{AutomationTriggerKind::highCPUTemperature, "highCPUTemperature"},
        EnumCase<AutomationTriggerKind>{AutomationTriggerKind::highCPUUsage, "highCPUUsage"},
        EnumCase<AutomationTriggerKind>{AutomationTriggerKind::highMemoryUsage, "highMemoryUsage"},
        EnumCase<AutomationTriggerKind>{AutomationTriggerKind::lowBattery, "lowBattery"},
        EnumCase<AutomationTriggerKind>{AutomationTriggerKind::thermalThrottling, "thermalThrottling"},
        EnumCase<AutomationTriggerKind>{AutomationTriggerKind::sleepBlockerOnBattery, "sleepBlockerOnBattery"},
    };
};

std::string_view titleEN(AutomationTriggerKind trigger);
std::string_view titleTR(AutomationTriggerKind trigger);
/// True for the four triggers that compare with a threshold.
bool usesNumericThreshold(AutomationTriggerKind trigger);
/// The threshold a new rule starts from (1 for the triggers without one).
double defaultThreshold(AutomationTriggerKind trigger);
/// The unit shown beside the threshold ("°C", "%", or empty).
std::string_view unitLabel(AutomationTriggerKind trigger);

}  // namespace vexo
