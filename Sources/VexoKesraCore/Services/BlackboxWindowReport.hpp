#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "VexoKesraCore/Services/BlackboxCulpritSummary.hpp"
#include "VexoKesraCore/Services/BlackboxMinuteRecord.hpp"

namespace vexo {

/// The short report on a window of blackbox minutes.
struct BlackboxWindowReport {
    static constexpr std::size_t maxCulprits = 6;

    std::int64_t recordCount{};
    /// The earliest record with the highest peak temperature (a missing one counts as -1).
    std::optional<BlackboxMinuteRecord> hottestRecord{};
    /// The earliest record with the highest peak CPU percent.
    std::optional<BlackboxMinuteRecord> busiestRecord{};
    /// Records in the serious or critical thermal state.
    std::int64_t throttledMinutes{};
    /// Last minus first charge over the records that have one; absent below two such records.
    std::optional<std::int64_t> batteryDeltaPercent{};
    /// Points lost per hour; only for a fall over at least 0.08 hours.
    std::optional<double> batteryDrainPerHour{};
    /// Mean of the records' average power figures that are present.
    std::optional<double> avgWatts{};
    /// Most appearances first, then highest CPU peak; equal ones in order of first appearance.
    std::vector<BlackboxCulpritSummary> topCulprits{};

    /// The report over `window`, in its order.
    static BlackboxWindowReport analyze(const std::vector<BlackboxMinuteRecord>& window);

    bool operator==(const BlackboxWindowReport&) const = default;
};

}  // namespace vexo
