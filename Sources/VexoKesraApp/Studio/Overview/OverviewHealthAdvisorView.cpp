/*
 * Builds the advisor's content twice: a wide row with the lead beside the buttons, and a narrow
 * stack whose buttons sit in a flow layout. KesraViewThatFits shows one of the two. Each
 * arrangement owns its own Parts, made by makeLead and makeButtons. setModel writes every model
 * into both, so either arrangement is current whenever it appears. A click reads the stored model
 * when it happens, so a slot index always maps to a button of the model now shown.
 */
#include "VexoKesraApp/Studio/Overview/OverviewHealthAdvisorView.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKesraApp/Views/KesraCapsuleBadge.hpp"
#include "VexoKesraApp/Views/KesraRadialGaugeView.hpp"
#include "VexoKesraApp/Views/KesraSymbolButton.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKesraApp/Views/KesraViewThatFits.hpp"
#include "VexoKit/Design/VexoFlowLayout.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoQtText.hpp"

namespace vexo {

namespace {

constexpr double kRingDiameter = 54;
constexpr double kRingLineWidth = 5;

}  // namespace

// Builds one ring-plus-text lead and records its widgets in the given Parts. It runs once per
// arrangement, so wide_ and narrow_ never share a widget.
QWidget* OverviewHealthAdvisorView::makeLead(Parts& parts, QWidget* parent) {
    auto* lead = new QWidget(parent);
    auto* row = new QHBoxLayout(lead);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    parts.ring = new KesraRadialGaugeView({0, {}, {}, QStringLiteral("KESRA"), kRingDiameter, kRingLineWidth}, lead);
    row->addWidget(parts.ring, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout();
    column->setSpacing(4);
    auto* title = new QHBoxLayout();
    title->setSpacing(8);
    parts.heading = new KesraTextLabel({}, KesraFontDescriptor::caption(QFont::Bold), VexoGlassTokens::textSecondary(), lead);
    parts.heading->setTruncates(false);
    parts.status = new KesraCapsuleBadge({{}, {}, KesraFontDescriptor::caption(QFont::Bold), 8, 2, 0.22}, lead);
    title->addWidget(parts.heading);
    title->addWidget(parts.status);
    title->addStretch(1);
    column->addLayout(title);
    parts.insightTitle = new KesraTextLabel({}, KesraFontDescriptor::callout(QFont::DemiBold), VexoGlassTokens::textPrimary(), lead);
    parts.insightDetail = new KesraTextLabel({}, KesraFontDescriptor::caption(), VexoGlassTokens::textSecondary(), lead);
    parts.insightDetail->setMaximumLines(2);
    column->addWidget(parts.insightTitle);
    column->addWidget(parts.insightDetail);
    row->addLayout(column, 1);
    row->setAlignment(column, Qt::AlignVCenter);
    return lead;
}

// Fills every slot of the fixed array with a hidden button. apply later shows only as many as the
// model has: three remedies show slots 0 to 2 and leave 3 to 6 hidden.
void OverviewHealthAdvisorView::makeButtons(Parts& parts, QWidget* parent) {
    for (std::size_t i = 0; i < parts.buttons.size(); ++i) {
        auto* button = new KesraSymbolButton({}, parent);
        button->hide();
        // The handler captures the slot index, not a Button, and looks it up in model_ on each
        // click. The bounds check drops a click on a slot the current model no longer fills.
        // Nothing is sent when no model is set or no onAction is assigned.
        connect(button, &QAbstractButton::clicked, this, [this, i] {
            if (model_ && i < model_->buttons.size() && onAction) onAction(model_->buttons[i]);
        });
        parts.buttons[i] = button;
    }
}

OverviewHealthAdvisorView::OverviewHealthAdvisorView(QWidget* parent) : QWidget(parent) {
    // One row: lead, a gap of at least 8, the buttons 6 apart.
    auto* wide = new QWidget();
    auto* row = new QHBoxLayout(wide);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(makeLead(wide_, wide), 0, Qt::AlignVCenter);
    row->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(6);
    makeButtons(wide_, wide);
    for (auto* button : wide_.buttons) buttons->addWidget(button, 0, Qt::AlignVCenter);
    row->addLayout(buttons);

    // Stacked: the lead over the buttons flowing onto as many rows as they need.
    auto* narrow = new QWidget();
    auto* stack = KesraStudioPageLayout::column(narrow, 10);
    stack->addWidget(makeLead(narrow_, narrow));
    auto* flowHost = new QWidget(narrow);
    auto* flow = new VexoFlowLayout(6, 6, flowHost);
    makeButtons(narrow_, flowHost);
    for (auto* button : narrow_.buttons) flow->addWidget(button);
    stack->addWidget(flowHost);

    fits_ = new KesraViewThatFits(wide, narrow, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fits_);
}

// Answers from whichever arrangement is on screen, since each holds its own button widgets. An
// index of 7 or more gives nullptr.
KesraSymbolButton* OverviewHealthAdvisorView::button(std::size_t index) const {
    const Parts& parts = fits_->isShowingWide() ? wide_ : narrow_;
    return index < parts.buttons.size() ? parts.buttons[index] : nullptr;
}

void OverviewHealthAdvisorView::apply(Parts& parts, const OverviewHealthAdvisorPresenter::Model& model) {
    const auto& lead = model.lead;
    const KesraRadialGaugeView::Model ring{lead.progress, lead.color, qt(lead.valueText), QStringLiteral("KESRA"),
                                          kRingDiameter, kRingLineWidth};
    const auto& shown = parts.ring->model();
    // setModel runs on the ring only when a shown value differs, so an unchanged score leaves the
    // gauge alone. The caption, diameter and line width stay as built, so they are not compared.
    if (shown.progress != ring.progress || shown.color != ring.color || shown.valueText != ring.valueText) {
        parts.ring->setModel(ring);
    }
    parts.heading->setText(qt(lead.heading));
    parts.status->setModel({qt(lead.status), lead.color, KesraFontDescriptor::caption(QFont::Bold), 8, 2, 0.22});
    // Missing insight text hides its label and also clears it, so a later model without a finding
    // leaves no stale text behind.
    parts.insightTitle->setVisible(lead.insightTitle.has_value());
    parts.insightDetail->setVisible(lead.insightDetail.has_value());
    parts.insightTitle->setText(qt(lead.insightTitle.value_or("")));
    parts.insightDetail->setText(qt(lead.insightDetail.value_or("")));
    // Only the seven slots are walked. Slots past the model's count are hidden, and a model button
    // past the seventh has no slot to appear in.
    for (std::size_t i = 0; i < parts.buttons.size(); ++i) {
        const bool shownButton = i < model.buttons.size();
        if (shownButton) parts.buttons[i]->setModel(model.buttons[i].look);
        parts.buttons[i]->setVisible(shownButton);
    }
}

bool OverviewHealthAdvisorView::setModel(const OverviewHealthAdvisorPresenter::Model& model) {
    // An equal model returns false and skips both applies. model_ starts empty, so the first model
    // is always applied.
    if (model_ && *model_ == model) return false;
    apply(wide_, model);
    apply(narrow_, model);
    // Stored only after both arrangements are updated, so click handlers index the model that is
    // on screen.
    model_ = model;
    return true;
}

}  // namespace vexo
