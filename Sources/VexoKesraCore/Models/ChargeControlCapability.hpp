#pragma once

#include <cstdint>
#include <string_view>

#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// The SMC mechanism that can pause battery charging on this machine, or none (`coachOnly`).
enum class ChargeControlCapability {
    smcChargeInhibitCHTE,
    smcChargeInhibitCH0B,
    smcIntelBCLM,
    smcAdapterInhibitCHIE,
    coachOnly,
};

template <>
struct EnumTraits<ChargeControlCapability> {
    static constexpr std::array cases{
        EnumCase<ChargeControlCapability>{ChargeControlCapability::smcChargeInhibitCHTE, "smcChargeInhibitCHTE"},
        EnumCase<ChargeControlCapability>{ChargeControlCapability::smcChargeInhibitCH0B, "smcChargeInhibitCH0B"},
        EnumCase<ChargeControlCapability>{ChargeControlCapability::smcIntelBCLM, "smcIntelBCLM"},
        EnumCase<ChargeControlCapability>{ChargeControlCapability::smcAdapterInhibitCHIE, "smcAdapterInhibitCHIE"},
        EnumCase<ChargeControlCapability>{ChargeControlCapability::coachOnly, "coachOnly"},
    };
};

/// False only for `coachOnly`.
bool supportsHardwareControl(ChargeControlCapability capability);
/// Short badge shown next to the charge-limit controls.
std::string_view badgeLabel(ChargeControlCapability capability);
/// One-sentence explanations of the mechanism.
std::string_view descriptionEN(ChargeControlCapability capability);
std::string_view descriptionTR(ChargeControlCapability capability);

}  // namespace vexo
