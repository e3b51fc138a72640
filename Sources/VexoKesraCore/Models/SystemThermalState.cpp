/*
 * Turns a thermal state into an English or Turkish display title, and maps the system's integer
 * thermal level onto a state. The titles are string literals, so the returned views stay valid for
 * the whole run.
 */
#include "VexoKesraCore/Models/SystemThermalState.hpp"

namespace vexo {

std::string_view titleEN(SystemThermalState state) {
    switch (state) {
        case SystemThermalState::nominal:
            return "Nominal";
        case SystemThermalState::fair:
            return "Warm";
        case SystemThermalState::serious:
            return "Hot";
        case SystemThermalState::critical:
            return "Critical";
    }
    // Reached only for a value outside the four enumerators, which is then titled as the coolest
    // state.
    return "Nominal";
}

std::string_view titleTR(SystemThermalState state) {
    switch (state) {
        case SystemThermalState::nominal:
            return "Serin";
        case SystemThermalState::fair:
            return "Ilık";
        case SystemThermalState::serious:
            return "Sıcak";
        case SystemThermalState::critical:
            return "Kritik";
    }
    return "Serin";
}

SystemThermalState systemThermalStateFromLevel(std::int64_t level) {
    switch (level) {
        case 1:
            return SystemThermalState::fair;
        case 2:
            return SystemThermalState::serious;
        case 3:
            return SystemThermalState::critical;
        default:
            // Catches 0 and every other unlisted level, including negatives and values above 3.
            return SystemThermalState::nominal;
    }
}

}  // namespace vexo
