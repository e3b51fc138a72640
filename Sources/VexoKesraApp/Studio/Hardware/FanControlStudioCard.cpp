/*
 * Builds the fan-control card once and updates it from the view model through refresh. The
 * constructor lays out the header, one pill button per fan mode and the curve editor inside a
 * card, then calls refresh. refresh asks FanControlPresenter for a Model and, when it differs from
 * the last one, pushes it into every widget. Button presses go to the view model's
 * applyFanControlMode or updateConfig. Slider rows are created on demand by makeRow and write only
 * the stored curve, through storeCurvePercent.
 */
#include "VexoKesraApp/Studio/Hardware/FanControlStudioCard.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/Hardware/FanCurveCanvasView.hpp"
#include "VexoKesraApp/Studio/Hardware/HardwareCardParts.hpp"
#include "VexoKesraApp/Studio/Hardware/HardwarePillButton.hpp"
#include "VexoKesraApp/Studio/Hardware/HardwareStepSlider.hpp"
#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraFilledPanel.hpp"
#include "VexoKesraApp/Views/KesraGlassButton.hpp"
#include "VexoKesraApp/Views/KesraSymbolButton.hpp"
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKit/Design/VexoColorOpacity.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

using Parts = HardwareCardParts;

namespace {

// Rebuilt on every refresh with only the text changing, so the icon, font and primary background
// stay the same whatever the label.
KesraSymbolButton::Model applyButtonModel(const QString& text) {
    KesraSymbolButton::Model model;
    model.symbolName = QStringLiteral("checkmark.circle.fill");
    model.text = text;
    model.font = {13, QFont::DemiBold};
    model.background = KesraSymbolButton::Background::primary;
    return model;
}

}  // namespace

FanControlStudioCard::FanControlStudioCard(KesraStudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    // The controls sit in this content widget, which is handed to Parts::card at the end of the
    // constructor.
    auto* content = new QWidget();
    auto* column = KesraStudioPageLayout::column(content, 12);

    // Header: title and explanation, then "Restore Auto".
    auto* header = new QHBoxLayout();
    header->setSpacing(10);
    auto* titles = new QVBoxLayout();
    titles->setSpacing(2);
    title_ = new KesraSymbolLabel(QStringLiteral("dial.high.fill"), {}, KesraFontDescriptor::subheadline(QFont::Bold),
                                  VexoGlassTokens::warning(), content);
    subtitle_ = new KesraTextLabel({}, Parts::smallCaption(), VexoGlassTokens::textSecondary(), content);
    subtitle_->setMaximumLines(0);
    titles->addWidget(title_);
    titles->addWidget(subtitle_);
    restore_ = new KesraGlassButton(content);
    // Restore Auto goes straight to the view model's fan write, like every mode press other than
    // the custom curve.
    QObject::connect(restore_, &QAbstractButton::clicked, this,
                     [this] { viewModel_.applyFanControlMode(FanControlMode::auto_); });
    header->addLayout(titles, 1);
    header->addWidget(restore_, 0, Qt::AlignVCenter);
    column->addLayout(header);

    // The six modes, sharing the row's width.
    auto* modes = new QHBoxLayout();
    modes->setSpacing(7);
    const HardwarePillButton::Look plain{VexoGlassTokens::surface2(), VexoGlassTokens::borderSubtle(), QFont::Medium};
    const HardwarePillButton::Look selected{withOpacity(VexoGlassTokens::warning(), 0.28), VexoGlassTokens::warning(),
                                            QFont::Bold};
    // Buttons are created in EnumTraits' case order, the same order present uses, so refresh can
    // pair modes_[i] with next.modes[i].
    for (const auto& c : EnumTraits<FanControlMode>::cases) {
        auto* button = new HardwarePillButton(8, 6, 7, content);
        button->setLooks(plain, selected);
        button->setStretched(true);
        const FanControlMode mode = c.value;
        // The mode is copied into the lambda, so each button keeps its own value after the loop
        // moves on.
        QObject::connect(button, &QAbstractButton::clicked, this, [this, mode] { pressMode(mode); });
        modes->addWidget(button, 1);
        modes_.push_back(button);
    }
    column->addLayout(modes);

    // The curve editor.
    editor_ = new QWidget(content);
    auto* editor = KesraStudioPageLayout::column(editor_, 10);
    auto* live = new QHBoxLayout();
    live->setSpacing(10);
    liveLine_ = new KesraTextLabel({}, KesraFontDescriptor::caption(QFont::Bold, KesraFontDescriptor::Design::monospacedDigits), {},
                                   editor_);
    apply_ = new KesraSymbolButton(applyButtonModel({}), editor_);
    QObject::connect(apply_, &QAbstractButton::clicked, this,
                     [this] { viewModel_.applyFanControlMode(FanControlMode::customCurve); });
    live->addWidget(liveLine_, 1, Qt::AlignVCenter);
    live->addWidget(apply_, 0, Qt::AlignVCenter);
    editor->addLayout(live);
    canvas_ = new FanCurveCanvasView(editor_);
    editor->addWidget(canvas_);
    grid_ = new QGridLayout();
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(8);
    grid_->setVerticalSpacing(8);
    // Equal stretch on both columns keeps the two point rows of each grid line the same width.
    grid_->setColumnStretch(0, 1);
    grid_->setColumnStretch(1, 1);
    editor->addLayout(grid_);
    column->addWidget(editor_);

    message_ = new KesraTextLabel({}, Parts::smallCaption(), VexoGlassTokens::textSecondary(), content);
    message_->setMaximumLines(0);
    column->addWidget(message_);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Parts::card(15, content, this));
    Parts::setHeightForWidth(this);
    // The first refresh always applies, because model_ starts empty.
    refresh();
}

void FanControlStudioCard::pressMode(FanControlMode mode) {
    if (mode == FanControlMode::customCurve) {
        // Opens the editor; the curve reaches the fans only through the apply button.
        viewModel_.updateConfig([](KesraAppConfiguration& config) { config.fanControl.mode = FanControlMode::customCurve; });
        return;
    }
    viewModel_.applyFanControlMode(mode);
}

void FanControlStudioCard::storeCurvePercent(std::size_t index, double percent) {
    // The index is checked inside the update, so a slider whose point has since left the
    // configuration changes nothing.
    viewModel_.updateConfig([index, percent](KesraAppConfiguration& config) {
        auto& points = config.fanControl.curvePoints;
        if (index < points.size()) points[index].fanPercent = percent;
    });
}

FanControlStudioCard::CurveRowWidgets FanControlStudioCard::makeRow(std::size_t index) {
    CurveRowWidgets row;
    auto* panel = new KesraFilledPanel(VexoGlassTokens::surface1(), 8, editor_);
    auto* line = new QHBoxLayout(panel);
    line->setContentsMargins(8, 8, 8, 8);
    line->setSpacing(8);
    const KesraFontDescriptor font = KesraFontDescriptor::caption(QFont::Bold, KesraFontDescriptor::Design::monospacedDigits);
    row.temperature = new KesraTextLabel({}, font, {}, panel);
    row.temperature->setFixedWidth(38);
    row.slider = new HardwareStepSlider(FanControlPresenter::kSliderMinimum, FanControlPresenter::kSliderMaximum,
                                        FanControlPresenter::kSliderStep, VexoGlassTokens::warning(), panel);
    // The slider's value is snapped to the 15…100 grid of 5 before it is stored; for example, 62
    // is stored as 60.
    row.slider->onChange = [this, index](double value) {
        storeCurvePercent(index, FanControlPresenter::steppedPercent(value));
    };
    row.percent = new KesraTextLabel({}, font, VexoGlassTokens::textPrimary(), panel);
    row.percent->setFixedWidth(36);
    row.percent->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    line->addWidget(row.temperature, 0, Qt::AlignVCenter);
    line->addWidget(row.slider, 1, Qt::AlignVCenter);
    line->addWidget(row.percent, 0, Qt::AlignVCenter);
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Two rows per grid line, filled left to right: index 5 goes to row 2, column 1.
    const int position = static_cast<int>(index);
    grid_->addWidget(panel, position / 2, position % 2);
    row.root = panel;
    return row;
}

void FanControlStudioCard::refresh() {
    const KesraStudioViewModel& model = viewModel_;
    const auto next =
        FanControlPresenter::present({model.config(), model.snapshot().thermal, model.isApplyingFanControl(),
                                      model.lastFanControlMessage(), model.language()});
    // Skips every widget update when the presented Model is equal to the last one; the canvas
    // points below come straight from the configuration, so they too are refreshed only when the
    // Model differs.
    if (model_ == next) return;

    title_->setText(Parts::qt(next.title));
    subtitle_->setText(Parts::qt(next.subtitle));
    restore_->setLabel({std::nullopt, 5, QStringLiteral("arrow.uturn.backward"), Parts::qt(next.restoreAuto),
                        KesraFontDescriptor{12.5, QFont::Medium}.font(), 4});
    restore_->setActive(next.isRestoreActive);
    restore_->setEnabled(next.controlsEnabled);
    // Bounded by both lists, so a size mismatch leaves the extra buttons untouched rather than
    // indexing past either end.
    for (std::size_t i = 0; i < modes_.size() && i < next.modes.size(); ++i) {
        modes_[i]->setTitle(Parts::qt(next.modes[i].label));
        modes_[i]->setSelected(next.modes[i].isSelected);
        modes_[i]->setEnabled(next.controlsEnabled);
    }

    editor_->setVisible(next.showsEditor);
    liveLine_->setText(Parts::qt(next.liveLine));
    liveLine_->setColor(next.accent);
    apply_->setModel(applyButtonModel(Parts::qt(next.applyLabel)));
    apply_->setEnabled(next.controlsEnabled);
    // The canvas gets the configured curve points unsorted; canvasPolyline sorts them when it
    // paints.
    canvas_->setModel({model.config().fanControl.curvePoints, next.liveCelsius, next.liveTarget, next.accent});
    while (rows_.size() < next.rows.size()) rows_.push_back(makeRow(rows_.size()));
    // Rows are only ever added, one for each point beyond those built so far; rows past the
    // current point count stay in the grid and are hidden here.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const bool shown = i < next.rows.size();
        rows_[i].root->setVisible(shown);
        if (!shown) continue;
        rows_[i].temperature->setText(Parts::qt(next.rows[i].temperature));
        rows_[i].temperature->setColor(next.rows[i].temperatureColor);
        rows_[i].slider->setStoredValue(next.rows[i].fanPercent);
        rows_[i].percent->setText(Parts::qt(next.rows[i].percent));
    }

    // The text is cleared when there is no message, and the label is hidden so it takes no space.
    message_->setText(next.message ? Parts::qt(*next.message) : QString());
    message_->setVisible(next.message.has_value());
    // Stored only after every widget shows next, so the comparison at the top matches what is on
    // screen.
    model_ = next;
}

}  // namespace vexo
