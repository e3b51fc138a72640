#pragma once

#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace vexo {

class CPUSummaryCardView;
class GPUSectionCardView;
class KesraRefreshScheduler;
class KesraStudioViewModel;
class MetalAIMemoryCard;
class PerCoreMatrixCardView;
class SiliconFrequencyPowerCardView;
class ThermalBenchmarkCardView;

/// The Studio's CPU and GPU page: one vertically scrolling column of the CPU summary, the live
/// clocks and sub-package power (while the machine reports them), the unified-memory AI card
/// (while there is a GPU working set), the thermal stress benchmark, the per-core matrix and the
/// GPU card, 14 points apart and 18 points in from every edge.
///
/// Every change of the view model asks for one refresh, coalesced per turn of the event loop and
/// skipped while the page cannot be seen; each card redraws only what changed.
class CPUGPUDetailView : public QWidget {
public:
    explicit CPUGPUDetailView(KesraStudioViewModel& viewModel, QWidget* parent = nullptr);
    ~CPUGPUDetailView() override;

    KesraRefreshScheduler& refresher() const { return *refresher_; }
    QScrollArea* scrollArea() const { return scroll_; }
    CPUSummaryCardView* summaryCard() const { return summary_; }
    SiliconFrequencyPowerCardView* clocksCard() const { return clocks_; }
    MetalAIMemoryCard* aiCard() const { return ai_; }
    ThermalBenchmarkCardView* benchmarkCard() const { return benchmark_; }
    PerCoreMatrixCardView* matrixCard() const { return matrix_; }
    GPUSectionCardView* gpuCard() const { return gpu_; }
    /// The cards in page order, hidden ones included.
    QList<QWidget*> cards() const;

private:
    void refresh();

    KesraStudioViewModel& viewModel_;
    QScrollArea* scroll_;
    QWidget* content_;
    QVBoxLayout* stack_;
    CPUSummaryCardView* summary_;
    SiliconFrequencyPowerCardView* clocks_;
    MetalAIMemoryCard* ai_;
    ThermalBenchmarkCardView* benchmark_;
    PerCoreMatrixCardView* matrix_;
    GPUSectionCardView* gpu_;
    KesraRefreshScheduler* refresher_;
};

}  // namespace vexo
