#pragma once

#include <array>

#include <QWidget>

namespace vexo {

class KesraStudioViewModel;
class PopoverVitalTile;

/// The popover's two-column grid of the four vitals tiles.
class PopoverVitalsGrid : public QWidget {
public:
    explicit PopoverVitalsGrid(KesraStudioViewModel& viewModel, QWidget* parent = nullptr);

    void refresh();
    const std::array<PopoverVitalTile*, 4>& tiles() const { return tiles_; }

private:
    KesraStudioViewModel& viewModel_;
    std::array<PopoverVitalTile*, 4> tiles_{};
};

}  // namespace vexo
