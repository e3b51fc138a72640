#pragma once

#include <cstdint>

#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// The hardware charge limiter: the limit, the sailing band below it, the heat guard, a
/// one-off top-up to full and whether normal charging comes back when the application quits.
struct HardwareChargeLimitSettings {
    bool isEnabled;
    /// Charge at which charging is paused.
    std::int64_t limitPercent;
    /// Points the charge may fall below the limit before charging resumes.
    std::int64_t sailingDeltaPercent;
    bool heatProtectionEnabled;
    /// Battery temperature at or above which the heat guard pauses charging.
    double heatProtectionMaxCelsius;
    /// A top-up to 100 % is in progress while the limiter stays enabled.
    bool topUpToFullActive;
    /// Allow charging again at quit when the hardware has it paused.
    bool restoreOnQuit;

    /// Builds a record with the limit in 50…95, the delta in 2…15 and the heat maximum in
    /// 32…48 (not a number gives 48). Aggregate construction, assignment and decoding take
    /// every value unchanged.
    static HardwareChargeLimitSettings make(bool isEnabled, std::int64_t limitPercent, std::int64_t sailingDeltaPercent,
                                            bool heatProtectionEnabled, double heatProtectionMaxCelsius,
                                            bool topUpToFullActive, bool restoreOnQuit);

    /// The charge at or below which a paused battery may charge again: limit minus delta,
    /// never below 45. A difference beyond the 64-bit range saturates.
    std::int64_t sailingResumePercent() const;

    bool operator==(const HardwareChargeLimitSettings&) const = default;
};

/// Every key is required on reading; stored values are not limited.
template <>
struct JSONCoder<HardwareChargeLimitSettings> {
    static Json encode(const HardwareChargeLimitSettings& value);
    static HardwareChargeLimitSettings decode(const Json& json);
};

}  // namespace vexo
