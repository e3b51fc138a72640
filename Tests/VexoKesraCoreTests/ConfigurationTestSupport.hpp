#pragma once

#include "VexoKesraCore/Models/KesraAppConfiguration.hpp"

namespace vexo::testing {

/// The document with every fan-curve identifier zeroed, so that two default documents made
/// at different times compare equal.
inline KesraAppConfiguration withoutCurveIDs(KesraAppConfiguration configuration) {
    for (auto& point : configuration.fanControl.curvePoints) point.id = UUID{};
    return configuration;
}

}  // namespace vexo::testing
