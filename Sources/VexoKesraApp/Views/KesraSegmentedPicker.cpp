/*
 * Lays out, hit-tests and paints a segmented picker. `segmentRect` is the one source of segment
 * geometry: hit testing, the test helper and every painting step use it, so a layout change stays
 * in one place. Clicks and arrow keys go through `choose`, which stores the index, repaints and
 * calls `onSelect`. `setSelectedIndex` changes the selection without calling it. Under
 * right-to-left layout the visual order is reversed, while indices stay in label order.
 */
#include "VexoKesraApp/Views/KesraSegmentedPicker.hpp"

#include <cmath>
#include <vector>

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "VexoKit/Design/ColorFromHex.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoFonts.hpp"

namespace vexo {

namespace {

constexpr double kTrackRadius = 6;
// The selected fill sits this far inside the track, so its corners use kTrackRadius - kInset to
// stay concentric with the track's.
constexpr double kInset = 2;
// The same point size is used to measure fitted widths and to draw labels, so the two agree.
constexpr double kLabelPoints = 11.5;

}  // namespace

KesraSegmentedPicker::KesraSegmentedPicker(QStringList labels, int width, QWidget* parent)
    : QWidget(parent), labels_(std::move(labels)), width_(width) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Focus comes from Tab alone, not clicks, so the focus ring drawn in paintEvent shows only
    // during keyboard use.
    setFocusPolicy(Qt::TabFocus);
}

void KesraSegmentedPicker::setLabels(QStringList labels) {
    if (labels == labels_) return;
    labels_ = std::move(labels);
    update();
}

void KesraSegmentedPicker::setSelectedIndex(std::optional<int> index) {
    // An index outside the labels counts as no selection, so no segment is raised.
    if (index && (*index < 0 || *index >= labels_.size())) index.reset();
    if (index == selected_) return;
    selected_ = index;
    update();
}

void KesraSegmentedPicker::setFitsLabels(bool fits) {
    if (fits == fitsLabels_) return;
    fitsLabels_ = fits;
    update();
}

QSize KesraSegmentedPicker::sizeHint() const { return {width_, kHeight}; }

QRectF KesraSegmentedPicker::segmentRect(int index) const {
    const QRectF track = QRectF(rect()).adjusted(kInset, kInset, -kInset, -kInset);
    // Widths are measured in the bold face, so a segment keeps its width when it becomes selected.
    if (fitsLabels_ && index >= 0 && index < labels_.size()) {
        const QFontMetricsF metrics(VexoFonts::system(kLabelPoints, QFont::DemiBold));
        std::vector<double> widths;
        double total = 0;
        for (const QString& label : labels_) {
            // The +6 covers the 3-point margins trimmed from each cell when its label is drawn.
            widths.push_back(metrics.horizontalAdvance(label) + 6);
            total += widths.back();
        }
        // Spare width is shared equally; if there is too little, every width shrinks in
        // proportion. With a 100-wide track and labels of 30 and 40, extra is 15 each, giving 45
        // and 55. With a 50-wide track, the scale is 50/70 and the widths become about 21.4 and
        // 28.6.
        const double extra = (track.width() - total) / static_cast<double>(widths.size());
        const double shrink = total > 0 ? track.width() / total : 1;
        for (double& width : widths) width = extra >= 0 ? width + extra : width * shrink;
        const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
        double x = track.left();
        const int count = static_cast<int>(widths.size());
        for (int visual = 0; visual < count; ++visual) {
            // Widths are walked in visual order from the left edge, so under right-to-left the
            // last label sits leftmost.
            const int segment = rightToLeft ? count - 1 - visual : visual;
            if (segment == index) return {x, track.top(), widths[static_cast<std::size_t>(segment)], track.height()};
            x += widths[static_cast<std::size_t>(segment)];
        }
    }
    // Equal shares, used when fitting is off or the index is out of range. For a 200-wide widget
    // the track is 196, so 4 labels get 49 each, and segment 1 starts at 2 + 49 = 51.
    const double share = labels_.isEmpty() ? 0 : track.width() / labels_.size();
    const int visual = layoutDirection() == Qt::RightToLeft ? static_cast<int>(labels_.size()) - 1 - index : index;
    return {track.left() + share * visual, track.top(), share, track.height()};
}

std::optional<int> KesraSegmentedPicker::segmentAt(QPoint position) const {
    for (int i = 0; i < labels_.size(); ++i) {
        // Each segment is stretched vertically by kInset so a click on the track's border still
        // hits. Adding 0.5 tests the pixel's centre rather than its corner.
        if (segmentRect(i).adjusted(0, -kInset, 0, kInset).contains(QPointF(position) + QPointF(0.5, 0.5))) return i;
    }
    return std::nullopt;
}

QPoint KesraSegmentedPicker::segmentCenter(int index) const { return segmentRect(index).center().toPoint(); }

void KesraSegmentedPicker::choose(int index) {
    // Choosing the segment already selected does nothing and does not call onSelect.
    if (index < 0 || index >= labels_.size() || selected_ == index) return;
    selected_ = index;
    update();
    if (onSelect) onSelect(index);
}

void KesraSegmentedPicker::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (const auto index = segmentAt(event->position().toPoint())) choose(*index);
}

void KesraSegmentedPicker::keyPressEvent(QKeyEvent* event) {
    // With no selection, current is -1, so either arrow selects segment 0. At either end the
    // min/max keeps the index, and choose then ignores it.
    const int current = selected_.value_or(-1);
    // "Forward" means Right in left-to-right layout and Left in right-to-left.
    const bool forward = (event->key() == Qt::Key_Right) != (layoutDirection() == Qt::RightToLeft);
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        choose(forward ? std::min(current + 1, static_cast<int>(labels_.size()) - 1) : std::max(current - 1, 0));
        return;
    }
    QWidget::keyPressEvent(event);
}

void KesraSegmentedPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF bounds = rect();
    VexoGlassShape::fill(painter, bounds, kTrackRadius, whiteWithOpacity(0.07));
    VexoGlassShape::strokeInside(painter, bounds, kTrackRadius, VexoGlassTokens::borderSubtle());

    // Hairlines between two segments that are both unselected.
    painter.setPen(QPen(whiteWithOpacity(0.12), 1));
    for (int i = 1; i < labels_.size(); ++i) {
        if (selected_ == i || selected_ == i - 1) continue;
        // The line marks the boundary between labels i-1 and i. Under right-to-left, segment i
        // lies to the left of i-1, so the boundary is i-1's left edge.
        const QRectF right = segmentRect(layoutDirection() == Qt::RightToLeft ? i - 1 : i);
        // Rounding, then adding 0.5, centres the 1-pixel line on a pixel column so it stays crisp.
        const double x = std::round(right.left()) + 0.5;
        painter.drawLine(QPointF(x, bounds.top() + 6), QPointF(x, bounds.bottom() - 6));
    }
    if (selected_) {
        const QRectF chosen = segmentRect(*selected_);
        VexoGlassShape::fill(painter, chosen, kTrackRadius - kInset, whiteWithOpacity(0.22));
        VexoGlassShape::strokeInside(painter, chosen, kTrackRadius - kInset, whiteWithOpacity(0.10));
    }
    const QFont regular = VexoFonts::system(kLabelPoints, QFont::Medium);
    const QFont bold = VexoFonts::system(kLabelPoints, QFont::DemiBold);
    for (int i = 0; i < labels_.size(); ++i) {
        const bool isSelected = selected_ == i;
        const QFont& font = isSelected ? bold : regular;
        painter.setFont(font);
        painter.setPen(isSelected ? VexoGlassTokens::textPrimary() : VexoGlassTokens::textSecondary());
        // The 3-point margins here match the +6 added when fitted widths are measured.
        const QRectF cell = segmentRect(i).adjusted(3, 0, -3, 0);
        painter.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine,
                         QFontMetricsF(font).elidedText(labels_[i], Qt::ElideRight, cell.width() + 0.5));
    }
    if (hasFocus()) {
        QColor ring = VexoGlassTokens::accentCyan();
        ring.setAlphaF(0.6f);
        VexoGlassShape::strokeInside(painter, bounds, kTrackRadius, ring, 1.5);
    }
}

}  // namespace vexo
