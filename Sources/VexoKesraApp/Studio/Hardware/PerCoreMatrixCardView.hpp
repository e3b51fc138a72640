#pragma once

#include <array>
#include <optional>
#include <vector>

#include <QWidget>

#include "VexoKesraApp/Studio/Hardware/CPUGPUDetailPresenter.hpp"

namespace vexo {

class CoreLoadTileView;
class KesraAdaptiveGridLayout;
class KesraSymbolLabel;
class KesraTextLabel;

/// The per-core matrix card: the title with the P/E averages, then one section per cluster that
/// has cores (performance, efficiency, unified), each a titled grid of core tiles at least 112
/// points wide. Tiles are reused from sample to sample; only a change of the core count adds or
/// removes some.
class PerCoreMatrixCardView : public QWidget {
public:
    explicit PerCoreMatrixCardView(QWidget* parent = nullptr);

    void setMatrix(const CPUGPUDetailPresenter::Matrix& matrix);
    KesraSymbolLabel* titleLabel() const { return title_; }
    KesraTextLabel* averagesLabel() const { return averages_; }

    /// The section of one cluster (hidden while that cluster has no cores).
    struct Section {
        QWidget* box = nullptr;
        KesraTextLabel* title = nullptr;
        KesraAdaptiveGridLayout* grid = nullptr;
        std::vector<CoreLoadTileView*> tiles;
    };
    const Section& section(CoreClusterKind cluster) const { return sections_.at(static_cast<std::size_t>(cluster)); }

private:
    KesraSymbolLabel* title_;
    KesraTextLabel* averages_;
    std::array<Section, 3> sections_{};
    std::optional<CPUGPUDetailPresenter::Matrix> matrix_;
};

}  // namespace vexo
