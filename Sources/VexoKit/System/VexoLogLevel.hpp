#pragma once

#include <array>
#include <string>

#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// Severity of a runtime-log entry. Declared in severity order, so the built-in comparison is
/// the filter order: debug < info < warn < error.
enum class VexoLogLevel { debug, info, warn, error };

template <>
struct EnumTraits<VexoLogLevel> {
    static constexpr std::array cases{
        EnumCase{VexoLogLevel::debug, "debug"},
        EnumCase{VexoLogLevel::info, "info"},
        EnumCase{VexoLogLevel::warn, "warn"},
        EnumCase{VexoLogLevel::error, "error"},
    };
};

/// The raw value in capitals: "DEBUG", "INFO", "WARN", "ERROR".
std::string label(VexoLogLevel level);

}  // namespace vexo
