#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// How the fans are driven. `auto_` (raw value "auto"; the name is a C++ keyword) hands
/// them back to the system; `customCurve` follows the user's curve.
enum class FanControlMode { auto_, quiet, balanced, turbo, maxCooling, customCurve };

template <>
struct EnumTraits<FanControlMode> {
    static constexpr std::array cases{
        EnumCase<FanControlMode>{FanControlMode::auto_, "auto"},
        EnumCase<FanControlMode>{FanControlMode::quiet, "quiet"},
        EnumCase<FanControlMode>{FanControlMode::balanced, "balanced"},
        EnumCase<FanControlMode>{FanControlMode::turbo, "turbo"},
        EnumCase<FanControlMode>{FanControlMode::maxCooling, "maxCooling"},
        EnumCase<FanControlMode>{FanControlMode::customCurve, "customCurve"},
    };
};

/// The fixed fan speed in percent (35, 55, 85, 100); none for `auto_` and `customCurve`.
std::optional<double> fixedPercent(FanControlMode mode);
std::string_view titleEN(FanControlMode mode);
std::string_view titleTR(FanControlMode mode);

}  // namespace vexo
