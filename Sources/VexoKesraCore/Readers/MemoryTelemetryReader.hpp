#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "Platform/MachineFacts/MachineFacts.hpp"
#include "Platform/VirtualMemoryStatistics/VirtualMemoryStatistics.hpp"
#include "VexoKesraCore/Models/MemorySnapshot.hpp"

namespace vexo {

/// Physical memory by use, swap, the pressure level with its gauge, and paging rates since the
/// previous call (measured between the callers' `now` values).
class MemoryTelemetryReader {
public:
    MemoryTelemetryReader(std::shared_ptr<platform::VirtualMemoryStatistics> statistics,
                          std::shared_ptr<platform::MachineFacts> facts);

    MemorySnapshot sample(std::chrono::steady_clock::time_point now);

private:
    struct Paging {
        std::uint64_t pageins = 0;
        std::uint64_t pageouts = 0;
        std::chrono::steady_clock::time_point timestamp;
    };

    std::shared_ptr<platform::VirtualMemoryStatistics> statistics_;
    std::shared_ptr<platform::MachineFacts> facts_;
    std::mutex lock_;
    std::optional<Paging> prevPaging_;
};

}  // namespace vexo
