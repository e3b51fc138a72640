/*
 * Draws the top-consumers card: a header in wide and narrow variants chosen by KesraViewThatFits,
 * an empty-state line, and a fixed pool of OverviewConsumerRow widgets filled from the presenter's
 * Model. setModel updates both header variants, fills the first rows from model.rows and hides the
 * rest. Each row holds a reference to its card and reads the card's callbacks (onToggleSuspend,
 * onForceKill, onContextMenu, iconFor) only when an event or setRow needs them, so they can be set
 * after the rows are built. Card and rows skip all work when the new model equals the cached one.
 */
#include "VexoKesraApp/Studio/Overview/OverviewTopConsumersCardView.hpp"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKesraApp/Views/KesraSegmentedPicker.hpp"
#include "VexoKesraApp/Views/KesraSymbolButton.hpp"
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKesraApp/Views/KesraViewThatFits.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoQtText.hpp"
#include "VexoKit/UI/VexoSymbolIcons.hpp"

namespace vexo {

namespace {

// Icon side in pixels, used both for the widget size and for the fallback symbol pixmap.
constexpr int kIconSide = 20;

/// The process icon, scaled to fill 20 × 20.
class ProcessIcon : public QWidget {
public:
    explicit ProcessIcon(QWidget* parent) : QWidget(parent) { setFixedSize(kIconSide, kIconSide); }
    void setPixmap(const QPixmap& pixmap) {
        // Qt gives a pixmap and its copies the same cacheKey, so setting the same image again
        // skips the repaint.
        if (pixmap.cacheKey() == pixmap_.cacheKey()) return;
        pixmap_ = pixmap;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Drawing into rect() stretches the pixmap to 20 × 20 without keeping its aspect ratio.
        painter.drawPixmap(rect(), pixmap_);
    }

private:
    QPixmap pixmap_;
};

/// The frozen badge: bold 8.5-point text on a warning capsule at 0.28.
class FrozenBadge : public QWidget {
public:
    explicit FrozenBadge(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = VexoGlassTokens::warning();
        fill.setAlphaF(0.28f);
        // The radius comes from the badge's own rect, so the ends stay round at whatever size its
        // text gives it.
        VexoGlassShape::fill(painter, rect(), VexoGlassShape::capsuleRadius(rect()), fill);
    }
};

}  // namespace

// Builds one row: icon, a name block of name, frozen badge and detail, one trailing-aligned label
// per slot of columns_, freeze and kill buttons and a hidden spacer; all content comes later
// through setRow.
OverviewConsumerRow::OverviewConsumerRow(OverviewTopConsumersCardView& card, QWidget* parent)
    : QWidget(parent),
      card_(card),
      icon_(new ProcessIcon(this)),
      name_(new KesraTextLabel({}, {12.5, QFont::DemiBold}, VexoGlassTokens::textPrimary(), this)),
      badge_(new FrozenBadge(this)),
      badgeText_(new KesraTextLabel({}, {8.5, QFont::Bold}, VexoGlassTokens::warning(), badge_)),
      detail_(new KesraTextLabel({}, {9.5, QFont::Normal, KesraFontDescriptor::Design::monospaced}, VexoGlassTokens::textMuted(),
                                 this)),
      freeze_(new KesraSymbolButton({}, this)),
      kill_(new KesraSymbolButton({}, this)),
      spacer_(new QWidget(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(10);
    row->addWidget(icon_, 0, Qt::AlignVCenter);

    auto* nameBlock = new QVBoxLayout();
    nameBlock->setSpacing(1);
    auto* nameLine = new QHBoxLayout();
    nameLine->setSpacing(6);
    nameLine->addWidget(name_, 0, Qt::AlignVCenter);
    auto* badgeLayout = new QHBoxLayout(badge_);
    badgeLayout->setContentsMargins(5, 1, 5, 1);  // 1.5 points, to whole pixels
    badgeText_->setTruncates(false);
    badgeLayout->addWidget(badgeText_);
    badge_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The badge stays hidden until setRow sees a frozen row, and frozenBadge relies on that hidden
    // state.
    badge_->hide();
    nameLine->addWidget(badge_, 0, Qt::AlignVCenter);
    nameLine->addStretch(1);
    nameBlock->addLayout(nameLine);
    nameBlock->addWidget(detail_);
    row->addLayout(nameBlock, 1);

    for (auto& column : columns_) {
        column = new KesraTextLabel(this);
        column->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        row->addWidget(column, 0, Qt::AlignVCenter);
    }
    row->addWidget(freeze_, 0, Qt::AlignVCenter);
    row->addWidget(kill_, 0, Qt::AlignVCenter);
    // The spacer keeps a fixed gap of protectedSpacerWidth where the buttons would be on protected
    // rows.
    spacer_->setFixedSize(OverviewTopConsumersPresenter::protectedSpacerWidth, 1);
    row->addWidget(spacer_, 0, Qt::AlignVCenter);
    spacer_->hide();

    // Handlers read row_ at click time, so they act on the entry last set; before the first setRow
    // a click sends nothing.
    connect(freeze_, &QAbstractButton::clicked, this, [this] {
        if (row_ && card_.onToggleSuspend) card_.onToggleSuspend(row_->entry);
    });
    connect(kill_, &QAbstractButton::clicked, this, [this] {
        if (row_ && card_.onForceKill) card_.onForceKill(row_->entry);
    });
}

// Returns the badge's label only while the badge is shown, otherwise null.
KesraTextLabel* OverviewConsumerRow::frozenBadge() const { return badge_->isHidden() ? nullptr : badgeText_; }

void OverviewConsumerRow::setRow(const OverviewTopConsumersPresenter::Row& row) {
    if (row_ && *row_ == row) return;
    // The icon is fetched again only for a first row or a changed path or pid, so a steady process
    // keeps its pixmap while its numbers change; without iconFor a terminal symbol at the device
    // pixel ratio stands in.
    if (!row_ || row_->entry.executablePath != row.entry.executablePath || row_->entry.pid != row.entry.pid) {
        static_cast<ProcessIcon*>(icon_)->setPixmap(
            card_.iconFor ? card_.iconFor(row.entry)
                          : VexoSymbolIcons::pixmap(QStringLiteral("terminal.fill"), kIconSide, VexoGlassTokens::textSecondary(),
                                                    devicePixelRatioF()));
    }
    name_->setText(qt(row.name));
    badgeText_->setText(qt(row.frozenBadge));
    badge_->setVisible(row.frozen);
    detail_->setText(qt(row.detail));
    // The loop runs over columns_.size(), so row.columns must hold at least that many entries.
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const auto& column = row.columns[i];
        columns_[i]->setText(qt(column.text));
        columns_[i]->setFontDescriptor(column.font);
        columns_[i]->setColor(column.color);
        // A fixed width per column, taken from the presenter, keeps the columns aligned across
        // rows.
        columns_[i]->setFixedWidth(column.width);
    }
    // An absent button model leaves the button's previous look in place.
    if (row.freezeButton) freeze_->setModel(*row.freezeButton);
    if (row.killButton) kill_->setModel(*row.killButton);
    freeze_->setVisible(!row.isProtected);
    kill_->setVisible(!row.isProtected);
    spacer_->setVisible(row.isProtected);
    row_ = row;
}

void OverviewConsumerRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    VexoGlassShape::fill(painter, rect(), 8, VexoGlassTokens::surface1());
}

void OverviewConsumerRow::contextMenuEvent(QContextMenuEvent* event) {
    // Reports the row's entry and the global cursor position to onContextMenu, and accepts the
    // event so it does not travel on to the card.
    if (row_ && card_.onContextMenu) card_.onContextMenu(row_->entry, event->globalPos());
    event->accept();
}

KesraSegmentedPicker* OverviewTopConsumersCardView::makePicker(QWidget* parent) {
    // The picker starts with no labels; setModel gives it the model's segments each time it
    // changes.
    auto* picker = new KesraSegmentedPicker({}, 270, parent);
    picker->onSelect = [this](int index) {
        if (onSortMode) onSortMode(index);
    };
    return picker;
}

QWidget* OverviewTopConsumersCardView::makeTitle(Title& parts, QWidget* parent) {
    auto* block = new QWidget(parent);
    auto* column = KesraStudioPageLayout::column(block, 2);
    parts.label = new KesraSymbolLabel(QStringLiteral("list.bullet.rectangle.portrait"), {},
                                       KesraFontDescriptor::subheadline(QFont::Bold), VexoGlassTokens::textPrimary(), block);
    parts.help = new KesraTextLabel({}, KesraFontDescriptor::caption2(), VexoGlassTokens::textMuted(), block);
    column->addWidget(parts.label);
    column->addWidget(parts.help);
    return block;
}

// All rows are created here once and hidden, so rows_ fixes the most rows the card can show;
// setModel only refills and shows them.
OverviewTopConsumersCardView::OverviewTopConsumersCardView(QWidget* parent) : QWidget(parent) {
    auto* wide = new QWidget();
    auto* row = new QHBoxLayout(wide);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(makeTitle(wide_, wide), 0, Qt::AlignVCenter);
    row->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    wide_.picker = makePicker(wide);
    row->addWidget(wide_.picker, 0, Qt::AlignVCenter);

    auto* narrow = new QWidget();
    auto* stack = KesraStudioPageLayout::column(narrow, 8);
    stack->addWidget(makeTitle(narrow_, narrow));
    narrow_.picker = makePicker(narrow);
    stack->addWidget(narrow_.picker, 0, Qt::AlignLeading);

    fits_ = new KesraViewThatFits(wide, narrow, this);

    auto* layout = KesraStudioPageLayout::column(this, 10);
    layout->addWidget(fits_);
    emptyBox_ = new QWidget(this);
    auto* emptyLayout = new QVBoxLayout(emptyBox_);
    emptyLayout->setContentsMargins(0, 12, 0, 12);
    empty_ = new KesraTextLabel({}, KesraFontDescriptor::caption(), VexoGlassTokens::textMuted(), emptyBox_);
    emptyLayout->addWidget(empty_);
    emptyBox_->hide();
    layout->addWidget(emptyBox_);
    for (auto& rowWidget : rows_) {
        rowWidget = new OverviewConsumerRow(*this, this);
        rowWidget->hide();
        layout->addWidget(rowWidget);
    }
}

OverviewTopConsumersCardView::~OverviewTopConsumersCardView() = default;

KesraSegmentedPicker* OverviewTopConsumersCardView::sortPicker() const {
    return fits_->isShowingWide() ? wide_.picker : narrow_.picker;
}

// Lists the rows not hidden, in their layout order.
std::vector<OverviewConsumerRow*> OverviewTopConsumersCardView::shownRows() const {
    std::vector<OverviewConsumerRow*> shown;
    for (auto* row : rows_) {
        if (!row->isHidden()) shown.push_back(row);
    }
    return shown;
}

bool OverviewTopConsumersCardView::setModel(const OverviewTopConsumersPresenter::Model& model) {
    if (model_ && *model_ == model) return false;
    QStringList segments;
    for (const auto& segment : model.segments) segments << qt(segment);
    // Both header variants get the same text and selection, so switching between wide and narrow
    // never shows stale values.
    for (Title* parts : {&wide_, &narrow_}) {
        parts->label->setText(qt(model.title));
        parts->help->setText(qt(model.help));
        parts->picker->setLabels(segments);
        parts->picker->setSelectedIndex(model.selectedSegment);
    }
    // The empty box shows only when the model carries emptyText; otherwise its label text is
    // cleared.
    emptyBox_->setVisible(model.emptyText.has_value());
    empty_->setText(qt(model.emptyText.value_or("")));
    // With 3 model rows, rows 0 to 2 are filled and shown and every later row is hidden; model
    // rows beyond the pool are dropped.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const bool shown = i < model.rows.size();
        if (shown) rows_[i]->setRow(model.rows[i]);
        rows_[i]->setVisible(shown);
    }
    model_ = model;
    return true;
}

}  // namespace vexo
