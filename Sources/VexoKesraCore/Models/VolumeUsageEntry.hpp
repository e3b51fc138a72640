#pragma once

#include <cstdint>
#include <optional>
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
    /// Space held back for the superuser (a Linux file system's reserved blocks): neither used
    /// nor available to users. Absent where the system keeps no such reserve.
    std::optional<std::int64_t> reservedBytes{};

    /// Space in use, as df counts it: capacity minus available space minus the reserve, never
    /// negative.
    std::int64_t usedBytes() const;
    /// Used share of the space users can have, as df computes it: used / (used + available),
    /// 0...100, with its fraction (df rounds it up to a whole percent); 0 when the capacity is
    /// below 1. Without a reserve this is the used share of the capacity.
    double usedPercent() const;

    bool operator==(const VolumeUsageEntry&) const = default;
};

template <>
struct JSONCoder<VolumeUsageEntry> {
    static Json encode(const VolumeUsageEntry& value);
    static VolumeUsageEntry decode(const Json& json);
};

}  // namespace vexo
