/*
 * Names the five colour layers of the per-core bars: the tracks under every core, the normal
 * colours of the two core clusters, and the warning and danger load classes. EnumTraits gives each
 * case the text of its name.
 */
#pragma once

#include <array>

#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// Which per-core bars one colour layer draws.
enum class PerCoreBarBucket {
    background,
    pCoreNormal,
    eCoreNormal,
    warning,
    danger,
};

template <>
struct EnumTraits<PerCoreBarBucket> {
    static constexpr std::array cases{
        EnumCase<PerCoreBarBucket>{PerCoreBarBucket::background, "background"},
        EnumCase<PerCoreBarBucket>{PerCoreBarBucket::pCoreNormal, "pCoreNormal"},
        EnumCase<PerCoreBarBucket>{PerCoreBarBucket::eCoreNormal, "eCoreNormal"},
        EnumCase<PerCoreBarBucket>{PerCoreBarBucket::warning, "warning"},
        EnumCase<PerCoreBarBucket>{PerCoreBarBucket::danger, "danger"},
    };
};

}  // namespace vexo
