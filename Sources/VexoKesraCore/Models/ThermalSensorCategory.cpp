/*
 * Maps each sensor group to its English and Turkish heading for sensor tables. The switches cover
 * all seven groups. The trailing return is reached only for a value outside them, which is titled
 * as the catch-all group. GPU, SoC / PMU and SSD / NAND read the same in both languages.
 */
#include "VexoKesraCore/Models/ThermalSensorCategory.hpp"

namespace vexo {

std::string_view titleEN(ThermalSensorCategory category) {
    switch (category) {
        case ThermalSensorCategory::cpu:
            return "CPU Cores";
        case ThermalSensorCategory::gpu:
            return "GPU";
        case ThermalSensorCategory::soc:
            return "SoC / PMU";
        case ThermalSensorCategory::storage:
            return "SSD / NAND";
        case ThermalSensorCategory::battery:
            return "Battery";
        case ThermalSensorCategory::chassis:
            return "Airflow & Chassis";
        case ThermalSensorCategory::other:
            return "Other";
    }
    return "Other";
}

// Keep in step with titleEN: a new group needs a case in both switches, or it gets the catch-all
// title here.
std::string_view titleTR(ThermalSensorCategory category) {
    switch (category) {
        case ThermalSensorCategory::cpu:
            return "CPU Çekirdekleri";
        case ThermalSensorCategory::gpu:
            return "GPU";
        case ThermalSensorCategory::soc:
            return "SoC / PMU";
        case ThermalSensorCategory::storage:
            return "SSD / NAND";
        case ThermalSensorCategory::battery:
            return "Batarya";
        case ThermalSensorCategory::chassis:
            return "Kasa & Hava Akışı";
        case ThermalSensorCategory::other:
            return "Diğer";
    }
    return "Diğer";
}

}  // namespace vexo
