/*
 * Implements the shared number texts and colour thresholds. Every function is stateless, so cards
 * can call them in any order.
 */
#include "VexoKesraApp/MenuBar/Popover/PopoverFormat.hpp"

#include <cmath>

#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"

namespace vexo {

std::string PopoverFormat::whole(double value) {
    // The isfinite test turns NaN and both infinities into "--" before any rounding; for example
    // 42.6 gives "43".
    return std::isfinite(value) ? CLocaleFormat::roundedInteger(value) : "--";
}

std::string PopoverFormat::percent(double value) { return whole(value) + "%"; }

QColor PopoverFormat::loadColor(double percent, const QColor& accent) {
    // Checked from the highest threshold down: 90 gives danger, 75 gives warning, 50 gives the
    // accent; NaN fails both comparisons.
    if (percent >= 88) return VexoGlassTokens::danger();
    if (percent >= 70) return VexoGlassTokens::warning();
    return accent;
}

QColor PopoverFormat::pressureColor(MemoryPressureLevel level) {
    switch (level) {
        case MemoryPressureLevel::normal: return VexoGlassTokens::success();
        case MemoryPressureLevel::warning: return VexoGlassTokens::warning();
        case MemoryPressureLevel::critical: return VexoGlassTokens::danger();
    }
    // Reached only for a level outside the three cases above.
    return VexoGlassTokens::success();
}

QColor PopoverFormat::cyan() { return QColor(56, 232, 255); }

QColor PopoverFormat::violet() { return QColor(169, 139, 255); }

}  // namespace vexo
