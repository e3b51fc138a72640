#pragma once

#include <optional>
#include <vector>

#include <QWidget>

#include "VexoKesraApp/Studio/Hardware/SensorExplorerPresenter.hpp"

class QLineEdit;
class QScrollArea;

namespace vexo {

class HardwarePillButton;
class KesraStudioViewModel;
class KesraSymbolLabel;
class SensorTileView;

/// The sensor explorer card: the title with the shown and total counts beside (or above, when
/// narrow) the search box, the category pills in a sideways-scrolling strip, and one tile per
/// shown sensor. The pills and the search field write the view model's filter; the pins go
/// through `togglePinSensor`.
class SensorExplorerCardView : public QWidget {
public:
    explicit SensorExplorerCardView(KesraStudioViewModel& viewModel, QWidget* parent = nullptr);

    void refresh();

    KesraSymbolLabel* title() const { return title_; }
    QLineEdit* searchField() const { return search_; }
    /// The All pill, then one per category in declaration order (hidden ones included).
    const std::vector<HardwarePillButton*>& pills() const { return pills_; }
    /// The tiles in use, in shown order.
    std::vector<SensorTileView*> tiles() const;
    /// True while the title stands beside the search box.
    bool isHeaderInOneRow() const;

private:
    class Header;

    KesraStudioViewModel& viewModel_;
    KesraSymbolLabel* title_;
    QLineEdit* search_;
    Header* header_;
    QScrollArea* pillStrip_;
    std::vector<HardwarePillButton*> pills_;
    QWidget* grid_;
    std::vector<SensorTileView*> tiles_;
    std::size_t shown_ = 0;
    std::optional<SensorExplorerPresenter::Model> model_;
};

}  // namespace vexo
