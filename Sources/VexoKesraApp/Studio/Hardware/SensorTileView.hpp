#pragma once

#include <functional>
#include <string>

#include <QWidget>

#include "VexoKesraApp/Studio/Hardware/SensorExplorerPresenter.hpp"

namespace vexo {

class KesraBarMeterView;
class KesraSymbolButton;
class KesraTextLabel;

/// One sensor of the explorer: pin button, name and source badge over the live temperature and
/// the recorded extremes, and a temperature bar, on a tile outlined in warning while pinned.
class SensorTileView : public QWidget {
public:
    explicit SensorTileView(QWidget* parent = nullptr);

    void setModel(const SensorExplorerPresenter::Tile& model);
    const SensorExplorerPresenter::Tile& model() const { return model_; }

    /// Called with the sensor's id when the pin is pressed.
    std::function<void(const std::string&)> onTogglePin;

    KesraSymbolButton* pinButton() const { return pin_; }
    KesraTextLabel* nameLabel() const { return name_; }
    KesraTextLabel* valueLabel() const { return value_; }
    KesraTextLabel* statsLabel() const { return stats_; }
    KesraBarMeterView* bar() const { return bar_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SensorExplorerPresenter::Tile model_;
    KesraSymbolButton* pin_;
    KesraTextLabel* name_;
    KesraTextLabel* source_;
    KesraTextLabel* value_;
    KesraTextLabel* stats_;
    KesraBarMeterView* bar_;
};

}  // namespace vexo
