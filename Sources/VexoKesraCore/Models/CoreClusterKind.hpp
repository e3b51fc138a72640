#pragma once

#include <cstdint>
#include <string_view>

#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// The cluster a logical processor belongs to; `unified` when no mapping is known.
enum class CoreClusterKind {
    performance,
    efficiency,
    unified,
};

template <>
struct EnumTraits<CoreClusterKind> {
    static constexpr std::array cases{
        EnumCase<CoreClusterKind>{CoreClusterKind::performance, "performance"},
        EnumCase<CoreClusterKind>{CoreClusterKind::efficiency, "efficiency"},
        EnumCase<CoreClusterKind>{CoreClusterKind::unified, "unified"},
    };
};

}  // namespace vexo
