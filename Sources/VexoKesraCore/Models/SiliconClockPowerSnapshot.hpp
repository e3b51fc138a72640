#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// Cluster and GPU clocks with their maxima and the energy-counter watts; every figure absent when not read.
struct SiliconClockPowerSnapshot {
    std::optional<double> pCoreMHz{};
    std::optional<double> pCoreMaxMHz{};
    std::optional<double> eCoreMHz{};
    std::optional<double> eCoreMaxMHz{};
    std::optional<double> gpuMHz{};
    std::optional<double> gpuMaxMHz{};
    std::optional<double> cpuWatts{};
    std::optional<double> gpuWatts{};
    std::optional<double> aneWatts{};
    std::optional<double> dramWatts{};
    bool isAvailable{};

    /// The performance clock in GHz, else the efficiency clock, else absent.
    std::optional<double> headlineClockGHz() const;

    /// Stands for a clock source not read yet: every figure absent, not available.
    static SiliconClockPowerSnapshot placeholder();

    bool operator==(const SiliconClockPowerSnapshot&) const = default;
};

template <>
struct JSONCoder<SiliconClockPowerSnapshot> {
    static Json encode(const SiliconClockPowerSnapshot& value);
    static SiliconClockPowerSnapshot decode(const Json& json);
};

}  // namespace vexo
