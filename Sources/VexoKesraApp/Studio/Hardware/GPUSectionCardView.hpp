#pragma once

#include <array>
#include <optional>

#include <QWidget>

#include "VexoKesraApp/Studio/Hardware/CPUGPUDetailPresenter.hpp"

namespace vexo {

class CPUMetricBlockView;
class KesraSparklineView;
class KesraSymbolLabel;
class KesraTextLabel;

/// The GPU card: model and temperature, device / renderer / tiler blocks sharing the width, the
/// in-use and allocated memory, and the GPU sparkline 68 points high.
class GPUSectionCardView : public QWidget {
public:
    explicit GPUSectionCardView(QWidget* parent = nullptr);

    void setCard(const CPUGPUDetailPresenter::GPU& card);
    KesraSymbolLabel* titleLabel() const { return title_; }
    KesraTextLabel* temperatureLabel() const { return temperature_; }
    CPUMetricBlockView* block(std::size_t index) const { return blocks_.at(index); }

private:
    KesraSymbolLabel* title_;
    KesraTextLabel* temperature_;
    std::array<CPUMetricBlockView*, 3> blocks_{};
    KesraTextLabel* inUseLabel_;
    KesraTextLabel* inUseValue_;
    KesraTextLabel* allocatedLabel_;
    KesraTextLabel* allocatedValue_;
    KesraSparklineView* sparkline_;
    std::optional<CPUGPUDetailPresenter::GPU> card_;
};

}  // namespace vexo
