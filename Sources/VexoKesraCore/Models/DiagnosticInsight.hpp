#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "VexoKesraCore/Models/DiagnosticSeverity.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// One health finding; `id` names the rule that produced it.
struct DiagnosticInsight {
    std::string id{};
    DiagnosticSeverity severity{};
    std::string titleEN{};
    std::string titleTR{};
    std::string detailEN{};
    std::string detailTR{};
    /// The process the finding blames; absent when it blames none.
    std::optional<std::int32_t> culpritPID{};

    bool operator==(const DiagnosticInsight&) const = default;
};

template <>
struct JSONCoder<DiagnosticInsight> {
    static Json encode(const DiagnosticInsight& value);
    static DiagnosticInsight decode(const Json& json);
};

}  // namespace vexo
