/*
 * Gives each fan mode its fixed speed and its English and Turkish titles. The percentages written
 * into the titles repeat the values returned by `fixedPercent`, so changing a speed means updating
 * all three functions. Each switch names all six enumerators; the trailing returns are reached
 * only for a value outside the enum.
 */
#include "VexoKesraCore/Models/FanControlMode.hpp"

namespace vexo {

std::optional<double> fixedPercent(FanControlMode mode) {
    switch (mode) {
        case FanControlMode::quiet:
            return 35.0;
        case FanControlMode::balanced:
            return 55.0;
        case FanControlMode::turbo:
            return 85.0;
        case FanControlMode::maxCooling:
            return 100.0;
        case FanControlMode::auto_:
        // These two share one branch because neither has a single speed: `auto_` leaves the fans
        // to the system and `customCurve` follows the curve.
        case FanControlMode::customCurve:
            return std::nullopt;
    }
    // A value outside the enum has no fixed speed.
    return std::nullopt;
}

std::string_view titleEN(FanControlMode mode) {
    switch (mode) {
        case FanControlMode::auto_:
            return "macOS Auto";
        case FanControlMode::quiet:
            return "Quiet (35%)";
        case FanControlMode::balanced:
            return "Balanced (55%)";
        case FanControlMode::turbo:
            return "Turbo Cool (85%)";
        case FanControlMode::maxCooling:
            return "Max Blast (100%)";
        case FanControlMode::customCurve:
            return "Custom Temp Curve";
    }
    // A value outside the enum gets an empty view.
    return {};
}

std::string_view titleTR(FanControlMode mode) {
    switch (mode) {
        case FanControlMode::auto_:
            return "macOS Otomatik";
        case FanControlMode::quiet:
            return "Sessiz (%35)";
        case FanControlMode::balanced:
            return "Dengeli (%55)";
        case FanControlMode::turbo:
            return "Turbo Soğutma (%85)";
        case FanControlMode::maxCooling:
            return "Maksimum (%100)";
        case FanControlMode::customCurve:
            return "Özel Sıcaklık Eğrisi";
    }
    // A value outside the enum gets an empty view, as in `titleEN`.
    return {};
}

}  // namespace vexo
