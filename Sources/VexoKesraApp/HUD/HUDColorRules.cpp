/*
 * Maps readings to HUD colours. Load, pressure and virtual-memory colours come from the shared
 * glass tokens or fixed sRGB values. Each rule is a stateless static function, so every layout
 * gets the same colour for the same input.
 */
#include "VexoKesraApp/HUD/HUDColorRules.hpp"

#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"

namespace vexo {

QColor HUDColorRules::accent(VexoProductPalette palette) { return VexoProductPaletteColors::accentColor(palette); }

QColor HUDColorRules::cpuLoad(double percent, const QColor& normal) {
    // The thresholds are checked from the top down. For example, 75 is below 88 but at least 70,
    // so it gives warning. A NaN fails both comparisons and falls through to `normal`.
    if (percent >= 88) return VexoGlassTokens::danger();
    if (percent >= 70) return VexoGlassTokens::warning();
    return normal;
}

QColor HUDColorRules::memoryPressure(MemoryPressureLevel level) {
    switch (level) {
        case MemoryPressureLevel::normal: return VexoGlassTokens::success();
        case MemoryPressureLevel::warning: return VexoGlassTokens::warning();
        case MemoryPressureLevel::critical: return VexoGlassTokens::danger();
    }
    // Reached only for a level outside the three enumerators, which then shows as normal.
    return VexoGlassTokens::success();
}

QColor HUDColorRules::virtualMemory(const VexoVirtualMemorySummary& summary) {
    // Any one of the three counts at 1 or more turns the colour violet. Swap use alone leaves it
    // cyan.
    const bool expanded = summary.activeDiskPoolCount >= 1 || summary.mountedSparseDiskCount >= 1 ||
                          summary.mountedRAMDiskCount >= 1;
    return expanded ? violet() : cyan();
}

QColor HUDColorRules::cyan() { return QColor(56, 232, 255); }

QColor HUDColorRules::networkBlue() { return QColor(92, 196, 255); }

QColor HUDColorRules::violet() { return QColor(169, 139, 255); }

QColor HUDColorRules::lilac() { return QColor(170, 139, 255); }

}  // namespace vexo
