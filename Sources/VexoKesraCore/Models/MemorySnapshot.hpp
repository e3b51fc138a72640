#pragma once

#include <cstdint>
#include <string>

#include "VexoKesraCore/Models/MemoryPressureLevel.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// Physical memory by use, swap, memory pressure and paging rates. Byte counts are signed 64-bit.
struct MemorySnapshot {
    std::int64_t totalBytes{};
    /// App + wired + compressed, never more than `totalBytes`.
    std::int64_t usedBytes{};
    std::int64_t appBytes{};
    std::int64_t wiredBytes{};
    std::int64_t compressedBytes{};
    std::int64_t cachedBytes{};
    std::int64_t freeBytes{};
    std::int64_t swapTotalBytes{};
    std::int64_t swapUsedBytes{};
    MemoryPressureLevel pressureLevel{};
    /// Pressure gauge 0...100 whose band follows `pressureLevel`.
    double pressurePercent{};
    double pageInsPerSec{};
    double pageOutsPerSec{};

    /// The headline memory load: used share of physical memory, 0...100; 0 when the total is below 1.
    double usedPercent() const;

    /// Stands for a memory source not read yet: every count and rate 0, pressure `normal`.
    static MemorySnapshot placeholder();

    bool operator==(const MemorySnapshot&) const = default;
};

template <>
struct JSONCoder<MemorySnapshot> {
    static Json encode(const MemorySnapshot& value);
    static MemorySnapshot decode(const Json& json);
};

}  // namespace vexo
