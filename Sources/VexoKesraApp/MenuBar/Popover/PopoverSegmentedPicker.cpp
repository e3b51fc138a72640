/*
 * Draws a fixed-size row of equal segments and turns a left-button release into the index of the
 * segment under the pointer. Selection is only drawn: a click reports through onSelect and leaves
 * selected_ unchanged, so the owner must call setSelectedIndex for the highlight to move.
 */
#include "VexoKesraApp/MenuBar/Popover/PopoverSegmentedPicker.hpp"

#include <QMouseEvent>
#include <QPainter>

#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoFonts.hpp"

namespace vexo {

PopoverSegmentedPicker::PopoverSegmentedPicker(QStringList labels, int width, QWidget* parent)
    : QWidget(parent), labels_(std::move(labels)), width_(width) {
    setFixedSize(width_, height);
    setCursor(Qt::PointingHandCursor);
}

QSize PopoverSegmentedPicker::sizeHint() const { return {width_, height}; }

QRect PopoverSegmentedPicker::segmentRect(int index) const {
    const int count = static_cast<int>(labels_.size());
    if (count == 0 || index < 0 || index >= count) return {};
    // Every edge comes from the same formula, so the segments tile the width with no gaps. With
    // width 100 and three labels the edges are 0, 33, 66 and 100, and the last segment is one
    // pixel wider.
    const int left = index * width() / count;
    const int right = (index + 1) * width() / count;
    return {left, 0, right - left, height};
}

int PopoverSegmentedPicker::segmentAt(QPoint position) const {
    // A point outside the widget returns -1 before any segment is checked.
    if (!rect().contains(position)) return -1;
    for (int i = 0; i < labels_.size(); ++i) {
        if (segmentRect(i).contains(position)) return i;
    }
    return -1;
}

void PopoverSegmentedPicker::setSelectedIndex(int index) {
    // Skips the repaint when nothing changes. An index of -1 shows no segment selected.
    if (index == selected_) return;
    selected_ = index;
    update();
}

void PopoverSegmentedPicker::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int index = segmentAt(event->position().toPoint());
    if (index >= 0 && onSelect) onSelect(index);
}

void PopoverSegmentedPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The fill is inset by half a pixel, while the stroke is drawn inside the full rect.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    VexoGlassShape::fill(painter, track, 6, VexoGlassTokens::surface1());
    VexoGlassShape::strokeInside(painter, QRectF(rect()), 6, VexoGlassTokens::borderSubtle());
    const QFont font = VexoFonts::system(10.5, QFont::Medium);
    painter.setFont(font);
    for (int i = 0; i < labels_.size(); ++i) {
        const QRectF segment = segmentRect(i);
        if (i == selected_) {
            VexoGlassShape::fill(painter, segment.adjusted(2, 2, -2, -2), 4.5, VexoGlassTokens::surface3());
            VexoGlassShape::strokeInside(painter, segment.adjusted(2, 2, -2, -2), 4.5, VexoGlassTokens::borderStrong());
        } else if (i > 0 && i - 1 != selected_) {
            painter.setPen(QPen(VexoGlassTokens::borderSubtle(), 1));
            painter.drawLine(QPointF(segment.left(), 6), QPointF(segment.left(), height - 6));
        }
        painter.setPen(i == selected_ ? VexoGlassTokens::textPrimary() : VexoGlassTokens::textSecondary());
        painter.drawText(segment, Qt::AlignCenter, labels_[i]);
    }
}

}  // namespace vexo
