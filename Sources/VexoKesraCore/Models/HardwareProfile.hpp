#pragma once

#include <cstdint>
#include <string>

#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// The static description of the machine, read once when a program starts.
struct HardwareProfile {
    std::string modelName{};
    std::string chipName{};
    std::string architecture{};
    /// Logical processors, at least 1.
    std::int64_t totalCores{};
    /// 0 when not reported.
    std::int64_t performanceCores{};
    /// 0 when not reported.
    std::int64_t efficiencyCores{};
    std::int64_t totalMemoryBytes{};
    std::string osVersionString{};
    std::string hostName{};
    bool isAppleSilicon{};

    /// "10 Core (4P + 6E)" with both cluster counts above 0, else "8 Core".
    std::string coreSummary() const;

    bool operator==(const HardwareProfile&) const = default;
};

template <>
struct JSONCoder<HardwareProfile> {
    static Json encode(const HardwareProfile& value);
    static HardwareProfile decode(const Json& json);
};

}  // namespace vexo
