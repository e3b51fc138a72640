#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QWidget>

#include "VexoKesraApp/Studio/Tools/DesktopHUDDesignerPresenter.hpp"
#include "VexoKesraApp/Studio/Tools/MetricTilesPicker.hpp"


namespace vexo {

class KesraCheckBox;
class DesignerChoiceTile;
class DesignerSliderControl;
class DesignerFittingRow;
class HUDDesignerSettingsGrid;
class HUDPlacementGrid;
class KesraGlassButton;
class KesraPopUpButton;
class KesraStudioViewModel;
class KesraSwitchToggle;
class KesraSymbolLabel;
class KesraTextLabel;
class MetricReorderStrip;
class MetricToggleTile;
class PaletteSwatchButton;

/// The content of the designer page's desktop-HUD card: the header with the HUD switch and the
/// reset, the presets, the placement grid and behaviour flags, the layout tiles, the window menus,
/// the palette swatches, the sliders and the metric tiles with their order strip. It keeps no
/// setting of its own: every control writes the view model's settings document, through its HUD
/// commands where a change needs more than one field, and shows the document on `refresh`.
class DesktopHUDDesignerCard : public QWidget {
public:
    explicit DesktopHUDDesignerCard(KesraStudioViewModel& viewModel, QWidget* parent = nullptr);

    void refresh();

    DesignerFittingRow* header() const { return header_; }
    KesraSymbolLabel* title() const { return title_; }
    KesraSwitchToggle* enableSwitch() const { return enable_; }
    KesraGlassButton* resetButton() const { return reset_; }
    KesraGlassButton* presetButton(HUDPreset preset) const;
    HUDPlacementGrid* placementGrid() const { return placement_; }
    HUDDesignerSettingsGrid* settingsGrid() const { return settings_; }
    KesraCheckBox* checkBox(DesktopHUDDesignerPresenter::Flag flag) const;
    DesignerChoiceTile* layoutTile(HUDLayoutMode mode) const;
    KesraPopUpButton* layerMenu() const { return layerMenu_; }
    KesraPopUpButton* styleMenu() const { return styleMenu_; }
    /// Shown only while at least two screens are attached.
    QWidget* displayMenuItem() const { return displayItem_; }
    KesraPopUpButton* displayMenu() const { return displayMenu_; }
    PaletteSwatchButton* swatch(VexoProductPalette palette) const;
    DesignerSliderControl* slider(DesktopHUDDesignerPresenter::SliderField field) const;
    /// The metric tiles shown, in grid order.
    std::vector<MetricToggleTile*> shownTiles() const { return metrics_->shownTiles(); }
    MetricToggleTile* tile(KesraMetricKind metric) const { return metrics_->tile(metric); }
    MetricReorderStrip* strip() const { return metrics_->strip(); }
    /// The strip with the space above it; shown only for two metrics or more.
    QWidget* stripBox() const { return metrics_->stripBox(); }
    std::vector<KesraTextLabel*> headings() const { return headings_; }

private:
    void updateHUD(const std::function<void(HUDSettings&)>& edit);

    KesraStudioViewModel& viewModel_;
    DesignerFittingRow* header_;
    KesraSymbolLabel* title_;
    KesraTextLabel* subtitle_;
    KesraSwitchToggle* enable_;
    KesraGlassButton* reset_;
    std::vector<KesraTextLabel*> headings_;
    std::vector<std::pair<HUDPreset, KesraGlassButton*>> presets_;
    HUDPlacementGrid* placement_;
    HUDDesignerSettingsGrid* settings_;
    std::vector<KesraCheckBox*> checkBoxes_;
    std::vector<DesignerChoiceTile*> layouts_;
    KesraTextLabel* layerHeading_;
    KesraPopUpButton* layerMenu_;
    KesraTextLabel* styleHeading_;
    KesraPopUpButton* styleMenu_;
    QWidget* displayItem_;
    KesraTextLabel* displayHeading_;
    KesraPopUpButton* displayMenu_;
    std::vector<PaletteSwatchButton*> swatches_;
    std::vector<DesignerSliderControl*> sliders_;
    std::unique_ptr<MetricTilesPicker> metrics_;
};

}  // namespace vexo
