/*
 * Keeps a scrolling list cheap: setRows maps each incoming row to a cached Entry keyed by id and
 * occurrence, layoutRows measures every entry for the current width and records its top, and
 * placeViews builds views only for rows within buildMargin of the visible range and drops the
 * rest. Entries outlive setRows calls, so content, heights and views are reused while the item,
 * selection mark and Look stay the same. Scrolling and viewport or list resizes re-run placement;
 * a width change measures again first.
 */
#include "VexoKit/UI/AIAndCredits/VexoAIModelRowList.hpp"

#include <algorithm>
#include <utility>

#include <QEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace vexo {

VexoAIModelRowList::VexoAIModelRowList(QScrollArea& scroll, Hooks hooks, QWidget* parent)
    : QWidget(parent), scroll_(scroll), hooks_(std::move(hooks)) {
    // A taller or shorter viewport changes which rows are visible without resizing the list, so
    // its resizes are watched as well.
    scroll_.viewport()->installEventFilter(this);
    connect(scroll_.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeViews(); });
}

VexoAIModelRowView* VexoAIModelRowList::view(std::size_t index) const {
    return index < order_.size() ? order_[index]->view : nullptr;
}

std::size_t VexoAIModelRowList::builtCount() const {
    return static_cast<std::size_t>(
        std::count_if(order_.begin(), order_.end(), [](const Entry* entry) { return entry->view != nullptr; }));
}

// Falls back to the viewport's width before the list has been given a width of its own.
int VexoAIModelRowList::rowWidth() const { return width() > 0 ? width() : scroll_.viewport()->width(); }

void VexoAIModelRowList::dropView(Entry& entry) {
    if (!entry.view) return;
    entry.view->hide();
    // deleteLater lets a view be dropped from inside its own clicked handler, since pick can lead
    // back to setRows.
    entry.view->deleteLater();
    entry.view = nullptr;
}

void VexoAIModelRowList::setRows(const std::vector<VexoUnifiedModelRowItem>& rows, const std::string& model,
                                 const Look& look) {
    const auto forget = [this](Entry& entry) {
        entry.content.reset();
        entry.width = -1;
        dropView(entry);
    };
    // A new Look invalidates every cached entry, including those not listed now.
    if (look != look_) {
        look_ = look;
        for (auto& [key, entry] : entries_) forget(entry);
    }
    for (Entry* entry : order_) entry->listed = false;
    // The previous order is kept so rows that drop out can lose their views after the new list is
    // built.
    const std::vector<Entry*> previous = std::exchange(order_, {});
    order_.reserve(rows.size());
    std::unordered_map<std::string, int> occurrences;
    for (const auto& row : rows) {
        std::string key = row.id;
        // Example: ids a, b, a give the keys "a", "b" and "a\n1".
        if (const int earlier = occurrences[row.id]++; earlier > 0) key += "\n" + std::to_string(earlier);
        auto [it, added] = entries_.try_emplace(std::move(key));
        Entry& entry = it->second;
        // A changed item clears the model so the selection is asked again below.
        if (added || !(entry.row == row)) {
            entry.row = row;
            entry.model.reset();
            forget(entry);
        }
        if (entry.model != model) {
            const bool selected = hooks_.isSelected(row);
            // When only the configured model changed, a row keeps its content and height unless
            // its own mark flipped; a new entry already lost them above.
            if (entry.model && selected != entry.selected) forget(entry);
            entry.selected = selected;
            entry.model = model;
        }
        entry.listed = true;
        order_.push_back(&entry);
    }
    for (Entry* entry : previous) {
        if (!entry->listed) dropView(*entry);
    }
    // Rows that left the list keep their measurements for a while (a search typed and erased
    // brings them back), but not without end.
    if (entries_.size() > 4 * std::max<std::size_t>(order_.size(), 128)) {
        std::erase_if(entries_, [](const auto& item) { return !item.second.listed; });
    }
    layoutRows();
}

const VexoAIModelRowView::Content& VexoAIModelRowList::content(Entry& entry) const {
    // describe runs at most once per entry until the entry is forgotten.
    if (!entry.content) entry.content = hooks_.describe(entry.row, entry.selected);
    return *entry.content;
}

void VexoAIModelRowList::layoutRows() {
    const int width = rowWidth();
    tops_.resize(order_.size());
    // Example: heights 50 and 70 give tops 2 and 58 and a total of 2 + 50 + 6 + 70 + 2 = 130.
    int y = verticalInset;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        Entry& entry = *order_[i];
        if (entry.width != width) {
            entry.height = VexoAIModelRowView::heightFor(content(entry), width);
            entry.width = width;
        }
        if (i > 0) y += spacing;
        tops_[i] = y;
        y += entry.height;
    }
    const int total = order_.empty() ? 0 : y + verticalInset;
    // The minimum height and heightChanged are updated only when the total changes.
    if (total != totalHeight_) {
        totalHeight_ = total;
        setMinimumHeight(total);
        if (hooks_.heightChanged) hooks_.heightChanged(total);
    }
    placeViews();
}

void VexoAIModelRowList::placeViews() {
    const int value = scroll_.verticalScrollBar()->value();
    const int from = value - buildMargin;
    const int to = value + scroll_.viewport()->height() + buildMargin;
    const int width = rowWidth();
    for (std::size_t i = 0; i < order_.size(); ++i) {
        Entry& entry = *order_[i];
        const int top = tops_[i];
        // Keeps rows that overlap [from, to). Example: scroll value 0 and a 200 px viewport give
        // [-260, 460), so a row whose top is 470 is dropped.
        if (top >= to || top + entry.height <= from) {
            dropView(entry);
            continue;
        }
        if (!entry.view) {
            entry.view = new VexoAIModelRowView(content(entry), this);
            // The item is captured by value; a changed item forgets the entry, which drops this
            // view, so a click never reports stale data.
            connect(entry.view, &QAbstractButton::clicked, this, [this, row = entry.row] { hooks_.pick(row); });
            entry.view->show();
        }
        entry.view->setGeometry(0, top, width, entry.height);
    }
}

void VexoAIModelRowList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A change of height alone cannot alter row heights, so only the placement is redone.
    if (event->size().width() != event->oldSize().width()) {
        layoutRows();
    } else {
        placeViews();
    }
}

bool VexoAIModelRowList::eventFilter(QObject* watched, QEvent* event) {
    // Returns the base result so the viewport still handles its own resize.
    if (watched == scroll_.viewport() && event->type() == QEvent::Resize) placeViews();
    return QWidget::eventFilter(watched, event);
}

}  // namespace vexo
