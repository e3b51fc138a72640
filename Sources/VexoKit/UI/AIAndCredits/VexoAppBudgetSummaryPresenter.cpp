/*
 * Turns an app's budget status and warnings into a display model of localized strings, colours and
 * ratios with no widgets involved. `present` builds the title, picks the badge and creates the
 * Today and This Month rows through `spendRow` when a budget exists. Otherwise it writes the
 * no-cap sentence. It then maps each warning through `warningRow`.
 */
#include "VexoKit/UI/AIAndCredits/VexoAppBudgetSummaryPresenter.hpp"

#include <cmath>
#include <limits>

#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsUIFormatter.hpp"

namespace vexo {

namespace {

QString t(const char* en, const char* tr, VexoLanguage language) { return QString::fromStdString(vexoText(en, tr, language)); }

QString credits(double amount, VexoLanguage language) {
    return QString::fromStdString(VexoCreditsUIFormatter::formatCredits(amount, language));
}

}  // namespace

long long VexoAppBudgetSummaryPresenter::percent(double ratio) {
    // NaN shows as 0%.
    if (std::isnan(ratio)) return 0;
    // The ratio is rounded to the nearest whole percent, e.g. 0.456 becomes 45.6 and then 46.
    const double scaled = std::round(ratio * 100);
    // Large ratios clamp at 999, e.g. a ratio of 12 gives 1200, which shows as 999.
    if (scaled >= 999) return 999;
    // Far below zero there is no whole number to show; the lowest one stands in.
    if (scaled <= static_cast<double>(std::numeric_limits<long long>::min())) return std::numeric_limits<long long>::min();
    return static_cast<long long>(scaled);
}

VexoAppBudgetSummaryPresenter::Row VexoAppBudgetSummaryPresenter::spendRow(const QString& label, double spent,
                                                                           std::optional<double> limit,
                                                                           std::optional<double> ratio, bool exceeded,
                                                                           VexoLanguage language) {
    Row row;
    row.label = label;
    // A missing ratio counts as 0, i.e. 0% and the success tint.
    const double r = ratio.value_or(0);
    const QString unit = t("cr", "kr", language);
    // A limit that is absent, zero or negative makes the row uncapped.
    row.capped = limit && *limit > 0;
    if (row.capped) {
        // Produces "<spent> / <limit> cr (<percent>%)", e.g. a ratio of 0.24 shows (24%).
        row.value = credits(spent, language) + " / " + credits(*limit, language) + " " + unit + " (" +
                    QString::number(percent(r)) + "%)";
        row.ratio = r;
        // The thresholds run from top down: 1 or more, or the exceeded flag, gives danger; from
        // 0.8 up to just below 1 gives warning, e.g. 0.85; anything lower gives success.
        if (r >= 1 || exceeded) {
            row.barTint = VexoGlassTokens::danger();
        } else if (r >= 0.8) {
            row.barTint = VexoGlassTokens::warning();
        } else {
            row.barTint = VexoGlassTokens::success();
        }
    } else {
        // Uncapped rows show the spent amount, the unit, a middle dot and "No cap", and set no bar
        // ratio.
        row.value = credits(spent, language) + " " + unit + QString::fromUtf8(" \u00B7 ") + t("No cap", "Limitsiz", language);
    }
    return row;
}

VexoAppBudgetSummaryPresenter::WarningRow VexoAppBudgetSummaryPresenter::warningRow(const VexoBudgetWarning& warning) {
    WarningRow row;
    row.id = QString::fromStdString(warning.id());
    row.message = QString::fromStdString(warning.message);
    row.critical = warning.isCritical();
    // Critical warnings get the octagon icon and the danger tint; the rest get the triangle and
    // the warning tint.
    row.symbolName = row.critical ? "exclamationmark.octagon.fill" : "exclamationmark.triangle.fill";
    row.tint = row.critical ? VexoGlassTokens::danger() : VexoGlassTokens::warning();
    return row;
}

VexoAppBudgetSummaryPresenter::Model VexoAppBudgetSummaryPresenter::present(
    const std::string& appName, const std::optional<VexoAppBudgetStatus>& budget,
    const std::vector<VexoBudgetWarning>& warnings, VexoLanguage language) {
    Model model;
    const QString name = QString::fromStdString(appName);
    model.title = name + t(" Spending", " Harcaması", language);
    if (budget) {
        // Exceeded takes precedence over near-limit; with neither, the model has no badge.
        if (budget->exceeded) {
            model.badge = Badge{t("Cap Reached", "Limit Doldu", language), VexoGlassTokens::danger()};
        } else if (budget->nearLimit) {
            model.badge = Badge{t("Near Cap", "Limite Yakın", language), VexoGlassTokens::warning()};
        }
        const auto daily = budget->effectiveDailyRatio();
        const auto monthly = budget->effectiveMonthlyRatio();
        // The overall exceeded flag reaches a row only when that period's own ratio has reached 1,
        // so the other period is not marked as exceeded.
        model.rows.push_back(spendRow(t("Today", "Bugün", language), budget->spentTodayCredits,
                                      budget->dailyLimitCredits, daily, budget->exceeded && daily.value_or(0) >= 1,
                                      language));
        model.rows.push_back(spendRow(t("This Month", "Bu Ay", language), budget->spentMonthCredits,
                                      budget->monthlyLimitCredits, monthly,
                                      budget->exceeded && monthly.value_or(0) >= 1, language));
    } else {
        // Turkish puts the name first: nothing stands before it (an empty Turkish text would fall
        // back to the English one).
        const QString before = language == VexoLanguage::tr ? QString() : t("No spending cap configured for ", "", language);
        model.noBudgetText = before + name +
                             t(" yet.", " için henüz harcama limiti tanımlanmadı.", language);
    }
    // Warnings keep the order they were given in.
    for (const auto& warning : warnings) model.warnings.push_back(warningRow(warning));
    return model;
}

}  // namespace vexo
