#pragma once

#include <array>

#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// What to do with battery charging: resume it (`allow`) or stop it (`pause`).
enum class ChargeControlAction {
    allow,
    pause,
};

template <>
struct EnumTraits<ChargeControlAction> {
    static constexpr std::array cases{
        EnumCase<ChargeControlAction>{ChargeControlAction::allow, "allow"},
        EnumCase<ChargeControlAction>{ChargeControlAction::pause, "pause"},
    };
};

}  // namespace vexo
