#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "Platform/HostStatistics/HostStatistics.hpp"
#include "VexoKesraCore/Models/CPUSnapshot.hpp"
#include "VexoKit/Utilities/SteadyClock.hpp"

namespace vexo {

/// Host-wide and per-processor CPU load since the previous call, cluster averages, load
/// averages and uptime. The first call has nothing to compare with and reports idle 100.
class CPUTelemetryReader {
public:
    /// A negative count is taken as 0. The uptime is read from `bootClock` (absent: the steady
    /// clock).
    CPUTelemetryReader(std::int64_t performanceCoreCount, std::int64_t efficiencyCoreCount,
                       std::shared_ptr<platform::HostStatistics> host, std::function<SteadyTime()> bootClock = {});

    CPUSnapshot sample();

private:
    struct CoreTicks {
        std::uint64_t user = 0;
        std::uint64_t system = 0;
        std::uint64_t idle = 0;
        std::uint64_t nice = 0;
    };
    struct HostShares {
        double user = 0;
        double system = 0;
        double idle = 100;
        double nice = 0;
    };

    HostShares sampleHostAggregate(const std::optional<platform::HostStatistics::LoadTicks>& reading);
    std::vector<CoreLoadEntry> samplePerCore(
        const std::optional<std::vector<platform::HostStatistics::ProcessorLoad>>& reading);

    std::shared_ptr<platform::HostStatistics> host_;
    std::function<SteadyTime()> bootClock_;
    std::mutex lock_;
    std::optional<CoreTicks> prevHostTicks_;
    std::vector<CoreTicks> prevPerCoreTicks_;
    std::int64_t efficiencyCoreCount_;
    std::int64_t performanceCoreCount_;
};

}  // namespace vexo
