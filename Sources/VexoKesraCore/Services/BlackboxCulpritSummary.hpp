#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vexo {

/// How often one process was the busiest of a blackbox minute in a window, and how hard.
struct BlackboxCulpritSummary {
    /// The process name, like `name`.
    std::string id{};
    std::string name{};
    /// Minutes of the window in which it was the busiest.
    std::int64_t appearances{};
    /// Its highest CPU percent in those minutes.
    double peakCPUPercent{};
    /// The machine's highest peak temperature in those minutes.
    std::optional<double> peakTempCelsius{};

    bool operator==(const BlackboxCulpritSummary&) const = default;
};

}  // namespace vexo
