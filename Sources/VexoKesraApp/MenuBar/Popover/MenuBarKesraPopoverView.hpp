#pragma once

#include <functional>

#include <QPixmap>
#include <QWidget>

#include "VexoKesraApp/Processes/KesraSuiteAccess.hpp"
#include "VexoKesraCore/Models/TopProcessEntry.hpp"
#include "VexoKit/Design/VexoGroundBackground.hpp"
#include "VexoKit/System/VexoHaltLiveStatus.hpp"
#include "VexoKit/System/VexoVirtualMemorySummary.hpp"
#include "VexoKit/UI/Panels/VexoSuiteSiblings.hpp"

class QScrollArea;
class QVBoxLayout;

namespace vexo {

class KesraRefreshScheduler;
class KesraStudioViewModel;
class PopoverFooterBar;
class PopoverHeaderBar;
class PopoverHeroGaugesCard;
class PopoverHungAppsBanner;
class PopoverQuickHUDCard;
class PopoverSparklineCoresCard;
class PopoverTopProcessesCard;
class PopoverVirtualMemoryStrip;
class PopoverVitalsGrid;
class VexoOffloadProgressBanner;
class VexoSuiteQuickActionsStrip;

/// The tray popover's dashboard, 420 × 590 points on the palette's ground (lower where its window
/// is lower, on a small screen): the header, a scrolling column of cards (hero gauges; the
/// suite's virtual-memory strip or the hung-apps banner; the kit's quick-actions strip and,
/// during an offload, its progress banner; the sparklines and per-core bars; the vitals; the top
/// processes; the quick HUD controls) and the footer, which keep their place at the top and the
/// bottom whatever the height. It reads the view model on every change and keeps nothing else.
class MenuBarKesraPopoverView : public QWidget {
public:
    static constexpr int width = 420;
    /// Its height at most.
    static constexpr int height = 590;

    struct Environment {
        /// Closes the popover and asks for the Studio window.
        std::function<void()> onOpenStudio{};
        /// Absent: the suite catalogue and bus.
        std::optional<KesraSuiteAccess> suite{};
        /// Ends the application; absent: the application object's quit.
        std::function<void()> quit{};
        /// Absent: the application's process icon cache.
        std::function<QPixmap(const TopProcessEntry&)> processIcon{};
        /// The siblings the kit's quick-actions strip reaches; absent: the system's.
        std::optional<VexoSuiteSiblings> siblings{};
    };

    MenuBarKesraPopoverView(KesraStudioViewModel& viewModel, Environment environment, QWidget* parent = nullptr);
    ~MenuBarKesraPopoverView() override;

    /// Its whole height; lower only in a lower window.
    QSize sizeHint() const override { return {width, height}; }

    /// Re-reads the view model into every card now.
    void refresh();
    KesraRefreshScheduler& refreshScheduler() const { return *scheduler_; }

    PopoverHeaderBar& header() const { return *header_; }
    PopoverHeroGaugesCard& heroGauges() const { return *hero_; }
    PopoverVirtualMemoryStrip& virtualMemoryStrip() const { return *strip_; }
    PopoverHungAppsBanner& hungAppsBanner() const { return *hungBanner_; }
    VexoSuiteQuickActionsStrip& quickActions() const { return *quickActions_; }
    /// The offload banner while VexoMemra reports an offload; none otherwise.
    VexoOffloadProgressBanner* offloadBanner() const { return offload_; }
    PopoverSparklineCoresCard& sparklineCores() const { return *sparklines_; }
    PopoverVitalsGrid& vitals() const { return *vitals_; }
    PopoverTopProcessesCard& topProcesses() const { return *processes_; }
    PopoverQuickHUDCard& quickHUD() const { return *quickHUD_; }
    PopoverFooterBar& footer() const { return *footer_; }
    QScrollArea& scrollArea() const { return *scroll_; }
    /// The cards of the scrolling column that show now, top to bottom.
    std::vector<QWidget*> visibleCards() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KesraStudioViewModel& viewModel_;
    KesraSuiteAccess suite_;
    QVBoxLayout* column_ = nullptr;
    PopoverHeaderBar* header_;
    QScrollArea* scroll_;
    PopoverHeroGaugesCard* hero_;
    PopoverVirtualMemoryStrip* strip_;
    PopoverHungAppsBanner* hungBanner_;
    VexoSuiteQuickActionsStrip* quickActions_;
    VexoOffloadProgressBanner* offload_ = nullptr;
    /// What the strip was last given, so an unchanged sample does not make it look for the
    /// siblings again.
    std::optional<VexoVirtualMemorySummary> shownSummary_;
    std::optional<VexoHaltLiveStatus> shownHaltStatus_;
    VexoLanguage shownLanguage_ = VexoLanguage::en;
    PopoverSparklineCoresCard* sparklines_;
    PopoverVitalsGrid* vitals_;
    PopoverTopProcessesCard* processes_;
    PopoverQuickHUDCard* quickHUD_;
    PopoverFooterBar* footer_;
    KesraRefreshScheduler* scheduler_;
    VexoGroundPixmap ground_;
};

}  // namespace vexo
