/*
 * Checks how one app's spending against its daily and monthly credit caps becomes text,
 * percentages, tints and widgets. spendRow formats a single row and picks its bar tint from a
 * ratio. present builds the whole card model from an optional budget status and a list of
 * warnings: the title, a badge, today's and this month's rows, the no-budget text and the warning
 * rows. VexoCompactProgressBar::fillWidth turns a ratio into pixels. VexoAppBudgetSummaryBlock
 * lays out widgets from the same inputs and can be re-fed through setInputs.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

#include <QLabel>

#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAppBudgetSummaryBlock.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCompactProgressBar.hpp"

namespace vexo {
namespace {

using BudgetSummaryPresenter = VexoAppBudgetSummaryPresenter;

// Builds a status for the app "Notes". The ratio and monthly fields default to absent, so each
// test sets only what it checks.
VexoAppBudgetStatus budget(std::optional<double> dailyLimit, double spentToday, std::optional<double> dailyRatio = {},
                           std::optional<double> monthlyLimit = {}, double spentMonth = 0) {
    VexoAppBudgetStatus b;
    b.app = "Notes";
    b.dailyLimitCredits = dailyLimit;
    b.spentTodayCredits = spentToday;
    b.dailyRatio = dailyRatio;
    b.monthlyLimitCredits = monthlyLimit;
    b.spentMonthCredits = spentMonth;
    return b;
}

// A row value is spent / limit plus the ratio as a rounded percent, capped at 999 (12.5 / 40 =
// 0.3125 gives 31%). The tint is success below 0.8, warning from 0.8 and danger from 1 or whenever
// the exceeded flag is set. An absent or zero limit gives uncapped text, whatever the ratio.
TEST(VexoAppBudgetSummaryPresenter, RowsReadSpentAgainstTheCapWithPercentAndBarTint) {
    const QColor success = VexoGlassTokens::success();
    const QColor warning = VexoGlassTokens::warning();
    const QColor danger = VexoGlassTokens::danger();
    const struct {
        const char* name;
        double spent;
        std::optional<double> limit;
        std::optional<double> ratio;
        bool exceeded;
        VexoLanguage language;
        const char* value;
        bool capped;
        QColor tint;
    } cases[] = {
        {"capped, English", 12.5, 40.0, 12.5 / 40, false, VexoLanguage::en, "12.5 / 40 cr (31%)", true, success},
        {"capped, Turkish", 12.5, 40.0, 12.5 / 40, false, VexoLanguage::tr, "12,5 / 40 kr (31%)", true, success},
        {"quarter", 10, 40.0, 0.25, false, VexoLanguage::en, "10 / 40 cr (25%)", true, success},
        {"exactly 0.8", 8, 10.0, 0.8, false, VexoLanguage::en, "8 / 10 cr (80%)", true, warning},
        {"exactly 1", 10, 10.0, 1.0, false, VexoLanguage::en, "10 / 10 cr (100%)", true, danger},
        {"ratio 12.5 caps at 999", 500, 40.0, 12.5, false, VexoLanguage::en, "500 / 40 cr (999%)", true, danger},
        {"negative ratio", 0, 40.0, -0.1, false, VexoLanguage::en, "0 / 40 cr (-10%)", true, success},
        {"exceeded flag alone", 5, 10.0, 0.5, true, VexoLanguage::en, "5 / 10 cr (50%)", true, danger},
        {"no ratio", 5, 10.0, std::nullopt, false, VexoLanguage::en, "5 / 10 cr (0%)", true, success},
        {"uncapped", 3.5, std::nullopt, std::nullopt, false, VexoLanguage::en, "3.5 cr \u00B7 No cap", false, QColor()},
        {"limit 0 with a ratio", 3.5, 0.0, 0.9, false, VexoLanguage::tr, "3,5 kr \u00B7 Limitsiz", false, QColor()},
        {"thousands", 2500, 10000.0, 0.25, false, VexoLanguage::tr, "2.500 / 10.000 kr (25%)", true, success},
    };
    for (const auto& c : cases) {
        const auto row = BudgetSummaryPresenter::spendRow("L", c.spent, c.limit, c.ratio, c.exceeded, c.language);
        EXPECT_EQ(row.value, QString::fromUtf8(c.value)) << c.name;
        EXPECT_EQ(row.capped, c.capped) << c.name;
        // Uncapped rows draw no bar, so their tint is not compared.
        if (c.capped) {
            EXPECT_EQ(row.barTint, c.tint) << c.name;
        }
    }
    // A NaN ratio maps to 0%.
    EXPECT_EQ(BudgetSummaryPresenter::percent(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(BudgetSummaryPresenter::percent(0.125), 13);  // halves away from zero
    EXPECT_EQ(BudgetSummaryPresenter::percent(-0.125), -13);
}

TEST(VexoAppBudgetSummaryPresenter, BadgeRowsAndWarnings) {
    // Only the first warning counts as critical. Its severity is upper case and it carries no app,
    // while the second has an empty severity.
    const std::vector<VexoBudgetWarning> warnings{{"k", "CRITICAL", std::nullopt, "Stop"}, {"k", "", "Notes", "Careful"}};

    // With caps and spending but neither flag set, there is no badge and two rows. 31% and 50%
    // come from spent over limit, although no ratio is given.
    auto capped = budget(40.0, 12.5, std::nullopt, 100.0, 50);
    auto model = BudgetSummaryPresenter::present("Notes", capped, {}, VexoLanguage::en);
    EXPECT_EQ(model.title, "Notes Spending");
    EXPECT_FALSE(model.badge);
    ASSERT_EQ(model.rows.size(), 2u);
    EXPECT_EQ(model.rows[0].label, "Today");
    EXPECT_EQ(model.rows[0].value, "12.5 / 40 cr (31%)");
    EXPECT_EQ(model.rows[1].label, "This Month");
    EXPECT_EQ(model.rows[1].value, "50 / 100 cr (50%)");
    EXPECT_TRUE(model.noBudgetText.isEmpty());

    // With both flags set, exceeded wins the badge.
    capped.exceeded = true;
    capped.nearLimit = true;
    model = BudgetSummaryPresenter::present("Notes", capped, {}, VexoLanguage::tr);
    EXPECT_EQ(model.title, QString::fromUtf8("Notes Harcaması"));
    ASSERT_TRUE(model.badge);
    EXPECT_EQ(model.badge->text, "Limit Doldu");
    EXPECT_EQ(model.badge->colour, VexoGlassTokens::danger());
    // Exceeded with a row ratio of 0.3125: the bar keeps its own colour.
    EXPECT_EQ(model.rows[0].barTint, VexoGlassTokens::success());

    // nearLimit alone gives the warning badge.
    capped.exceeded = false;
    model = BudgetSummaryPresenter::present("Notes", capped, {}, VexoLanguage::en);
    ASSERT_TRUE(model.badge);
    EXPECT_EQ(model.badge->text, "Near Cap");
    EXPECT_EQ(model.badge->colour, VexoGlassTokens::warning());

    // A daily limit of 0 shows today uncapped although a ratio is reported; the month stands alone.
    model = BudgetSummaryPresenter::present("Notes", budget(0.0, 2, 0.9, 10.0, 9), {}, VexoLanguage::en);
    EXPECT_FALSE(model.rows[0].capped);
    EXPECT_TRUE(model.rows[1].capped);
    EXPECT_EQ(model.rows[1].barTint, VexoGlassTokens::warning());

    // Without a budget there are no rows and no badge, but the warnings are still listed. The id
    // joins the warning's fields with "|", so the empty severity leaves "||".
    model = BudgetSummaryPresenter::present("Notes", std::nullopt, warnings, VexoLanguage::en);
    EXPECT_FALSE(model.badge);
    EXPECT_TRUE(model.rows.empty());
    EXPECT_EQ(model.noBudgetText, "No spending cap configured for Notes yet.");
    ASSERT_EQ(model.warnings.size(), 2u);
    EXPECT_TRUE(model.warnings[0].critical);
    EXPECT_EQ(model.warnings[0].symbolName, "exclamationmark.octagon.fill");
    EXPECT_EQ(model.warnings[0].tint, VexoGlassTokens::danger());
    EXPECT_FALSE(model.warnings[1].critical);
    EXPECT_EQ(model.warnings[1].symbolName, "exclamationmark.triangle.fill");
    EXPECT_EQ(model.warnings[1].tint, VexoGlassTokens::warning());
    EXPECT_EQ(model.warnings[1].id, "k||Notes|Careful");

    model = BudgetSummaryPresenter::present("Notes", std::nullopt, {}, VexoLanguage::tr);
    EXPECT_EQ(model.noBudgetText, QString::fromUtf8("Notes için henüz harcama limiti tanımlanmadı."));
}

TEST(VexoCompactProgressBar, FillIsClampedAndAtLeastFourPoints) {
    // The fill is the ratio clamped to [0, 1] times the width, with any positive ratio getting at
    // least 4: 0.001 × 200 = 0.2 becomes 4, and 12.5 clamps to 200. Zero, negative and NaN ratios
    // give 0.
    EXPECT_EQ(VexoCompactProgressBar::fillWidth(0.001, 200), 4);
    EXPECT_EQ(VexoCompactProgressBar::fillWidth(0, 200), 0);
    EXPECT_EQ(VexoCompactProgressBar::fillWidth(-0.1, 200), 0);
    EXPECT_EQ(VexoCompactProgressBar::fillWidth(std::numeric_limits<double>::quiet_NaN(), 200), 0);
    EXPECT_EQ(VexoCompactProgressBar::fillWidth(0.25, 200), 50);
    EXPECT_EQ(VexoCompactProgressBar::fillWidth(12.5, 200), 200);
}

TEST(VexoAppBudgetSummaryBlock, ShowsRowsWithBarsOnlyWhenCapped) {
    // The daily cap gives a capped row with a bar, and the monthly cap is absent, so the month
    // shows "No cap" and no bar.
    VexoAppBudgetSummaryBlock block("Notes", budget(40.0, 12.5, std::nullopt, std::nullopt, 3.5), {}, VexoLanguage::en);
    // Resizing to the size hint's height makes the block lay out its children before they are
    // looked up by object name.
    block.resize(320, block.sizeHint().height());
    QStringList values;
    for (auto* label : block.findChildren<QLabel*>("spendValue")) values << label->text();
    EXPECT_EQ(values, (QStringList{"12.5 / 40 cr (31%)", QString::fromUtf8("3.5 cr \u00B7 No cap")}));
    EXPECT_EQ(block.findChildren<QWidget*>("bar").size(), 1);

    // setInputs rebuilds the content: the old value labels are gone, and the no-budget label and
    // one warning row take their place.
    block.setInputs("Notes", std::nullopt, {{"k", "info", std::nullopt, "Heads up"}}, VexoLanguage::en);
    EXPECT_TRUE(block.findChildren<QLabel*>("spendValue").isEmpty());
    ASSERT_NE(block.findChild<QLabel*>("noBudget"), nullptr);
    EXPECT_EQ(block.findChildren<QWidget*>("warningRow").size(), 1);
}

}  // namespace
}  // namespace vexo
