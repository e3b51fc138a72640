#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Platform/NettopRunner/NettopRunner.hpp"
#include "VexoKesraCore/Models/ProcessNetworkEntry.hpp"

namespace vexo {

/// Which processes move data and how fast: runs the per-process network tool once per read, turns
/// its cumulative byte counters into rates against the previous successful read and ranks the
/// processes. Runs the tool at most once per `minRefreshSeconds`; a failed run returns the previous
/// result. Never fails.
class ProcessNetworkReader {
public:
    using MonotonicClock = std::function<std::chrono::steady_clock::time_point()>;

    /// Cumulative counters of one process as the tool reports them.
    struct CounterSample {
        std::uint64_t bytesIn = 0;
        std::uint64_t bytesOut = 0;
        std::string name;
        bool operator==(const CounterSample&) const = default;
    };
    /// Counters by process identifier, in order of first appearance.
    using Counters = std::vector<std::pair<std::int32_t, CounterSample>>;

    explicit ProcessNetworkReader(
        std::shared_ptr<platform::NettopRunner> runner,
        MonotonicClock clock = [] { return std::chrono::steady_clock::now(); });

    /// At most `limit` entries (a negative limit counts as 0), busiest first.
    std::vector<ProcessNetworkEntry> sample(std::int64_t limit, double minRefreshSeconds);

    /// Reads "name.pid,bytes_in,bytes_out," lines; the header line (starting with ",") and malformed
    /// lines are skipped, and a later line for the same process replaces an earlier one.
    static Counters parseNettopCSV(std::string_view text);

private:
    std::vector<ProcessNetworkEntry> firstEntries(std::int64_t limit) const;

    std::shared_ptr<platform::NettopRunner> runner_;
    MonotonicClock clock_;

    mutable std::mutex lock_;
    std::unordered_map<std::int32_t, CounterSample> previousCounters_;
    std::optional<std::chrono::steady_clock::time_point> previousTimestamp_;
    std::vector<ProcessNetworkEntry> lastEntries_;
};

}  // namespace vexo
