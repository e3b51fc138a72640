#pragma once

#include <QColor>

#include "VexoKesraCore/Models/MemoryPressureLevel.hpp"
#include "VexoKit/System/VexoVirtualMemorySummary.hpp"
#include "VexoKit/Utilities/VexoProductPalette.hpp"

namespace vexo {

/// The colour rules every HUD layout shares.
struct HUDColorRules {
    /// The accent of the HUD's palette.
    static QColor accent(VexoProductPalette palette);
    /// `danger` from 88 %, `warning` from 70 % up to 88 %, else `normal` (also for a value that is
    /// not a number).
    static QColor cpuLoad(double percent, const QColor& normal);
    /// normal `success`, warning `warning`, critical `danger`.
    static QColor memoryPressure(MemoryPressureLevel level);
    /// Violet while VexoMemra has a disk pool, sparse disk or RAM disk, else cyan.
    static QColor virtualMemory(const VexoVirtualMemorySummary& summary);
    /// GPU readings: sRGB (56, 232, 255).
    static QColor cyan();
    /// Network readings: sRGB (92, 196, 255).
    static QColor networkBlue();
    /// Disk readings: sRGB (169, 139, 255).
    static QColor violet();
    /// The compact card's disk row: sRGB (170, 139, 255).
    static QColor lilac();
};

}  // namespace vexo
