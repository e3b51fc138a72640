#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "VexoKit/Cloud/VexoAppBudgetStatus.hpp"
#include "VexoKit/Cloud/VexoBudgetWarning.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// The signed-in credits account as "/v1/me" describes it; money in micro-dollars.
struct VexoCreditAccountProfile {
    std::optional<std::string> userId;
    std::optional<std::string> email;
    std::optional<std::string> name;
    std::int64_t balanceMicros = 0;
    std::int64_t heldMicros = 0;
    std::int64_t availableMicros = 0;
    std::int64_t creditUnitMicros = 1000;
    bool lowBalance = false;
    std::string portalUrl;
    std::optional<double> lowBalanceThresholdCredits;
    std::optional<std::vector<VexoAppBudgetStatus>> appBudgets;
    std::optional<VexoAppBudgetStatus> currentAppBudget;
    std::optional<std::vector<VexoBudgetWarning>> budgetWarnings;

    /// `creditUnitMicros` when 2 or more, else 1.
    std::int64_t creditUnit() const;
    double creditsAvailable() const;
    double creditsHeld() const;
    double availableUSD() const;

    /// A copy with the available amount replaced: dollars × 1,000,000 when given and finite,
    /// else credits × the unit, rounded half away from zero and floored at 0; balance = that +
    /// held; low balance when 0 or below the threshold (2000 credits when none). Unchanged when
    /// neither value is usable.
    VexoCreditAccountProfile updatingBalance(std::optional<double> availableUSD,
                                             std::optional<double> creditsAvailable) const;

    /// The profile a live balance stands for when no profile is known: nothing but the amount
    /// (dollars × 1,000,000, else credits × 1000), unit 1000, low below 2,000,000 micros and the
    /// default portal. None when neither value is given and finite.
    static std::optional<VexoCreditAccountProfile> fromLiveBalance(std::optional<double> availableUSD,
                                                                   std::optional<double> creditsAvailable);

    bool operator==(const VexoCreditAccountProfile&) const = default;
};

/// Tolerant reading: every member may be missing; a missing balance is available + held (an
/// answer whose sum does not fit 64 bits fails), a unit below 2 reads as 1, a missing portal is
/// the default account portal. A member of the wrong type fails.
template <>
struct JSONCoder<VexoCreditAccountProfile> {
    static Json encode(const VexoCreditAccountProfile& value);
    static VexoCreditAccountProfile decode(const Json& json);
};

}  // namespace vexo
