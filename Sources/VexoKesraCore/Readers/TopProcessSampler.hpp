#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Platform/ProcessTable/ProcessTable.hpp"
#include "VexoKesraCore/Models/TopProcessEntry.hpp"
#include "VexoKesraCore/Models/TopProcessLists.hpp"

namespace vexo {

/// Ranks the machine's processes by CPU use, resident memory, disk throughput and energy score.
/// Rates come from the difference to the counters each process had at the previous call.
class TopProcessSampler {
public:
    /// The lists of one scan.
    using SampleResult = TopProcessLists;

    explicit TopProcessSampler(std::shared_ptr<platform::ProcessTable> table);

    /// At most `limit` entries per list; `now` is the sample time on the monotonic clock, which
    /// rates are measured between.
    SampleResult sample(std::int64_t limit, std::chrono::steady_clock::time_point now);

private:
    struct ProcResourceSample {
        std::uint64_t totalTimeNs = 0;
        std::uint64_t diskReadBytes = 0;
        std::uint64_t diskWriteBytes = 0;
        std::uint64_t idleWakeups = 0;
        /// False when the resource usage could not be read (the counters above are then 0).
        bool hasUsage = false;
        std::chrono::steady_clock::time_point timestamp;
    };
    /// Samples by process identifier, sorted by identifier.
    using SampleMap = std::vector<std::pair<std::int32_t, ProcResourceSample>>;

    std::pair<std::string, std::string> resolveNameAndPath(std::int32_t pid);

    std::shared_ptr<platform::ProcessTable> table_;
    std::mutex lock_;
    std::shared_ptr<const SampleMap> prevSamples_;
    std::uint64_t timebaseNumerator_ = 1;
    std::uint64_t timebaseDenominator_ = 1;
};

}  // namespace vexo
