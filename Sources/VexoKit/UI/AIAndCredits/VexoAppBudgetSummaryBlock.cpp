/*
 * Renders the read-only spending summary of one app. `setInputs` runs the presenter and rebuilds
 * only when the resulting model differs from the stored one. `rebuild` throws away the previous
 * content widget and builds a new one from `model_` with the badge, spend-row and warning-row
 * helpers. The block keeps no other state, so hosts must call `setInputs` again for any change to
 * show.
 */
#include "VexoKit/UI/AIAndCredits/VexoAppBudgetSummaryBlock.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCompactProgressBar.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsTintedBox.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsViewParts.hpp"
#include "VexoKit/UI/VexoFonts.hpp"

namespace vexo {

namespace {

using Parts = VexoCreditsViewParts;

QWidget* badge(const VexoAppBudgetSummaryPresenter::Badge& model) {
    // The badge fills with its colour at 16% opacity behind text in the full colour.
    auto* box = new VexoCreditsTintedBox(Parts::withOpacity(model.colour, 0.16), -1);
    box->setObjectName("badge");
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(Parts::text(model.text, VexoFonts::system(10, QFont::DemiBold), model.colour));
    // A fixed size keeps the badge from stretching across the header.
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return box;
}

QWidget* spendRow(const VexoAppBudgetSummaryPresenter::Row& row) {
    auto* widget = new QWidget();
    widget->setObjectName("spendRow");
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* line = new QHBoxLayout();
    line->setSpacing(6);
    line->addWidget(Parts::text(row.label, VexoFonts::system(11), VexoGlassTokens::textSecondary()));
    line->addStretch(1);
    // Capped values get the medium weight and primary colour, while uncapped ones are regular and
    // secondary. Both use monospaced digits so numbers keep their width.
    auto* value = row.capped
                      ? Parts::text(row.value, VexoFonts::monospacedDigit(11, QFont::Medium), VexoGlassTokens::textPrimary())
                      : Parts::text(row.value, VexoFonts::monospacedDigit(11), VexoGlassTokens::textSecondary());
    value->setObjectName("spendValue");
    line->addWidget(value);
    column->addLayout(line);
    // Only capped rows get a progress bar, since an uncapped row has no ratio to show.
    if (row.capped) {
        auto* bar = new VexoCompactProgressBar(row.ratio, row.barTint);
        bar->setObjectName("bar");
        column->addWidget(bar);
    }
    return widget;
}

QWidget* warningRow(const VexoAppBudgetSummaryPresenter::WarningRow& row) {
    // The warning box fills with its tint at 14% opacity and uses 32% for the border.
    auto* box = new VexoCreditsTintedBox(Parts::withOpacity(row.tint, 0.14), 8, Parts::withOpacity(row.tint, 0.32));
    box->setObjectName("warningRow");
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(6);
    auto* iconColumn = new QVBoxLayout();
    // The one-pixel top margin and the trailing stretch pin the icon to the first line of a
    // message that wraps.
    iconColumn->setContentsMargins(0, 1, 0, 0);
    iconColumn->addWidget(Parts::symbol(row.symbolName, 11, row.tint));
    iconColumn->addStretch(1);
    layout->addLayout(iconColumn);
    // The message takes all spare width and aligns to the top beside the icon.
    layout->addWidget(Parts::text(row.message, VexoFonts::system(11), VexoGlassTokens::textPrimary(), true), 1,
                      Qt::AlignTop);
    return box;
}

}  // namespace

VexoAppBudgetSummaryBlock::VexoAppBudgetSummaryBlock(const std::string& appName,
                                                     const std::optional<VexoAppBudgetStatus>& budget,
                                                     const std::vector<VexoBudgetWarning>& warnings,
                                                     VexoLanguage language, QWidget* parent)
    : QWidget(parent), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    setInputs(appName, budget, warnings, language);
}

void VexoAppBudgetSummaryBlock::setInputs(const std::string& appName, const std::optional<VexoAppBudgetStatus>& budget,
                                          const std::vector<VexoBudgetWarning>& warnings, VexoLanguage language) {
    // The direction is set on every call, before the early return.
    setLayoutDirection(language.isRTL() ? Qt::RightToLeft : Qt::LeftToRight);
    auto model = VexoAppBudgetSummaryPresenter::present(appName, budget, warnings, language);
    // `built_` forces the first build, since a default `model_` could equal the presented one and
    // would otherwise leave the block empty.
    if (built_ && model == model_) return;
    model_ = std::move(model);
    built_ = true;
    rebuild();
}

void VexoAppBudgetSummaryBlock::rebuild() {
    // The old content is detached from the layout and deleted before its replacement is built.
    if (content_ != nullptr) {
        // Nothing inside the content calls back into the block, so it can go at once.
        layout_->removeWidget(content_);
        delete content_;
    }
    content_ = new QWidget(this);
    auto* stack = new QVBoxLayout(content_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);

    auto* header = new QHBoxLayout();
    header->setSpacing(6);
    header->addWidget(Parts::symbol("gauge.with.dots.needle.33percent", 11, VexoGlassTokens::textSecondary()));
    auto* title = Parts::text(model_.title, VexoFonts::system(11.5, QFont::DemiBold), VexoGlassTokens::textPrimary());
    title->setObjectName("title");
    header->addWidget(title);
    header->addStretch(1);
    if (model_.badge) header->addWidget(badge(*model_.badge));
    stack->addLayout(header);

    // The presenter adds rows only when a budget exists, so no rows means showing the no-cap
    // sentence.
    if (model_.rows.empty()) {
        auto* none = Parts::text(model_.noBudgetText, VexoFonts::system(11), VexoGlassTokens::textMuted(), true);
        none->setObjectName("noBudget");
        stack->addWidget(none);
    }
    for (const auto& row : model_.rows) stack->addWidget(spendRow(row));

    // The warning stack is added only when there are warnings, which avoids an empty spaced group.
    if (!model_.warnings.empty()) {
        auto* warnings = new QVBoxLayout();
        warnings->setSpacing(5);
        for (const auto& row : model_.warnings) warnings->addWidget(warningRow(row));
        stack->addLayout(warnings);
    }
    // The new content always lands as the layout's only widget.
    layout_->addWidget(content_);
}

}  // namespace vexo
