/*
 * Builds the desktop-HUD card once and refills it from the view model on each refresh. The
 * constructor lays out four sections split by one-pixel dividers. It keeps each control in a field
 * or in a vector whose order later lookups depend on. Each control's callback either calls a
 * view-model HUD command or edits config.hud through updateHUD. Nothing is read back from the
 * widgets: refresh asks DesktopHUDDesignerPresenter::card for a full model of the settings, the
 * screens and the language, pushes titles, states and the accent into every control, and then
 * mirrors the language's direction. The constructor ends with refresh, so the card starts filled.
 */
#include "VexoKesraApp/Studio/Tools/DesktopHUDDesignerCard.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKesraApp/Studio/Tools/DesignerChoiceTile.hpp"
#include "VexoKesraApp/Studio/Tools/DesignerFittingRow.hpp"
#include "VexoKesraApp/Studio/Tools/DesignerSliderControl.hpp"
#include "VexoKesraApp/Studio/Tools/HUDDesignerSettingsGrid.hpp"
#include "VexoKesraApp/Studio/Tools/HUDPlacementGrid.hpp"
#include "VexoKesraApp/Studio/Tools/MetricReorderStrip.hpp"
#include "VexoKesraApp/Studio/Tools/MetricTilesPicker.hpp"
#include "VexoKesraApp/Studio/Tools/MetricToggleTile.hpp"
#include "VexoKesraApp/Studio/Tools/PaletteSwatchButton.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraAdaptiveGridLayout.hpp"
#include "VexoKesraApp/Views/KesraCheckBox.hpp"
#include "VexoKesraApp/Views/KesraFilledPanel.hpp"
#include "VexoKesraApp/Views/KesraGlassButton.hpp"
#include "VexoKesraApp/Views/KesraPopUpButton.hpp"
#include "VexoKesraApp/Views/KesraSwitchToggle.hpp"
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKesraCore/Models/HUDLayerLevel.hpp"
#include "VexoKesraCore/Models/HUDThemeStyle.hpp"
#include "VexoKit/Design/VexoFlowLayout.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/VexoQtText.hpp"
#include "VexoKit/UI/VexoTextStyle.hpp"

namespace vexo {

namespace {

using DesignerPresenter = DesktopHUDDesignerPresenter;

using KesraStudioPageLayout::column;
using KesraStudioPageLayout::heightForWidthBox;

using HUDFlag = DesignerPresenter::Flag;

// A section heading. Its text stays empty until refresh fills it by its index in headings_.
KesraTextLabel* captionHeading() {
    return new KesraTextLabel(QString(), KesraFontDescriptor::caption(QFont::Bold), VexoGlassTokens::textSecondary());
}

// A smaller, muted heading, used above the window menus and the palette.
KesraTextLabel* smallHeading() {
    return new KesraTextLabel(QString(), KesraFontDescriptor::caption2(QFont::Bold), VexoGlassTokens::textMuted());
}

// A one-pixel line in the subtle border colour, placed between sections.
QWidget* designerDivider() {
    auto* line = new KesraFilledPanel(VexoGlassTokens::borderSubtle(), 0);
    line->setFixedHeight(1);
    return line;
}

// Sets the order of boxes in checkBoxes_: the first six go to the placement grid and the last
// three to the metrics row. checkBox looks a box up by the flag's integer value, so it finds the
// right box only while the Flag enum lists its cases in this same order.
constexpr HUDFlag kFlags[] = {HUDFlag::isPositionLocked, HUDFlag::isClickThrough,   HUDFlag::autoFadeOnHover,
                              HUDFlag::hideInFullscreen, HUDFlag::kesraGlowOnAlert, HUDFlag::showOnAllDisplays,
                              HUDFlag::showSparklines,   HUDFlag::showPerCoreBars,  HUDFlag::showTopProcesses};

}  // namespace

DesktopHUDDesignerCard::DesktopHUDDesignerCard(KesraStudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    setSizePolicy(KesraStudioPageLayout::heightForWidthPolicy());
    auto* rows = column(this, 14);

    // 1. Header: the title block, then the HUD switch and the reset.
    {
        auto* titleBlock = new QWidget();
        auto* titleColumn = column(titleBlock, 2);
        title_ = new KesraSymbolLabel(QStringLiteral("rectangle.inset.topright.filled"), QString(),
                                      {VexoTextStyles::points(VexoTextStyle::headline), QFont::Bold},
                                      VexoGlassTokens::textPrimary());
        subtitle_ = new KesraTextLabel(QString(), KesraFontDescriptor::caption(), VexoGlassTokens::textSecondary());
        subtitle_->setMaximumLines(0);
        titleColumn->addWidget(title_, 0, Qt::AlignLeading);
        titleColumn->addWidget(subtitle_);
        titleBlock->setSizePolicy(KesraStudioPageLayout::heightForWidthPolicy());

        auto* controls = new QWidget();
        auto* controlRow = new QHBoxLayout(controls);
        controlRow->setContentsMargins(0, 0, 0, 0);
        controlRow->setSpacing(10);
        enable_ = new KesraSwitchToggle(QString(), KesraFontDescriptor::body(), VexoGlassTokens::accentViolet());
        // The switch writes isEnabled through updateHUD. Its shown state comes back from the
        // settings on the next refresh.
        enable_->onToggle = [this](bool on) { updateHUD([on](HUDSettings& hud) { hud.isEnabled = on; }); };
        reset_ = new KesraGlassButton();
        // Reset goes through the view model's resetHUDDefaults command rather than through
        // updateHUD.
        QObject::connect(reset_, &QAbstractButton::clicked, this, [this] { viewModel_.resetHUDDefaults(); });
        controlRow->addWidget(enable_, 0, Qt::AlignVCenter);
        controlRow->addWidget(reset_, 0, Qt::AlignVCenter);
        header_ = new DesignerFittingRow(titleBlock, controls, 12, 8, 8);
        rows->addWidget(header_);
    }
    rows->addWidget(designerDivider());

    // 3. Presets.
    {
        auto* gallery = heightForWidthBox();
        auto* galleryColumn = column(gallery, 6);
        headings_.push_back(captionHeading());
        galleryColumn->addWidget(headings_.back());
        auto* gridBox = heightForWidthBox();
        auto* grid = new KesraAdaptiveGridLayout(145, 8, 8, gridBox);
        // Buttons are made in the presenter's preset order and paired with their preset. refresh
        // labels them by index from card.presets, which is built by the same presets call and so
        // lists them in the same order.
        for (const auto& preset : DesignerPresenter::presets(viewModel_.language())) {
            auto* button = new KesraGlassButton();
            button->setStretched(true);
            const HUDPreset which = preset.preset;
            // A preset is applied through the view model's applyHUDPreset command, not by editing
            // fields here.
            QObject::connect(button, &QAbstractButton::clicked, this, [this, which] { viewModel_.applyHUDPreset(which); });
            grid->addWidget(button);
            presets_.emplace_back(which, button);
        }
        galleryColumn->addWidget(gridBox);
        rows->addWidget(gallery);
    }
    rows->addWidget(designerDivider());

    // 5. Settings: the placement column and the style column.
    {
        auto* placementColumn = heightForWidthBox();
        auto* placementRows = column(placementColumn, 8);
        headings_.push_back(captionHeading());
        placementRows->addWidget(headings_.back());
        placement_ = new HUDPlacementGrid();
        // Choosing an anchor calls the view model's setHUDAnchor command.
        placement_->onChoose = [this](HUDPositionAnchor anchor) { viewModel_.setHUDAnchor(anchor); };
        placementRows->addWidget(placement_);
        auto* flagsBox = heightForWidthBox();
        auto* flagsGrid = new KesraAdaptiveGridLayout(145, 8, 6, flagsBox);
        for (const HUDFlag flag : kFlags) {
            auto* box = new KesraCheckBox(QString(), KesraFontDescriptor::caption(), VexoGlassTokens::accentViolet());
            box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            box->onToggle = [this, flag](bool on) {
                // The inner lambda captures flag and on by reference; updateHUD runs it before
                // returning, while both are still alive.
                updateHUD([&](HUDSettings& hud) { DesignerPresenter::setFlag(hud, flag, on); });
            };
            checkBoxes_.push_back(box);
            // Boxes after the sixth are the metric flags. They stay in checkBoxes_ but are left
            // out of this grid, because the metrics section places them.
            if (checkBoxes_.size() > 6) continue;
            // A title longer than its cell ("Tıklama Geçirgen (Ctrl+Alt+L)") runs on to a second
            // line rather than losing its chord.
            box->setWrapsTitle(true);
            flagsGrid->addWidget(box);
        }
        placementRows->addWidget(flagsBox);
        placementRows->addStretch(1);

        auto* styleColumn = heightForWidthBox();
        auto* styleRows = column(styleColumn, 12);
        // Block 1: layouts.
        auto* layoutBlock = heightForWidthBox();
        auto* layoutRows = column(layoutBlock, 6);
        headings_.push_back(captionHeading());
        layoutRows->addWidget(headings_.back());
        auto* layoutBox = heightForWidthBox();
        auto* layoutGrid = new KesraAdaptiveGridLayout(122, 7, 7, layoutBox);
        // One tile per layout mode, in allCases order. layoutTile and refresh both index layouts_
        // by that order.
        for (const auto mode : allCases<HUDLayoutMode>()) {
            auto* tile = new DesignerChoiceTile(4, 7);
            QObject::connect(tile, &QAbstractButton::clicked, this, [this, mode] { viewModel_.setHUDLayout(mode); });
            layoutGrid->addWidget(tile);
            layouts_.push_back(tile);
        }
        layoutRows->addWidget(layoutBox);
        styleRows->addWidget(layoutBlock);
        // Block 2: the window menus.
        auto* menusBox = heightForWidthBox();
        auto* menusGrid = new KesraAdaptiveGridLayout(135, 10, 8, menusBox);
        // Builds one heading-over-menu item and adds it to the menus grid. It returns the item and
        // hands back its heading and menu through the reference parameters.
        const auto menuItem = [&](KesraTextLabel*& heading, KesraPopUpButton*& menu) {
            auto* item = new QWidget();
            auto* itemRows = column(item, 4);
            heading = smallHeading();
            menu = new KesraPopUpButton({QString(), QString(), KesraFontDescriptor::callout(), VexoGlassTokens::textPrimary(),
                                         VexoGlassTokens::surface2(), VexoGlassTokens::borderSubtle(), 6,
                                         QMarginsF(9, 4, 8, 4)});
            menu->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            itemRows->addWidget(heading);
            itemRows->addWidget(menu);
            menusGrid->addWidget(item);
            return item;
        };
        menuItem(layerHeading_, layerMenu_);
        menuItem(styleHeading_, styleMenu_);
        // Only the display item is kept, because refresh hides it when there is no display menu.
        displayItem_ = menuItem(displayHeading_, displayMenu_);
        layerMenu_->onSelect = [this](int index) {
            // The index maps back through the same allCases order that enumMenu lists entries in.
            // An index outside the list is ignored.
            const auto levels = allCases<HUDLayerLevel>();
            if (index < 0 || index >= static_cast<int>(levels.size())) return;
            updateHUD([&](HUDSettings& hud) { hud.layerLevel = levels[static_cast<std::size_t>(index)]; });
        };
        styleMenu_->onSelect = [this](int index) {
            const auto styles = allCases<HUDThemeStyle>();
            if (index < 0 || index >= static_cast<int>(styles.size())) return;
            updateHUD([&](HUDSettings& hud) { hud.themeStyle = styles[static_cast<std::size_t>(index)]; });
        };
        displayMenu_->onSelect = [this](int index) {
            // Screen names are fetched again at the moment of choice. Entry 0 gives no name, which
            // stands for the primary display.
            const auto screen = DesignerPresenter::chosenScreen(index, viewModel_.availableScreenNames());
            updateHUD([&](HUDSettings& hud) { hud.preferredScreenName = screen; });
        };
        styleRows->addWidget(menusBox);
        // Block 3: the palette.
        auto* paletteBlock = heightForWidthBox();
        auto* paletteRows = column(paletteBlock, 6);
        headings_.push_back(smallHeading());
        paletteRows->addWidget(headings_.back());
        // The swatches leave room for the selected one's growth, so the flow's gaps are 8
        // between circles.
        auto* swatchBox = heightForWidthBox();
        auto* flow = new VexoFlowLayout(8 - 2 * PaletteSwatchButton::kMargin, 8 - 2 * PaletteSwatchButton::kMargin,
                                        swatchBox);
        // The negative left margin takes back the first swatch's own margin, so its circle lines
        // up with the heading above.
        flow->setContentsMargins(-PaletteSwatchButton::kMargin, 0, 0, 0);
        // Swatches follow allCases order, as does card.swatches, which refresh applies by index.
        // swatch() instead searches by each swatch's model palette.
        for (const auto palette : allCases<VexoProductPalette>()) {
            auto* swatch = new PaletteSwatchButton();
            QObject::connect(swatch, &QAbstractButton::clicked, this,
                             [this, palette] { updateHUD([&](HUDSettings& hud) { hud.palette = palette; }); });
            flow->addWidget(swatch);
            swatches_.push_back(swatch);
        }
        paletteRows->addWidget(swatchBox);
        styleRows->addWidget(paletteBlock);
        // Block 4: the sliders, two to a row.
        auto* slidersBox = new QWidget();
        auto* slidersGrid = new QGridLayout(slidersBox);
        slidersGrid->setContentsMargins(0, 0, 0, 0);
        slidersGrid->setHorizontalSpacing(8);
        slidersGrid->setVerticalSpacing(10);
        slidersGrid->setColumnStretch(0, 1);
        slidersGrid->setColumnStretch(1, 1);
        // Sliders fill a two-column grid row by row: opacity and scale go in row 0, the two
        // margins in row 1 (index 2 gives row 1, column 0). slider() indexes sliders_ by the
        // field's integer value, which matches only while SliderField lists these four in this
        // order.
        for (const auto field : {DesignerPresenter::SliderField::opacity, DesignerPresenter::SliderField::scale,
                                 DesignerPresenter::SliderField::marginX, DesignerPresenter::SliderField::marginY}) {
            auto* slider = new DesignerSliderControl();
            // Each move, including each step of a drag, writes the setting through updateHUD.
            slider->onChange = [this, field](double value) {
                updateHUD([&](HUDSettings& hud) { DesignerPresenter::setSliderValue(hud, field, value); });
            };
            const int index = static_cast<int>(sliders_.size());
            slidersGrid->addWidget(slider, index / 2, index % 2);
            sliders_.push_back(slider);
        }
        styleRows->addWidget(slidersBox);

        settings_ = new HUDDesignerSettingsGrid(placementColumn, styleColumn);
        rows->addWidget(settings_);
    }
    rows->addWidget(designerDivider());

    // 7. Metrics: the tiles, the display flags and the order strip.
    {
        auto* metrics = heightForWidthBox();
        auto* metricRows = column(metrics, 8);
        headings_.push_back(captionHeading());
        metricRows->addWidget(headings_.back());
        // The picker owns the metric tiles and the order strip. Toggles and moves go through
        // view-model commands.
        metrics_ = std::make_unique<MetricTilesPicker>(
            viewModel_.language(), [this](KesraMetricKind metric) { viewModel_.toggleHUDMetric(metric); },
            [this](KesraMetricKind metric, int offset) { viewModel_.moveHUDMetric(metric, offset); });
        metricRows->addWidget(metrics_->tilesBox());
        // The flags and the strip stand 4 further down than the column's spacing.
        auto* flagsRowBox = new QWidget();
        auto* flagRow = new QHBoxLayout(flagsRowBox);
        flagRow->setContentsMargins(0, 4, 0, 0);
        flagRow->setSpacing(16);
        // Moves the boxes from the seventh on, the metric flags, into this row.
        for (std::size_t index = 6; index < checkBoxes_.size(); ++index) flagRow->addWidget(checkBoxes_[index]);
        flagRow->addStretch(1);
        metricRows->addWidget(flagsRowBox);
        metricRows->addWidget(metrics_->stripBox());
        rows->addWidget(metrics);
    }
    // Fills every label and state once all widgets exist.
    refresh();
}

// Each direct setting edit goes through the view model's updateConfig, scoped to config.hud.
void DesktopHUDDesignerCard::updateHUD(const std::function<void(HUDSettings&)>& edit) {
    viewModel_.updateConfig([&](KesraAppConfiguration& config) { edit(config.hud); });
}

// A linear search over the pairs. It returns nullptr for a preset that has no button.
KesraGlassButton* DesktopHUDDesignerCard::presetButton(HUDPreset preset) const {
    for (const auto& [which, button] : presets_) {
        if (which == preset) return button;
    }
    return nullptr;
}

KesraCheckBox* DesktopHUDDesignerCard::checkBox(HUDFlag flag) const {
    // at() throws std::out_of_range when the flag's value lies past the last box.
    return checkBoxes_.at(static_cast<std::size_t>(flag));
}

DesignerChoiceTile* DesktopHUDDesignerCard::layoutTile(HUDLayoutMode mode) const {
    return layouts_.at(static_cast<std::size_t>(mode));
}

PaletteSwatchButton* DesktopHUDDesignerCard::swatch(VexoProductPalette palette) const {
    // Matches on the palette in each swatch's current model, so a swatch can be found only after
    // refresh has set the models.
    for (auto* swatch : swatches_) {
        if (swatch->model().palette == palette) return swatch;
    }
    return nullptr;
}

DesignerSliderControl* DesktopHUDDesignerCard::slider(DesignerPresenter::SliderField field) const {
    return sliders_.at(static_cast<std::size_t>(field));
}

// Builds the whole display model from the current settings, the attached screens, the install
// state and the language, then pushes it into the widgets. It reads no widget state.
void DesktopHUDDesignerCard::refresh() {
    const KesraStudioViewModel& model = viewModel_;
    const VexoLanguage language = model.language();
    const auto card = DesignerPresenter::card(model.config().hud, model.availableScreenNames(),
                                              model.isVexoMemraInstalled(), language);

    title_->setText(qt(card.header.title));
    subtitle_->setText(qt(card.header.subtitle));
    enable_->setTitle(qt(card.header.enableTitle));
    enable_->setTint(card.accent);
    enable_->setOn(card.header.isEnabled);
    reset_->setLabel({std::nullopt, 5, QString(), qt(card.header.resetTitle), VexoFonts::system(12.5, QFont::Medium), 4});

    // The headings_ indices follow the constructor's push order: 0 presets, 1 placement, 2 layout,
    // 3 palette, 4 metrics.
    headings_[0]->setText(qt(card.presetsHeading));
    // Both sizes bound the loop, so a mismatch leaves extra buttons unlabelled instead of indexing
    // past either list.
    for (std::size_t index = 0; index < card.presets.size() && index < presets_.size(); ++index) {
        const auto& preset = card.presets[index];
        presets_[index].second->setLabel({std::nullopt, 5, qt(preset.symbol), qt(preset.title),
                                          KesraFontDescriptor::caption(QFont::DemiBold).font(), 4});
    }

    headings_[1]->setText(qt(card.placementHeading));
    placement_->setModel(HUDDesignerControlsPresenter::placementGrid(model.config().hud, language));
    // Each box is found by its flag, tinted with the palette accent and set from the stored value.
    const auto showCheck = [&](const DesignerPresenter::CheckBox& box) {
        KesraCheckBox* widget = checkBox(box.flag);
        widget->setTitle(qt(box.title));
        widget->setTint(card.accent);
        widget->setOn(box.isOn);
    };
    for (const auto& box : card.placementFlags) showCheck(box);
    for (const auto& box : card.metricFlags) showCheck(box);

    headings_[2]->setText(qt(card.layoutHeading));
    for (std::size_t index = 0; index < card.layouts.size() && index < layouts_.size(); ++index) {
        const auto& tile = card.layouts[index];
        layouts_[index]->setModel({qt(tile.title), tile.weight, tile.fill, tile.border, tile.isSelected});
    }

    // The entries and the tick are set first. The shown text then replaces the text in a copy of
    // the button's look, and that copy is written back.
    const auto showMenu = [](KesraPopUpButton* button, const DesignerPresenter::Menu& menu) {
        QStringList entries;
        for (const auto& entry : menu.entries) entries << qt(entry);
        button->setEntries(entries, menu.selectedIndex);
        auto look = button->model();
        look.text = qt(menu.shownText);
        button->setModel(look);
    };
    layerHeading_->setText(qt(card.layerMenu.heading));
    showMenu(layerMenu_, card.layerMenu);
    styleHeading_->setText(qt(card.styleMenu.heading));
    showMenu(styleMenu_, card.styleMenu);
    // The display item is hidden whenever the presenter gives no display menu, which happens with
    // fewer than two screens.
    displayItem_->setVisible(card.displayMenu.has_value());
    if (card.displayMenu) {
        displayHeading_->setText(qt(card.displayMenu->heading));
        showMenu(displayMenu_, *card.displayMenu);
    }

    headings_[3]->setText(qt(card.paletteHeading));
    for (std::size_t index = 0; index < card.swatches.size() && index < swatches_.size(); ++index) {
        swatches_[index]->setModel(card.swatches[index]);
    }
    // Sliders are matched by field, not by position. setModel moves the knobs without calling
    // onChange.
    for (const auto& slider : card.sliders) {
        this->slider(slider.field)->setModel(qt(slider.title), qt(slider.valueText), slider.value, slider.minimum,
                                             slider.maximum, card.accent);
    }

    headings_[4]->setText(qt(card.metricsHeading));
    metrics_->setModel(card.tiles, card.strip, card.accent);

    // Right-to-left languages mirror the whole card. The direction is set only when it changes.
    const Qt::LayoutDirection direction = language.isRTL() ? Qt::RightToLeft : Qt::LeftToRight;
    if (layoutDirection() != direction) setLayoutDirection(direction);
}

}  // namespace vexo
