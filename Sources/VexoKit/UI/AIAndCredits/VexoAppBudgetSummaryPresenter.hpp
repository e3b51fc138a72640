#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QString>

#include "VexoKit/Cloud/VexoAppBudgetStatus.hpp"
#include "VexoKit/Cloud/VexoBudgetWarning.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// What the per-application spending summary shows: a title with an optional badge, a today and
/// a this-month row (each with a bar when capped) or the no-cap sentence, and the warnings.
struct VexoAppBudgetSummaryPresenter {
    struct Badge {
        QString text;
        QColor colour;
        bool operator==(const Badge&) const = default;
    };
    struct Row {
        QString label;
        QString value;
        bool capped = false;
        /// The bar's filled share (may lie outside 0…1; the bar clamps it).
        double ratio = 0;
        QColor barTint;
        bool operator==(const Row&) const = default;
    };
    struct WarningRow {
        QString id;
        QString message;
        bool critical = false;
        QString symbolName;
        QColor tint;
        bool operator==(const WarningRow&) const = default;
    };
    struct Model {
        QString title;
        std::optional<Badge> badge;
        /// Today and this month, when there is a budget.
        std::vector<Row> rows;
        /// The sentence shown instead of the rows when there is no budget.
        QString noBudgetText;
        std::vector<WarningRow> warnings;
        bool operator==(const Model&) const = default;
    };

    static Model present(const std::string& appName, const std::optional<VexoAppBudgetStatus>& budget,
                         const std::vector<VexoBudgetWarning>& warnings, VexoLanguage language);
    /// One row: "spent / limit cr (p%)" with a bar when the limit is above 0, else
    /// "spent cr · No cap".
    static Row spendRow(const QString& label, double spent, std::optional<double> limit, std::optional<double> ratio,
                        bool exceeded, VexoLanguage language);
    /// round(ratio × 100) half away from zero, at most 999, with no lower bound (0 for NaN).
    static long long percent(double ratio);
    static WarningRow warningRow(const VexoBudgetWarning& warning);
};

}  // namespace vexo
