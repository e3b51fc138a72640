/*
 * Builds the menu-bar tray designer card: a header with a show switch, style chips, three flag
 * check boxes and a memory-format picker in a fitting row, then the metric tiles and their order
 * strip. The constructor creates every widget with empty texts and wires each control to a
 * configuration edit on the view model. refresh then fills all texts, tints and states from
 * MenuBarTrayDesignerPresenter::card. Chips and check boxes live in vectors whose positions follow
 * the numeric values of TrayDisplayStyle and the flags, which styleChip, checkBox and refresh rely
 * on.
 */
#include "VexoKesraApp/Studio/Tools/MenuBarTrayDesignerCard.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKesraApp/Studio/Tools/DesignerChoiceTile.hpp"
#include "VexoKesraApp/Studio/Tools/DesignerFittingRow.hpp"
#include "VexoKesraApp/Studio/Tools/MetricReorderStrip.hpp"
#include "VexoKesraApp/Studio/Tools/MetricTilesPicker.hpp"
#include "VexoKesraApp/Studio/Tools/MetricToggleTile.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraAdaptiveGridLayout.hpp"
#include "VexoKesraApp/Views/KesraCheckBox.hpp"
#include "VexoKesraApp/Views/KesraFilledPanel.hpp"
#include "VexoKesraApp/Views/KesraSegmentedPicker.hpp"
#include "VexoKesraApp/Views/KesraSwitchToggle.hpp"
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoQtText.hpp"
#include "VexoKit/UI/VexoTextStyle.hpp"

namespace vexo {

namespace {

using KesraStudioPageLayout::column;
using KesraStudioPageLayout::heightForWidthBox;

using TrayFlag = MenuBarTrayDesignerPresenter::Flag;

// Converts presenter strings, in order, to a QStringList that can be compared with the picker's
// labels and handed to it.
QStringList labels(const std::vector<std::string>& texts) {
    QStringList list;
    for (const auto& text : texts) list.append(qt(text));
    return list;
}

// Width handed to the memory-format picker.
constexpr int kMemoryPickerWidth = 215;

}  // namespace

MenuBarTrayDesignerCard::MenuBarTrayDesignerCard(KesraStudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    setSizePolicy(KesraStudioPageLayout::heightForWidthPolicy());
    // Vertical stack, 13 apart, holding the header, the divider, the controls and the modules.
    auto* rows = column(this, 13);

    // 1. Header: title and description, then the switch.
    {
        auto* header = new QHBoxLayout();
        header->setSpacing(8);
        auto* titleColumn = new QVBoxLayout();
        titleColumn->setSpacing(2);
        title_ = new KesraSymbolLabel(QStringLiteral("menubar.rectangle"), QString(),
                                      {VexoTextStyles::points(VexoTextStyle::headline), QFont::Bold},
                                      VexoGlassTokens::textPrimary());
        description_ = new KesraTextLabel(QString(), KesraFontDescriptor::caption(), VexoGlassTokens::textSecondary());
        description_->setMaximumLines(0);
        titleColumn->addWidget(title_, 0, Qt::AlignLeading);
        titleColumn->addWidget(description_);
        header->addLayout(titleColumn, 1);
        show_ = new KesraSwitchToggle(QString(), KesraFontDescriptor::body(), VexoGlassTokens::accentViolet());
        // Switching writes config.tray.isEnabled; the switch's shown state is set by refresh from
        // the card's isShown.
        show_->onToggle = [this](bool on) {
            updateConfig([on](KesraAppConfiguration& config) { config.tray.isEnabled = on; });
        };
        header->addWidget(show_, 0, Qt::AlignVCenter);
        rows->addLayout(header);
    }
    // A one-pixel line in the subtle border colour between the header and the controls.
    auto* line = new KesraFilledPanel(VexoGlassTokens::borderSubtle(), 0);
    line->setFixedHeight(1);
    rows->addWidget(line);

    // 3. Controls: style chips, then flags and memory format, centred on one line. That line is
    // about 860 points wide (the chips alone 420 to 460), while the card is 605 wide inside in the
    // smallest window: squeezed into one line there, the chips and check boxes would lose most of
    // their texts, so when the line does not fit the chips go above the rest.
    {
        auto* styleBox = new QWidget();
        auto* styleColumn = KesraStudioPageLayout::column(styleBox, 6);
        styleHeading_ = new KesraTextLabel(QString(), KesraFontDescriptor::caption(QFont::Bold), VexoGlassTokens::textSecondary());
        styleColumn->addWidget(styleHeading_);
        auto* chips = new QHBoxLayout();
        chips->setSpacing(8);
        // styleChip indexes styles_ by the style's numeric value, so allCases must list the styles
        // in value order starting at 0.
        for (const auto style : allCases<TrayDisplayStyle>()) {
            auto* chip = new DesignerChoiceTile(11, 7);
            // A click stores its style in the configuration; the selected look is drawn by refresh
            // from the card's isSelected.
            QObject::connect(chip, &QAbstractButton::clicked, this, [this, style] {
                updateConfig([style](KesraAppConfiguration& config) { config.tray.style = style; });
            });
            chips->addWidget(chip, 0, Qt::AlignVCenter);
            styles_.push_back(chip);
        }
        chips->addStretch(1);
        styleColumn->addLayout(chips);

        auto* settingsBox = new QWidget();
        auto* settings = new QHBoxLayout(settingsBox);
        settings->setContentsMargins(0, 0, 0, 0);
        settings->setSpacing(14);
        auto* flagColumn = new QVBoxLayout();
        flagColumn->setSpacing(6);
        // checkBox looks boxes up by the flag's numeric value, so this list must stay in the
        // flags' value order starting at 0.
        for (const TrayFlag flag : {TrayFlag::useSemanticColors, TrayFlag::showBrandIcon, TrayFlag::useSeparateItems}) {
            auto* box = new KesraCheckBox(QString(), KesraFontDescriptor::caption(), VexoGlassTokens::accentViolet());
            box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            box->onToggle = [this, flag](bool on) {
                updateConfig([&](KesraAppConfiguration& config) {
                    MenuBarTrayDesignerPresenter::setFlag(config.tray, flag, on);
                });
            };
            flagColumn->addWidget(box);
            checkBoxes_.push_back(box);
        }
        settings->addLayout(flagColumn);
        auto* memoryColumn = new QVBoxLayout();
        memoryColumn->setSpacing(4);
        memoryHeading_ = new KesraTextLabel(QString(), KesraFontDescriptor::caption2(QFont::Bold), VexoGlassTokens::textMuted());
        memory_ = new KesraSegmentedPicker({}, kMemoryPickerWidth);
        memory_->setFitsLabels(true);
        memory_->onSelect = [this](int index) {
            const auto formats = allCases<MemoryDisplayFormat>();
            // An index outside the format list, such as -1, changes nothing; otherwise the index
            // maps to allCases order, so the presenter's memorySegments must list the formats in
            // that same order.
            if (index < 0 || index >= static_cast<int>(formats.size())) return;
            updateConfig([&](KesraAppConfiguration& config) {
                config.memoryDisplayFormat = formats[static_cast<std::size_t>(index)];
            });
        };
        // Stretches above and below centre the heading and the picker vertically against the flag
        // column.
        memoryColumn->addStretch(1);
        memoryColumn->addWidget(memoryHeading_);
        memoryColumn->addWidget(memory_);
        memoryColumn->addStretch(1);
        settings->addLayout(memoryColumn);
        controls_ = new DesignerFittingRow(styleBox, settingsBox, 14, 0, 12);
        rows->addWidget(controls_);
    }

    // 4. Modules: the tiles and the order strip.
    {
        auto* modules = heightForWidthBox();
        auto* moduleRows = column(modules, 7);
        modulesHeading_ =
            new KesraTextLabel(QString(), KesraFontDescriptor::caption(QFont::Bold), VexoGlassTokens::textSecondary());
        moduleRows->addWidget(modulesHeading_);
        // Tile toggles and strip moves call the view model's tray-metric methods directly instead
        // of going through updateConfig.
        metrics_ = std::make_unique<MetricTilesPicker>(
            viewModel_.language(), [this](KesraMetricKind metric) { viewModel_.toggleTrayMetric(metric); },
            [this](KesraMetricKind metric, int offset) { viewModel_.moveTrayMetric(metric, offset); });
        moduleRows->addWidget(metrics_->tilesBox());
        moduleRows->addWidget(metrics_->stripBox());
        rows->addWidget(modules);
    }
    // Fills every text and state once before first display; until then all labels are empty.
    refresh();
}

void MenuBarTrayDesignerCard::updateConfig(const std::function<void(KesraAppConfiguration&)>& edit) {
    // Single route for this card's configuration edits to the view model.
    viewModel_.updateConfig(edit);
}

DesignerChoiceTile* MenuBarTrayDesignerCard::styleChip(TrayDisplayStyle style) const {
    // at() throws for a style value past the last chip instead of reading out of bounds.
    return styles_.at(static_cast<std::size_t>(style));
}

KesraCheckBox* MenuBarTrayDesignerCard::checkBox(TrayFlag flag) const {
    // at() throws for a flag value past the three boxes.
    return checkBoxes_.at(static_cast<std::size_t>(flag));
}

std::vector<KesraTextLabel*> MenuBarTrayDesignerCard::headings() const {
    // Order: style heading, memory heading, modules heading.
    return {styleHeading_, memoryHeading_, modulesHeading_};
}

void MenuBarTrayDesignerCard::refresh() {
    // Reads through a const reference, so refresh itself changes nothing in the view model.
    const KesraStudioViewModel& model = viewModel_;
    const VexoLanguage language = model.language();
    const auto card = MenuBarTrayDesignerPresenter::card(model.config(), model.isVexoMemraInstalled(), language);

    title_->setText(qt(card.title));
    description_->setText(qt(card.description));
    show_->setTitle(qt(card.showTitle));
    show_->setTint(card.accent);
    show_->setOn(card.isShown);

    styleHeading_->setText(qt(card.styleHeading));
    // Stops at the shorter of the presenter's styles and the chips, so a count mismatch leaves
    // extra chips as they were instead of overrunning.
    for (std::size_t index = 0; index < card.styles.size() && index < styles_.size(); ++index) {
        const auto& chip = card.styles[index];
        styles_[index]->setModel({qt(chip.title), chip.weight, chip.fill, chip.border, chip.isSelected});
    }
    // Each presenter flag finds its box by value, not by its position in card.flags; a flag
    // outside the three boxes makes checkBox throw.
    for (const auto& box : card.flags) {
        KesraCheckBox* widget = checkBox(box.flag);
        widget->setTitle(qt(box.title));
        widget->setTint(card.accent);
        widget->setOn(box.isOn);
    }
    memoryHeading_->setText(qt(card.memoryHeading));
    const QStringList segments = labels(card.memorySegments);
    // Labels are replaced only when they differ, so a refresh with the same texts leaves the
    // picker's segments alone, while the selection is set every time.
    if (memory_->labels() != segments) memory_->setLabels(segments);
    memory_->setSelectedIndex(card.memorySelected);

    modulesHeading_->setText(qt(card.modulesHeading));
    metrics_->setModel(card.tiles, card.strip, card.accent);

    // Right-to-left languages mirror the whole card; the direction is set only when it changes,
    // since setting it on a widget also passes it down to its children.
    const Qt::LayoutDirection direction = language.isRTL() ? Qt::RightToLeft : Qt::LeftToRight;
    if (layoutDirection() != direction) setLayoutDirection(direction);
}

}  // namespace vexo
