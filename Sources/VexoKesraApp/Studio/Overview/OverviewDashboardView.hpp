#pragma once

#include <array>
#include <functional>

#include <QWidget>

#include "VexoKit/Utilities/Date.hpp"

class QScrollArea;
class QVBoxLayout;

namespace vexo {

class KesraRefreshScheduler;
class KesraStudioViewModel;
class OverviewHeroCardView;
class OverviewSessionStripView;
class OverviewSiliconStripView;
class VexoGlassCard;

/// The Studio's first page, the live overview: one vertically scrolling column of the health
/// advisor, the suite's virtual-memory gauge (with VexoMemra installed), the six hero cards, the
/// silicon and connectivity strip, the timeline, the session analytics strip (from two samples
/// on), the top consumers, the network-latency card and the sleep-blocker inspector, 14 points
/// apart and 18 points in from every edge.
///
/// Every change of the view model asks for one refresh, coalesced per turn of the event loop and
/// skipped while the page cannot be seen. A refresh recomputes every section's presenter and
/// hands the result on; a section whose result did not change is left alone, so a sample
/// redraws only what it changed.
class OverviewDashboardView : public QWidget {
public:
    explicit OverviewDashboardView(KesraStudioViewModel& viewModel, QWidget* parent = nullptr);
    ~OverviewDashboardView() override;

    /// The clock the timeline's window is measured against (the system clock unless set).
    void setClock(std::function<Date()> clock);

    KesraRefreshScheduler& refresher() const { return *refresher_; }
    /// How many refreshes ran, and how many of them changed a section, for tests and the cost check.
    int refreshCount() const { return refreshCount_; }

    QScrollArea* scrollArea() const { return scroll_; }
    OverviewHeroCardView* heroCard(std::size_t index) const { return heroCards_.at(index); }
    QWidget* heroGrid() const { return heroGrid_; }
    OverviewSiliconStripView* siliconStrip() const { return siliconStrip_; }
    VexoGlassCard* sessionCard() const { return sessionCard_; }
    OverviewSessionStripView* sessionStrip() const { return sessionStrip_; }
    /// The place of the suite's virtual-memory gauge card.
    QWidget* memoryGaugeSlot() const { return memoryGaugeSlot_; }
    /// The sections in page order, hidden ones included.
    QList<QWidget*> sections() const;

private:
    void refresh();

    KesraStudioViewModel& viewModel_;
    std::function<Date()> clock_;
    QScrollArea* scroll_;
    QWidget* content_;
    QVBoxLayout* stack_;
    QWidget* memoryGaugeSlot_;
    QWidget* heroGrid_;
    std::array<OverviewHeroCardView*, 6> heroCards_{};
    OverviewSiliconStripView* siliconStrip_;
    VexoGlassCard* sessionCard_;
    OverviewSessionStripView* sessionStrip_;
    KesraRefreshScheduler* refresher_;
    int refreshCount_ = 0;
};

}  // namespace vexo
