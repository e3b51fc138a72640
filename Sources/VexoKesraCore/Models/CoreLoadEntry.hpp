#pragma once

#include <cstdint>
#include <string>

#include "VexoKesraCore/Models/CoreClusterKind.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// Load of one logical processor in one sample; `id` equals `index`.
struct CoreLoadEntry {
    std::int64_t id{};
    /// Logical processor number in kernel order, from 0.
    std::int64_t index{};
    CoreClusterKind cluster{};
    /// User share of this processor's ticks, nice ticks included.
    double userPercent{};
    double systemPercent{};

    /// User plus system share, clamped to 0...100 (not-a-number gives 0).
    double totalPercent() const;

    bool operator==(const CoreLoadEntry&) const = default;
};

template <>
struct JSONCoder<CoreLoadEntry> {
    static Json encode(const CoreLoadEntry& value);
    static CoreLoadEntry decode(const Json& json);
};

}  // namespace vexo
