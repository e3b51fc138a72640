#pragma once

#include <array>
#include <optional>

#include <QWidget>

#include "VexoKesraApp/Studio/Hardware/SiliconFrequencyPowerPresenter.hpp"

namespace vexo {

class FrequencyBarTileView;
class KesraCapsuleBadge;
class KesraSymbolLabel;
class KesraTextLabel;

/// The live clocks and sub-package power card: title and badge, three clock tiles in an adaptive
/// grid (185 points a column) and the power texts in a wrapping row.
class SiliconFrequencyPowerCardView : public QWidget {
public:
    explicit SiliconFrequencyPowerCardView(QWidget* parent = nullptr);

    void setModel(const SiliconFrequencyPowerPresenter::Model& model);
    KesraSymbolLabel* titleLabel() const { return title_; }
    FrequencyBarTileView* tile(std::size_t index) const { return tiles_.at(index); }
    KesraTextLabel* powerText(std::size_t index) const { return power_.at(index); }

private:
    KesraSymbolLabel* title_;
    KesraCapsuleBadge* badge_;
    std::array<FrequencyBarTileView*, 3> tiles_{};
    std::array<KesraTextLabel*, 4> power_{};
    QWidget* powerRow_;
    std::optional<SiliconFrequencyPowerPresenter::Model> model_;
};

}  // namespace vexo
