/*
 * Derives spending ratios and the any-limit test for one app's budget, and maps the record to and
 * from snake_case JSON keys.
 */
#include "VexoKit/Cloud/VexoAppBudgetStatus.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

namespace {

std::optional<double> effectiveRatio(std::optional<double> reported, double spent, std::optional<double> limit) {
    // A reported ratio wins even when a limit is known, and it is used as sent, without clamping.
    if (reported) return reported;
    // For example, 30 spent against a limit of 120 gives 0.25. A limit that is 0, negative or
    // absent gives none, so there is never a division by zero.
    if (limit && *limit > 0) return spent / *limit;
    return std::nullopt;
}

}  // namespace

std::optional<double> VexoAppBudgetStatus::effectiveDailyRatio() const {
    return effectiveRatio(dailyRatio, spentTodayCredits, dailyLimitCredits);
}

std::optional<double> VexoAppBudgetStatus::effectiveMonthlyRatio() const {
    return effectiveRatio(monthlyRatio, spentMonthCredits, monthlyLimitCredits);
}

bool VexoAppBudgetStatus::hasAnyLimit() const {
    // A limit of 0 counts as no limit.
    return (dailyLimitCredits && *dailyLimitCredits > 0) || (monthlyLimitCredits && *monthlyLimitCredits > 0);
}

Json JSONCoder<VexoAppBudgetStatus>::encode(const VexoAppBudgetStatus& v) {
    return JSONObjectWriter()
        .field("app", v.app)
        .field("daily_limit_credits", v.dailyLimitCredits)
        .field("monthly_limit_credits", v.monthlyLimitCredits)
        .field("spent_today_credits", v.spentTodayCredits)
        .field("spent_month_credits", v.spentMonthCredits)
        .field("daily_ratio", v.dailyRatio)
        .field("monthly_ratio", v.monthlyRatio)
        .field("near_limit", v.nearLimit)
        .field("exceeded", v.exceeded)
        .field("low_balance_threshold_credits", v.lowBalanceThresholdCredits)
        .take();
}

VexoAppBudgetStatus JSONCoder<VexoAppBudgetStatus>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // Absent spending reads as 0 and absent flags as false. Limits and ratios stay empty when
    // absent, so effectiveRatio can tell "unknown" from 0.
    return {r.required<std::string>("app"),
            r.optional<double>("daily_limit_credits"),
            r.optional<double>("monthly_limit_credits"),
            r.value<double>("spent_today_credits", 0),
            r.value<double>("spent_month_credits", 0),
            r.optional<double>("daily_ratio"),
            r.optional<double>("monthly_ratio"),
            r.value<bool>("near_limit", false),
            r.value<bool>("exceeded", false),
            r.optional<double>("low_balance_threshold_credits")};
}

}  // namespace vexo
