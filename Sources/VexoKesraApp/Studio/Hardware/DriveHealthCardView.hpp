#pragma once

#include <array>
#include <functional>

#include <QWidget>

#include "VexoKesraApp/Studio/Hardware/StorageSidePresenter.hpp"

namespace vexo {

class KesraCapsuleLabel;
class KesraGlassButton;
class KesraRadialGaugeView;
class KesraSymbolLabel;
class KesraViewThatFits;
class MemoryStorageTile;

/// The content of the drive-health card: the title label, the model capsule and the clean button
/// on one line when they fit, else stacked; under them the health ring and the eight drive tiles
/// in a grid of columns at least 120 wide.
class DriveHealthCardView : public QWidget {
public:
    explicit DriveHealthCardView(QWidget* parent = nullptr);
    void setModel(const StorageSidePresenter::DriveHealth& model);
    /// Called when the clean button is pressed.
    std::function<void()> onClean;

    KesraViewThatFits* titleRow() const { return titleRow_; }
    KesraRadialGaugeView* gauge() const { return gauge_; }
    MemoryStorageTile* tile(std::size_t index) const { return tiles_.at(index); }
    /// The clean button of the arrangement shown now.
    KesraGlassButton* cleanButton() const;

private:
    struct TitleParts {
        KesraSymbolLabel* label;
        KesraCapsuleLabel* capsule;
        KesraGlassButton* button;
    };
    TitleParts makeTitleParts(QWidget* parent);

    KesraViewThatFits* titleRow_;
    TitleParts wide_{};
    TitleParts narrow_{};
    KesraRadialGaugeView* gauge_;
    std::array<MemoryStorageTile*, 8> tiles_{};
};

}  // namespace vexo
