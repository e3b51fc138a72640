/*
 * Builds the popover card with two side-by-side sparklines, CPU load and temperature, each under a
 * header row. Below them sits a per-core block with a title, a cluster summary and mini bars. The
 * constructor creates the widgets with empty data and placeholder colours. refresh() asks
 * PopoverSparklineCoresPresenter for a model built from the view model's snapshot, history,
 * configuration, hardware profile and language, then pushes its values, colours and visibility
 * into the widgets. It runs once at the end of construction.
 */
#include "VexoKesraApp/MenuBar/Popover/PopoverSparklineCoresCard.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "VexoKesraApp/MenuBar/Popover/PopoverFormat.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverSparklineCoresPresenter.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverText.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraSparklineView.hpp"
#include "VexoKesraApp/Views/PerCoreMiniBarsView.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/VexoTextStyle.hpp"

namespace vexo {

namespace {

// Each height serves both as the widget's fixed height and as a value inside its view model, so
// the layout and the drawing agree.
constexpr int kSparklineHeight = 30;
constexpr int kBarsHeight = 20;

/// One sparkline column: a header row (left and right text) over the line.
QVBoxLayout* sparklineColumn(PopoverText* left, PopoverText* right, KesraSparklineView* line) {
    // The left text sits at the start, and the stretch pushes the right text to the end.
    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    auto* head = new QHBoxLayout;
    head->setSpacing(PopoverFormat::defaultSpacing);
    head->addWidget(left, 0);
    head->addStretch(1);
    head->addWidget(right, 0);
    column->addLayout(head);
    line->setFixedHeight(kSparklineHeight);
    column->addWidget(line);
    return column;
}

}  // namespace

PopoverSparklineCoresCard::PopoverSparklineCoresCard(KesraStudioViewModel& viewModel, QWidget* parent)
    : VexoGlassCard(11, 12, new QWidget, parent), viewModel_(viewModel) {
    auto* column = new QVBoxLayout(content());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    const QFont titleFont = VexoFonts::system(VexoTextStyles::points(VexoTextStyle::caption2), QFont::Bold);
    // Titles start with an invalid colour, and refresh() sets the real one from the model.
    cpuTitle_ = new PopoverText(titleFont, QColor(), content());
    cpuSplit_ = new PopoverText(VexoFonts::monospaced(9.5), VexoGlassTokens::textMuted(), content());
    cpuSplit_->setCompressible(true);
    // Starts empty with a 0 to 100 range. refresh() rebuilds the model with the same range, so
    // both places must change together.
    cpuLine_ = new KesraSparklineView({{}, QColor(), 0, 100, 1.6, 0.28}, content());
    thermalTitle_ = new PopoverText(titleFont, QColor(), content());
    thermalValue_ = new PopoverText(VexoFonts::monospaced(9.5), VexoGlassTokens::textSecondary(), content());
    thermalValue_->setCompressible(true);
    // The temperature line spans 25 to 105 over the Celsius values the presenter supplies.
    // refresh() repeats this range.
    thermalLine_ = new KesraSparklineView({{}, QColor(), 25, 105, 1.6, 0.28}, content());
    auto* sparklines = new QHBoxLayout;
    sparklines->setSpacing(10);
    // Equal stretch gives each column half of the width.
    sparklines->addLayout(sparklineColumn(cpuTitle_, cpuSplit_, cpuLine_), 1);
    sparklines->addLayout(sparklineColumn(thermalTitle_, thermalValue_, thermalLine_), 1);
    column->addLayout(sparklines);

    // The per-core parts live in one widget so that refresh() can hide them together.
    perCore_ = new QWidget(content());
    auto* block = new QVBoxLayout(perCore_);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(3);
    auto* head = new QHBoxLayout;
    head->setSpacing(PopoverFormat::defaultSpacing);
    perCoreTitle_ = new PopoverText(VexoFonts::system(9.5, QFont::DemiBold), VexoGlassTokens::textMuted(), perCore_);
    head->addWidget(perCoreTitle_, 0);
    head->addStretch(1);
    summary_ = new PopoverText(VexoFonts::monospaced(9.5), VexoGlassTokens::textSecondary(), perCore_);
    head->addWidget(summary_, 0);
    block->addLayout(head);
    bars_ = new PerCoreMiniBarsView({{}, QColor(), QColor(), kBarsHeight}, perCore_);
    bars_->setFixedHeight(kBarsHeight);
    block->addWidget(bars_);
    column->addWidget(perCore_);
    refresh();
}

void PopoverSparklineCoresCard::refresh() {
    const auto model = PopoverSparklineCoresPresenter::present(viewModel_.snapshot(), viewModel_.history(),
                                                               viewModel_.config(), viewModel_.hardwareProfile(),
                                                               viewModel_.language());
    cpuTitle_->setText(QString::fromStdString(model.cpuTitle));
    cpuTitle_->setColor(model.accent);
    cpuSplit_->setText(QString::fromStdString(model.cpuSplit));
    cpuLine_->setModel({model.cpuValues, model.accent, 0, 100, 1.6, 0.28});
    thermalTitle_->setText(QString::fromStdString(model.thermalTitle));
    thermalTitle_->setColor(model.thermalColor);
    thermalValue_->setText(QString::fromStdString(model.thermalValue));
    thermalLine_->setModel({model.thermalValues, model.thermalColor, 25, 105, 1.6, 0.28});
    // Hidden when the snapshot has no per-core entries.
    perCore_->setVisible(model.showsPerCore);
    perCoreTitle_->setText(QString::fromStdString(model.perCoreTitle));
    summary_->setVisible(model.clusterSummary.has_value());
    // The text is replaced only when a summary exists. Otherwise the label is hidden and keeps its
    // old text.
    if (model.clusterSummary) summary_->setText(QString::fromStdString(*model.clusterSummary));
    bars_->setModel({model.cores, model.accent, model.efficiencyColor, kBarsHeight});
}

}  // namespace vexo
