/*
 * Builds a scrolling panel of stacked cards (an optional header, version details, release history
 * and a log section) and refills them from state_. The constructor fills empty environment members
 * with defaults, builds each card's column once, then runs rebuildAll to fill them all. reloadAll,
 * run when the host shows the panel, reads the release records and log entries. Filter changes,
 * Refresh and Clear only fetch entries again and rebuild the log rows. Each fill empties its
 * column and creates new widgets, deleting old ones later so a clicked button can trigger its own
 * replacement.
 */
#include "VexoKit/UI/Panels/VexoVersionAndLogsView.hpp"

#include <array>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

#include "VexoKit/Cloud/VexoFeedbackKind.hpp"
#include "VexoKit/Design/VexoBrandMark.hpp"
#include "VexoKit/Design/VexoGlassButtonStyle.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoGroundBackground.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"
#include "VexoKit/Design/VexoVersionBadge.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/System/VexoAppIdentity.hpp"
#include "VexoKit/System/VexoReleaseLogReader.hpp"
#include "VexoKit/UI/Panels/VexoFeedbackButton.hpp"
#include "VexoKit/UI/Panels/VexoGlassSymbolButton.hpp"
#include "VexoKit/UI/Panels/VexoPanelText.hpp"
#include "VexoKit/UI/Panels/VexoPlainSymbolButton.hpp"
#include "VexoKit/UI/Panels/VexoRoundedPanel.hpp"
#include "VexoKit/UI/Panels/VexoSegmentedPicker.hpp"
#include "VexoKit/UI/Panels/VexoSymbolLabel.hpp"
#include "VexoKit/UI/Panels/VexoVersionLogsPresenter.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/VexoQtText.hpp"
#include "VexoKit/UI/VexoTextStyle.hpp"

namespace vexo {

namespace {

using Wrap = VexoPanelText::Wrap;

// The layout is installed on owner, with the same margin on all four sides.
QVBoxLayout* column(QWidget* owner, int spacing, int margin = 0) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    return layout;
}

// Like column but horizontal and always without margins.
QHBoxLayout* row(QWidget* owner, int spacing) {
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

/// Removes and deletes what a layout holds (later, so a button may empty its own row).
void clear(QLayout* layout) {
    // takeAt(0) returns null once the layout is empty, which ends the loop. Widgets are hidden at
    // once so they vanish before deleteLater frees them, and nested layouts are emptied before
    // their item is deleted.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        if (QLayout* inner = item->layout()) clear(inner);
        delete item;
    }
}

/// A card whose column the panel fills and refills.
QVBoxLayout* addCard(QVBoxLayout* into, int spacing) {
    // The card is added to into and only the inner column is returned, so callers fill the card
    // without keeping a pointer to it.
    auto* inner = new QWidget;
    auto* layout = column(inner, spacing);
    into->addWidget(new VexoGlassCard(16, 14, inner));
    return layout;
}

// A fixed-size pill showing the title with a colon in muted caption2, then the value in bold
// monospaced type at the caption2 size, e.g. "Build:" followed by "#42".
QWidget* infoChip(const QString& title, const QString& value) {
    auto* chip = new VexoRoundedPanel(VexoGlassTokens::surface2(), 6);
    auto* layout = row(chip, 4);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(VexoPanelText::label(title + QStringLiteral(":"), VexoTextStyles::font(VexoTextStyle::caption2), VexoGlassTokens::textMuted()));
    layout->addWidget(
        VexoPanelText::label(value, VexoFonts::monospaced(VexoTextStyles::points(VexoTextStyle::caption2), QFont::Bold), VexoGlassTokens::textPrimary()));
    // A fixed size keeps each chip at its hint, so the row's stretch takes the spare width.
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return chip;
}

/// One log line: time (66 points), level (42) and category (82) columns, then the message over
/// the rest, 8 points apart, top-aligned, padded 6 × 3 on a `surface1` plate at 0.65. It places
/// its labels itself and remembers its height for a width: a long log lays out once, not once
/// per row and layout level.
class LogRow : public VexoRoundedPanel {
public:
    static constexpr int kSpacing = 8;
    static constexpr int kHorizontalPadding = 6;
    static constexpr int kVerticalPadding = 3;
    // These are the time, level and category column widths, 190 in all. The fourth, message,
    // column takes whatever remains.
    static constexpr std::array<int, 3> kColumns{66, 42, 82};

    // The four labels are reparented into the row, which then owns them. They are placed by
    // resizeEvent rather than by a layout, and the height-for-width policy makes parent layouts
    // ask heightForWidth.
    explicit LogRow(std::array<QLabel*, 4> labels)
        : VexoRoundedPanel(VexoPanelText::withOpacity(VexoGlassTokens::surface1(), 0.65), 6), labels_(labels) {
        for (QLabel* label : labels_) label->setParent(this);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        // The same width returns the stored height. Nothing in this file changes the labels after
        // the row is built.
        if (width == cachedWidth_) return cachedHeight_;
        int height = 0;
        for (std::size_t i = 0; i < labels_.size(); ++i) {
            const int column = columnWidth(i, width);
            const QLabel* label = labels_[i];
            // Word-wrapped labels are measured at their column width and the others by their hint
            // height. The tallest label sets the row, and 3 points of padding go above and below.
            height = std::max(height, label->wordWrap() ? label->heightForWidth(column) : label->sizeHint().height());
        }
        cachedWidth_ = width;
        cachedHeight_ = height + 2 * kVerticalPadding;
        return cachedHeight_;
    }
    // The hint uses a nominal width of 600, which gives a message column of 374. The real height
    // comes from heightForWidth at the width the layout assigns.
    QSize sizeHint() const override { return {600, heightForWidth(600)}; }
    // The minimum width is 190 for the columns, plus 24 for spacing, plus 60, which makes 274. At
    // that width the message column gets 274 − 226 = 48, and no minimum height is set.
    QSize minimumSizeHint() const override { return {kColumns[0] + kColumns[1] + kColumns[2] + 3 * kSpacing + 60, 0}; }

protected:
    // Walks the columns from the leading edge and mirrors each left edge when the direction is
    // right to left. At width 600 the time label sits at x 6 left to right, or at 600 − 6 − 66 =
    // 528 right to left. The level label sits at 80, or at 478.
    void resizeEvent(QResizeEvent*) override {
        const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
        int x = kHorizontalPadding;
        for (std::size_t i = 0; i < labels_.size(); ++i) {
            const int column = columnWidth(i, width());
            const int height = labels_[i]->wordWrap() ? labels_[i]->heightForWidth(column) : labels_[i]->sizeHint().height();
            const int left = rightToLeft ? width() - x - column : x;
            labels_[i]->setGeometry(left, kVerticalPadding, column, height);
            x += column + kSpacing;
        }
    }

private:
    // Indexes 0 to 2 return fixed widths. Index 3 gets the width minus 226 (190 for the columns,
    // 24 for spacing and 12 for padding), and never less than 1, so a narrow row gives no zero or
    // negative width.
    static int columnWidth(std::size_t index, int width) {
        if (index < kColumns.size()) return kColumns[index];
        const int fixed = kColumns[0] + kColumns[1] + kColumns[2] + 3 * kSpacing + 2 * kHorizontalPadding;
        return std::max(1, width - fixed);
    }

    std::array<QLabel*, 4> labels_;
    // -1 matches no real width, so the first heightForWidth call always measures. Both fields are
    // mutable because heightForWidth is const.
    mutable int cachedWidth_ = -1;
    mutable int cachedHeight_ = 0;
};

}  // namespace

// Neither releases nor log entries are read here: rebuildAll fills the cards from state_ as it
// stands. reloadAll reads both when the panel is shown.
VexoVersionAndLogsView::VexoVersionAndLogsView(std::string appName, VexoAppVersion version,
                                               std::shared_ptr<VexoAppLogger> logger, VexoProductPalette palette,
                                               VexoLanguage language, std::vector<VexoReleaseLogRecord> fallbackReleases,
                                               std::function<void()> onClose, Environment environment, QWidget* parent)
    : QWidget(parent),
      appName_(std::move(appName)),
      version_(std::move(version)),
      logger_(std::move(logger)),
      palette_(palette),
      language_(language),
      fallbackReleases_(std::move(fallbackReleases)),
      onClose_(std::move(onClose)),
      environment_(std::move(environment)) {
    // A null logger is replaced by the shared logger for appName_.
    if (!logger_) logger_ = VexoAppLogger::shared(appName_);
    if (!environment_.clipboard) environment_.clipboard = VexoClipboard::system();
    // The main bundle goes into a shared_ptr with a deleter that does nothing, so releasing the
    // pointer never deletes an object the panel does not own.
    if (!environment_.bundle) environment_.bundle = std::shared_ptr<const VexoBundle>(&VexoBundle::main(), [](const VexoBundle*) {});

    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    // With a resizable widget and no horizontal scrolling, the content follows the viewport's
    // width, so long labels wrap instead of scrolling sideways.
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A see-through viewport lets the ground drawn by paintEvent show behind the cards.
    scroll_->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    auto* stack = column(content, 16, 18);
    auto* headerBox = new QWidget;
    header_ = column(headerBox, 0);
    // The header box is shown only with a close action, the same condition under which fillHeader
    // adds anything.
    headerBox->setVisible(static_cast<bool>(onClose_));
    stack->addWidget(headerBox);
    versionCard_ = addCard(stack, 10);
    releaseCard_ = addCard(stack, 12);
    // The third card's column first holds only the rows container. fillLogsHeader later inserts
    // its header row above it at index 0.
    logsHeader_ = addCard(stack, 12);
    auto* rows = new QWidget;
    logRows_ = column(rows, 4);
    logsHeader_->addWidget(rows);
    // The stretch keeps the cards packed at the top when the content is shorter than the viewport.
    stack->addStretch(1);
    scroll_->setWidget(content);
    // The scroll area fills what it holds; the panel shows the ground behind it.
    content->setAutoFillBackground(false);
    column(this, 0)->addWidget(scroll_);

    if (onClose_) {
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        // With this context, Escape fires only while focus is inside this panel or its children.
        escape->setContext(Qt::WidgetWithChildrenShortcut);
        connect(escape, &QShortcut::activated, this, [this] { onClose_(); });
    }
    rebuildAll();
}

// Returns the English or Turkish string, as vexoText picks it for language_.
QString VexoVersionAndLogsView::text(std::string_view en, std::string_view tr) const {
    return QString::fromStdString(vexoText(en, tr, language_));
}

void VexoVersionAndLogsView::setLanguage(VexoLanguage language) {
    // An unchanged language returns early. A new one redraws every card from state_ without
    // reading the log again.
    if (language_ == language) return;
    language_ = language;
    rebuildAll();
}

void VexoVersionAndLogsView::setPalette(VexoProductPalette palette) {
    if (palette_ == palette) return;
    palette_ = palette;
    // update() repaints the ground, which paintEvent draws from palette_.
    rebuildAll();
    update();
}

void VexoVersionAndLogsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Shown by the host (not a window coming back from the task bar): read afresh.
    if (!event->spontaneous()) reloadAll();
}

void VexoVersionAndLogsView::paintEvent(QPaintEvent*) {
    // Without a close action the host paints the ground, so nothing is drawn here.
    if (!onClose_) return;
    QPainter painter(this);
    VexoGroundBackground::paint(painter, rect(), palette_, layoutDirection());
}

void VexoVersionAndLogsView::reloadAll() {
    auto releases = VexoReleaseLogReader::loadBundled(appName_, *environment_.bundle);
    // An empty bundled list falls back to the records passed at construction.
    state_.releases = releases.empty() ? fallbackReleases_ : std::move(releases);
    // Entries are capped by the presenter's shownEntries count and filtered by the selected
    // minimum level.
    state_.entries = logger_->recentEntries(VexoVersionLogsPresenter::shownEntries, state_.selectedMinLevel);
    // Only the release card and the log rows are rebuilt. The header, version card and log header
    // keep their widgets.
    fillReleaseCard();
    fillLogRows();
    VexoPanelText::alignLabelsToLeadingEdge(*this, layoutDirection());
}

void VexoVersionAndLogsView::selectMinimumLevel(VexoLogLevel level) {
    state_.selectedMinLevel = level;
    // The picker index is the level's integer value, the reverse of the cast in the picker's
    // selectionChanged handler. filter_ is null only before the first fillLogsHeader.
    if (filter_ != nullptr) filter_->setSelectedIndex(static_cast<int>(level));
    refreshEntries();
}

void VexoVersionAndLogsView::refreshEntries() {
    // Reads entries only. The release history stays as last loaded.
    state_.entries = logger_->recentEntries(VexoVersionLogsPresenter::shownEntries, state_.selectedMinLevel);
    fillLogRows();
    VexoPanelText::alignLabelsToLeadingEdge(*this, layoutDirection());
}

void VexoVersionAndLogsView::copyLogs() {
    // The export uses the presenter's copiedEntries count and the same minimum level as the rows
    // shown.
    environment_.clipboard->setPlainText(
        qt(logger_->exportPlainText(VexoVersionLogsPresenter::copiedEntries, state_.selectedMinLevel)));
    // Nothing in this file resets copiedToast, so a later fillLogsHeader builds the Copy button
    // already titled as copied.
    state_.copiedToast = true;
    // The existing button is retitled rather than the header row being rebuilt.
    if (copyButton_ != nullptr) copyButton_->setTitle(qt(VexoVersionLogsPresenter::copyTitle(true, language_)));
}

void VexoVersionAndLogsView::revealLogFolder() { logger_->revealInFinder(); }

void VexoVersionAndLogsView::clearLogs() {
    logger_->clear();
    // Reading again after clearing shows the empty-state label if the logger now returns no
    // entries.
    refreshEntries();
}

void VexoVersionAndLogsView::rebuildAll() {
    // The direction is set first so that every fill, the alignment pass and LogRow's resizeEvent
    // see the new direction.
    setLayoutDirection(language_.isRTL() ? Qt::RightToLeft : Qt::LeftToRight);
    fillHeader();
    fillVersionCard();
    fillReleaseCard();
    fillLogsHeader();
    fillLogRows();
    VexoPanelText::alignLabelsToLeadingEdge(*this, layoutDirection());
}

void VexoVersionAndLogsView::fillHeader() {
    // The header is emptied even without a close action, so it stays empty in that case.
    clear(header_);
    if (!onClose_) return;
    auto* box = new QWidget;
    auto* layout = row(box, 10);
    const auto identity = resolveAppIdentity(appName_);
    // Uses the resolved identity's mark when appName_ resolves to one, and the current
    // application's mark otherwise.
    auto* mark = new VexoBrandMark(24, identity ? VexoBrandMarkStyle::app(*identity) : VexoBrandMarkStyle::currentApp());
    mark->setObjectName("brandMark");
    layout->addWidget(mark);
    auto* title = VexoPanelText::label(qt(VexoVersionLogsPresenter::headerTitle(appName_, language_)),
                                       VexoFonts::system(16, QFont::Bold), QColor(Qt::white));
    title->setObjectName("headerTitle");
    // Stretch factor 1 lets the title take the spare width and pushes the close button to the
    // trailing end.
    layout->addWidget(title, 1);
    auto* close = new VexoPlainSymbolButton("xmark.circle.fill", 19, VexoGlassTokens::textSecondary());
    close->setObjectName("closeButton");
    close->setAccessibleName(text("Close", "Kapat"));
    // Does the same as Escape: calls onClose_.
    connect(close, &QAbstractButton::clicked, this, [this] { onClose_(); });
    layout->addWidget(close);
    header_->addWidget(box);
}

void VexoVersionAndLogsView::fillVersionCard() {
    clear(versionCard_);
    // The accent comes from the current palette, so a palette change recolours the card's title
    // through rebuildAll.
    const QColor accent = VexoProductPaletteColors::accentColor(palette_);
    auto* top = new QWidget;
    auto* topLayout = row(top, 10);
    topLayout->addWidget(new VexoSymbolLabel("tag.fill", text("Version & Release Info", "Sürüm Bilgileri"),
                                             VexoTextStyles::font(VexoTextStyle::headline, QFont::Bold), accent),
                         1, Qt::AlignVCenter);
    topLayout->addWidget(new VexoVersionBadge(qt(version_.shortVersion), qt(version_.buildNumber), true));
    versionCard_->addWidget(top);
    versionCard_->addWidget(VexoPanelText::label(
        text("Application version details, full release changelog from initial release to latest, and runtime logs.",
             "Uygulama sürüm bilgileri, ilk sürümden son sürüme kadar tüm değişiklik geçmişi ve çalışma logları."),
        VexoTextStyles::font(VexoTextStyle::caption), VexoGlassTokens::textSecondary(), Wrap::words));

    auto* chips = new QWidget;
    auto* chipsLayout = row(chips, 12);
    // e.g. short version "1.4" shows as "v1.4" and build "42" as "#42". The word Build is not
    // translated.
    chipsLayout->addWidget(infoChip(text("Version", "Sürüm"), QStringLiteral("v") + qt(version_.shortVersion)));
    chipsLayout->addWidget(infoChip(QStringLiteral("Build"), QStringLiteral("#") + qt(version_.buildNumber)));
    chipsLayout->addStretch(1);
    // environment_.openURL is passed on as given, whether it is empty or not.
    auto* feedback = new VexoFeedbackButton(appName_, version_, VexoFeedbackKind::feature, language_,
                                            VexoFeedbackButtonStyle::labeledPill, std::nullopt, environment_.openURL);
    feedback->setObjectName("feedbackButton");
    chipsLayout->addWidget(feedback);
    // Only the last part of the current log file's path is shown, e.g. a path ending in app.log
    // shows "app.log".
    auto* file =
        VexoPanelText::label(qt(logger_->currentLogFileURL().filename().string()),
                             VexoFonts::monospaced(VexoTextStyles::points(VexoTextStyle::caption2), QFont::Normal),
                             VexoGlassTokens::textMuted());
    file->setObjectName("logFileName");
    chipsLayout->addWidget(file);
    versionCard_->addWidget(chips);
}

void VexoVersionAndLogsView::fillReleaseCard() {
    clear(releaseCard_);
    // The heading is always added. An empty release list then gets an explanatory label and an
    // early return.
    releaseCard_->addWidget(new VexoSymbolLabel("clock.arrow.circlepath",
                                                text("Release History (CHANGELOG)", "Sürüm Geçmişi (Değişiklik Logu)"),
                                                VexoTextStyles::font(VexoTextStyle::headline, QFont::Bold), VexoGlassTokens::textPrimary()));
    if (state_.releases.empty()) {
        auto* empty = VexoPanelText::label(text("No release log records found for this build.",
                                                "Bu derleme için sürüm geçmişi kaydı bulunamadı."),
                                           VexoTextStyles::font(VexoTextStyle::caption), VexoGlassTokens::textSecondary(), Wrap::words);
        empty->setObjectName("noReleases");
        releaseCard_->addWidget(empty);
        return;
    }
    // One row per record, in the order state_.releases holds them.
    for (const auto& record : state_.releases) releaseCard_->addWidget(makeReleaseRow(record));
}

QWidget* VexoVersionAndLogsView::makeReleaseRow(const VexoReleaseLogRecord& record) {
    auto* panel = new VexoRoundedPanel(VexoGlassTokens::surface1(), 10);
    panel->setObjectName("releaseRow");
    auto* layout = column(panel, 5, 10);
    auto* top = new QWidget;
    auto* topLayout = row(top, 8);
    // The version shows with a v prefix in the accent colour, followed by the build text. A
    // stretch then pushes the date to the trailing end.
    topLayout->addWidget(
        VexoPanelText::label(qt("v" + record.toVersion),
                             VexoFonts::monospaced(VexoTextStyles::points(VexoTextStyle::subheadline), QFont::Bold),
                             VexoProductPaletteColors::accentColor(palette_)));
    auto* build =
        VexoPanelText::label(qt(VexoVersionLogsPresenter::releaseBuildText(record)),
                             VexoFonts::monospaced(VexoTextStyles::points(VexoTextStyle::caption2), QFont::Normal),
                             VexoGlassTokens::textSecondary());
    build->setObjectName("releaseBuild");
    topLayout->addWidget(build);
    topLayout->addStretch(1);
    topLayout->addWidget(VexoPanelText::label(
        qt(record.shortDate()), VexoFonts::monospaced(VexoTextStyles::points(VexoTextStyle::caption2), QFont::Normal),
        VexoGlassTokens::textMuted()));
    layout->addWidget(top);
    // The summary line is added only when the record has non-empty text for language_.
    if (const std::string summary = record.localizedSummary(language_); !summary.empty()) {
        auto* label = VexoPanelText::label(qt(summary), VexoTextStyles::font(VexoTextStyle::caption, QFont::Medium),
                                           VexoGlassTokens::textPrimary(), Wrap::words);
        label->setObjectName("releaseSummary");
        layout->addWidget(label);
    }
    for (const auto& detail : record.localizedDetails(language_)) {
        // Each detail becomes its own wrapped line with a bullet in front.
        auto* label = VexoPanelText::label(qt("• " + detail), VexoTextStyles::font(VexoTextStyle::caption2),
                                           VexoGlassTokens::textSecondary(), Wrap::words);
        label->setObjectName("releaseDetail");
        layout->addWidget(label);
    }
    return panel;
}

void VexoVersionAndLogsView::fillLogsHeader() {
    // The card's first row; the rows' container stays below it.
    if (QLayoutItem* first = logsHeader_->itemAt(0); first != nullptr && first->widget() != logRows_->parentWidget()) {
        QLayoutItem* item = logsHeader_->takeAt(0);
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    auto* top = new QWidget;
    auto* layout = row(top, 8);
    layout->addWidget(new VexoSymbolLabel("doc.text.magnifyingglass", text("Rotating Runtime Logs", "Uygulama Çalışma Logları"),
                                          VexoTextStyles::font(VexoTextStyle::headline, QFont::Bold), VexoGlassTokens::textPrimary(), true),
                      1, Qt::AlignVCenter);
    QStringList titles;
    for (const auto& option : VexoVersionLogsPresenter::filterOptions(language_)) titles << qt(option.second);
    // The old picker is deleted later along with the old row, and filter_ now points at the new
    // one. It starts at the minimum level's integer value.
    filter_ = new VexoSegmentedPicker(titles, static_cast<int>(state_.selectedMinLevel));
    filter_->setObjectName("levelFilter");
    filter_->setFixedWidth(kFilterWidth);
    connect(filter_, &VexoSegmentedPicker::selectionChanged, this,
            [this](int index) { selectMinimumLevel(static_cast<VexoLogLevel>(index)); });
    layout->addWidget(filter_);
    auto* refresh = new VexoGlassSymbolButton("arrow.clockwise", QString(), VexoGlassButtonStyle(false).font());
    refresh->setObjectName("refreshButton");
    refresh->setToolTip(text("Refresh logs", "Logları yenile"));
    // The refresh button has no title, so its tooltip also serves as its accessible name.
    refresh->setAccessibleName(refresh->toolTip());
    connect(refresh, &QAbstractButton::clicked, this, [this] { refreshEntries(); });
    layout->addWidget(refresh);
    // The title follows copiedToast, so a rebuild after a copy keeps the copied wording.
    copyButton_ =
        new VexoGlassSymbolButton("doc.on.doc", qt(VexoVersionLogsPresenter::copyTitle(state_.copiedToast, language_)),
                                  VexoTextStyles::font(VexoTextStyle::caption));
    copyButton_->setObjectName("copyButton");
    connect(copyButton_, &QAbstractButton::clicked, this, [this] { copyLogs(); });
    layout->addWidget(copyButton_);
    auto* folder = new VexoGlassSymbolButton("folder", text("Folder", "Klasör"), VexoTextStyles::font(VexoTextStyle::caption));
    folder->setObjectName("folderButton");
    connect(folder, &QAbstractButton::clicked, this, [this] { revealLogFolder(); });
    layout->addWidget(folder);
    auto* clearButton = new VexoGlassSymbolButton("trash", text("Clear", "Temizle"), VexoTextStyles::font(VexoTextStyle::caption));
    clearButton->setObjectName("clearButton");
    connect(clearButton, &QAbstractButton::clicked, this, [this] { clearLogs(); });
    layout->addWidget(clearButton);
    // Inserting at index 0 keeps the header row above the rows container.
    logsHeader_->insertWidget(0, top);
}

void VexoVersionAndLogsView::fillLogRows() {
    // The rows are built apart and put in place at once: added one by one to the shown card,
    // every row would lay out all the rows before it again.
    auto* rows = new QWidget;
    auto* layout = column(rows, 4);
    // An empty entry list gets a single explanatory label with 8 points of padding above and
    // below. The loop below then adds nothing.
    if (state_.entries.empty()) {
        auto* empty = VexoPanelText::label(text("No runtime log entries match the filter yet.",
                                                "Filtreye uyan çalışma logu henüz yok."),
                                           VexoTextStyles::font(VexoTextStyle::caption), VexoGlassTokens::textSecondary(), Wrap::words);
        empty->setObjectName("noEntries");
        empty->setContentsMargins(0, 8, 0, 8);
        layout->addWidget(empty);
    }
    for (const auto& entry : state_.entries) layout->addWidget(makeLogRow(entry));
    // Alignment is applied to the new container before it is inserted, and the old rows are
    // removed only once the new ones are built.
    VexoPanelText::alignLabelsToLeadingEdge(*rows, layoutDirection());
    clear(logRows_);
    logRows_->addWidget(rows);
}

QWidget* VexoVersionAndLogsView::makeLogRow(const VexoLogEntry& entry) {
    auto* time = VexoPanelText::label(qt(VexoVersionLogsPresenter::timeText(entry.timestamp)),
                                      VexoFonts::monospaced(10), VexoGlassTokens::textMuted());
    time->setObjectName("logTime");
    // The level text and its colour both come from the entry's level.
    auto* level = VexoPanelText::label(qt(label(entry.level)), VexoFonts::monospaced(9.5, QFont::Bold),
                                       VexoVersionLogsPresenter::levelColor(entry.level));
    level->setObjectName("logLevel");
    // The category is wrapped in brackets, e.g. "net" shows as "[net]", in the accent colour at
    // 0.9 opacity.
    auto* category = VexoPanelText::label(
        qt("[" + entry.category + "]"), VexoFonts::monospaced(10),
        VexoPanelText::withOpacity(VexoProductPaletteColors::accentColor(palette_), 0.9), Wrap::words);
    category->setObjectName("logCategory");
    auto* message =
        VexoPanelText::label(qt(entry.message), VexoFonts::system(11), VexoGlassTokens::textPrimary(), Wrap::words);
    message->setObjectName("logMessage");
    // The message can be selected with the mouse, so part of a line can be copied.
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The order must match LogRow's columns: time, level, category, then message. Only the
    // category and message wrap, so only they can make a row taller.
    auto* row = new LogRow({time, level, category, message});
    row->setObjectName("logRow");
    return row;
}

}  // namespace vexo
