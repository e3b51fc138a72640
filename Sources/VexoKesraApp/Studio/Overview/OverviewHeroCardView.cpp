/*
 * Shows one card produced by OverviewHeroCardsPresenter, stacked in one column. The column holds a
 * title row, a gauge row with stat lines, a sparkline, a block of rate lines and a startup-volume
 * block. The constructor builds every widget once and hides all blocks below the title. setCard
 * shows or hides each block according to the card's optional parts. It pushes values only into
 * widgets whose data differ from the stored card_. Stat and rate lines come from growing pools
 * managed by setLines.
 */
#include "VexoKesraApp/Studio/Overview/OverviewHeroCardView.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewStatLine.hpp"
#include "VexoKesraApp/Views/KesraBarMeterView.hpp"
#include "VexoKesraApp/Views/KesraCapsuleBadge.hpp"
#include "VexoKesraApp/Views/KesraRadialGaugeView.hpp"
#include "VexoKesraApp/Views/KesraSparklineView.hpp"
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoQtText.hpp"

namespace vexo {

namespace {

constexpr double kGaugeDiameter = 66;
constexpr double kGaugeLineWidth = 6;
constexpr int kSparklineHeight = 30;
constexpr double kSparklineLineWidth = 1.6;
constexpr double kSparklineFill = 0.28;
const QColor kVolumeViolet = QColor::fromRgb(169, 139, 255);

}  // namespace

OverviewHeroCardView::OverviewHeroCardView(QWidget* parent)
    : QWidget(parent),
      title_(new KesraSymbolLabel({}, {}, KesraFontDescriptor::caption(QFont::Bold), VexoGlassTokens::textPrimary(), this)),
      trailingText_(new KesraTextLabel(this)),
      trailingBadge_(new KesraCapsuleBadge({}, this)),
      gaugeRow_(new QWidget(this)),
      gauge_(new KesraRadialGaugeView({0, {}, {}, {}, kGaugeDiameter, kGaugeLineWidth}, gaugeRow_)),
      statLayout_(new QVBoxLayout()),
      sparkline_(new KesraSparklineView({{}, {}, 0, 100, kSparklineLineWidth, kSparklineFill}, this)),
      rateBlock_(new QWidget(this)),
      rateLayout_(new QVBoxLayout(rateBlock_)),
      volumeBlock_(new QWidget(this)),
      volumeName_(new KesraTextLabel({}, {9.5, QFont::DemiBold}, VexoGlassTokens::textMuted(), volumeBlock_)),
      volumeFree_(new KesraTextLabel({}, {9.5, QFont::Normal, KesraFontDescriptor::Design::monospaced},
                                     VexoGlassTokens::textSecondary(), volumeBlock_)),
      volumeBar_(new KesraBarMeterView({0, kVolumeViolet, 5}, volumeBlock_)) {
    auto* column = KesraStudioPageLayout::column(this, 10);

    auto* titleRow = new QHBoxLayout();
    titleRow->setSpacing(8);
    title_->setTruncates(false);
    trailingText_->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    titleRow->addWidget(title_);
    titleRow->addStretch(1);
    titleRow->addWidget(trailingText_);
    titleRow->addWidget(trailingBadge_);
    trailingText_->hide();
    trailingBadge_->hide();
    column->addLayout(titleRow);

    auto* gaugeLayout = new QHBoxLayout(gaugeRow_);
    gaugeLayout->setContentsMargins(0, 0, 0, 0);
    gaugeLayout->setSpacing(14);
    gaugeLayout->addWidget(gauge_, 0, Qt::AlignVCenter);
    statLayout_->setSpacing(4);
    statLayout_->setContentsMargins(0, 0, 0, 0);
    gaugeLayout->addLayout(statLayout_, 1);
    gaugeLayout->setAlignment(statLayout_, Qt::AlignVCenter);
    column->addWidget(gaugeRow_);

    sparkline_->setFixedHeight(kSparklineHeight);
    sparkline_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(sparkline_);

    rateLayout_->setContentsMargins(0, 0, 0, 0);
    rateLayout_->setSpacing(5);
    column->addWidget(rateBlock_);

    auto* volumeLayout = KesraStudioPageLayout::column(volumeBlock_, 3);
    auto* volumeRow = new QHBoxLayout();
    volumeRow->setSpacing(8);
    volumeFree_->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    volumeRow->addWidget(volumeName_);
    volumeRow->addStretch(1);
    volumeRow->addWidget(volumeFree_);
    volumeLayout->addLayout(volumeRow);
    volumeBar_->setFixedHeight(5);
    volumeLayout->addWidget(volumeBar_);
    column->addWidget(volumeBlock_);

    gaugeRow_->hide();
    sparkline_->hide();
    rateBlock_->hide();
    volumeBlock_->hide();
}

void OverviewHeroCardView::setLines(std::vector<OverviewStatLine*>& lines, QVBoxLayout* layout,
                                    const std::vector<OverviewHeroCardsPresenter::StatLine>& models) {
    while (lines.size() < models.size()) {
        auto* line = new OverviewStatLine(layout->parentWidget());
        layout->addWidget(line);
        lines.push_back(line);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i < models.size()) {
            lines[i]->setLine(models[i]);
            if (lines[i]->isHidden()) lines[i]->show();
        } else if (!lines[i]->isHidden()) {
            lines[i]->hide();
        }
    }
}

bool OverviewHeroCardView::setCard(const OverviewHeroCardsPresenter::Card& card) {
    // An equal card returns false without touching any widget. card_ starts empty, so the first
    // card always goes through.
    if (card_ && *card_ == card) return false;
    using Trailing = OverviewHeroCardsPresenter::Trailing;

    title_->setSymbolName(qt(card.symbolName));
    title_->setText(qt(card.title));
    title_->setColor(card.titleColor);

    const auto& trailing = card.trailing;
    // Any kind other than text or badge hides both widgets. Only the visible one receives new
    // contents.
    trailingText_->setVisible(trailing.kind == Trailing::Kind::text);
    trailingBadge_->setVisible(trailing.kind == Trailing::Kind::badge);
    if (trailing.kind == Trailing::Kind::text) {
        trailingText_->setText(qt(trailing.text));
        trailingText_->setFontDescriptor(trailing.font);
        trailingText_->setColor(trailing.color);
    } else if (trailing.kind == Trailing::Kind::badge) {
        trailingBadge_->setModel({qt(trailing.text), trailing.color, trailing.font, 7, 2, 0.22});
    }

    gaugeRow_->setVisible(card.gauge.has_value());
    if (card.gauge) {
        const KesraRadialGaugeView::Model gauge{card.gauge->progress, card.gauge->color, qt(card.gauge->valueText),
                                                qt(card.gauge->labelText), kGaugeDiameter, kGaugeLineWidth};
        const auto& shown = gauge_->model();
        // Only the four shown fields are compared. Diameter and line width are fixed, so setModel
        // runs just when the progress, color, value or caption changes.
        if (shown.progress != gauge.progress || shown.color != gauge.color || shown.valueText != gauge.valueText ||
            shown.labelText != gauge.labelText) {
            gauge_->setModel(gauge);
        }
        // Stat lines are refreshed only when there is a gauge. Without one they keep their old
        // contents, but they stay hidden inside gaugeRow_.
        setLines(statLines_, statLayout_, card.statLines);
    }

    sparkline_->setVisible(card.sparkline.has_value());
    // The series is compared with the stored card's series, so an unchanged history skips setModel
    // even when other parts changed. card_ still holds the previous card here because it is
    // replaced only at the end.
    if (card.sparkline && !(card_ && card_->sparkline == card.sparkline)) {
        sparkline_->setModel({card.sparkline->values, card.sparkline->color, card.sparkline->minValue,
                              card.sparkline->maxValue, kSparklineLineWidth, kSparklineFill});
    }

    rateBlock_->setVisible(!card.rateLines.empty());
    // Called even for an empty list, so every pooled rate line is hidden when a card has none.
    setLines(rateLines_, rateLayout_, card.rateLines);

    volumeBlock_->setVisible(card.volume.has_value());
    if (card.volume) {
        volumeName_->setText(qt(card.volume->name));
        volumeFree_->setText(qt(card.volume->freeText));
        // Only progress is compared, since the bar's color and height never change. The name and
        // free-space texts are set on every accepted card.
        if (volumeBar_->model().progress != card.volume->progress) {
            volumeBar_->setModel({card.volume->progress, kVolumeViolet, 5});
        }
    }
    // Saved last, after every comparison against the previous card has been made.
    card_ = card;
    return true;
}

}  // namespace vexo
