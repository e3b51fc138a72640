#pragma once

#include <optional>
#include <vector>

#include <QWidget>

#include "VexoKesraApp/Studio/Overview/OverviewHeroCardsPresenter.hpp"

class QVBoxLayout;

namespace vexo {

class KesraBarMeterView;
class KesraCapsuleBadge;
class KesraRadialGaugeView;
class KesraSparklineView;
class KesraSymbolLabel;
class KesraTextLabel;
class OverviewStatLine;

/// The content of one hero card (the page puts it into its glass card): the title row with its
/// trailing text or badge; the gauge with the stat lines beside it and the 30-point sparkline;
/// or, for the network and disk card, the rate lines and the startup volume. A new model that
/// equals the shown one changes nothing; otherwise only the parts that differ are redrawn.
class OverviewHeroCardView : public QWidget {
public:
    explicit OverviewHeroCardView(QWidget* parent = nullptr);

    const std::optional<OverviewHeroCardsPresenter::Card>& card() const { return card_; }
    /// True when something was changed.
    bool setCard(const OverviewHeroCardsPresenter::Card& card);

    KesraRadialGaugeView* gauge() const { return gauge_; }
    KesraSparklineView* sparkline() const { return sparkline_; }

private:
    void setLines(std::vector<OverviewStatLine*>& lines, QVBoxLayout* layout,
                  const std::vector<OverviewHeroCardsPresenter::StatLine>& models);

    std::optional<OverviewHeroCardsPresenter::Card> card_;
    KesraSymbolLabel* title_;
    KesraTextLabel* trailingText_;
    KesraCapsuleBadge* trailingBadge_;
    QWidget* gaugeRow_;
    KesraRadialGaugeView* gauge_;
    QVBoxLayout* statLayout_;
    std::vector<OverviewStatLine*> statLines_;
    KesraSparklineView* sparkline_;
    QWidget* rateBlock_;
    QVBoxLayout* rateLayout_;
    std::vector<OverviewStatLine*> rateLines_;
    QWidget* volumeBlock_;
    KesraTextLabel* volumeName_;
    KesraTextLabel* volumeFree_;
    KesraBarMeterView* volumeBar_;
};

}  // namespace vexo
