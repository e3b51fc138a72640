#pragma once

#include <array>
#include <optional>

#include <QWidget>

#include "VexoKesraApp/Studio/Hardware/MetalAIMemoryPresenter.hpp"

namespace vexo {

class KesraBarMeterView;
class KesraCapsuleBadge;
class KesraRadialGaugeView;
class KesraStudioViewModel;
class KesraSymbolLabel;
class KesraTextLabel;

/// The unified-memory AI card: the working-set ring, the swap-risk badge, four figure tiles and
/// the utilisation bar, read from the view model's snapshot and language at each `refresh`.
class MetalAIMemoryCard : public QWidget {
public:
    explicit MetalAIMemoryCard(KesraStudioViewModel& viewModel, QWidget* parent = nullptr);

    void refresh();
    void setModel(const MetalAIMemoryPresenter::Model& model);

    KesraSymbolLabel* titleLabel() const { return title_; }
    KesraCapsuleBadge* unifiedPill() const { return pill_; }
    KesraCapsuleBadge* riskBadge() const { return badge_; }
    KesraRadialGaugeView* gauge() const { return gauge_; }
    KesraTextLabel* tileValue(std::size_t index) const { return tiles_.at(index).value; }
    KesraBarMeterView* bar() const { return bar_; }

private:
    struct Tile {
        KesraTextLabel* title = nullptr;
        KesraTextLabel* value = nullptr;
    };

    KesraStudioViewModel& viewModel_;
    KesraSymbolLabel* title_;
    KesraCapsuleBadge* pill_;
    KesraCapsuleBadge* badge_;
    KesraRadialGaugeView* gauge_;
    std::array<Tile, 4> tiles_{};
    KesraTextLabel* caption_;
    KesraTextLabel* usage_;
    KesraBarMeterView* bar_;
    std::optional<MetalAIMemoryPresenter::Model> model_;
};

}  // namespace vexo
