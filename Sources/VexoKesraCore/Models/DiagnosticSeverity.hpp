#pragma once

#include <cstdint>
#include <string_view>

#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// Severity of one health finding, from no concern to most severe.
enum class DiagnosticSeverity {
    optimal,
    info,
    warning,
    critical,
};

template <>
struct EnumTraits<DiagnosticSeverity> {
    static constexpr std::array cases{
        EnumCase<DiagnosticSeverity>{DiagnosticSeverity::optimal, "optimal"},
        EnumCase<DiagnosticSeverity>{DiagnosticSeverity::info, "info"},
        EnumCase<DiagnosticSeverity>{DiagnosticSeverity::warning, "warning"},
        EnumCase<DiagnosticSeverity>{DiagnosticSeverity::critical, "critical"},
    };
};

}  // namespace vexo
