#pragma once

#include <optional>

#include "VexoKesraApp/Studio/Hardware/CPUGPUDetailPresenter.hpp"
#include "VexoKesraApp/Views/KesraFilledPanel.hpp"

namespace vexo {

class KesraBarMeterView;
class KesraTextLabel;

/// One percentage block of the CPU summary and the GPU card: its title, the value in the
/// block's colour and a 5-point bar, on a `surface1` tile of radius 10.
class CPUMetricBlockView : public KesraFilledPanel {
public:
    explicit CPUMetricBlockView(QWidget* parent = nullptr);

    void setBlock(const CPUGPUDetailPresenter::MetricBlock& block);
    KesraTextLabel* titleLabel() const { return title_; }
    KesraTextLabel* valueLabel() const { return value_; }
    KesraBarMeterView* bar() const { return bar_; }

private:
    KesraTextLabel* title_;
    KesraTextLabel* value_;
    KesraBarMeterView* bar_;
    std::optional<CPUGPUDetailPresenter::MetricBlock> block_;
};

}  // namespace vexo
