#pragma once

#include <cstdint>
#include <string_view>

#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// How far a reading is past its alert threshold.
enum class KesraAlertSeverity {
    warning,
    critical,
};

template <>
struct EnumTraits<KesraAlertSeverity> {
    static constexpr std::array cases{
        EnumCase<KesraAlertSeverity>{KesraAlertSeverity::warning, "warning"},
        EnumCase<KesraAlertSeverity>{KesraAlertSeverity::critical, "critical"},
    };
};

}  // namespace vexo
