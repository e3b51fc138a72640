/*
 * Maps each of the six HUD layouts to its English and Turkish display title. Both switches cover
 * the same cases, so the two languages stay in step.
 */
#include "VexoKesraCore/Models/HUDLayoutMode.hpp"

namespace vexo {

std::string_view titleEN(HUDLayoutMode value) {
    switch (value) {
        case HUDLayoutMode::compactCard:
            return "Compact Card";
        case HUDLayoutMode::horizontalPill:
            return "Horizontal Pill";
        case HUDLayoutMode::verticalStrip:
            return "Vertical Strip";
        case HUDLayoutMode::proTelemetry:
            return "Pro Telemetry";
        case HUDLayoutMode::topBar:
            return "Sleek Top Bar";
        case HUDLayoutMode::notchIsland:
            return "Notch Island";
    }
    // A value outside the enumerators, for example one cast from an out-of-range integer, gets an
    // empty title instead of falling off the end of the function.
    return {};
}

std::string_view titleTR(HUDLayoutMode value) {
    switch (value) {
        case HUDLayoutMode::compactCard:
            return "Kompakt Kart";
        case HUDLayoutMode::horizontalPill:
            return "Yatay Hap (Pill)";
        case HUDLayoutMode::verticalStrip:
            return "Dikey Şerit";
        case HUDLayoutMode::proTelemetry:
            return "Pro Telemetri";
        case HUDLayoutMode::topBar:
            return "İnce Üst Bar";
        case HUDLayoutMode::notchIsland:
            return "Çentik Adası (Notch)";
    }
    // Uses the same empty fallback as the English titles.
    return {};
}

}  // namespace vexo
