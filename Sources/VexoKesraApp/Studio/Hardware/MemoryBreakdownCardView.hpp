#pragma once

#include <array>

#include <QWidget>

#include "VexoKesraApp/Studio/Hardware/MemorySidePresenter.hpp"

namespace vexo {

class KesraCapsuleBadge;
class KesraTextLabel;
class MemoryStorageTile;
class SegmentedProgressBarView;

/// The content of the unified-memory breakdown card: the title and summary line with the
/// pressure badge at the trailing end, the stacked bar of the four kinds of used memory and the
/// five legend tiles in a grid of columns at least 125 wide. Its height follows its width.
class MemoryBreakdownCardView : public QWidget {
public:
    explicit MemoryBreakdownCardView(QWidget* parent = nullptr);
    void setModel(const MemorySidePresenter::Breakdown& model);

    KesraTextLabel* summaryLabel() const { return summary_; }
    KesraCapsuleBadge* pressureBadge() const { return badge_; }
    MemoryStorageTile* legendTile(std::size_t index) const { return tiles_.at(index); }

private:
    KesraTextLabel* title_;
    KesraTextLabel* summary_;
    KesraCapsuleBadge* badge_;
    SegmentedProgressBarView* bar_;
    std::array<MemoryStorageTile*, 5> tiles_{};
};

}  // namespace vexo
