#pragma once

#include "VexoKesraCore/Models/SystemHealthReport.hpp"
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKesraCore/Models/TemperatureUnit.hpp"

namespace vexo {

/// Scores the machine's health from one snapshot and explains the score with bilingual insights.
/// Stateless; safe to call from any thread.
struct SystemDiagnosticsEngine {
    /// Applies the fixed rule list to `snapshot`. Temperatures in the texts are shown in `unit`;
    /// the thresholds themselves are always degrees Celsius. The snapshot's own health report is
    /// not read.
    static SystemHealthReport analyze(const SystemKesraSnapshot& snapshot, TemperatureUnit unit);
};

}  // namespace vexo
