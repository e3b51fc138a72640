/*
 * Builds the session strip as two complete arrangements of the same content: a wide single row and
 * a narrow header over a pill grid. KesraViewThatFits receives both and shows one. Each
 * arrangement owns its own Parts (labels and a reset button), so setModel writes each new model
 * into both through apply. It skips all work when the model equals the last one stored. Both reset
 * buttons route their clicks to the same onReset callback.
 */
#include "VexoKesraApp/Studio/Overview/OverviewSessionStripView.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKesraApp/Views/KesraAdaptiveGridLayout.hpp"
#include "VexoKesraApp/Views/KesraFilledPanel.hpp"
#include "VexoKesraApp/Views/KesraSymbolButton.hpp"
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKesraApp/Views/KesraViewThatFits.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoQtText.hpp"

namespace vexo {

QWidget* OverviewSessionStripView::makeHeader(Parts& parts, QWidget* parent) {
    auto* header = new QWidget(parent);
    auto* layout = KesraStudioPageLayout::column(header, 2);
    // Symbol only at construction; apply fills in the title text and the accent colour.
    parts.title = new KesraSymbolLabel(QStringLiteral("chart.bar.xaxis"), {}, KesraFontDescriptor::caption(QFont::Bold),
                                       VexoGlassTokens::textPrimary(), header);
    parts.title->setTruncates(false);
    parts.duration = new KesraTextLabel({}, {9.5, QFont::Normal, KesraFontDescriptor::Design::monospaced},
                                        VexoGlassTokens::textMuted(), header);
    parts.duration->setTruncates(false);
    layout->addWidget(parts.title);
    layout->addWidget(parts.duration);
    header->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return header;
}

QWidget* OverviewSessionStripView::makePill(Parts::Pill& pill, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = KesraStudioPageLayout::column(box, 1);
    pill.title = new KesraTextLabel({}, {9, QFont::DemiBold}, VexoGlassTokens::textMuted(), box);
    // The value label's colour is left empty here; apply sets it from each pill's colour.
    pill.value = new KesraTextLabel({}, KesraFontDescriptor::caption(QFont::Bold, KesraFontDescriptor::Design::monospacedDigits), {}, box);
    pill.sub = new KesraTextLabel({}, {9, QFont::Normal, KesraFontDescriptor::Design::monospaced}, VexoGlassTokens::textSecondary(),
                                  box);
    for (KesraTextLabel* label : {pill.title, pill.value, pill.sub}) {
        label->setTruncates(false);
        layout->addWidget(label);
    }
    // A pill is at least 78 wide and may grow horizontally, but its height stays fixed.
    box->setMinimumWidth(78);
    box->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    return box;
}

KesraSymbolButton* OverviewSessionStripView::makeReset(QWidget* parent) {
    KesraSymbolButton::Model look;
    look.symbolName = QStringLiteral("arrow.counterclockwise");
    look.font = KesraFontDescriptor::caption();
    auto* button = new KesraSymbolButton(look, parent);
    // The click forwards only when onReset is set, so a click before a callback is assigned does
    // nothing.
    connect(button, &QAbstractButton::clicked, this, [this] {
        if (onReset) onReset();
    });
    return button;
}

OverviewSessionStripView::OverviewSessionStripView(QWidget* parent) : QWidget(parent) {

    // One row: header | divider | four pills | gap | reset.
    auto* wide = new QWidget();
    // The wide and narrow containers are created without a parent and handed to KesraViewThatFits
    // at the end of the constructor.
    auto* row = new QHBoxLayout(wide);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(makeHeader(wide_, wide), 0, Qt::AlignVCenter);
    auto* divider = new KesraFilledPanel(VexoGlassTokens::borderSubtle(), 0, wide);
    divider->setFixedSize(1, 28);
    row->addWidget(divider, 0, Qt::AlignVCenter);
    for (auto& pill : wide_.pills) row->addWidget(makePill(pill, wide), 0, Qt::AlignVCenter);
    // The expanding spacer pushes the reset button to the trailing edge, with at least 4 points
    // after the last pill.
    row->addSpacerItem(new QSpacerItem(4, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    wide_.reset = makeReset(wide);
    row->addWidget(wide_.reset, 0, Qt::AlignVCenter);

    // Two blocks: header and reset over a grid of the pills.
    auto* narrow = new QWidget();
    // The narrow arrangement puts the header and the reset button in one row, 10 above the pill
    // grid.
    auto* stack = KesraStudioPageLayout::column(narrow, 10);
    auto* top = new QHBoxLayout();
    top->setSpacing(8);
    top->addWidget(makeHeader(narrow_, narrow), 0, Qt::AlignVCenter);
    top->addStretch(1);
    narrow_.reset = makeReset(narrow);
    top->addWidget(narrow_.reset, 0, Qt::AlignVCenter);
    stack->addLayout(top);
    auto* gridHost = new QWidget(narrow);
    // The four pills flow into columns at least 115 wide, so narrower widths wrap them into more
    // rows.
    auto* grid = new KesraAdaptiveGridLayout(115, 10, 8, gridHost);
    for (auto& pill : narrow_.pills) grid->addWidget(makePill(pill, gridHost));
    // The host's height depends on its width, as the grid's row count does.
    gridHost->setSizePolicy(KesraStudioPageLayout::heightForWidthPolicy());
    stack->addWidget(gridHost);

    fits_ = new KesraViewThatFits(wide, narrow, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fits_);
}

KesraSymbolButton* OverviewSessionStripView::resetButton() const {
    // Both buttons carry the same tooltip and callback; callers get the one in the arrangement
    // currently on screen.
    return fits_->isShowingWide() ? wide_.reset : narrow_.reset;
}

void OverviewSessionStripView::apply(Parts& parts, const OverviewSessionStripPresenter::Model& model) {
    parts.title->setText(qt(model.title));
    parts.title->setColor(model.accent);
    parts.duration->setText(qt(model.durationLine));
    // model.pills and parts.pills both hold four entries, so one index serves both.
    for (std::size_t i = 0; i < parts.pills.size(); ++i) {
        parts.pills[i].title->setText(qt(model.pills[i].title));
        parts.pills[i].value->setText(qt(model.pills[i].value));
        parts.pills[i].value->setColor(model.pills[i].color);
        parts.pills[i].sub->setText(qt(model.pills[i].sub));
    }
    // Copies the button's current look and changes only the tooltip, keeping the symbol and font
    // set in makeReset.
    auto look = parts.reset->model();
    look.toolTip = qt(model.resetToolTip);
    parts.reset->setModel(look);
}

bool OverviewSessionStripView::setModel(const OverviewSessionStripPresenter::Model& model) {
    // An equal model returns false without touching any widget; true tells the caller the labels
    // changed.
    if (model_ && *model_ == model) return false;
    apply(wide_, model);
    apply(narrow_, model);
    // Stored only after both arrangements have been updated, so the next comparison reflects what
    // is shown.
    model_ = model;
    return true;
}

}  // namespace vexo
