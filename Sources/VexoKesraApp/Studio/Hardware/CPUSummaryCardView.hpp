#pragma once

#include <array>
#include <optional>

#include <QWidget>

#include "VexoKesraApp/Studio/Hardware/CPUGPUDetailPresenter.hpp"

namespace vexo {

class CPUMetricBlockView;
class KesraSparklineView;
class KesraTextLabel;

/// The CPU summary card: chip, core summary and architecture beside the three load averages,
/// four metric blocks in an adaptive grid, and the utilisation sparkline 80 points high.
class CPUSummaryCardView : public QWidget {
public:
    explicit CPUSummaryCardView(QWidget* parent = nullptr);

    void setSummary(const CPUGPUDetailPresenter::Summary& summary);
    KesraTextLabel* chipLabel() const { return chip_; }
    KesraTextLabel* loadAveragesLabel() const { return loads_; }
    CPUMetricBlockView* block(std::size_t index) const { return blocks_.at(index); }
    KesraSparklineView* sparkline() const { return sparkline_; }

private:
    KesraTextLabel* chip_;
    KesraTextLabel* subtitle_;
    KesraTextLabel* loadLabel_;
    KesraTextLabel* loads_;
    std::array<CPUMetricBlockView*, 4> blocks_{};
    KesraSparklineView* sparkline_;
    std::optional<CPUGPUDetailPresenter::Summary> summary_;
};

}  // namespace vexo
