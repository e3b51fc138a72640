#pragma once

#include <cstdint>
#include <string>

#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// One mounted volume and its capacity; the reader sets `id` to the mount path.
struct VolumeUsageEntry {
    std::string id{};
    std::string name{};
    std::string mountPath{};
    std::int64_t totalBytes{};
    std::int64_t availableBytes{};
    bool isInternal{};

    /// Capacity minus available space, never negative.
    std::int64_t usedBytes() const;
    /// Used share of the capacity, 0...100; 0 when the capacity is below 1.
    double usedPercent() const;

    bool operator==(const VolumeUsageEntry&) const = default;
};

template <>
struct JSONCoder<VolumeUsageEntry> {
    static Json encode(const VolumeUsageEntry& value);
    static VolumeUsageEntry decode(const Json& json);
};

}  // namespace vexo
