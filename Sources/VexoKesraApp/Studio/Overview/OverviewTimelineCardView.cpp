/*
 * Builds the timeline card's content from the presenter's Model and turns picker and
 * collapse-button input into the onWindowChosen and onToggleCollapse callbacks. The header exists
 * twice, as a one-row wide variant and a two-row narrow variant, each with its own Parts;
 * KesraViewThatFits holds both, and windowPicker and collapseButton return whichever it reports as
 * shown. setModel writes the same model into both Parts so that switching variants shows current
 * text, then toggles the chart against the collapsed summary panel. It does nothing and returns
 * false when the model equals the cached one.
 */
#include "VexoKesraApp/Studio/Overview/OverviewTimelineCardView.hpp"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKesraApp/Views/KesraFilledPanel.hpp"
#include "VexoKesraApp/Views/KesraMultiSeriesChartView.hpp"
#include "VexoKesraApp/Views/KesraSegmentedPicker.hpp"
#include "VexoKesraApp/Views/KesraSymbolButton.hpp"
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKesraApp/Views/KesraViewThatFits.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoColorDot.hpp"
#include "VexoKit/UI/VexoQtText.hpp"

namespace vexo {

// Creates the title and subtitle with empty text and stores them in parts for apply to fill; the
// caller must add the returned block to its layout.
QWidget* OverviewTimelineCardView::makeTitle(Parts& parts, QWidget* parent) {
    auto* block = new QWidget(parent);
    auto* column = KesraStudioPageLayout::column(block, 2);
    parts.title = new KesraTextLabel({}, KesraFontDescriptor::subheadline(QFont::Bold), VexoGlassTokens::textPrimary(), block);
    parts.subtitle = new KesraTextLabel({}, KesraFontDescriptor::caption2(), VexoGlassTokens::textMuted(), block);
    column->addWidget(parts.title);
    column->addWidget(parts.subtitle);
    return block;
}

// Creates one dot and label per legend slot (the Parts arrays fix four) plus the window picker,
// whose segments are the labels of windowLabels.
void OverviewTimelineCardView::makeLegendAndPicker(Parts& parts, QWidget* parent) {
    parts.legend = new QWidget(parent);
    auto* legend = new QHBoxLayout(parts.legend);
    legend->setContentsMargins(0, 0, 0, 0);
    legend->setSpacing(10);
    for (std::size_t i = 0; i < parts.legendLabels.size(); ++i) {
        auto* entry = new QHBoxLayout();
        entry->setSpacing(4);
        auto* dot = new VexoColorDot(7, parts.legend);
        parts.legendDots[i] = dot;
        parts.legendLabels[i] =
            new KesraTextLabel({}, KesraFontDescriptor::caption2(QFont::DemiBold), VexoGlassTokens::textSecondary(), parts.legend);
        parts.legendLabels[i]->setTruncates(false);
        entry->addWidget(dot, 0, Qt::AlignVCenter);
        entry->addWidget(parts.legendLabels[i], 0, Qt::AlignVCenter);
        legend->addLayout(entry);
    }
    // A fixed policy keeps the legend at its natural width, so spare row width goes to the spacer
    // instead.
    parts.legend->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    QStringList labels;
    for (const char* label : OverviewTimelinePresenter::windowLabels) labels << QString::fromLatin1(label);
    parts.picker = new KesraSegmentedPicker(labels, 170, parent);
    // The picker index maps straight into windowSeconds, so windowLabels and windowSeconds must
    // stay in the same order and length; choosing segment 2 sends 300 seconds.
    parts.picker->onSelect = [this](int index) {
        if (onWindowChosen) onWindowChosen(OverviewTimelinePresenter::windowSeconds[static_cast<std::size_t>(index)]);
    };
}

// Each header variant gets its own button wired to the same onToggleCollapse, so a press in either
// behaves alike; its text and symbol are set later by apply.
KesraSymbolButton* OverviewTimelineCardView::makeCollapse(QWidget* parent) {
    KesraSymbolButton::Model look;
    look.font = KesraFontDescriptor::caption2(QFont::DemiBold);
    auto* button = new KesraSymbolButton(look, parent);
    connect(button, &QAbstractButton::clicked, this, [this] {
        if (onToggleCollapse) onToggleCollapse();
    });
    return button;
}

OverviewTimelineCardView::OverviewTimelineCardView(QWidget* parent) : QWidget(parent) {
    // One row: title, gap (at least 8), legend, picker, collapse button.
    auto* wide = new QWidget();
    auto* row = new QHBoxLayout(wide);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(makeTitle(wide_, wide), 0, Qt::AlignVCenter);
    // The expanding spacer takes the spare width, which places legend, picker and button at the
    // trailing edge.
    row->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    makeLegendAndPicker(wide_, wide);
    row->addWidget(wide_.legend, 0, Qt::AlignVCenter);
    row->addWidget(wide_.picker, 0, Qt::AlignVCenter);
    wide_.collapse = makeCollapse(wide);
    row->addWidget(wide_.collapse, 0, Qt::AlignVCenter);

    // Two rows: title and collapse button; legend and picker.
    auto* narrow = new QWidget();
    auto* stack = KesraStudioPageLayout::column(narrow, 8);
    auto* first = new QHBoxLayout();
    first->setSpacing(8);
    first->addWidget(makeTitle(narrow_, narrow), 0, Qt::AlignVCenter);
    first->addSpacerItem(new QSpacerItem(4, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    narrow_.collapse = makeCollapse(narrow);
    first->addWidget(narrow_.collapse, 0, Qt::AlignVCenter);
    stack->addLayout(first);
    // Kept as a field because setModel hides the whole row when collapsed; leaving it visible
    // would keep an empty row and the 8-point gap above it.
    narrowSecondRow_ = new QWidget(narrow);
    auto* second = new QHBoxLayout(narrowSecondRow_);
    second->setContentsMargins(0, 0, 0, 0);
    second->setSpacing(10);
    makeLegendAndPicker(narrow_, narrowSecondRow_);
    second->addWidget(narrow_.legend, 0, Qt::AlignVCenter);
    second->addWidget(narrow_.picker, 0, Qt::AlignVCenter);
    second->addStretch(1);
    stack->addWidget(narrowSecondRow_);

    fits_ = new KesraViewThatFits(wide, narrow, this);

    chartHost_ = new QWidget(this);
    auto* chartLayout = new QVBoxLayout(chartHost_);
    // The 4-point top margin adds to the column's 10 spacing between header and chart.
    chartLayout->setContentsMargins(0, 4, 0, 0);
    chart_ = new KesraMultiSeriesChartView({}, 100, chartHost_);
    // Fixed height from chartHeight (145); the width follows the card.
    chart_->setFixedHeight(static_cast<int>(OverviewTimelinePresenter::chartHeight));
    chart_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    chartLayout->addWidget(chart_);

    summaryPanel_ = new KesraFilledPanel(VexoGlassTokens::surface1(), 8, this);
    auto* summaryRow = new QHBoxLayout(summaryPanel_);
    summaryRow->setContentsMargins(9, 9, 9, 9);
    summaryRow->setSpacing(12);
    auto* leaf = new KesraSymbolLabel(QStringLiteral("leaf.fill"), {}, KesraFontDescriptor::body(), VexoGlassTokens::success(),
                                      summaryPanel_);
    summary_ = new KesraTextLabel({}, KesraFontDescriptor::caption(QFont::Normal, KesraFontDescriptor::Design::monospacedDigits),
                                  VexoGlassTokens::textSecondary(), summaryPanel_);
    summaryRow->addWidget(leaf, 0, Qt::AlignVCenter);
    summaryRow->addWidget(summary_, 1, Qt::AlignVCenter);
    // Starts hidden; setModel shows it only while the model is collapsed.
    summaryPanel_->hide();

    auto* layout = KesraStudioPageLayout::column(this, 10);
    layout->addWidget(fits_);
    layout->addWidget(chartHost_);
    layout->addWidget(summaryPanel_);
}

KesraSegmentedPicker* OverviewTimelineCardView::windowPicker() const {
    return fits_->isShowingWide() ? wide_.picker : narrow_.picker;
}

KesraSymbolButton* OverviewTimelineCardView::collapseButton() const {
    return fits_->isShowingWide() ? wide_.collapse : narrow_.collapse;
}

// Writes one header variant. The legend loop stops at the shorter of the four slots and
// model.legend, so extra entries are dropped and slots without an entry keep their old text; a
// collapsed model hides legend and picker and marks the button active.
void OverviewTimelineCardView::apply(Parts& parts, const OverviewTimelinePresenter::Model& model) {
    parts.title->setText(qt(model.title));
    parts.subtitle->setText(qt(model.subtitle));
    for (std::size_t i = 0; i < parts.legendLabels.size() && i < model.legend.size(); ++i) {
        parts.legendLabels[i]->setText(qt(model.legend[i].label));
        static_cast<VexoColorDot*>(parts.legendDots[i])->setColor(model.legend[i].color);
    }
    parts.picker->setSelectedIndex(model.selectedWindow);
    parts.legend->setVisible(!model.collapsed);
    parts.picker->setVisible(!model.collapsed);
    // Starts from the button's current look so fields the model does not carry are kept.
    auto look = parts.collapse->model();
    look.text = qt(model.collapseLabel);
    look.symbolName = qt(model.collapseSymbol);
    look.isActive = model.collapsed;
    parts.collapse->setModel(look);
}

bool OverviewTimelineCardView::setModel(const OverviewTimelinePresenter::Model& model) {
    // An equal model changes nothing, and false tells the caller no update was made.
    if (model_ && *model_ == model) return false;
    apply(wide_, model);
    apply(narrow_, model);
    narrowSecondRow_->setVisible(!model.collapsed);
    chartHost_->setVisible(!model.collapsed);
    summaryPanel_->setVisible(model.collapsed);
    // Collapsed, only the summary text is written and the chart keeps its last series. Expanded,
    // series are sent only when they differ from the cached ones, so unchanged data costs no
    // redraw; the presenter leaves series empty while collapsed, so expanding again always resends
    // them.
    if (model.collapsed) {
        summary_->setText(qt(model.summary));
    } else if (!(model_ && model_->series == model.series)) {
        chart_->setSeries(model.series, 100);
    }
    model_ = model;
    return true;
}

}  // namespace vexo
