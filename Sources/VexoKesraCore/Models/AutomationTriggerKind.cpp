/*
 * Holds per-trigger titles, threshold use, default thresholds and unit labels in one table,
 * indexed by the enum's declaration order. Each public lookup goes through `info`.
 */
#include "VexoKesraCore/Models/AutomationTriggerKind.hpp"

#include <cstddef>

namespace vexo {

namespace {

// One row per trigger. `defaultThreshold` is 1 where `usesNumericThreshold` is false.
struct TriggerInfo {
    std::string_view titleEN;
    std::string_view titleTR;
    bool usesNumericThreshold;
    double defaultThreshold;
    std::string_view unitLabel;
};

// Indexed by the case's position in declaration order.
constexpr std::array<TriggerInfo, 6> kInfo{{
    {"CPU Temp Above (°C)", "CPU Sıcaklığı Eşik Üstü (°C)", true, 90, "°C"},
    {"CPU Load Above (%)", "CPU Yükü Eşik Üstü (%)", true, 85, "%"},
    {"RAM Usage Above (%)", "RAM Kullanımı Eşik Üstü (%)", true, 88, "%"},
    {"Battery Below (%)", "Pil Yüzdesi Altında (%)", true, 20, "%"},
    {"Thermal Throttling Active", "Termal Kısıtlama Başlarsa", false, 1, ""},
    {"Sleep-Blocker Active on Battery", "Pilde Uyku Engelleyici Varsa", false, 1, ""},
}};

// Stops a trigger case from being added or removed without a matching table row. It cannot catch
// rows that are in the wrong order.
static_assert(kInfo.size() == EnumTraits<AutomationTriggerKind>::cases.size());

const TriggerInfo& info(AutomationTriggerKind trigger) {
    const auto index = static_cast<std::size_t>(trigger);
    // An index past the table, which only a cast from an out-of-range value can give, reads row 0,
    // the CPU temperature entry, instead of reading out of bounds.
    return kInfo[index < kInfo.size() ? index : 0];
}

}  // namespace

// The returned views point into the static table, so they stay valid for the whole program.
std::string_view titleEN(AutomationTriggerKind trigger) {
    return info(trigger).titleEN;
}
std::string_view titleTR(AutomationTriggerKind trigger) {
    return info(trigger).titleTR;
}
bool usesNumericThreshold(AutomationTriggerKind trigger) {
    return info(trigger).usesNumericThreshold;
}
double defaultThreshold(AutomationTriggerKind trigger) {
    return info(trigger).defaultThreshold;
}
std::string_view unitLabel(AutomationTriggerKind trigger) {
    return info(trigger).unitLabel;
}

}  // namespace vexo
