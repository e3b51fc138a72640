#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VexoKesraCore/Models/CoreLoadEntry.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// Host-wide CPU load, the per-core list, cluster averages, load averages and uptime.
struct CPUSnapshot {
    double userPercent{};
    double systemPercent{};
    double idlePercent{};
    double nicePercent{};
    /// One entry per logical processor; empty when the counters cannot be read.
    std::vector<CoreLoadEntry> perCore{};
    double performanceAveragePercent{};
    double efficiencyAveragePercent{};
    double loadAverage1m{};
    double loadAverage5m{};
    double loadAverage15m{};
    double uptimeSeconds{};

    /// The headline CPU load: user + system + nice (idle not counted), clamped to 0...100.
    double totalPercent() const;

    /// Stands for a CPU source not read yet: idle 100, everything else zero.
    static CPUSnapshot placeholder();

    bool operator==(const CPUSnapshot&) const = default;
};

template <>
struct JSONCoder<CPUSnapshot> {
    static Json encode(const CPUSnapshot& value);
    static CPUSnapshot decode(const Json& json);
};

}  // namespace vexo
