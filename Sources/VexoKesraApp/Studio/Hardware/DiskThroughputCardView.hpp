#pragma once

#include <array>

#include <QWidget>

#include "VexoKesraApp/Studio/Hardware/StorageSidePresenter.hpp"

namespace vexo {

class KesraMultiSeriesChartView;
class KesraSymbolLabel;
class KesraTextLabel;
class MemoryStorageTile;

/// The content of the disk throughput card: the title with the SSD temperature at the trailing
/// end, four rate tiles in a grid of columns at least 155 wide and, unless heavy charts are
/// collapsed, the 82-point read and write chart.
class DiskThroughputCardView : public QWidget {
public:
    explicit DiskThroughputCardView(QWidget* parent = nullptr);
    void setModel(const StorageSidePresenter::Throughput& model);

    KesraTextLabel* ssdTemperatureLabel() const { return ssdTemperature_; }
    MemoryStorageTile* rateTile(std::size_t index) const { return tiles_.at(index); }
    KesraMultiSeriesChartView* chart() const { return chart_; }

private:
    KesraSymbolLabel* title_;
    KesraTextLabel* ssdTemperature_;
    std::array<MemoryStorageTile*, 4> tiles_{};
    KesraMultiSeriesChartView* chart_;
};

}  // namespace vexo
