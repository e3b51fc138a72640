#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QWidget>

#include "VexoKesraApp/Studio/Tools/MenuBarTrayDesignerPresenter.hpp"
#include "VexoKesraApp/Studio/Tools/MetricTilesPicker.hpp"

namespace vexo {

class KesraCheckBox;
class DesignerChoiceTile;
class DesignerFittingRow;
class KesraSegmentedPicker;
class KesraStudioViewModel;
class KesraSwitchToggle;
class KesraSymbolLabel;
class KesraTextLabel;
class MetricReorderStrip;
class MetricToggleTile;

/// The content of the designer page's menu-bar card: the header with the "Show in Menu Bar"
/// switch, the style chips, the colour, icon and separate-item flags, the memory format, the
/// metric tiles and their order strip. It keeps no setting of its own: every control writes the
/// view model's settings document (the metric lists through the tray commands) and shows the
/// document on `refresh`; the live menu-bar item is the preview.
class MenuBarTrayDesignerCard : public QWidget {
public:
    explicit MenuBarTrayDesignerCard(KesraStudioViewModel& viewModel, QWidget* parent = nullptr);

    void refresh();

    KesraSymbolLabel* title() const { return title_; }
    KesraSwitchToggle* showSwitch() const { return show_; }
    DesignerFittingRow* controlsRow() const { return controls_; }
    DesignerChoiceTile* styleChip(TrayDisplayStyle style) const;
    KesraCheckBox* checkBox(MenuBarTrayDesignerPresenter::Flag flag) const;
    KesraSegmentedPicker* memoryPicker() const { return memory_; }
    std::vector<MetricToggleTile*> shownTiles() const { return metrics_->shownTiles(); }
    MetricToggleTile* tile(KesraMetricKind metric) const { return metrics_->tile(metric); }
    MetricReorderStrip* strip() const { return metrics_->strip(); }
    /// The strip with the space above it; shown only for two metrics or more.
    QWidget* stripBox() const { return metrics_->stripBox(); }
    std::vector<KesraTextLabel*> headings() const;

private:
    void updateConfig(const std::function<void(KesraAppConfiguration&)>& edit);

    KesraStudioViewModel& viewModel_;
    KesraSymbolLabel* title_;
    KesraTextLabel* description_;
    KesraSwitchToggle* show_;
    DesignerFittingRow* controls_;
    KesraTextLabel* styleHeading_;
    std::vector<DesignerChoiceTile*> styles_;
    std::vector<KesraCheckBox*> checkBoxes_;
    KesraTextLabel* memoryHeading_;
    KesraSegmentedPicker* memory_;
    KesraTextLabel* modulesHeading_;
    std::unique_ptr<MetricTilesPicker> metrics_;
};

}  // namespace vexo
