/*
 * A Qt page that shows the blackbox timeline and forwards user actions to the view model. The
 * constructor builds every fixed widget once and wires the buttons and window picker to view-model
 * calls. It routes the view model's `stateChanged` to a `KesraRefreshScheduler` whose callback is
 * `refresh`. `refresh` asks `BlackboxTimelinePresenter` for a finished Page and copies it into the
 * widgets. Culprit and minute rows are created on demand and hidden when unused, but are not
 * removed. The helper structs Tile, CulpritRow and MinuteRow each hold pointers to their labels
 * and a `set` method that takes the matching presenter row.
 */
#include "VexoKesraApp/Studio/Tools/BlackboxTimelineView.hpp"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKesraApp/Studio/Tools/BlackboxTimelinePresenter.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraFilledPanel.hpp"
#include "VexoKesraApp/Views/KesraGlassButton.hpp"
#include "VexoKesraApp/Views/KesraMultiSeriesChartView.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"
#include "VexoKesraApp/Views/KesraSegmentedPicker.hpp"
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoColorDot.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/VexoQtText.hpp"
#include "VexoKit/UI/VexoTextStyle.hpp"

namespace vexo {

namespace {

using Design = KesraFontDescriptor::Design;

// Font descriptors built from the shared text-style sizes. `title2Digits` uses monospaced digits
// so tile values keep their width as numbers change.
KesraFontDescriptor headline() { return {VexoTextStyles::points(VexoTextStyle::headline), QFont::Bold}; }
KesraFontDescriptor title2Digits() { return {VexoTextStyles::points(VexoTextStyle::title2), QFont::Bold, Design::monospacedDigits}; }
KesraFontDescriptor title2() { return {VexoTextStyles::points(VexoTextStyle::title2), QFont::Normal}; }

// Labels start empty, and `refresh` fills in their text. Without a parent, a label is reparented
// when it is added to a layout.
KesraTextLabel* timelineLabel(KesraFontDescriptor font, const QColor& color, QWidget* parent = nullptr) {
    return new KesraTextLabel(QString(), font, color, parent);
}

/// A text in a box of fixed width, aligned to one side of it.
KesraTextLabel* boxed(KesraFontDescriptor font, const QColor& color, int width, Qt::Alignment alignment) {
    // A fixed width keeps each column lined up from one row to the next.
    auto* label = timelineLabel(font, color);
    label->setFixedWidth(width);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

// Called on every refresh with the current text, so the snapshot title follows a language change.
void setButton(KesraGlassButton* button, const QString& symbol, const QString& label) {
    button->setLabel({std::nullopt, 5, symbol, label, VexoFonts::system(12.5, QFont::Medium), 4});
}

}  // namespace

/// One summary tile: symbol and title, value, detail.
struct BlackboxTimelineView::Tile {
    // Pointers into the widget tree built in the constructor. Deleting a Tile does not delete
    // these widgets.
    VexoGlassCard* card;
    KesraSymbolLabel* symbol;
    KesraTextLabel* title;
    KesraTextLabel* value;
    KesraTextLabel* detail;

    explicit Tile(QWidget* parent) {
        auto* body = new QWidget();
        // `column` lays out the body: the symbol-and-title head, then value, then detail.
        auto* column = KesraStudioPageLayout::column(body, 5);
        auto* head = new QHBoxLayout();
        head->setSpacing(5);
        symbol = new KesraSymbolLabel(QString(), QString(), KesraFontDescriptor::caption(), QColor());
        title = timelineLabel(KesraFontDescriptor::caption2(QFont::Bold), VexoGlassTokens::textMuted());
        head->addWidget(symbol, 0, Qt::AlignVCenter);
        head->addWidget(title, 1, Qt::AlignVCenter);
        column->addLayout(head);
        // The value's colour is set per model in `set`.
        value = timelineLabel(title2Digits(), QColor());
        detail = timelineLabel(KesraFontDescriptor::caption2(QFont::Normal, Design::monospacedDigits),
                               VexoGlassTokens::textSecondary());
        column->addWidget(value);
        column->addWidget(detail);
        // The card is parented to the grid passed in. A small explicit minimum width replaces the
        // content-based one, so the four stretch-1 tiles can narrow together.
        card = new VexoGlassCard(13, 12, body, parent);
        card->setMinimumWidth(10);
    }

    // Symbol and value share `model.color`, so a tile's icon and figure always have the same tint.
    // Title and detail keep their fixed colours.
    void set(const BlackboxTimelinePresenter::Tile& model) {
        symbol->setSymbolName(qt(model.symbol));
        symbol->setColor(model.color);
        title->setText(qt(model.title));
        value->setText(qt(model.value));
        value->setColor(model.color);
        detail->setText(qt(model.detail));
    }
};

/// One leaderboard row: name, minutes, CPU peak, temperature.
struct BlackboxTimelineView::CulpritRow {
    // The panel is created without a parent. `refresh` places it into `culpritRows_` when it adds
    // the row.
    KesraFilledPanel* panel;
    KesraTextLabel* name;
    KesraTextLabel* minutes;
    KesraTextLabel* peakCPU;
    KesraTextLabel* peakTemp;

    CulpritRow() {
        panel = new KesraFilledPanel(VexoGlassTokens::surface1(), 8);
        auto* row = new QHBoxLayout(panel);
        row->setContentsMargins(10, 6, 10, 6);
        row->setSpacing(10);
        name = timelineLabel(KesraFontDescriptor::callout(QFont::DemiBold), VexoGlassTokens::textPrimary());
        // Fixed widths of 56, 78 and 58 keep the number columns aligned across rows. The name
        // takes stretch 1 and absorbs the remaining width.
        minutes = boxed(KesraFontDescriptor::caption(QFont::Normal, Design::monospacedDigits), VexoGlassTokens::textSecondary(),
                        56, Qt::AlignTrailing);
        peakCPU = boxed(KesraFontDescriptor::caption(QFont::Bold, Design::monospacedDigits), QColor(), 78, Qt::AlignTrailing);
        peakTemp = boxed(KesraFontDescriptor::caption(QFont::Bold, Design::monospacedDigits), QColor(), 58, Qt::AlignTrailing);
        row->addWidget(name, 1);
        row->addWidget(minutes);
        row->addWidget(peakCPU);
        row->addWidget(peakTemp);
    }

    // Peak CPU uses the page accent. Peak temperature uses its own colour from the presenter.
    void set(const BlackboxTimelinePresenter::CulpritRow& model, const QColor& accent) {
        name->setText(qt(model.name));
        minutes->setText(qt(model.minutes));
        peakCPU->setText(qt(model.peakCPU));
        peakCPU->setColor(accent);
        peakTemp->setText(qt(model.peakTemp));
        peakTemp->setColor(model.tempColor);
    }
};

/// One minute of the log; absent columns are hidden so the later ones move up.
struct BlackboxTimelineView::MinuteRow {
    KesraFilledPanel* panel;
    KesraTextLabel* time;
    KesraTextLabel* cpu;
    KesraTextLabel* temp;
    KesraTextLabel* battery;
    KesraTextLabel* watts;
    KesraTextLabel* culprit;

    // Built like CulpritRow: the panel has no parent until `refresh` adds it to `minuteRows_`.
    MinuteRow() {
        panel = new KesraFilledPanel(VexoGlassTokens::surface1(), 7);
        auto* row = new QHBoxLayout(panel);
        row->setContentsMargins(9, 5, 9, 5);
        row->setSpacing(10);
        const auto digits = KesraFontDescriptor::caption(QFont::Normal, Design::monospacedDigits);
        time = boxed(digits, VexoGlassTokens::textMuted(), 48, Qt::AlignLeading);
        cpu = boxed(digits, VexoGlassTokens::textPrimary(), 126, Qt::AlignLeading);
        temp = boxed(KesraFontDescriptor::caption(QFont::Bold, Design::monospacedDigits), QColor(), 54, Qt::AlignTrailing);
        battery = boxed(digits, VexoGlassTokens::success(), 46, Qt::AlignTrailing);
        watts = boxed(digits, VexoGlassTokens::warning(), 38, Qt::AlignTrailing);
        culprit = timelineLabel(KesraFontDescriptor::caption2(), VexoGlassTokens::textSecondary());
        culprit->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        // The fixed-width boxes come first in order. The stretch then pushes the culprit label to
        // the trailing edge.
        for (QWidget* widget : {time, cpu, temp, battery, watts}) row->addWidget(widget);
        row->addStretch(1);
        row->addWidget(culprit, 0);
    }

    // Hidden labels still get text, or "" when absent, so a reused row never briefly shows an
    // earlier minute's value when it becomes visible again.
    void set(const BlackboxTimelinePresenter::MinuteRow& model) {
        time->setText(qt(model.time));
        cpu->setText(qt(model.cpu));
        temp->setText(qt(model.temp));
        temp->setColor(model.tempColor);
        battery->setVisible(model.battery.has_value());
        battery->setText(qt(model.battery.value_or("")));
        watts->setVisible(model.watts.has_value());
        watts->setText(qt(model.watts.value_or("")));
        culprit->setVisible(model.culprit.has_value());
        culprit->setText(qt(model.culprit.value_or("")));
    }
};

// Holds a reference to `viewModel`, so the view model must outlive this view. The scheduler's
// callback is `refresh`.
BlackboxTimelineView::BlackboxTimelineView(KesraStudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      scroll_(new QScrollArea(this)),
      refresher_(new KesraRefreshScheduler(this, [this] { refresh(); })) {
    // The whole page scrolls; `content` is attached to `scroll_` at the end of the constructor.
    KesraStudioPageLayout::fillWithScrollArea(this, scroll_);

    auto* content = new QWidget();
    auto* stack = KesraStudioPageLayout::paddedStack(content);

    // Header: title and subtitle, window choice, snapshot, export and clear.
    {
        auto* body = new QWidget();
        auto* row = new QHBoxLayout(body);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        auto* column = new QVBoxLayout();
        column->setSpacing(2);
        title_ = new KesraSymbolLabel(QStringLiteral("clock.arrow.circlepath"), QString(), headline(), QColor());
        subtitle_ = timelineLabel(KesraFontDescriptor::caption(), VexoGlassTokens::textSecondary());
        subtitle_->setMaximumLines(2);
        column->addWidget(title_, 0, Qt::AlignLeading);
        column->addWidget(subtitle_);
        row->addLayout(column, 1);
        QStringList choices;
        // The labels come from the same `windowChoices` array the handler below indexes, so 1
        // becomes "1h" and 24 becomes "24h".
        for (double hours : BlackboxTimelinePresenter::windowChoices) choices << QStringLiteral("%1h").arg(hours);
        picker_ = new KesraSegmentedPicker(choices, 205);
        // Maps the picker index back through `windowChoices`; `at()` throws on an index outside 0
        // to 4.
        picker_->onSelect = [this](int index) {
            viewModel_.setBlackboxWindowHours(BlackboxTimelinePresenter::windowChoices.at(static_cast<std::size_t>(index)));
        };
        snapshot_ = new KesraGlassButton();
        export_ = new KesraGlassButton();
        clear_ = new KesraGlassButton();
        // The buttons only forward to the view model. What they change reaches this page through
        // the view model's state, not through these handlers.
        QObject::connect(snapshot_, &QAbstractButton::clicked, this, [this] { viewModel_.flushBlackboxNow(); });
        QObject::connect(export_, &QAbstractButton::clicked, this, [this] { viewModel_.exportBlackboxJSON(); });
        QObject::connect(clear_, &QAbstractButton::clicked, this, [this] { viewModel_.clearBlackboxHistory(); });
        for (QWidget* widget : std::initializer_list<QWidget*>{picker_, snapshot_, export_, clear_})
            row->addWidget(widget, 0, Qt::AlignVCenter);
        stack->addWidget(KesraStudioPageLayout::glassCard(15, body, content));
    }

    // Four summary tiles in one row of equal columns.
    {
        auto* grid = new QWidget(content);
        auto* row = new QHBoxLayout(grid);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        // Exactly four tiles, matching the presenter's four-element array. `refresh` pairs them by
        // position.
        for (int i = 0; i < 4; ++i) {
            tiles_.push_back(new Tile(grid));
            row->addWidget(tiles_.back()->card, 1);
        }
        stack->addWidget(grid);
    }

    // Timeline chart with its legend, or the empty state below two records.
    {
        auto* body = new QWidget();
        auto* column = KesraStudioPageLayout::column(body, 10);
        auto* head = new QHBoxLayout();
        chartTitle_ = timelineLabel(KesraFontDescriptor::subheadline(QFont::Bold), VexoGlassTokens::textPrimary());
        head->addWidget(chartTitle_, 1);
        auto* legend = new QHBoxLayout();
        legend->setSpacing(12);
        // Three legend items, matching the presenter's three-element legend and its series order.
        for (int i = 0; i < 3; ++i) {
            auto* item = new QHBoxLayout();
            item->setSpacing(4);
            auto* dot = new VexoColorDot(7);
            auto* label =
                timelineLabel(KesraFontDescriptor::caption2(QFont::DemiBold), VexoGlassTokens::textSecondary());
            label->setTruncates(false);
            item->addWidget(dot, 0, Qt::AlignVCenter);
            item->addWidget(label, 0, Qt::AlignVCenter);
            legend->addLayout(item);
            legendDots_.push_back(dot);
            legendLabels_.push_back(label);
        }
        head->addLayout(legend);
        column->addLayout(head);

        // The empty state and the chart body are both built, and `refresh` shows exactly one of
        // them.
        chartEmpty_ = new QWidget();
        auto* empty = new QVBoxLayout(chartEmpty_);
        empty->setContentsMargins(0, 28, 0, 28);
        empty->setSpacing(6);
        empty->addWidget(new KesraSymbolLabel(QStringLiteral("waveform.path.ecg"), QString(), title2(),
                                              VexoGlassTokens::textMuted()),
                         0, Qt::AlignHCenter);
        chartEmptyText_ = timelineLabel(KesraFontDescriptor::caption(), VexoGlassTokens::textSecondary());
        chartEmptyText_->setMaximumLines(0);
        chartEmptyText_->setAlignment(Qt::AlignHCenter);
        empty->addWidget(chartEmptyText_);
        column->addWidget(chartEmpty_);

        chartBody_ = new QWidget();
        auto* chartColumn = KesraStudioPageLayout::column(chartBody_, 10);
        // The chart scale is fixed at `chartMaxValue` and is passed again on each `setSeries`.
        chart_ = new KesraMultiSeriesChartView({}, BlackboxTimelinePresenter::chartMaxValue);
        chart_->setFixedHeight(150);
        chartColumn->addWidget(chart_);
        auto* times = new QHBoxLayout();
        const auto digits = KesraFontDescriptor::caption2(QFont::Normal, Design::monospacedDigits);
        firstTime_ = timelineLabel(digits, VexoGlassTokens::textMuted());
        lastTime_ = timelineLabel(digits, VexoGlassTokens::textMuted());
        times->addWidget(firstTime_);
        times->addStretch(1);
        times->addWidget(lastTime_);
        chartColumn->addLayout(times);
        column->addWidget(chartBody_);
        stack->addWidget(KesraStudioPageLayout::glassCard(15, body, content));
    }

    // Culprit leaderboard.
    {
        auto* body = new QWidget();
        auto* column = KesraStudioPageLayout::column(body, 9);
        culpritTitle_ = new KesraSymbolLabel(QStringLiteral("list.number"), QString(), KesraFontDescriptor::subheadline(QFont::Bold),
                                             VexoGlassTokens::textPrimary());
        column->addWidget(culpritTitle_, 0, Qt::AlignLeading);
        // Starts empty. Rows are added by `refresh` when a page has more culprits than rows exist.
        culpritRows_ = new QVBoxLayout();
        culpritRows_->setSpacing(9);
        column->addLayout(culpritRows_);
        // Kept as a member so the whole card can be hidden when there are no culprits.
        culpritCard_ = KesraStudioPageLayout::glassCard(15, body, content);
        stack->addWidget(culpritCard_);
    }

    // Minute log.
    {
        auto* body = new QWidget();
        auto* column = KesraStudioPageLayout::column(body, 8);
        auto* head = new QHBoxLayout();
        logTitle_ = new KesraSymbolLabel(QStringLiteral("tablecells"), QString(), KesraFontDescriptor::subheadline(QFont::Bold),
                                         VexoGlassTokens::textPrimary());
        logCount_ = timelineLabel(KesraFontDescriptor::caption2(QFont::Normal, Design::monospacedDigits),
                                  VexoGlassTokens::textMuted());
        logCount_->setTruncates(false);
        head->addWidget(logTitle_, 0, Qt::AlignVCenter);
        head->addStretch(1);
        head->addWidget(logCount_, 0, Qt::AlignVCenter);
        column->addLayout(head);
        minuteRows_ = new QVBoxLayout();
        minuteRows_->setSpacing(8);
        column->addLayout(minuteRows_);
        noMinutes_ = timelineLabel(KesraFontDescriptor::caption(), VexoGlassTokens::textMuted());
        // Wraps the empty message in vertical padding so `refresh` can hide or show both as one
        // widget.
        noMinutesBox_ = new QWidget();
        auto* padded = new QVBoxLayout(noMinutesBox_);
        padded->setContentsMargins(0, 10, 0, 10);
        padded->addWidget(noMinutes_);
        column->addWidget(noMinutesBox_);
        stack->addWidget(KesraStudioPageLayout::glassCard(15, body, content));
    }

    stack->addStretch(1);
    KesraStudioPageLayout::setContent(scroll_, content);

    // Every state change only requests a refresh through the scheduler rather than calling
    // `refresh` directly.
    QObject::connect(&viewModel_, &KesraStudioViewModel::stateChanged, refresher_, &KesraRefreshScheduler::request);
    // An initial refresh fills the page before any state change arrives.
    refresh();
}

// Only the helper structs allocated with `new` are freed here. Their widgets sit in this view's
// widget tree and are handled by Qt.
BlackboxTimelineView::~BlackboxTimelineView() {
    for (auto* tile : tiles_) delete tile;
    for (auto* row : culprits_) delete row;
    for (auto* row : minutes_) delete row;
}

int BlackboxTimelineView::minuteRowCount() const {
    int count = 0;
    // `isVisibleTo(this)` counts rows that would be visible, even while the page itself is hidden.
    for (const auto* row : minutes_) count += row->panel->isVisibleTo(this) ? 1 : 0;
    return count;
}

void BlackboxTimelineView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only a show triggered by the application, not a spontaneous one from the window system, asks
    // the view model to reload blackbox data.
    if (!event->spontaneous()) viewModel_.refreshBlackboxViewData();
}

void BlackboxTimelineView::refresh() {
    const KesraStudioViewModel& model = viewModel_;
    const VexoLanguage language = model.language();
    // Sets the direction only when it differs, avoiding a relayout on every refresh.
    const Qt::LayoutDirection direction = language.isRTL() ? Qt::RightToLeft : Qt::LeftToRight;
    if (layoutDirection() != direction) setLayoutDirection(direction);

    const auto page = BlackboxTimelinePresenter::present(model.blackboxRecords(), model.blackboxReport(),
                                                         model.blackboxWindowHours(), model.config(), language);
    title_->setText(qt(page.title));
    title_->setColor(page.accent);
    subtitle_->setText(qt(page.subtitle));
    // A window of -1 (none of the choices) shows no selected segment.
    picker_->setSelectedIndex(page.windowIndex >= 0 ? std::optional<int>(page.windowIndex) : std::nullopt);
    setButton(snapshot_, QStringLiteral("record.circle"), qt(page.snapshotText));
    // Export and clear show only an icon; their text goes to the tooltip.
    setButton(export_, QStringLiteral("square.and.arrow.up"), QString());
    export_->setToolTip(qt(page.exportToolTip));
    setButton(clear_, QStringLiteral("trash"), QString());
    clear_->setToolTip(qt(page.clearToolTip));
    clear_->setVisible(page.showsClear);

    // `tiles_` holds the four tiles built in the constructor, matching `page.tiles`.
    for (std::size_t i = 0; i < tiles_.size(); ++i) tiles_[i]->set(page.tiles[i]);

    chartTitle_->setText(qt(page.chart.title));
    for (std::size_t i = 0; i < legendLabels_.size(); ++i) {
        legendLabels_[i]->setText(qt(page.chart.legend[i].label));
        // The cast holds because the constructor stores only `VexoColorDot` objects in
        // `legendDots_`.
        static_cast<VexoColorDot*>(legendDots_[i])->setColor(page.chart.legend[i].color);
    }
    chartEmpty_->setVisible(page.chart.isEmpty);
    chartBody_->setVisible(!page.chart.isEmpty);
    chartEmptyText_->setText(qt(page.chart.emptyText));
    // Series and times are set even when the chart is hidden. An empty page passes empty series,
    // which clears stale lines.
    chart_->setSeries(page.chart.series, BlackboxTimelinePresenter::chartMaxValue);
    firstTime_->setText(qt(page.chart.firstTime));
    lastTime_->setText(qt(page.chart.lastTime));

    culpritCard_->setVisible(!page.culprits.empty());
    culpritTitle_->setText(qt(page.culpritTitle));
    // A grow-only pool: after 5 culprits and then 2, five rows exist and rows 2 to 4 are hidden.
    while (culprits_.size() < page.culprits.size()) {
        culprits_.push_back(new CulpritRow());
        culpritRows_->addWidget(culprits_.back()->panel);
    }
    for (std::size_t i = 0; i < culprits_.size(); ++i) {
        const bool used = i < page.culprits.size();
        culprits_[i]->panel->setVisible(used);
        if (used) culprits_[i]->set(page.culprits[i], page.accent);
    }

    logTitle_->setText(qt(page.minuteLogTitle));
    logCount_->setText(qt(page.minuteCount));
    while (minutes_.size() < page.minutes.size()) {
        minutes_.push_back(new MinuteRow());
        minuteRows_->addWidget(minutes_.back()->panel);
    }
    // The same pool for minutes; at most `minuteLogRows` (24) rows are ever created.
    for (std::size_t i = 0; i < minutes_.size(); ++i) {
        const bool used = i < page.minutes.size();
        minutes_[i]->panel->setVisible(used);
        if (used) minutes_[i]->set(page.minutes[i]);
    }
    // The empty message shows only when the page has no minute rows.
    noMinutesBox_->setVisible(page.minutes.empty());
    noMinutes_->setText(qt(page.noMinutesText));
}

}  // namespace vexo
