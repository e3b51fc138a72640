#pragma once

#include <array>
#include <functional>
#include <string_view>

#include <QColor>
#include <QWidget>

#include "VexoKesraApp/Processes/KesraSuiteAccess.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewHealthAdvisorPresenter.hpp"
#include "VexoKit/System/VexoVirtualMemorySummary.hpp"
#include "VexoKit/UI/Panels/VexoSuiteSiblings.hpp"
#include "VexoKit/Utilities/SteadyClock.hpp"

class QScrollArea;
class QVBoxLayout;

namespace vexo {

class KesraRefreshScheduler;
class KesraStudioViewModel;
class NetworkLatencyAndTopAppsCard;
class OverviewHealthAdvisorView;
class OverviewHeroCardView;
class OverviewSessionStripView;
class OverviewSiliconStripView;
class OverviewTimelineCardView;
class OverviewTopConsumersCardView;
class PowerAssertionsInspectorCard;
class VexoGlassCard;
class VexoVirtualMemoryGaugeCard;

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

    /// The steady clock the timeline's window is measured against (the system's unless set).
    void setClock(std::function<SteadyTime()> clock);

    /// How the page reaches the siblings (this machine's unless set): the advisor's companion
    /// applications by name and VexoHalt for its kill button, the suite panel's lookups and bus,
    /// and what the process menu hands over. Set it before the page is first shown.
    struct Siblings {
        std::function<bool(std::string_view companion)> isCompanionInstalled;
        std::function<void(std::string_view companion)> launchCompanion;
        std::function<bool()> isVexoHaltInstalled;
        VexoSuiteSiblings panels;
        KesraSuiteAccess processes;
        /// Every sibling of this machine.
        static Siblings system();
    };
    void setSiblings(Siblings siblings);

    KesraRefreshScheduler& refresher() const { return *refresher_; }
    /// How many refreshes ran, and how many of them changed a section, for tests and the cost check.
    int refreshCount() const { return refreshCount_; }

    QScrollArea* scrollArea() const { return scroll_; }
    OverviewHealthAdvisorView* healthAdvisor() const { return advisor_; }
    OverviewTimelineCardView* timeline() const { return timeline_; }
    OverviewTopConsumersCardView* topConsumers() const { return consumers_; }
    NetworkLatencyAndTopAppsCard* networkCard() const { return network_; }
    PowerAssertionsInspectorCard* assertionsCard() const { return assertions_; }
    OverviewHeroCardView* heroCard(std::size_t index) const { return heroCards_.at(index); }
    QWidget* heroGrid() const { return heroGrid_; }
    OverviewSiliconStripView* siliconStrip() const { return siliconStrip_; }
    VexoGlassCard* sessionCard() const { return sessionCard_; }
    OverviewSessionStripView* sessionStrip() const { return sessionStrip_; }
    /// The place of the suite's virtual-memory gauge card, and the card once VexoMemra is installed.
    QWidget* memoryGaugeSlot() const { return memoryGaugeSlot_; }
    VexoVirtualMemoryGaugeCard* memoryGauge() const { return memoryGauge_; }
    /// The sections in page order, hidden ones included.
    QList<QWidget*> sections() const;

private:
    void refresh();
    void refreshMemoryGauge();
    void perform(const OverviewHealthAdvisorPresenter::Button& button);

    KesraStudioViewModel& viewModel_;
    std::function<SteadyTime()> clock_;
    Siblings siblings_;
    QScrollArea* scroll_;
    QWidget* content_;
    QVBoxLayout* stack_ = nullptr;
    OverviewHealthAdvisorView* advisor_;
    QWidget* memoryGaugeSlot_;
    VexoVirtualMemoryGaugeCard* memoryGauge_ = nullptr;
    /// What the gauge card was last handed.
    VexoVirtualMemorySummary memoryGaugeSummary_{};
    VexoLanguage memoryGaugeLanguage_ = VexoLanguage::en;
    QColor memoryGaugeAccent_{};
    QWidget* heroGrid_;
    std::array<OverviewHeroCardView*, 6> heroCards_{};
    OverviewSiliconStripView* siliconStrip_;
    OverviewTimelineCardView* timeline_;
    VexoGlassCard* sessionCard_;
    OverviewSessionStripView* sessionStrip_;
    OverviewTopConsumersCardView* consumers_;
    NetworkLatencyAndTopAppsCard* network_;
    PowerAssertionsInspectorCard* assertions_;
    KesraRefreshScheduler* refresher_;
    int refreshCount_ = 0;
};

}  // namespace vexo
