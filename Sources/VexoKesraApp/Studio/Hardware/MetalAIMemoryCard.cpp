/*
 * Builds the unified-memory AI card once and afterwards only rewrites its widgets. The constructor
 * lays out a header (symbol title, unified pill, risk badge), then the radial gauge beside four
 * equal-width figure tiles, then a caption, a usage figure and a bar. It wraps all of this in a
 * glass card and calls refresh. refresh asks MetalAIMemoryPresenter for a model built from the
 * view model's current snapshot and language. setModel pushes that model into the widgets,
 * skipping all work when it equals the last model applied.
 */
#include "VexoKesraApp/Studio/Hardware/MetalAIMemoryCard.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/Hardware/HardwareCardParts.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraBarMeterView.hpp"
#include "VexoKesraApp/Views/KesraCapsuleBadge.hpp"
#include "VexoKesraApp/Views/KesraFilledPanel.hpp"
#include "VexoKesraApp/Views/KesraRadialGaugeView.hpp"
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

using Parts = HardwareCardParts;
using Design = KesraFontDescriptor::Design;

namespace {

// Same pink the presenter uses for the power tile's value; here it colours the title symbol label.
const QColor kPink(244, 114, 208);

// Keeps the badge's font, padding and fill opacity in one place, so the empty badge built in the
// constructor and every later update share them; only the text and colour vary.
KesraCapsuleBadge::Model riskBadgeModel(const QString& text, const QColor& color) {
    return {text, color, KesraFontDescriptor::caption2(QFont::Bold), 9, 3, 0.24};
}

}  // namespace

MetalAIMemoryCard::MetalAIMemoryCard(KesraStudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    auto* content = new QWidget();
    auto* column = KesraStudioPageLayout::column(content, 12);

    auto* header = new QHBoxLayout();
    header->setSpacing(8);
    title_ = new KesraSymbolLabel(QStringLiteral("brain.head.profile"), {}, KesraFontDescriptor::subheadline(QFont::Bold), kPink,
                                  content);
    pill_ = new KesraCapsuleBadge({QStringLiteral("Unified Memory"), VexoGlassTokens::accentViolet(),
                                   KesraFontDescriptor::caption2(QFont::Bold), 7, 2, 0.22},
                                  content);
    badge_ = new KesraCapsuleBadge(riskBadgeModel({}, VexoGlassTokens::success()), content);
    header->addWidget(title_);
    header->addWidget(pill_, 0, Qt::AlignVCenter);
    header->addStretch(1);
    header->addWidget(badge_, 0, Qt::AlignVCenter);
    column->addLayout(header);

    auto* gaugeRow = new QHBoxLayout();
    gaugeRow->setSpacing(16);
    // The gauge starts at zero progress in the success colour with no ring text until the first
    // refresh. setModel rebuilds it with the same trailing 72 and 6, so those two values stay as
    // built.
    gauge_ = new KesraRadialGaugeView({0, VexoGlassTokens::success(), {}, QStringLiteral("METAL"), 72, 6}, content);
    gaugeRow->addWidget(gauge_, 0, Qt::AlignVCenter);
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    // Four tiles sit in one grid row, one column each with stretch 1. With an Ignored horizontal
    // policy and a 10-point minimum width, each takes an equal share of the width beside the gauge
    // rather than sizing to its text.
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        QVBoxLayout* tileColumn = nullptr;
        // tileColumn is an out parameter: Parts::tile hands back the panel's inner column, and the
        // title and value labels are added to it below.
        auto* panel = Parts::tile(9, 9, 3, &tileColumn, content);
        tiles_[i].title = new KesraTextLabel({}, {9.5}, VexoGlassTokens::textMuted(), panel);
        tiles_[i].value = new KesraTextLabel(
            {}, {KesraFontDescriptor::subheadlinePoints, QFont::Bold, Design::monospacedDigits}, {}, panel);
        tiles_[i].value->setMinimumScaleFactor(0.8);
        tileColumn->addWidget(tiles_[i].title);
        tileColumn->addWidget(tiles_[i].value);
        panel->setMinimumWidth(10);
        panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        grid->addWidget(panel, 0, static_cast<int>(i));
        grid->setColumnStretch(static_cast<int>(i), 1);
    }
    gaugeRow->addLayout(grid, 1);
    column->addLayout(gaugeRow);

    auto* usageColumn = new QVBoxLayout();
    usageColumn->setSpacing(4);
    auto* usageLine = new QHBoxLayout();
    usageLine->setSpacing(8);
    caption_ = new KesraTextLabel({}, KesraFontDescriptor::caption2(), VexoGlassTokens::textMuted(), content);
    usage_ = Parts::fixedLabel(KesraFontDescriptor::caption2(QFont::Bold, Design::monospacedDigits),
                               VexoGlassTokens::textSecondary(), content);
    usageLine->addWidget(caption_, 1);
    usageLine->addWidget(usage_);
    usageColumn->addLayout(usageLine);
    bar_ = new KesraBarMeterView({0, VexoGlassTokens::success(), 7}, content);
    usageColumn->addWidget(bar_);
    column->addLayout(usageColumn);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Parts::card(16, content, this));
    Parts::setHeightForWidth(this);
    // Filling every widget here means the card never shows blank labels. model_ is still empty at
    // this point, so setModel's equality check cannot skip this first pass.
    refresh();
}

// A fresh model is built on every call; the cost of touching the widgets is avoided inside
// setModel when nothing changed.
void MetalAIMemoryCard::refresh() { setModel(MetalAIMemoryPresenter::present(viewModel_.snapshot(), viewModel_.language())); }

void MetalAIMemoryCard::setModel(const MetalAIMemoryPresenter::Model& model) {
    // model_ is a std::optional, so the first call compares unequal and always applies.
    if (model_ == model) return;
    title_->setText(Parts::qt(model.title));
    pill_->setVisible(model.showsUnifiedPill);
    badge_->setModel(riskBadgeModel(Parts::qt(model.badge), model.riskColor));
    gauge_->setModel({model.progress, model.riskColor, Parts::qt(model.ringText), QStringLiteral("METAL"), 72, 6});
    // The loop is bounded by both sizes. A model with fewer than four tiles leaves the remaining
    // tiles showing their previous text, and model tiles past the fourth are ignored.
    for (std::size_t i = 0; i < tiles_.size() && i < model.tiles.size(); ++i) {
        tiles_[i].title->setText(Parts::qt(model.tiles[i].title));
        tiles_[i].value->setText(Parts::qt(model.tiles[i].value));
        tiles_[i].value->setColor(model.tiles[i].color);
    }
    caption_->setText(Parts::qt(model.caption));
    usage_->setText(Parts::qt(model.usage));
    // The ring and the bar share the same progress and risk colour, so they always move together.
    bar_->setModel({model.progress, model.riskColor, 7});
    // The model is stored only after every widget has been updated.
    model_ = model;
}

}  // namespace vexo
