#pragma once

#include <functional>

#include <QWidget>

#include "VexoKit/UI/Panels/VexoSuiteSiblings.hpp"

class QScrollArea;
class QVBoxLayout;

namespace vexo {

class DiskThroughputCardView;
class DriveHealthCardView;
class KesraRefreshScheduler;
class KesraStudioViewModel;
class MemoryBreakdownCardView;
class MountedVolumesCardView;
class SwapPagingCardView;
class VexoGlassCard;
class VexoVirtualMemoryGaugeCard;

/// The Studio's memory and storage page: one vertically scrolling column of the unified-memory
/// breakdown, the suite's virtual-memory gauge card (while VexoMemra is installed), swap and
/// paging, the NVMe drive's health (while the drive reports it), disk throughput and the mounted
/// volumes, 14 points apart and 18 points in from every edge. A pure view over the view model:
/// every change asks for one coalesced refresh that recomputes both presenters.
class MemoryStorageDetailView : public QWidget {
public:
    explicit MemoryStorageDetailView(KesraStudioViewModel& viewModel, QWidget* parent = nullptr);
    ~MemoryStorageDetailView() override;

    /// Whether the disk cleaner is installed, asked on every refresh (the suite bridge unless set).
    void setSweepInstalledCheck(std::function<bool()> check);
    /// Opens the disk cleaner (the suite bridge unless set); its outcome is not reported.
    void setSweepLauncher(std::function<void()> launch);
    /// Where the gauge card looks for VexoMemra and sends its commands (this machine unless set);
    /// a card already made is made again over them.
    void setSuiteSiblings(VexoSuiteSiblings siblings);

    KesraRefreshScheduler& refresher() const { return *refresher_; }
    QScrollArea* scrollArea() const { return scroll_; }
    MemoryBreakdownCardView* breakdownCard() const { return breakdown_; }
    /// Null until VexoMemra is first seen installed.
    VexoVirtualMemoryGaugeCard* gaugeCard() const { return gaugeCard_; }
    SwapPagingCardView* swapCard() const { return swap_; }
    DriveHealthCardView* driveCard() const { return drive_; }
    DiskThroughputCardView* throughputCard() const { return throughput_; }
    MountedVolumesCardView* volumesCard() const { return volumes_; }
    /// The cards in page order, each in its glass card; hidden ones included.
    QList<QWidget*> sections() const;

private:
    void refresh();

    KesraStudioViewModel& viewModel_;
    std::function<bool()> isSweepInstalled_;
    std::function<void()> launchSweep_;
    VexoSuiteSiblings siblings_;
    QScrollArea* scroll_;
    QWidget* content_;
    QVBoxLayout* stack_;
    MemoryBreakdownCardView* breakdown_;
    QWidget* gaugeSlot_;
    VexoVirtualMemoryGaugeCard* gaugeCard_ = nullptr;
    SwapPagingCardView* swap_;
    DriveHealthCardView* drive_;
    VexoGlassCard* driveCard_;
    DiskThroughputCardView* throughput_;
    MountedVolumesCardView* volumes_;
    KesraRefreshScheduler* refresher_;
};

}  // namespace vexo
