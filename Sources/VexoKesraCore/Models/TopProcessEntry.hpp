#pragma once

#include <cstdint>
#include <string>

#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// One running process in one sample and what it costs; `id` is the process id.
struct TopProcessEntry {
    std::int32_t id{};
    std::int32_t pid{};
    /// The executable's file name, else the system's short process name.
    std::string name{};
    /// Empty when the system reports none.
    std::string executablePath{};
    /// Percent of one core since the previous pass; above 100 on several cores.
    double cpuPercent{};
    /// Resident size.
    std::int64_t memoryBytes{};
    std::int32_t threadCount{};
    double diskReadBytesPerSec{};
    double diskWriteBytesPerSec{};
    /// Unitless, never negative.
    double energyImpactScore{};
    /// When the process started, as the process table reports it (clock ticks after boot here);
    /// 0 when unknown. Tells the sampled process apart from a later one under the same pid
    /// before a signal is sent. Not part of the JSON form.
    std::uint64_t startTime{};

    /// An entry with `id` set to `pid`.
    static TopProcessEntry make(std::int32_t pid, std::string name, std::string executablePath, double cpuPercent,
                                std::int64_t memoryBytes, std::int32_t threadCount, double diskReadBytesPerSec,
                                double diskWriteBytesPerSec, double energyImpactScore);

    double totalDiskBytesPerSec() const { return diskReadBytesPerSec + diskWriteBytesPerSec; }

    bool operator==(const TopProcessEntry&) const = default;
};

template <>
struct JSONCoder<TopProcessEntry> {
    static Json encode(const TopProcessEntry& value);
    static TopProcessEntry decode(const Json& json);
};

}  // namespace vexo
