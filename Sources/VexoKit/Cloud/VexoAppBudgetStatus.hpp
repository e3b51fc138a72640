#pragma once

#include <optional>
#include <string>

#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// One application's spending caps and spending, in credits.
struct VexoAppBudgetStatus {
    std::string app;
    std::optional<double> dailyLimitCredits;
    std::optional<double> monthlyLimitCredits;
    double spentTodayCredits = 0;
    double spentMonthCredits = 0;
    std::optional<double> dailyRatio;
    std::optional<double> monthlyRatio;
    bool nearLimit = false;
    bool exceeded = false;
    std::optional<double> lowBalanceThresholdCredits;

    const std::string& id() const { return app; }
    /// `dailyRatio`, else spent today over a daily limit above 0, else none.
    std::optional<double> effectiveDailyRatio() const;
    /// `monthlyRatio`, else spent this month over a monthly limit above 0, else none.
    std::optional<double> effectiveMonthlyRatio() const;
    /// A daily or monthly limit above 0.
    bool hasAnyLimit() const;

    bool operator==(const VexoAppBudgetStatus&) const = default;
};

/// Only "app" is required; spent amounts default to 0, flags to false.
template <>
struct JSONCoder<VexoAppBudgetStatus> {
    static Json encode(const VexoAppBudgetStatus& value);
    static VexoAppBudgetStatus decode(const Json& json);
};

}  // namespace vexo
