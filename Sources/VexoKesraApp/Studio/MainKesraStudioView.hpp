#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "VexoKesraApp/ViewModels/KesraStudioTab.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"
#include "VexoKesraCore/Models/TopProcessEntry.hpp"
#include "VexoKit/Design/VexoGroundBackground.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/System/VexoHaltLiveStatus.hpp"
#include "VexoKit/System/VexoVirtualMemorySummary.hpp"
#include "VexoKit/UI/Panels/VexoSuiteSiblings.hpp"
#include "VexoKit/Utilities/VexoProductPalette.hpp"


class QVBoxLayout;
class QVariantAnimation;

namespace vexo {

class KesraStudioHeaderBar;
class KesraStudioSidebar;
class KesraStudioViewModel;
class VexoOffloadProgressBanner;
class VexoSuiteQuickActionsStrip;
class VexoToastBanner;
class VexoUnifiedHeaderBar;
class VexoUnifiedTitlebar;

/// The root of the Studio window. Over the palette's ground it draws the header row (in the
/// unified title bar's header, draggable), a divider, the suite quick-actions strip, a divider,
/// VexoMemra's offload banner while an offload runs, and below them the sidebar (236 points wide
/// from a 1060-point window on, else 196), a divider and the page of the selected tab, made when
/// the tab is selected. The toast lies over everything, 18 points above the bottom edge, and the
/// root owns the one confirmation before a process is force-killed. While the view model counts
/// the Studio hidden the root shows nothing and refreshes nothing; its content is first built
/// when it is first shown.
class MainKesraStudioView : public QWidget {
public:
    struct Options {
        /// Whether a sibling is installed; absent asks the suite catalogue.
        std::function<bool(bool memra)> isSiblingInstalled{};
        /// Where the quick-actions strip looks for the siblings; absent: this machine.
        std::optional<VexoSuiteSiblings> siblings{};
    };

    explicit MainKesraStudioView(KesraStudioViewModel& viewModel, QWidget* parent = nullptr);
    MainKesraStudioView(KesraStudioViewModel& viewModel, Options options, QWidget* parent = nullptr);
    ~MainKesraStudioView() override;

    /// Runs a pending refresh now (tests, pictures).
    void flushRefresh();

    bool isContentShown() const;
    KesraStudioHeaderBar* header() const { return header_; }
    VexoUnifiedHeaderBar* headerRow() const { return headerRow_; }
    KesraStudioSidebar* sidebar() const { return sidebar_; }
    /// The sidebar's column, as wide as the window's width decides.
    QWidget* sidebarColumn() const;
    QWidget* page() const { return page_; }
    std::optional<KesraStudioTab> pageTab() const { return pageTab_; }
    /// The quick-actions strip's place below the header.
    QWidget* quickActionsStripSlot() const { return stripSlot_; }
    /// The offload banner's place, shown while VexoMemra reports an offload's progress.
    QWidget* offloadBannerSlot() const { return bannerSlot_; }
    VexoSuiteQuickActionsStrip* quickActionsStrip() const { return strip_; }
    /// VexoMemra's offload banner while an offload runs, else none.
    VexoOffloadProgressBanner* offloadBanner() const { return banner_; }
    VexoToastBanner* toast() const { return toast_; }
    QMessageBox* forceKillAlert() const { return alert_; }
    VexoUnifiedTitlebar* titlebar() const { return titlebar_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void refresh();
    void refreshPage();
    void refreshToast();
    void refreshAlert();
    void refreshSuitePanels();
    void placeToast(double progress);
    void layoutSidebarWidth();

    KesraStudioViewModel& viewModel_;
    Options options_;
    VexoUnifiedTitlebar* titlebar_;
    QWidget* content_ = nullptr;
    VexoGroundPixmap ground_;
    VexoUnifiedHeaderBar* headerRow_ = nullptr;
    KesraStudioHeaderBar* header_ = nullptr;
    QWidget* stripSlot_ = nullptr;
    VexoSuiteQuickActionsStrip* strip_ = nullptr;
    VexoOffloadProgressBanner* banner_ = nullptr;
    std::optional<VexoVirtualMemorySummary> stripSummary_;
    std::optional<std::optional<VexoHaltLiveStatus>> stripHaltStatus_;
    std::optional<VexoLanguage> panelLanguage_;
    QWidget* bannerGroup_ = nullptr;
    QWidget* bannerSlot_ = nullptr;
    class SidebarScrollArea;
    SidebarScrollArea* sidebarArea_ = nullptr;
    KesraStudioSidebar* sidebar_ = nullptr;
    QWidget* pageArea_ = nullptr;
    QWidget* page_ = nullptr;
    std::optional<KesraStudioTab> pageTab_;
    std::optional<VexoLanguage> language_;
    std::optional<VexoProductPalette> palette_;

    VexoToastBanner* toast_ = nullptr;
    std::optional<std::string> toastMessage_;
    bool toastIsError_ = false;
    QVariantAnimation* toastAnimation_ = nullptr;
    double toastProgress_ = 0;

    QPointer<QMessageBox> alert_;
    std::optional<TopProcessEntry> alertProcess_;
    KesraRefreshScheduler refresher_;
};

}  // namespace vexo
