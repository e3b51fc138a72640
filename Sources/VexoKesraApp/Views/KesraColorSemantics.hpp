#pragma once

#include <optional>

#include <QColor>

#include "VexoKesraCore/Models/SystemThermalState.hpp"

namespace vexo {

/// The colours of temperatures and thermal states.
struct KesraColorSemantics {
    /// Absent: `textSecondary`; from 88 °C `danger`; from 72 °C `warning`; from 55 °C cyan; below
    /// (and for a value that is not a number) `success`.
    static QColor forTemperature(std::optional<double> celsius);
    /// nominal `success`, fair cyan, serious `warning`, critical `danger`.
    static QColor forThermalState(SystemThermalState state);
};

}  // namespace vexo
