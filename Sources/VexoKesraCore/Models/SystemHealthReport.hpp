#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VexoKesraCore/Models/DiagnosticInsight.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// The verdict on one sample: score, bilingual status and findings in rule order.
struct SystemHealthReport {
    /// 5...100 when computed; higher is healthier.
    std::int64_t score{};
    std::string statusEN{};
    std::string statusTR{};
    std::vector<DiagnosticInsight> insights{};

    /// The report a snapshot carries before one is computed: 100, "Optimal", no insights.
    static SystemHealthReport placeholder();

    bool operator==(const SystemHealthReport&) const = default;
};

template <>
struct JSONCoder<SystemHealthReport> {
    static Json encode(const SystemHealthReport& value);
    static SystemHealthReport decode(const Json& json);
};

}  // namespace vexo
