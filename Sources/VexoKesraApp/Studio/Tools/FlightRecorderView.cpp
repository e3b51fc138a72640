/*
 * Builds the flight recorder page as four cards in one scrolling column and redraws them all from
 * the view model in refresh(). The constructor creates every widget once with empty text.
 * refresh() asks FlightRecorderPresenter for the control, banner, comparison and saved-run models,
 * then copies their text, colours and visibility into those widgets. The A/B picks live in picks_
 * and change only through pick(), deleteRow() and the two clear buttons, each of which calls
 * refresh() directly. Saved-run rows are pooled: rows_ only grows, unused rows are hidden, and
 * rowIDs_ maps each visible row index to its run's UUID.
 */
#include "VexoKesraApp/Studio/Tools/FlightRecorderView.hpp"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraAdaptiveGridLayout.hpp"
#include "VexoKesraApp/Views/KesraFilledPanel.hpp"
#include "VexoKesraApp/Views/KesraGlassButton.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLengthValidator.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoColorDot.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/VexoQtText.hpp"
#include "VexoKit/UI/VexoTextStyle.hpp"

namespace vexo {

namespace {

using KesraStudioPageLayout::column;

using Design = KesraFontDescriptor::Design;

// Style for the label field. The read-only/disabled rule dims the text, because refresh() sets
// both states while a recording runs.
constexpr const char* kFieldStyle =
    "QLineEdit { background: rgba(255, 255, 255, 26); border: 1px solid rgba(255, 255, 255, 36);"
    " border-radius: 6px; padding: 4px 8px; color: rgba(255, 255, 255, 245);"
    " selection-background-color: rgba(255, 255, 255, 70); }"
    "QLineEdit:read-only, QLineEdit:disabled { color: rgba(255, 255, 255, 128); }";

const QColor& violet() { return VexoGlassTokens::accentViolet(); }
// Built once on first call and returned by reference, so a caller may keep the reference.
const QColor& pink() {
    static const QColor color = QColor::fromRgb(244, 114, 208);
    return color;
}

// Labels start empty because refresh() supplies every text.
KesraTextLabel* recorderLabel(KesraFontDescriptor font, const QColor& color) {
    return new KesraTextLabel(QString(), font, color);
}

KesraGlassButton* glassButton(const QString& symbol, const QString& label, const QFont& font) {
    auto* button = new KesraGlassButton();
    button->setLabel({std::nullopt, 5, symbol, label, font, 4});
    return button;
}

// Used for the A, B and both clear buttons, so their labels match. The record button uses a bold
// callout font instead.
QFont buttonFont() { return VexoFonts::system(12.5, QFont::Medium); }

}  // namespace

/// A KPI or delta tile: small title over a tinted value.
struct FlightRecorderView::Tile {
    // The struct holds only pointers. Once the panel is in a layout, the Qt widget tree owns the
    // panel and its labels, so deleting a Tile frees just this struct.
    KesraFilledPanel* panel;
    KesraTextLabel* title;
    KesraTextLabel* value;

    Tile() {
        panel = new KesraFilledPanel(VexoGlassTokens::surface1(), 8);
        panel->setMinimumWidth(10);
        auto* layout = new QVBoxLayout(panel);
        layout->setContentsMargins(9, 9, 9, 9);
        layout->setSpacing(2);
        title = recorderLabel({9.5, QFont::Normal}, VexoGlassTokens::textMuted());
        value = recorderLabel(KesraFontDescriptor::subheadline(QFont::Bold), QColor());
        // The value label is switched to monospaced digits, so a changing number keeps its width.
        value->setFontDescriptor({KesraFontDescriptor::subheadlinePoints, QFont::Bold, Design::monospacedDigits});
        layout->addWidget(title);
        layout->addWidget(value);
    }

    // Copies one presenter tile. The value's tint comes from the model, which is why the value
    // label is created with an empty colour.
    void set(const FlightRecorderPresenter::Tile& model) {
        title->setText(qt(model.title));
        value->setText(qt(model.value));
        value->setColor(model.tint);
    }
};

/// One saved run: label and start, metrics, the A and B picks and delete.
struct FlightRecorderView::RunRow {
    KesraFilledPanel* panel;
    KesraTextLabel* label;
    KesraTextLabel* subline;
    KesraTextLabel* cpu;
    KesraTextLabel* clock;
    KesraTextLabel* temp;
    KesraTextLabel* energy;
    KesraTextLabel* vram;
    KesraGlassButton* a;
    KesraGlassButton* b;
    KesraGlassButton* trash;

    // Lays out, in reading order, the name column with stretch 1 (so it takes the spare width),
    // the five metric labels, then the A, B and trash buttons.
    RunRow() {
        panel = new KesraFilledPanel(VexoGlassTokens::surface1(), 8);
        auto* row = new QHBoxLayout(panel);
        row->setContentsMargins(10, 10, 10, 10);
        row->setSpacing(10);
        auto* names = new QVBoxLayout();
        names->setSpacing(2);
        label = recorderLabel(KesraFontDescriptor::callout(QFont::Bold), VexoGlassTokens::textPrimary());
        subline = recorderLabel(KesraFontDescriptor::caption2(QFont::Normal, Design::monospacedDigits),
                                VexoGlassTokens::textMuted());
        names->addWidget(label);
        names->addWidget(subline);
        row->addLayout(names, 1);
        auto* metrics = new QHBoxLayout();
        metrics->setSpacing(10);
        const auto digits = KesraFontDescriptor::caption2(QFont::Normal, Design::monospacedDigits);
        cpu = recorderLabel(digits, VexoGlassTokens::textPrimary());
        clock = recorderLabel(digits, VexoGlassTokens::textPrimary());
        // The temperature colour is left empty here because set() applies each run's own
        // tempColor.
        temp = recorderLabel(digits, QColor());
        energy = recorderLabel(digits, VexoGlassTokens::warning());
        vram = recorderLabel(digits, pink());
        // Metric labels are set not to truncate, so their values are always shown whole.
        for (KesraTextLabel* metric : {cpu, clock, temp, energy, vram}) {
            metric->setTruncates(false);
            metrics->addWidget(metric);
        }
        row->addLayout(metrics);
        // A and B carry only text. Trash carries only a symbol, in the smaller caption font.
        a = glassButton(QString(), QStringLiteral("A"), buttonFont());
        b = glassButton(QString(), QStringLiteral("B"), buttonFont());
        trash = glassButton(QStringLiteral("trash"), QString(), VexoTextStyles::font(VexoTextStyle::caption2));
        row->addWidget(a, 0, Qt::AlignVCenter);
        row->addWidget(b, 0, Qt::AlignVCenter);
        row->addWidget(trash, 0, Qt::AlignVCenter);
    }

    // Only temperature takes a per-run colour; energy and VRAM keep the fixed colours given at
    // construction. isA and isB light the pick buttons.
    void set(const FlightRecorderPresenter::RunRow& model) {
        label->setText(qt(model.label));
        subline->setText(qt(model.subline));
        cpu->setText(qt(model.cpu));
        clock->setText(qt(model.clock));
        temp->setText(qt(model.temp));
        temp->setColor(model.tempColor);
        energy->setText(qt(model.energy));
        vram->setText(qt(model.vram));
        a->setActive(model.isA);
        b->setActive(model.isB);
    }
};

// Builds the control, banner, comparison and saved-runs cards in that order and wires their
// buttons. It then routes stateChanged through the refresh scheduler and ends with one direct
// refresh(), because every label starts empty.
FlightRecorderView::FlightRecorderView(KesraStudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      scroll_(new QScrollArea(this)),
      refresher_(new KesraRefreshScheduler(this, [this] { refresh(); })) {
    KesraStudioPageLayout::fillWithScrollArea(this, scroll_);

    auto* content = new QWidget();
    auto* stack = KesraStudioPageLayout::paddedStack(content);

    // Recorder control: title, help, the task label and start/stop.
    {
        auto* body = new QWidget();
        auto* rows = column(body, 12);
        auto* head = new QVBoxLayout();
        head->setSpacing(2);
        controlTitle_ = new KesraSymbolLabel(QStringLiteral("waveform.badge.magnifyingglass"), QString(),
                                             {VexoTextStyles::points(VexoTextStyle::headline), QFont::Bold}, QColor());
        controlHelp_ = recorderLabel(KesraFontDescriptor::caption(), VexoGlassTokens::textSecondary());
        controlHelp_->setMaximumLines(0);
        head->addWidget(controlTitle_, 0, Qt::AlignLeading);
        head->addWidget(controlHelp_);
        rows->addLayout(head);
        auto* input = new QHBoxLayout();
        input->setSpacing(10);
        labelField_ = new QLineEdit();
        labelField_->setStyleSheet(QString::fromLatin1(kFieldStyle));
        labelField_->setFont(VexoTextStyles::font(VexoTextStyle::body));
        // Caps the typed label at FlightRecordingRun::labelLimit.
        KesraTextLengthValidator::install(*labelField_, FlightRecordingRun::labelLimit);
        recordButton_ = new KesraGlassButton();
        recordButton_->setActive(true);
        // One button both starts and stops recording; toggleRecording() reads the live state to
        // decide which.
        QObject::connect(recordButton_, &QAbstractButton::clicked, this, [this] { toggleRecording(); });
        input->addWidget(labelField_, 1);
        input->addWidget(recordButton_, 0, Qt::AlignVCenter);
        rows->addLayout(input);
        stack->addWidget(KesraStudioPageLayout::glassCard(16, body, content));
    }

    // Live banner.
    {
        auto* body = new QWidget();
        auto* rows = column(body, 10);
        auto* head = new QHBoxLayout();
        head->setSpacing(6);
        head->addWidget(new VexoColorDot(9, nullptr, VexoGlassTokens::danger()), 0, Qt::AlignVCenter);
        bannerHeading_ = recorderLabel(KesraFontDescriptor::subheadline(QFont::Bold), VexoGlassTokens::danger());
        bannerStatus_ = recorderLabel(KesraFontDescriptor::caption(QFont::Bold, Design::monospacedDigits),
                                      VexoGlassTokens::textPrimary());
        bannerStatus_->setTruncates(false);
        head->addWidget(bannerHeading_, 1, Qt::AlignVCenter);
        head->addWidget(bannerStatus_, 0, Qt::AlignVCenter);
        rows->addLayout(head);
        auto* grid = new QHBoxLayout();
        grid->setSpacing(8);
        // Four banner tiles. refresh() fills them by index from the banner model's tiles.
        for (int i = 0; i < 4; ++i) {
            bannerTiles_.push_back(new Tile());
            grid->addWidget(bannerTiles_.back()->panel, 1);
        }
        rows->addLayout(grid);
        // Kept in a member so refresh() can hide the whole card when the presenter returns no
        // banner.
        bannerCard_ = new VexoGlassCard(15, 14, body, content);
        bannerCard_->setSizePolicy(KesraStudioPageLayout::heightForWidthPolicy());
        stack->addWidget(bannerCard_);
    }

    // Comparison of A and B.
    {
        auto* body = new QWidget();
        auto* rows = column(body, 10);
        auto* head = new QHBoxLayout();
        comparisonHeading_ = new KesraSymbolLabel(QStringLiteral("arrow.left.arrow.right.circle.fill"), QString(),
                                                  KesraFontDescriptor::subheadline(QFont::Bold), violet());
        clearCompare_ = new KesraGlassButton();
        // Clearing the comparison resets only the page's picks; the saved runs are not touched.
        QObject::connect(clearCompare_, &QAbstractButton::clicked, this, [this] {
            picks_ = {};
            refresh();
        });
        head->addWidget(comparisonHeading_, 1, Qt::AlignVCenter);
        head->addWidget(clearCompare_, 0, Qt::AlignVCenter);
        rows->addLayout(head);
        auto* gridBox = new QWidget();
        auto* grid = new KesraAdaptiveGridLayout(150, 8, 8, gridBox);
        // Five delta tiles are created. refresh() hides any the comparison model does not use.
        for (int i = 0; i < 5; ++i) {
            deltaTiles_.push_back(new Tile());
            grid->addWidget(deltaTiles_.back()->panel);
        }
        gridBox->setSizePolicy(KesraStudioPageLayout::heightForWidthPolicy());
        rows->addWidget(gridBox);
        comparisonCard_ = KesraStudioPageLayout::glassCard(16, body, content);
        stack->addWidget(comparisonCard_);
    }

    // Saved runs.
    {
        auto* body = new QWidget();
        auto* rows = column(body, 10);
        auto* head = new QHBoxLayout();
        runsHeading_ = new KesraSymbolLabel(QStringLiteral("list.bullet.rectangle.portrait"), QString(),
                                            KesraFontDescriptor::subheadline(QFont::Bold), VexoGlassTokens::textPrimary());
        clearAll_ = new KesraGlassButton();
        // The picks are reset before the runs are cleared, so when refresh() runs no pick names a
        // deleted run.
        QObject::connect(clearAll_, &QAbstractButton::clicked, this, [this] {
            picks_ = {};
            viewModel_.clearAllFlightRuns();
            refresh();
        });
        head->addWidget(runsHeading_, 1, Qt::AlignVCenter);
        head->addWidget(clearAll_, 0, Qt::AlignVCenter);
        rows->addLayout(head);

        // Empty-state placeholder, which refresh() shows only while the saved-run list has no
        // rows.
        emptyRuns_ = new QWidget();
        auto* empty = new QVBoxLayout(emptyRuns_);
        empty->setContentsMargins(0, 24, 0, 24);
        empty->setSpacing(6);
        empty->addWidget(new KesraSymbolLabel(QStringLiteral("waveform.path.ecg.rectangle"), QString(),
                                              {VexoTextStyles::points(VexoTextStyle::title2)}, VexoGlassTokens::textMuted()),
                         0, Qt::AlignHCenter);
        emptyRunsText_ = recorderLabel(KesraFontDescriptor::caption(), VexoGlassTokens::textSecondary());
        emptyRunsText_->setMaximumLines(0);
        emptyRunsText_->setAlignment(Qt::AlignHCenter);
        empty->addWidget(emptyRunsText_);
        rows->addWidget(emptyRuns_);

        tip_ = recorderLabel(KesraFontDescriptor::caption2(), VexoGlassTokens::textMuted());
        rows->addWidget(tip_);
        // No run rows are built here. refresh() appends pooled rows to this layout as more runs
        // need showing.
        runRows_ = new QVBoxLayout();
        runRows_->setSpacing(10);
        rows->addLayout(runRows_);
        stack->addWidget(KesraStudioPageLayout::glassCard(16, body, content));
    }

    stack->addStretch(1);
    KesraStudioPageLayout::setContent(scroll_, content);

    // Every view-model change goes through the scheduler, which calls refresh(), rather than
    // redrawing inside the signal.
    QObject::connect(&viewModel_, &KesraStudioViewModel::stateChanged, refresher_, &KesraRefreshScheduler::request);
    refresh();
}

// Tiles and rows are plain structs made with new, so they are deleted here. Their widgets belong
// to the Qt tree and are destroyed with it.
FlightRecorderView::~FlightRecorderView() {
    for (auto* tile : bannerTiles_) delete tile;
    for (auto* tile : deltaTiles_) delete tile;
    for (auto* row : rows_) delete row;
}

// rows_ can hold hidden rows past runRowCount(). at() throws std::out_of_range only past the
// pool's total size.
KesraGlassButton* FlightRecorderView::pickAButton(int row) const { return rows_.at(static_cast<std::size_t>(row))->a; }
KesraGlassButton* FlightRecorderView::pickBButton(int row) const { return rows_.at(static_cast<std::size_t>(row))->b; }
KesraGlassButton* FlightRecorderView::deleteButton(int row) const {
    return rows_.at(static_cast<std::size_t>(row))->trash;
}

// Stopping clears the label field so the next run starts blank; starting passes the raw field
// text. refresh() runs right after either call, so the button and field show the new state without
// waiting for the scheduler.
void FlightRecorderView::toggleRecording() {
    if (viewModel_.flightLiveState().isRecording) {
        viewModel_.stopFlightRecording();
        labelField_->clear();
    } else {
        // The recorder trims the label and names a blank one itself.
        viewModel_.startFlightRecording(labelField_->text().toStdString());
    }
    refresh();
}

// Maps the row index to its run through rowIDs_, which refresh() keeps in step with the visible
// rows. The presenter then toggles that run as A when baseline is true, or as B otherwise. Indices
// outside the visible rows are ignored.
void FlightRecorderView::pick(int row, bool baseline) {
    if (row < 0 || row >= static_cast<int>(rowIDs_.size())) return;
    const UUID& id = rowIDs_[static_cast<std::size_t>(row)];
    picks_ = baseline ? FlightRecorderPresenter::toggledA(picks_, id) : FlightRecorderPresenter::toggledB(picks_, id);
    refresh();
}

void FlightRecorderView::deleteRow(int row) {
    if (row < 0 || row >= static_cast<int>(rowIDs_.size())) return;
    // The ID is copied, so the value used below does not depend on rowIDs_ staying unchanged
    // across these calls.
    const UUID id = rowIDs_[static_cast<std::size_t>(row)];
    // The picks are adjusted before the run is deleted, so they no longer name it.
    picks_ = FlightRecorderPresenter::afterDeleting(picks_, id);
    viewModel_.deleteFlightRun(id);
    refresh();
}

// Reads the language, config, live state and runs from the view model and pushes each presenter
// model into its card. It only overwrites widget state, so repeated calls on an unchanged model
// give the same page.
void FlightRecorderView::refresh() {
    const KesraStudioViewModel& model = viewModel_;
    const VexoLanguage language = model.language();
    const Qt::LayoutDirection direction = language.isRTL() ? Qt::RightToLeft : Qt::LeftToRight;
    // Set only when it differs, so repeated refreshes do not re-apply the direction to the whole
    // page.
    if (layoutDirection() != direction) setLayoutDirection(direction);
    const auto& config = model.config();
    const auto& live = model.flightLiveState();
    const auto& runs = model.flightRuns();

    const auto control = FlightRecorderPresenter::control(live, config, language);
    controlTitle_->setText(qt(control.title));
    controlTitle_->setColor(control.accent);
    controlHelp_->setText(qt(control.help));
    labelField_->setPlaceholderText(qt(control.placeholder));
    // While recording, the field is both read-only and disabled. Both states are covered by the
    // style's dim rule.
    labelField_->setReadOnly(control.isRecording);
    labelField_->setEnabled(!control.isRecording);
    recordButton_->setLabel({std::nullopt, 5, qt(control.buttonSymbol), qt(control.buttonText),
                             VexoTextStyles::font(VexoTextStyle::callout, QFont::Bold), 4});

    const auto banner = FlightRecorderPresenter::banner(live, config, language);
    bannerCard_->setVisible(banner.has_value());
    if (banner) {
        bannerHeading_->setText(qt(banner->heading));
        bannerStatus_->setText(qt(banner->status));
        // banner->tiles is read by the position of each of the four banner tiles.
        for (std::size_t i = 0; i < bannerTiles_.size(); ++i) bannerTiles_[i]->set(banner->tiles[i]);
    }

    const auto comparison = FlightRecorderPresenter::comparisonCard(runs, picks_, language);
    comparisonCard_->setVisible(comparison.has_value());
    if (comparison) {
        comparisonHeading_->setText(qt(comparison->heading));
        clearCompare_->setLabel({std::nullopt, 5, QString(), qt(comparison->clearText), buttonFont(), 4});
        // Example: a comparison with three tiles shows panels 0 to 2 and hides 3 and 4. Tiles
        // beyond the fifth are not shown.
        for (std::size_t i = 0; i < deltaTiles_.size(); ++i) {
            const bool used = i < comparison->tiles.size();
            deltaTiles_[i]->panel->setVisible(used);
            if (used) deltaTiles_[i]->set(comparison->tiles[i]);
        }
    }

    const auto saved = FlightRecorderPresenter::savedRuns(runs, picks_, config, language);
    runsHeading_->setText(qt(saved.heading));
    clearAll_->setLabel({std::nullopt, 5, QString(), qt(saved.clearAllText), buttonFont(), 4});
    clearAll_->setVisible(saved.showsClearAll);
    emptyRuns_->setVisible(saved.rows.empty());
    emptyRunsText_->setText(qt(saved.emptyText));
    tip_->setVisible(!saved.rows.empty());
    tip_->setText(qt(saved.tip));
    // The row pool only grows. Each new row's buttons capture its fixed index, which stays valid
    // because rows are never removed or reordered, only hidden.
    while (rows_.size() < saved.rows.size()) {
        auto* row = new RunRow();
        const int index = static_cast<int>(rows_.size());
        QObject::connect(row->a, &QAbstractButton::clicked, this, [this, index] { pick(index, true); });
        QObject::connect(row->b, &QAbstractButton::clicked, this, [this, index] { pick(index, false); });
        QObject::connect(row->trash, &QAbstractButton::clicked, this, [this, index] { deleteRow(index); });
        rows_.push_back(row);
        runRows_->addWidget(row->panel);
    }
    // rowIDs_ is rebuilt with one ID per visible row. Example: after showing four runs and then
    // two, rows_ keeps four rows, rows 2 and 3 are hidden, rowIDs_ holds two IDs, and pick(3, …)
    // falls out of range.
    rowIDs_.clear();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const bool used = i < saved.rows.size();
        rows_[i]->panel->setVisible(used);
        if (used) {
            rows_[i]->set(saved.rows[i]);
            rowIDs_.push_back(saved.rows[i].id);
        }
    }
    // This is the count runRowCount() reports. It can be smaller than rows_.size().
    shownRows_ = static_cast<int>(saved.rows.size());
}

}  // namespace vexo
